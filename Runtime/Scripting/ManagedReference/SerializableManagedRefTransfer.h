#pragma once
// The transfer of a host's managed reference, called twice by the host's own
// transfer: first for the script reference ("m_Script", among the host's
// fields), which on reading sets the script and so creates the instance,
// then for the instance's fields. The calling thread must be attached to the
// managed runtime.

class GenerateTypeTreeTransfer;
class Object;
class RemapPPtrTransfer;
class SafeBinaryRead;
class SerializableManagedRef;
class StreamedBinaryRead;
class StreamedBinaryWrite;

struct SerializableManagedRefTransfer
{
    static void Transfer(Object* host, SerializableManagedRef& reference, StreamedBinaryWrite& transfer, bool scriptReference);
    static void Transfer(Object* host, SerializableManagedRef& reference, StreamedBinaryRead& transfer, bool scriptReference);
    static void Transfer(Object* host, SerializableManagedRef& reference, SafeBinaryRead& transfer, bool scriptReference);
    static void Transfer(Object* host, SerializableManagedRef& reference, GenerateTypeTreeTransfer& transfer, bool scriptReference);
    static void Transfer(Object* host, SerializableManagedRef& reference, RemapPPtrTransfer& transfer, bool scriptReference);

private:
    template<class TransferFunction>
    static void TransferInstance(Object* host, SerializableManagedRef& reference, TransferFunction& transfer);
};
