#pragma once
// Shorthands of transfer routines: a field transferred under its own member
// name, and the declarations a serializable class carries.

#define TRANSFER(x) transfer.Transfer(x, #x)
#define TRANSFER_WITH_FLAGS(x, flags) transfer.Transfer(x, #x, flags)

#define DECLARE_SERIALIZE(TYPE)                                   \
    static const char* GetTypeString() { return #TYPE; }           \
    template<class TransferFunction>                               \
    void Transfer(TransferFunction& transfer);

// A class without object references: the reference passes skip it.
#define DECLARE_SERIALIZE_NO_PPTR(TYPE)                           \
    DECLARE_SERIALIZE(TYPE)                                        \
    static bool MightContainPPtr() { return false; }

// A class whose memory layout is its streamed form (plain fields, no
// padding): arrays of it are read and written in one block.
#define DECLARE_SERIALIZE_OPTIMIZE_TRANSFER(TYPE)                 \
    DECLARE_SERIALIZE_NO_PPTR(TYPE)                                \
    static bool AllowTransferOptimization() { return true; }
