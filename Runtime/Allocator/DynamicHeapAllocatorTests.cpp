#include "Runtime/Allocator/DynamicHeapAllocator.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/BucketAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocatorImpl.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
    typedef DynamicHeapAllocator<LowLevelAllocator> Heap;

    // System memory that refuses every block of at least `limit` bytes.
    struct LimitedLowLevelAllocator
    {
        static size_t limit;
        static void* Malloc(size_t size) { return size < limit ? LowLevelAllocator::Malloc(size) : nullptr; }
        static void* Realloc(void* pointer, size_t size, size_t oldSize) { return LowLevelAllocator::Realloc(pointer, size, oldSize); }
        static void Free(void* pointer, size_t size) { LowLevelAllocator::Free(pointer, size); }
    };
    size_t LimitedLowLevelAllocator::limit = SIZE_MAX;

    struct LimitScope
    {
        explicit LimitScope(size_t limit) { LimitedLowLevelAllocator::limit = limit; }
        ~LimitScope() { LimitedLowLevelAllocator::limit = SIZE_MAX; }
    };

    bool IsHeapBlockAligned(const void* pointer, size_t alignment)
    {
        return (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
    }

    bool Contains(const std::string& text, const char* part)
    {
        return text.find(part) != std::string::npos;
    }

    void FillPattern(void* pointer, size_t size, unsigned seed)
    {
        unsigned char* bytes = static_cast<unsigned char*>(pointer);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(seed + i * 7);
    }

    bool HasPattern(const void* pointer, size_t size, unsigned seed)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(pointer);
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] != static_cast<unsigned char>(seed + i * 7))
                return false;
        return true;
    }

    // Region names seen by a walk, in order.
    std::vector<std::string>* gWalkRegions = nullptr;
    std::vector<size_t>* gWalkSizes = nullptr;

    void RecordRegion(const BaseAllocator::MemoryRegionReportingData& region)
    {
        gWalkRegions->push_back(region.name);
    }

    void RecordAllocation(const void* userPtr, size_t requestedSize, void* const*, size_t, const BaseAllocator::AllocationReportingData& data)
    {
        const AllocationHeader* header = AllocationHeader::GetAllocationHeader(userPtr);
        // The walk finds the same header as the user pointer does.
        if (static_cast<char*>(data.rawBlockStart) + data.alignmentGap == reinterpret_cast<const char*>(header)
            && data.rootWord == header->GetProfilerHeader())
            gWalkSizes->push_back(requestedSize);
    }
}

UNIT_TEST_SUITE(DynamicHeapAllocator)
{
    TEST(PoolFigures_FirstBlockReservesOnePoolAndCountsItsUsableSize)
    {
        Heap heap(102400, 0, true, nullptr, "Test");
        void* first = heap.Allocate(1024, 16);
        CHECK_EQUAL(size_t(102400), heap.GetReservedMemorySize());
        // 1024 + 16 + 15 rounds to 1056; less the 16-byte header.
        CHECK_EQUAL(size_t(1040), heap.GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(31), heap.GetBookKeepingMemorySize());
        CHECK_EQUAL(size_t(1040), heap.GetPtrSize(first));
        CHECK_EQUAL(size_t(1024), heap.GetRequestedPtrSize(first));

        void* second = heap.Allocate(51200, 16);
        CHECK_EQUAL(size_t(102400), heap.GetReservedMemorySize());
        CHECK_EQUAL(2u, heap.GetNumberOfAllocations());

        FillPattern(second, 51200, 3);
        second = heap.Reallocate(second, 102400, 16);
        CHECK_EQUAL(size_t(204800), heap.GetReservedMemorySize());
        CHECK(HasPattern(second, 51200, 3));
        second = heap.Reallocate(second, 103424, 16);
        CHECK_EQUAL(size_t(205824), heap.GetReservedMemorySize());
        CHECK(HasPattern(second, 51200, 3));

        heap.Deallocate(second);
        CHECK_EQUAL(size_t(102400), heap.GetReservedMemorySize());
        heap.Deallocate(first);
        CHECK_EQUAL(size_t(0), heap.GetReservedMemorySize());
        CHECK_EQUAL(size_t(0), heap.GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(0), heap.GetBookKeepingMemorySize());
        CHECK_EQUAL(0u, heap.GetNumberOfAllocations());
    }

    TEST(Pools_GrowWhenFullAndGoBackWhenEmptied)
    {
        Heap heap(65536, 0, true, nullptr, "Test");
        std::vector<void*> blocks;
        while (heap.GetReservedMemorySize() < 3 * 65536)
            blocks.push_back(heap.Allocate(4000, 16));
        CHECK_EQUAL(size_t(3 * 65536), heap.GetReservedMemorySize());
        CHECK(heap.CheckIntegrity());

        // The newest pool holds only the last block: freeing it returns the pool.
        heap.Deallocate(blocks.back());
        blocks.pop_back();
        CHECK_EQUAL(size_t(2 * 65536), heap.GetReservedMemorySize());

        for (void* block : blocks)
            heap.Deallocate(block);
        CHECK_EQUAL(size_t(0), heap.GetReservedMemorySize());
        CHECK_EQUAL(size_t(0), heap.GetAllocatedMemorySize());
    }

    TEST(Pools_AreHalvedWhenTheSystemRefusesTheFullSize)
    {
        DynamicHeapAllocator<LimitedLowLevelAllocator> heap(1024 * 1024, 0, true, nullptr, "Test");
        LimitScope limit(300 * 1024);
        void* block = heap.Allocate(1000, 16);
        CHECK_NOT_NULL(block);
        CHECK_EQUAL(size_t(256 * 1024), heap.GetReservedMemorySize());
        heap.Deallocate(block);
        CHECK_EQUAL(size_t(0), heap.GetReservedMemorySize());
    }

    TEST(LargeRequests_GetSystemBlocksOfTheirOwn)
    {
        Heap heap(65536, 0, true, nullptr, "Test");
        // A quarter of the pool or more never creates a pool.
        void* block = heap.Allocate(16384, 64);
        CHECK(IsHeapBlockAligned(block, 64));
        CHECK_EQUAL(size_t(16384), heap.GetReservedMemorySize());
        CHECK_EQUAL(size_t(16384), heap.GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(64 + 15), heap.GetBookKeepingMemorySize());
        CHECK_EQUAL(size_t(16384), heap.GetPtrSize(block));
        CHECK(heap.Contains(block));
        // Inside the block is the heap's too, as in a pool.
        CHECK(heap.Contains(static_cast<char*>(block) + 16000));
        CHECK(!heap.Contains(static_cast<char*>(block) + 16384 + 4096));
        CHECK(heap.ValidateIntegrity(block));
        heap.Deallocate(block);
        CHECK_EQUAL(size_t(0), heap.GetReservedMemorySize());
        CHECK(!heap.Contains(block));
        CHECK(!heap.Contains(static_cast<char*>(block) + 16000));
    }

    TEST(LargeRequests_ProbeFiveTimesThenFail)
    {
        DynamicHeapAllocator<LimitedLowLevelAllocator> heap(65536, 0, true, nullptr, "Test");
        LimitScope limit(0);
        // The probes report on the console, not as log records.
        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        CHECK_NULL(heap.Allocate(100000, 16));
        const std::string text = console.GetText();
        CHECK(Contains(text, "DynamicHeapAllocator allocation probe 1 failed - Could not get memory for large allocation 100000.\n"));
        CHECK(Contains(text, "DynamicHeapAllocator allocation probe 4 failed - Could not get memory for large allocation 100000.\n"));
        CHECK(!Contains(text, "probe 5"));
        CHECK(Contains(text, "DynamicHeapAllocator out of memory - Could not get memory for large allocation 100000!\n"));
        CHECK_EQUAL(size_t(0), heap.GetReservedMemorySize());
    }

    TEST(Alignments_UpTo4096_AreHonouredAndSurviveReallocation)
    {
        Heap heap(1024 * 1024, 0, true, nullptr, "Test");
        std::vector<void*> blocks;
        unsigned seed = 0;
        for (size_t alignment = 16; alignment <= 4096; alignment *= 2)
        {
            void* block = heap.Allocate(100, alignment);
            CHECK(IsHeapBlockAligned(block, alignment));
            CHECK(heap.GetPtrSize(block) >= 100);
            CHECK(heap.ValidateIntegrity(block));
            FillPattern(block, 100, ++seed);
            // Grow and shrink: the alignment and the contents stay.
            block = heap.Reallocate(block, 3000, alignment);
            CHECK(IsHeapBlockAligned(block, alignment));
            CHECK(HasPattern(block, 100, seed));
            block = heap.Reallocate(block, 50, alignment);
            CHECK(IsHeapBlockAligned(block, alignment));
            CHECK(HasPattern(block, 50, seed));
            CHECK(heap.ValidateIntegrity(block));
            blocks.push_back(block);
        }
        CHECK(heap.CheckIntegrity());
        for (void* block : blocks)
            heap.Deallocate(block);
        CHECK_EQUAL(size_t(0), heap.GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(0), heap.GetReservedMemorySize());
    }

    TEST(SplitSize_SendsSmallAndLargeRequestsToTheirOwnPools)
    {
        Heap heap(1024 * 1024, 1024, true, nullptr, "Test");
        void* small = heap.Allocate(100, 16);
        void* large = heap.Allocate(2000, 16);
        void* huge = heap.Allocate(1536 * 1024, 16);
        std::vector<std::string> regions;
        std::vector<size_t> sizes;
        gWalkRegions = &regions;
        gWalkSizes = &sizes;
        heap.WalkAllocations(RecordAllocation, RecordRegion, nullptr);
        gWalkRegions = nullptr;
        gWalkSizes = nullptr;

        CHECK_EQUAL(3u, regions.size());
        if (regions.size() == 3)
        {
            CHECK_EQUAL(std::string("Small Pool 0"), regions[0]);
            CHECK_EQUAL(std::string("Large Pool 0"), regions[1]);
            CHECK_EQUAL(std::string("Large Allocation (DynamicHeapAllocator)"), regions[2]);
        }
        const size_t expected[] = { 100, 2000, 1536 * 1024 };
        CHECK_EQUAL(3u, sizes.size());
        if (sizes.size() == 3)
            CHECK_ARRAY_EQUAL(expected, sizes.data(), 3);
        heap.Deallocate(small);
        heap.Deallocate(large);
        heap.Deallocate(huge);
    }

    TEST(ForeignPointers_AreNotClaimed)
    {
        Heap heap(65536, 0, true, nullptr, "Test");
        void* block = heap.Allocate(64, 16);
        int onStack = 0;
        CHECK(!heap.Contains(&onStack));
        CHECK(!heap.TryDeallocate(&onStack));
        CHECK(heap.TryDeallocate(nullptr));
        CHECK_NULL(heap.Reallocate(&onStack, 100, 16));
        CHECK_EQUAL(1u, heap.GetNumberOfAllocations());
        heap.Deallocate(block);
    }

    TEST(ValidateIntegrity_DetectsACorruptedPaddingWord)
    {
        Heap heap(65536, 0, true, nullptr, "Test");
        // Find a block with at least 8 bytes of padding (pattern and padding word).
        std::vector<void*> blocks;
        void* padded = nullptr;
        while (padded == nullptr)
        {
            void* block = heap.Allocate(64, 64);
            blocks.push_back(block);
            if (AllocationHeader::GetAllocationHeader(block)->GetPaddingCount() >= 8)
                padded = block;
        }
        const AllocationHeader* header = AllocationHeader::GetAllocationHeader(padded);
        unsigned char* raw = static_cast<unsigned char*>(header->GetRawPtr());
        CHECK(heap.ValidateIntegrity(padded));

        const uint32_t corrupt = 0xDEEDBEEF;
        uint32_t saved;
        memcpy(&saved, raw, sizeof(saved));
        memcpy(raw, &corrupt, sizeof(corrupt));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Header have invalid padding count. Header is corrupted!");
        CHECK(!heap.ValidateIntegrity(padded));
        memcpy(raw, &saved, sizeof(saved));

        // A padding word that points outside the block is caught before it is followed.
        unsigned char* paddingWord = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(header)) - sizeof(uint32_t);
        memcpy(&saved, paddingWord, sizeof(saved));
        const uint32_t huge = 0x7FFFFFF1;
        memcpy(paddingWord, &huge, sizeof(huge));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Header is corrupted!");
        CHECK(!heap.ValidateIntegrity(padded));
        memcpy(paddingWord, &saved, sizeof(saved));

        CHECK(heap.ValidateIntegrity(padded));
        for (void* block : blocks)
            heap.Deallocate(block);
    }

    void AllocateOverflowingSize(void* heap)
    {
        static_cast<Heap*>(heap)->Allocate(SIZE_MAX - 8, 16);
    }

    TEST(SizeOverflow_IsAFatalError)
    {
        Heap heap(65536, 0, true, nullptr, "Test");
        // The child's console is read back, so its log text must reach it.
        EnableFullLogOutputForCurrentTest();
        const ChildProcessResult child = RunInChildProcess(AllocateOverflowingSize, &heap);
        CHECK(child.signaled);
        CHECK_EQUAL(SIGTRAP, child.signalNumber);
        CHECK(Contains(child.output, "Size overflow in allocator."));
    }

    TEST(EightThreads_MixedSizes_LeaveTheHeapEmpty)
    {
        Heap heap(256 * 1024, 1024, true, nullptr, "Test");
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < 8; ++t)
        {
            threads.emplace_back([&heap, t] {
                uint32_t random = 2463534242u + t;
                std::vector<void*> live;
                for (int step = 0; step < 4000; ++step)
                {
                    random ^= random << 13;
                    random ^= random >> 17;
                    random ^= random << 5;
                    if (live.size() < 64 && (random & 3) != 0)
                    {
                        // Mostly small, some pool-sized, a few large blocks.
                        const size_t size = (random & 0x300) == 0x300 ? 70000 + random % 50000 : 16 + (random >> 8) % 3000;
                        void* block = heap.Allocate(size, size_t(16) << (random % 3));
                        FillPattern(block, 16, t);
                        live.push_back(block);
                    }
                    else if (!live.empty())
                    {
                        void* block = live[random % live.size()];
                        live[random % live.size()] = live.back();
                        live.pop_back();
                        if (!HasPattern(block, 16, t))
                            abort();
                        heap.Deallocate(block);
                    }
                }
                for (void* block : live)
                    heap.Deallocate(block);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        CHECK(heap.CheckIntegrity());
        CHECK_EQUAL(size_t(0), heap.GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(0), heap.GetReservedMemorySize());
        CHECK_EQUAL(0u, heap.GetNumberOfAllocations());
    }
}

UNIT_TEST_SUITE(DynamicHeapAllocatorBuckets)
{
    TEST(SmallRequests_GoToTheBucketsInFront_OthersToThePools)
    {
        BucketAllocator buckets("Test buckets", 16, 8, 1024 * 1024, 1);
        Heap heap(102400, 0, true, &buckets, "Test heap");
        struct Case
        {
            size_t size;
            size_t alignment;
            bool inBuckets;
        };
        const Case cases[] = { { 100, 16, true }, { 128, 16, true }, { 100, 32, false }, { 129, 16, false } };
        for (const Case& testCase : cases)
        {
            void* block = heap.Allocate(testCase.size, testCase.alignment);
            CHECK_EQUAL(testCase.inBuckets, buckets.Contains(block));
            CHECK(heap.Contains(block));
            CHECK(heap.GetPtrSize(block) >= testCase.size);
            CHECK(heap.TryDeallocate(block));
        }
        CHECK_EQUAL(size_t(0), buckets.GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(0), heap.GetAllocatedMemorySize());
    }

    TEST(Reallocate_OutOfTheBuckets_KeepsTheContents)
    {
        BucketAllocator buckets("Test buckets", 16, 8, 1024 * 1024, 1);
        Heap heap(102400, 0, true, &buckets, "Test heap");
        void* block = heap.Allocate(40, 16);
        FillPattern(block, 40, 3);
        void* grown = heap.Reallocate(block, 60, 16);
        CHECK(buckets.Contains(grown));
        CHECK(HasPattern(grown, 40, 3));
        void* moved = heap.Reallocate(grown, 1000, 16);
        CHECK(!buckets.Contains(moved));
        CHECK(HasPattern(moved, 40, 3));
        CHECK_EQUAL(size_t(0), buckets.GetAllocatedMemorySize());
        heap.Deallocate(moved);
        CHECK_EQUAL(size_t(0), heap.GetAllocatedMemorySize());
    }
}
