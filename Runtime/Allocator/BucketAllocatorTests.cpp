#include "Runtime/Allocator/BucketAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/SystemInfo.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <unistd.h>
#include <new>
#include <thread>

namespace
{
    BucketAllocator* NewTestAlloc(size_t largeBlockSize, int bucketCount, int maxLargeBlocks)
    {
        void* memory = malloc_internal(sizeof(BucketAllocator), 64, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        return new (memory) BucketAllocator("TestAlloc", 16, bucketCount, largeBlockSize, maxLargeBlocks);
    }

    void DeleteTestAlloc(BucketAllocator* testAlloc)
    {
        testAlloc->~BucketAllocator();
        free_alloc_internal(testAlloc, kMemDefault);
    }

    namespace callbacks
    {
        dynamic_array<void*> allocatedMemory(kMemTempAlloc);

        void WalkAllocationsCallback(const void* ptr, size_t, void* const*, size_t, const BaseAllocator::AllocationReportingData&)
        {
            void** it = allocatedMemory.begin();
            while (it != allocatedMemory.end() && *it != ptr)
                ++it;
            CHECK(it != allocatedMemory.end());
            if (it != allocatedMemory.end())
                allocatedMemory.erase(it);
        }

        void WalkAllocationsCallback_NoAllocations(const void*, size_t, void* const*, size_t, const BaseAllocator::AllocationReportingData&)
        {
            DebugStringToFile("There should be no allocations.", __FILE__, __LINE__, -1, kError);
        }

        void WalkAllocationsCallback_ValidateData(const void* ptr, size_t size, void* const* callstack, size_t callstackSize,
            const BaseAllocator::AllocationReportingData& data)
        {
            WalkAllocationsCallback(ptr, size, callstack, callstackSize, data);
            size_t expected = 0;
            switch (size)
            {
                case 1:
                case 16: expected = BucketAllocator::GetRealBucketSize(16); break;
                case 17: expected = BucketAllocator::GetRealBucketSize(32); break;
                case 40: expected = BucketAllocator::GetRealBucketSize(48); break;
                case 64: expected = BucketAllocator::GetRealBucketSize(64); break;
                default: break;
            }
            CHECK_EQUAL(uint64_t(expected), data.rawBlockSize);
            CHECK_EQUAL(uint32_t(expected - size), data.overhead);
            CHECK((const char*)data.rawBlockStart + data.alignmentGap <= ptr);
        }
    }
}

UNIT_TEST_SUITE(BucketAllocator)
{
    // Every allocation of `memory` must be reported once, with the data of
    // its bucket; then all are freed and the allocator destroyed.
    void WalkValidatingEveryAllocation(BucketAllocator* testAlloc, const dynamic_array<void*>& memory)
    {
        callbacks::allocatedMemory = memory;
        testAlloc->WalkAllocations(callbacks::WalkAllocationsCallback_ValidateData, NULL, NULL);
        CHECK(callbacks::allocatedMemory.empty());
        callbacks::allocatedMemory.clear_dealloc();
        for (size_t i = 0; i < memory.size(); ++i)
            CHECK(testAlloc->TryDeallocate(memory[i]));
        DeleteTestAlloc(testAlloc);
    }

    TEST(Test_AllocateDeallocate)
    {
        BucketAllocator* testAlloc = NewTestAlloc(33554432, 4, 1);
        const size_t cases[][2] = { { 1, 16 }, { 17, 32 }, { 40, 48 }, { 64, 64 } };
        for (const size_t* testCase : cases)
        {
            void* ptr = testAlloc->Allocate(testCase[0], 16);
            CHECK(ptr != NULL);
            CHECK(testAlloc->GetAllocatedMemorySize() == testCase[1]);
            CHECK(testAlloc->TryDeallocate(ptr));
            CHECK(testAlloc->GetAllocatedMemorySize() == 0);
        }
        void* ptr = testAlloc->Allocate(80, 16);
        CHECK(ptr == NULL);
        CHECK(!testAlloc->TryDeallocate(ptr));
        DeleteTestAlloc(testAlloc);
    }

    TEST(Test_Alignment)
    {
        BucketAllocator* testAlloc = NewTestAlloc(33554432, 4, 1);
        const size_t alignments[] = { 2, 4, 8, 16 };
        for (size_t alignment : alignments)
        {
            void* ptr = testAlloc->Allocate(1, alignment);
            const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
            CHECK_EQUAL((address + alignment - 1) & ~uintptr_t(alignment - 1), address);
        }
        DeleteTestAlloc(testAlloc);
    }

    TEST(WalkAllocations_InvokesCallbackForAllAllocations)
    {
        BucketAllocator* testAlloc = NewTestAlloc(33554432, 4, 1);
        dynamic_array<void*> memory(kMemTempAlloc);
        for (size_t size = 1; size <= 128; ++size)
            memory.push_back(testAlloc->Allocate(size, 16));
        callbacks::allocatedMemory = memory;
        testAlloc->WalkAllocations(callbacks::WalkAllocationsCallback, NULL, NULL);
        CHECK_EQUAL(size_t(64), callbacks::allocatedMemory.size());
        for (size_t i = 0; i < callbacks::allocatedMemory.size(); ++i)
            CHECK(!callbacks::allocatedMemory[i]);
        callbacks::allocatedMemory.clear_dealloc();
        for (size_t i = 0; i < memory.size(); ++i)
            if (memory[i] != NULL)
                CHECK(testAlloc->TryDeallocate(memory[i]));
        DeleteTestAlloc(testAlloc);
    }

    TEST(WalkAllocations_AllAllocationsLandInExpectedMemoryBucket)
    {
        BucketAllocator* testAlloc = NewTestAlloc(33554432, 4, 1);
        dynamic_array<void*> memory(kMemTempAlloc);
        const size_t sizes[] = { 1, 17, 40, 64 };
        for (size_t size : sizes)
            memory.push_back(testAlloc->Allocate(size, 16));
        WalkValidatingEveryAllocation(testAlloc, memory);
    }

    TEST(WalkAllocations_VerifyThatInEmptyAllocatorThereIsNoAllocationReported)
    {
        BucketAllocator* testAlloc = NewTestAlloc(32768, 1, 1);
        testAlloc->WalkAllocations(callbacks::WalkAllocationsCallback_NoAllocations, NULL, NULL);
        DeleteTestAlloc(testAlloc);
    }

    TEST(WalkAllocations_VerifyThatInAllocatorThatBecameEmptyThereIsNoAllocationReported)
    {
        BucketAllocator* testAlloc = NewTestAlloc(32768, 1, 1);
        void* ptr = testAlloc->Allocate(16, 16);
        CHECK(testAlloc->TryDeallocate(ptr));
        testAlloc->WalkAllocations(callbacks::WalkAllocationsCallback_NoAllocations, NULL, NULL);
        DeleteTestAlloc(testAlloc);
    }

    TEST(WalkAllocations_VerifyThatInFullAllocatorOnlyAllocatedEntriesAreReported)
    {
        BucketAllocator* testAlloc = NewTestAlloc(32768, 1, 1);
        dynamic_array<void*> memory(kMemTempAlloc);
        for (;;)
        {
            void* ptr = testAlloc->Allocate(16, 16);
            if (ptr == NULL)
                break;
            memory.push_back(ptr);
        }
        WalkValidatingEveryAllocation(testAlloc, memory);
    }
}

STRESS_TEST_SUITE(BucketAllocatorStress)
{
    class BucketAllocatorFixture
    {
    public:
        static void* AllocTestFunc(void* userData)
        {
            BaseAllocator* allocator = static_cast<BaseAllocator*>(userData);
            const size_t sizes[4] = { 16, 32, 48, 64 };
            dynamic_array<void*> allocations[4] = {
                dynamic_array<void*>(kMemDynamicArray), dynamic_array<void*>(kMemDynamicArray),
                dynamic_array<void*>(kMemDynamicArray), dynamic_array<void*>(kMemDynamicArray)
            };
            for (int i = 0; i < 4; ++i)
            {
                allocations[i].resize_initialized(8192, NULL);
                for (int j = 0; j < 8192; ++j)
                {
                    allocations[i][j] = allocator->Allocate(sizes[i], 16);
                    // A refused request is not written through.
                    if (allocations[i][j] != NULL)
                        *((int*)allocations[i][j]) = i * j;
                }
            }
            for (int i = 0; i < 4; ++i)
            {
                for (int j = 0; j < 8192; ++j)
                {
                    CHECK(allocations[i][j] != NULL);
                    if (allocations[i][j] == NULL)
                        continue;
                    CHECK(*((int*)allocations[i][j]) == i * j);
                    allocator->Deallocate(allocations[i][j]);
                }
            }
            return NULL;
        }

        void RunAllocatorTest(BaseAllocator* allocator)
        {
            dynamic_array<Thread*> threads(kMemTest);
            for (int i = 0; i < systeminfo::GetPhysicalProcessorCount(); ++i)
            {
                threads.push_back(new Thread());
                threads.back()->Run(AllocTestFunc, allocator, 0, -1);
            }
            for (Thread* thread : threads)
                thread->WaitForExit(false);
            for (Thread* thread : threads)
                delete thread;
        }
    };

    TEST_FIXTURE(BucketAllocatorFixture, Test_AllocateDeallocateSequential)
    {
        BucketAllocator* testAlloc = NewTestAlloc(67108864, 4, 8);
        for (int i = 0; i < systeminfo::GetProcessorCount(); ++i)
            AllocTestFunc(testAlloc);
        DeleteTestAlloc(testAlloc);
    }

    TEST_FIXTURE(BucketAllocatorFixture, Test_DefaultAllocateDeallocateSequential)
    {
        for (int i = 0; i < systeminfo::GetProcessorCount(); ++i)
            AllocTestFunc(GetMemoryManager().GetAllocator(kMemDefault));
    }

    TEST_FIXTURE(BucketAllocatorFixture, Test_AllocateDeallocateConcurrent)
    {
        BucketAllocator* testAlloc = NewTestAlloc(67108864, 4, 8);
        RunAllocatorTest(testAlloc);
        DeleteTestAlloc(testAlloc);
    }

    TEST_FIXTURE(BucketAllocatorFixture, Test_DefaultAllocateDeallocateConcurrent)
    {
        RunAllocatorTest(GetMemoryManager().GetAllocator(kMemDefault));
    }
}

UNIT_TEST_SUITE(BucketAllocatorEdges)
{
    TEST(Reallocate_WithinTheBucketStays_BeyondItMovesWithTheBucketCopied)
    {
        BucketAllocator* testAlloc = NewTestAlloc(1024 * 1024, 8, 1);
        unsigned char* block = static_cast<unsigned char*>(testAlloc->Allocate(20, 16));
        CHECK_EQUAL(size_t(32), testAlloc->GetPtrSize(block));
        // Only the requested bytes are written: the sanitizer build marks the
        // rest of the slot off limits.
        for (int i = 0; i < 20; ++i)
            block[i] = static_cast<unsigned char>(i);
        CHECK_EQUAL(static_cast<void*>(block), testAlloc->Reallocate(block, 30, 16));
        CHECK_EQUAL(size_t(30), testAlloc->GetRequestedPtrSize(block));
        for (int i = 20; i < 30; ++i)
            block[i] = static_cast<unsigned char>(i);

        unsigned char* moved = static_cast<unsigned char*>(testAlloc->Reallocate(block, 40, 16));
        CHECK(moved != block);
        CHECK_EQUAL(size_t(48), testAlloc->GetPtrSize(moved));
        CHECK_EQUAL(0, int(moved[0]));
        CHECK_EQUAL(29, int(moved[29]));
        CHECK_NULL(testAlloc->Reallocate(moved, 129, 16));
        CHECK_EQUAL(size_t(48), testAlloc->GetAllocatedMemorySize());
        CHECK(testAlloc->TryDeallocate(moved));

        int outside = 0;
        CHECK_EQUAL(size_t(0), testAlloc->GetPtrSize(&outside));
        CHECK_NULL(testAlloc->Allocate(16, 32));
        DeleteTestAlloc(testAlloc);
    }

    TEST(BlocksFreedOnAnotherThread_ReturnToTheirBucket)
    {
        BucketAllocator* testAlloc = NewTestAlloc(1024 * 1024, 4, 1);
        dynamic_array<void*> blocks(kMemTest);
        for (int i = 0; i < 1000; ++i)
            blocks.push_back(testAlloc->Allocate(size_t(1 + i % 64), 16));
        const size_t allocated = testAlloc->GetAllocatedMemorySize();
        std::thread freeing([&] {
            for (void* block : blocks)
                testAlloc->Deallocate(block);
        });
        freeing.join();
        CHECK_EQUAL(size_t(0), testAlloc->GetAllocatedMemorySize());
        CHECK_EQUAL(allocated, testAlloc->GetPeakAllocatedMemorySize());
        // The same slots come back: no page is added for the second round.
        const size_t reserved = testAlloc->GetReservedMemorySize();
        for (void*& block : blocks)
            block = testAlloc->Allocate(16, 16);
        CHECK_EQUAL(reserved, testAlloc->GetReservedMemorySize());
        for (void* block : blocks)
            CHECK(testAlloc->TryDeallocate(block));
        DeleteTestAlloc(testAlloc);
    }
}
