#pragma once
// Passes one value of a small test type through the transfer functions: the
// type tree its transfer routine generates, its streamed bytes, and a read
// back with the type-tree-driven reader, whose checks sit in the test type's
// own reading transfer. Also the identifier generator of reference
// remapping tests: old identifiers map through a table the test fills.

#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConventions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <map>

template<class T>
class SerializationTestFixture : public TestFixtureBase, public GenerateIDFunctor
{
public:
    SerializationTestFixture()
        : m_TypeTree(kMemTypeTree, false)
        , m_Buffer(kMemDynamicArray)
        , m_Flags(kNoTransferInstructionFlags)
    {
    }

    ~SerializationTestFixture() override
    {
        m_InstanceIDRemap.clear();
        m_Buffer.clear_dealloc();
    }

    int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
    {
        const std::map<int, int>::const_iterator found = m_InstanceIDRemap.find(oldInstanceID);
        return found == m_InstanceIDRemap.end() ? oldInstanceID : found->second;
    }

    // Generates the tree of m_Object, writes m_Object and reads it back
    // against that tree.
    void DoSafeBinaryTransfer()
    {
        const char* const typeName = T::GetTypeString();
        {
            GenerateTypeTreeTransfer generate(m_TypeTree, m_Flags, &m_Object, sizeof(T));
            generate.BeginTransfer(kTransferNameIdentifierBase, typeName, reinterpret_cast<char*>(&m_Object), kNoTransferFlags);
            m_Object.Transfer(generate);
            generate.EndTransfer();
        }

        WriteTypeToVector(m_Object, &m_Buffer, m_Flags);

        SafeBinaryRead read;
        MemoryCacheReader memoryCache(m_Buffer);
        CachedReader& cache = read.Init(m_TypeTree.Root(), 0, static_cast<int64_t>(m_Buffer.size()), kNoTransferInstructionFlags, kMemDefault);
        cache.InitRead(memoryCache, 0, m_Buffer.size());

        ConversionFunction* converter = nullptr;
        const int result = read.BeginTransfer(kTransferNameIdentifierBase, typeName, &converter, true);
        if (result > 0)
            m_Object.Transfer(read);
        else if (result < 0 && converter != nullptr)
            converter(&m_Object, read);
        if (result != 0)
            read.EndTransfer();
        cache.End();
    }

    T m_Object;
    TypeTree m_TypeTree;
    dynamic_array<uint8_t> m_Buffer;
    TransferInstructionFlags m_Flags;
    std::map<int, int> m_InstanceIDRemap;
};
