#include "Runtime/Utilities/BatchAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"

#include <stddef.h>
#include <stdint.h>

UNIT_TEST_SUITE(BatchAllocator)
{
    TEST(SecondArray_IsPlacedAtItsAlignment_AndTheBlockTakesTheLargestAlignment)
    {
        BatchAllocator allocator;
        uint32_t* small;
        uint8_t* wide;
        allocator.Allocate(small, 3, 4);
        allocator.AllocateInternal(reinterpret_cast<void**>(&wide), -1, 16, 2, 16);
        CHECK_EQUAL(16u, allocator.GetEntryOffset(1));
        CHECK_EQUAL(48u, allocator.GetTotalSize());
        CHECK_EQUAL(16u, allocator.GetAlignment());
        void* block = allocator.Commit(kMemTest);
        CHECK(static_cast<void*>(small) == block);
        CHECK_EQUAL(reinterpret_cast<uintptr_t>(block) + 16, reinterpret_cast<uintptr_t>(wide));
        CHECK_EQUAL(0u, reinterpret_cast<uintptr_t>(block) % 16);
        free_alloc_internal(block, kMemTest);
    }

    TEST(PadToCacheLine_RoundsTheSizeAndAlignmentUpTo64)
    {
        BatchAllocator allocator;
        char* bytes;
        allocator.Allocate(bytes, 10, 1);
        allocator.PadToCacheLine();
        CHECK_EQUAL(64u, allocator.GetTotalSize());
        CHECK_EQUAL(64u, allocator.GetAlignment());
    }

    struct Parent
    {
        int value;
        float* child;
    };

    TEST(ChildPointerInsideItsParent_ReceivesTheChildsAddressInTheBlock)
    {
        BatchAllocator allocator;
        Parent* parent;
        const int parentIndex = allocator.AllocateInternal(reinterpret_cast<void**>(&parent), -1, sizeof(Parent), 2, alignof(Parent));
        allocator.AllocateInternal(reinterpret_cast<void**>(offsetof(Parent, child)), parentIndex, sizeof(float), 4, alignof(float));
        void* block = allocator.Commit(kMemTest);
        CHECK(static_cast<void*>(parent) == block);
        CHECK_EQUAL(reinterpret_cast<uintptr_t>(block) + allocator.GetEntryOffset(1), reinterpret_cast<uintptr_t>(parent[0].child));
        parent[0].child[3] = 1.0f;
        free_alloc_internal(block, kMemTest);
    }

    struct ReallocationCase
    {
        size_t oldCount;
        size_t newCount;
        size_t copied;
    };

    void ReallocationCases(Testing::TestCaseEmitter<ReallocationCase>& emitter)
    {
        emitter.WithName("Shrinking").WithValues(ReallocationCase{ 10, 4, 4 });
        emitter.WithName("Growing").WithValues(ReallocationCase{ 4, 10, 4 });
    }

    PARAMETRIC_TEST(Reallocate_CopiesTheSmallerOfTheTwoCounts, ReallocationCases, ReallocationCase testCase)
    {
        int old[10];
        for (int i = 0; i < 10; ++i)
            old[i] = 100 + i;
        int* array = old;
        BatchAllocator allocator;
        allocator.Reallocate(array, testCase.newCount, testCase.oldCount, 4);
        void* block = allocator.Commit(kMemTest);
        CHECK(array != old);
        for (size_t i = 0; i < testCase.copied; ++i)
            CHECK_EQUAL(old[i], array[i]);
        free_alloc_internal(block, kMemTest);
    }
}
