#pragma once
// What every transfer function shares: the pass's instruction flags, a
// user-data pointer (the allocator offset-pointer data is placed in) and the
// memory label of what a read creates. The queries here answer for a plain
// pass; each transfer function hides those that differ for it (the streamed
// reader's IsReading, the type-tree reader's versions). Templated transfer
// routines call them by name, so they are resolved at compile time.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"

#include <stdint.h>

class ManagedReferencesRegistry;

class TransferBase
{
public:
    TransferBase() : m_Flags(kNoTransferInstructionFlags), m_UserData(nullptr), m_MemLabel(kMemDefault), m_ReferencesRegistry(nullptr) {}

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void SetFlags(TransferInstructionFlags flags) { m_Flags = flags; }
    bool HasFlag(TransferInstructionFlags flag) const { return (m_Flags & flag) != 0; }

    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    const MemLabelId& GetMemLabel() const { return m_MemLabel; }
    void SetMemLabel(const MemLabelId& label) { m_MemLabel = label; }

    // The managed references of the script object being transferred; null
    // outside one script object's transfer.
    ManagedReferencesRegistry* GetReferencesRegistry() const { return m_ReferencesRegistry; }
    void SetReferencesRegistry(ManagedReferencesRegistry* registry) { m_ReferencesRegistry = registry; }

    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    bool IsReadingPPtr() const { return false; }
    bool IsWritingPPtr() const { return false; }
    bool IsRemapPPtrTransfer() const { return false; }
    // The blob writer and its sizing pass: blob-only fields are theirs.
    static constexpr bool IsBlobTransfer() { return false; }
    // Object references in file form (file index and local identifier).
    bool NeedsInstanceIDRemapping() const { return HasFlag(kReadWriteFromSerializedFile); }
    bool ConvertEndianess() const { return HasFlag(kSwapEndianess); }

    // Versions: only the type-tree-driven reader sees stored versions; every
    // other pass works on data of the current version.
    void SetVersion(int) {}
    bool IsOldVersion(int) const { return false; }
    bool IsCurrentVersion() const { return true; }
    bool IsVersionSmallerOrEqual(int) const { return false; }

    // Takes plain words too: some types name bits of their own.
    void AddMetaFlag(uint32_t) {}
    void Align() {}

    bool DidReadLastProperty() const { return false; }
    bool DidReadLastPPtrProperty() const { return false; }

protected:
    TransferInstructionFlags m_Flags;
    void* m_UserData;
    MemLabelId m_MemLabel;
    ManagedReferencesRegistry* m_ReferencesRegistry;
};

inline TransferInstructionFlags operator|(TransferInstructionFlags a, TransferInstructionFlags b)
{
    return static_cast<TransferInstructionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

inline TransferMetaFlags operator|(TransferMetaFlags a, TransferMetaFlags b)
{
    return static_cast<TransferMetaFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
