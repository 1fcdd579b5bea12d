#include "Runtime/Allocator/MemoryPool.h"

#include "Runtime/Allocator/AllocatorTestSupport.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

namespace
{
    struct PoolCase
    {
        int elementSize;
        int bubbleSize;
        uint32_t expectedElementSize;
        uint32_t expectedBubbleSize;
        uint32_t expectedElementsPerBubble;
    };

    uintptr_t Address(const void* pointer)
    {
        return reinterpret_cast<uintptr_t>(pointer);
    }
}

UNIT_TEST_SUITE(MemoryPool)
{
    TEST(Construction_RoundsSizes)
    {
        const PoolCase cases[] = {
            { 4, 5000, 8, 8192, 1024 },
            { 56, 32768, 56, 32768, 585 },
            { 12, 4096, 12, 4096, 341 },
            // A bubble below one element grows to hold one.
            { 10000, 4096, 10000, 12288, 1 },
            { 64, 0, 64, 4096, 64 },
        };
        for (const PoolCase& poolCase : cases)
        {
            MemoryPool pool(kMemTest, false, "Test", poolCase.elementSize, poolCase.bubbleSize, 16);
            CHECK_EQUAL(poolCase.expectedElementSize, pool.GetElementSize());
            CHECK_EQUAL(poolCase.expectedBubbleSize, pool.GetBubbleSize());
            CHECK_EQUAL(poolCase.expectedElementsPerBubble, pool.GetElementsPerBubble());
            CHECK_EQUAL(size_t(0), pool.GetBubbleCount());
        }
    }

    TEST(FreshBubble_ServesAscendingElements_ThenTheNextBubbleStarts)
    {
        MemoryPool pool(kMemTest, false, "Test", 56, 32768, 16);
        void* first = pool.Allocate();
        CHECK_EQUAL(size_t(1), pool.GetBubbleCount());
        void* previous = first;
        for (int i = 1; i < 585; ++i)
        {
            void* element = pool.Allocate();
            CHECK_EQUAL(Address(previous) + 56, Address(element));
            previous = element;
        }
        CHECK_EQUAL(size_t(1), pool.GetBubbleCount());
        pool.Allocate();
        CHECK_EQUAL(size_t(2), pool.GetBubbleCount());
    }

    TEST(FreedElement_IsTheNextOneHandedOut)
    {
        MemoryPool pool(kMemTest, false, "Test", 12, 4096, 16);
        void* a = pool.Allocate();
        void* b = pool.Allocate();
        pool.Deallocate(a);
        pool.Deallocate(nullptr);
        CHECK_EQUAL(a, pool.Allocate());
        CHECK_EQUAL(Address(b) + 12, Address(pool.Allocate()));
    }

    TEST(Allocate_OfMoreThanTheElementSize_LogsAndGivesNull)
    {
        MemoryPool pool(kMemTest, false, "Test", 40, 4096, 16);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "requested larger amount than block size! requested: 41, blocksize: 40");
        CHECK(pool.Allocate(41) == nullptr);
        CHECK(pool.Allocate(40) != nullptr);
    }

    TEST(DeallocateAll_ThenAllocate_StartsANewBubble_AndResetKeepsTheBubbles)
    {
        MemoryPool pool(kMemTest, false, "Test", 32, 4096, 64);
        void* first = pool.Allocate();
        CHECK_EQUAL(uintptr_t(0), Address(first) % 64);
        pool.Reset();
        CHECK_EQUAL(size_t(1), pool.GetBubbleCount());
        pool.Allocate();
        CHECK_EQUAL(size_t(2), pool.GetBubbleCount());
        pool.DeallocateAll();
        CHECK_EQUAL(size_t(0), pool.GetBubbleCount());
        CHECK(pool.Allocate() != nullptr);
        CHECK_EQUAL(size_t(1), pool.GetBubbleCount());
    }

    TEST(BubbleThatCannotBeAllocated_LogsOutOfMemory_AndGivesNull)
    {
        AllocatorTestSupport::NullAllocator empty;
        AllocatorTestSupport::CustomLabelScope custom(empty);
        MemoryPool pool(custom.Label(), false, "Test", 16, 4096, 16);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "out of memory!");
        CHECK(pool.Allocate() == nullptr);
        CHECK_EQUAL(size_t(0), pool.GetBubbleCount());
    }

    TEST(FixedSizePools_AreRegistered_AndServeTheirSize)
    {
        void* a = memory_pool_impl<40>::allocate(40);
        void* b = memory_pool_impl<232>::allocate(200);
        CHECK(a != nullptr);
        CHECK(b != nullptr);
        CHECK_EQUAL(40u, memory_pool_impl<40>::GetPool().GetElementSize());
        CHECK_EQUAL(32768u, memory_pool_impl<56>::GetPool().GetBubbleSize());
        CHECK(MemoryPool::s_MemoryPools != nullptr);
        int registered = 0;
        for (MemoryPool* pool : *MemoryPool::s_MemoryPools)
            if (pool == &memory_pool_impl<40>::GetPool() || pool == &memory_pool_impl<56>::GetPool() || pool == &memory_pool_impl<232>::GetPool())
                ++registered;
        CHECK_EQUAL(3, registered);
        memory_pool_impl<40>::deallocate(a);
        memory_pool_impl<232>::deallocate(b);
    }
}
