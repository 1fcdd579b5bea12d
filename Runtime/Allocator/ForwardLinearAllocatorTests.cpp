#include "Runtime/Allocator/ForwardLinearAllocator.h"

#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>

UNIT_TEST_SUITE(ForwardLinearAllocator)
{
    TEST(SmallAllocations_FollowEachOther)
    {
        ForwardLinearAllocator allocator(1024, kMemTest);
        char* first = static_cast<char*>(allocator.allocate(8, 8));
        char* second = static_cast<char*>(allocator.allocate(8, 8));
        CHECK_EQUAL(first + 8, second);
        CHECK_EQUAL(size_t(1), allocator.GetBlockCount());
    }

    TEST(AllocationLargerThanTheBlockSize_GetsABlockOfItsOwn)
    {
        ForwardLinearAllocator allocator(1024, kMemTest);
        char* large = static_cast<char*>(allocator.allocate(3000, 16));
        memset(large, 0x5A, 3000);
        CHECK_EQUAL(size_t(1), allocator.GetBlockCount());
        // The large block is full: the next allocation starts a new one.
        allocator.allocate(8, 8);
        CHECK_EQUAL(size_t(2), allocator.GetBlockCount());
    }

    TEST(AllocationThatDoesNotFit_StartsANewBlockAlignedAfresh)
    {
        ForwardLinearAllocator allocator(256, kMemTest);
        char* first = static_cast<char*>(allocator.allocate(200, 16));
        char* second = static_cast<char*>(allocator.allocate(100, 64));
        CHECK_EQUAL(size_t(2), allocator.GetBlockCount());
        CHECK(second < first || second >= first + 256);
        CHECK_EQUAL(0u, unsigned(reinterpret_cast<uintptr_t>(second) & 63));
    }

    TEST(LargeAllocationWithWideAlignment_StaysInsideItsBlock)
    {
        ForwardLinearAllocator allocator(1024, kMemTest);
        const size_t alignments[] = { 32, 64, 256, 4096 };
        for (size_t alignment : alignments)
        {
            char* block = static_cast<char*>(allocator.allocate(1024, alignment));
            CHECK_EQUAL(0u, unsigned(reinterpret_cast<uintptr_t>(block) & (alignment - 1)));
            // Writing it all stays in bounds (the sanitizers would see it).
            memset(block, 0x33, 1024);
        }
    }

    TEST(Reset_FreesEveryBlock_AndTheAllocatorStaysUsable)
    {
        ForwardLinearAllocator allocator(128, kMemTest);
        for (int i = 0; i < 10; ++i)
            allocator.allocate(100, 16);
        CHECK_EQUAL(size_t(10), allocator.GetBlockCount());
        allocator.reset();
        CHECK_EQUAL(size_t(0), allocator.GetBlockCount());
        CHECK_NOT_NULL(allocator.allocate(100, 16));
        CHECK_EQUAL(size_t(1), allocator.GetBlockCount());
    }
}
