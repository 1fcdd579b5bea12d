#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"

RemapPPtrTransfer::RemapPPtrTransfer(TransferInstructionFlags flags, bool readPPtrs)
    : m_GenerateIDFunctor(nullptr)
    , m_ManagedObjectVisitor(nullptr)
    , m_MetaFlags(kMemDynamicArray)
    , m_CurrentMetaFlags(kNoTransferFlags)
    , m_ReadPPtrs(readPPtrs)
{
    m_Flags = flags;
    m_MetaFlags.reserve(4);
    m_MetaFlags.push_back(kNoTransferFlags);
}

void RemapPPtrTransfer::PushMetaFlag(TransferMetaFlags flags)
{
    m_CurrentMetaFlags = TransferMetaFlags(flags | m_CurrentMetaFlags);
    m_MetaFlags.push_back(m_CurrentMetaFlags);
}

void RemapPPtrTransfer::PopMetaFlag()
{
    // The bottom entry stays: pops only ever follow pushes.
    if (m_MetaFlags.size() > 1)
        m_MetaFlags.resize_uninitialized(m_MetaFlags.size() - 1);
    m_CurrentMetaFlags = m_MetaFlags.back();
}

void RemapPPtrTransfer::Transfer(MonoPPtr& data, const char*, TransferMetaFlags metaFlags)
{
    MetaFlagScope scope(*this, metaFlags);
    RemapInstanceID(data.m_InstanceID);
}
