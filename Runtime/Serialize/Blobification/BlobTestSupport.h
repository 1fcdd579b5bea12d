#pragma once
// Test support only: small blob structures (a root with a counted array, a
// nested offset pointer, a SIMD vector member), a blob owner whose root goes
// through TransferBlobSerialize, and an allocator that counts what it hands
// out (shared by the tests and the fuzz target).

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/RuntimeBaseAllocator.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/Blobification/TransferBlobSerialize.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsOffsetPtr.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

namespace BlobTestSupport
{
    // Hands out blocks under the test label and frees them all at its end;
    // can be told to refuse.
    class CountingAllocator : public RuntimeBaseAllocator
    {
    public:
        CountingAllocator() : allocations(0), bytes(0), refuse(false), m_Blocks(kMemTempAlloc) {}
        ~CountingAllocator()
        {
            for (void* block : m_Blocks)
                free_alloc_internal(block, kMemTempAlloc);
        }

        void* Allocate(size_t size, size_t alignment) override
        {
            ++allocations;
            bytes += size;
            if (refuse)
                return nullptr;
            void* block = malloc_internal(size > 0 ? size : 1, alignment, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            m_Blocks.push_back(block);
            return block;
        }
        void Deallocate(void*) override {}

        int allocations;
        size_t bytes;
        bool refuse;

    private:
        dynamic_array<void*> m_Blocks;
    };

    // {uint32 n; counted array p of n floats; float f}
    struct FloatArrayRoot
    {
        DECLARE_SERIALIZE(FloatArrayRoot)

        uint32_t n = 0;
        OffsetPtr<float> p;
        float f = 0.0f;
    };

    template<class TransferFunction>
    void FloatArrayRoot::Transfer(TransferFunction& transfer)
    {
        TRANSFER_BLOB_ONLY(n);
        MANUAL_ARRAY_TRANSFER2(float, p, n);
        TRANSFER(f);
    }

    // {2; values; 3.0}
    inline FloatArrayRoot MakeFloatArrayRoot(float (&values)[2])
    {
        FloatArrayRoot root;
        root.n = 2;
        root.p.Set(values);
        root.f = 3.0f;
        return root;
    }

    struct TestLeaf
    {
        DECLARE_SERIALIZE(TestLeaf)

        uint32_t id = 0;
        float weight = 0.0f;
    };

    template<class TransferFunction>
    void TestLeaf::Transfer(TransferFunction& transfer)
    {
        TRANSFER(id);
        TRANSFER(weight);
    }

    // A counted array, an optional nested pointer and a SIMD member.
    struct TestBlobRoot
    {
        DECLARE_SERIALIZE(TestBlobRoot)

        TestBlobRoot() : position(math::ZeroTag()) {}

        uint32_t valueCount = 0;
        OffsetPtr<float> values;
        OffsetPtr<TestLeaf> leaf;
        math::_float3 position;
        uint32_t leafCount = 0;
        OffsetPtr<OffsetPtr<TestLeaf>> leaves;
    };

    template<class TransferFunction>
    void TestBlobRoot::Transfer(TransferFunction& transfer)
    {
        TRANSFER_BLOB_ONLY(valueCount);
        MANUAL_ARRAY_TRANSFER2(float, values, valueCount);
        TRANSFER(leaf);
        TRANSFER(position);
        TRANSFER_BLOB_ONLY(leafCount);
        MANUAL_ARRAY_TRANSFER2(OffsetPtr<TestLeaf>, leaves, leafCount);
    }

    // An element that is its own stored form, 16 bytes.
    struct Quad
    {
        DECLARE_SERIALIZE_OPTIMIZE_TRANSFER(Quad)

        uint32_t a = 0, b = 0, c = 0, d = 0;
    };

    template<class TransferFunction>
    void Quad::Transfer(TransferFunction& transfer)
    {
        TRANSFER(a);
        TRANSFER(b);
        TRANSFER(c);
        TRANSFER(d);
    }

    struct QuadArrayRoot
    {
        DECLARE_SERIALIZE(QuadArrayRoot)

        uint32_t count = 0;
        OffsetPtr<Quad> items;
    };

    template<class TransferFunction>
    void QuadArrayRoot::Transfer(TransferFunction& transfer)
    {
        TRANSFER_BLOB_ONLY(count);
        MANUAL_ARRAY_TRANSFER2(Quad, items, count);
    }

    // An asset whose runtime data is a blob: the root through
    // TransferBlobSerialize over the owner's allocator.
    class TestBlobOwner
    {
    public:
        DECLARE_SERIALIZE(TestBlobOwner)

        explicit TestBlobOwner(RuntimeBaseAllocator* allocator) : m_Root(nullptr), m_RootSize(0), m_Tail(0), m_Allocator(allocator) {}

        TestBlobRoot* m_Root;
        uint32_t m_RootSize;
        int32_t m_Tail; // an ordinary member after the blob
        RuntimeBaseAllocator* m_Allocator;
    };

    template<class TransferFunction>
    void TestBlobOwner::Transfer(TransferFunction& transfer)
    {
        transfer.SetUserData(m_Allocator);
        TransferBlobSerialize(m_Root, "m_Root", m_RootSize, "m_RootSize", transfer);
        TRANSFER(m_Tail);
    }
}
