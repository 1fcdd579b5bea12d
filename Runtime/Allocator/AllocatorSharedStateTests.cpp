// Shared state of the allocators that threads read without a lock: the
// pool ranges a heap looks pointers up in, and statistics kept per thread
// and added up when read.

#include "Runtime/Allocator/AddressRangeSet.h"
#include "Runtime/Allocator/BucketAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    typedef DynamicHeapAllocator<LowLevelAllocator> Heap;

    const void* At(uintptr_t address)
    {
        return reinterpret_cast<const void*>(address);
    }
}

UNIT_TEST_SUITE(AllocatorSharedState)
{
    TEST(AddressRangeSet_FindsExactlyThePointersInsideItsRanges)
    {
        AddressRangeSet set;
        CHECK(set.Add(At(0x1000), 0x100));
        CHECK(set.Add(At(0x3000), 0x10));
        struct Case
        {
            uintptr_t address;
            bool found;
        };
        const Case cases[] = { { 0xFFF, false }, { 0x1000, true }, { 0x10FF, true }, { 0x1100, false }, { 0x2FFF, false },
            { 0x3000, true }, { 0x300F, true }, { 0x3010, false } };
        for (const Case& c : cases)
            CHECK_EQUAL(c.found, set.Contains(At(c.address)));

        set.Remove(At(0x1000));
        set.Remove(At(0x5000)); // never added
        CHECK(!set.Contains(At(0x1000)));
        CHECK(set.Contains(At(0x3008)));
        set.Clear();
        CHECK(!set.Contains(At(0x3008)));
    }

    TEST(AddressRangeSet_WhenFull_RefusesTheNextRange)
    {
        AddressRangeSet set;
        for (int i = 0; i < AddressRangeSet::kCapacity; ++i)
            CHECK(set.Add(At(0x10000 * uintptr_t(i + 1)), 0x100));
        CHECK(!set.Add(At(0x10000000), 0x100));
        CHECK(!set.Contains(At(0x10000000)));
        set.Remove(At(0x10000));
        CHECK(set.Add(At(0x10000000), 0x100));
        CHECK(set.Contains(At(0x10000080)));
    }

    TEST(AddressRangeSet_WhileRangesComeAndGo_NeverFindsAPointerOutsideThem)
    {
        // The changing ranges sit next to the probed address, never over it;
        // the range that always stays must still be found between changes.
        AddressRangeSet set;
        set.Add(At(0x100000), 0x1000);
        std::atomic<bool> stop(false);
        std::atomic<int> wronglyFound(0);
        std::atomic<int> stayingFound(0);
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r)
        {
            readers.emplace_back([&] {
                while (!stop.load())
                {
                    if (set.Contains(At(0x200800)))
                        wronglyFound.fetch_add(1);
                    if (set.Contains(At(0x100800)))
                        stayingFound.fetch_add(1);
                }
            });
        }
        // Rounds go on until a reader has looked at least once: on a loaded
        // machine the readers may not have started before 20000 rounds end.
        for (int round = 0; round < 20000 || (stayingFound.load() == 0 && round < 20000000); ++round)
        {
            set.Add(At(0x200000), 0x800);
            set.Add(At(0x200801), 0x800);
            set.Remove(At(0x200000));
            set.Remove(At(0x200801));
        }
        stop.store(true);
        for (std::thread& reader : readers)
            reader.join();
        CHECK_EQUAL(0, wronglyFound.load());
        CHECK(set.Contains(At(0x100800)));
        CHECK(stayingFound.load() > 0);
    }

    TEST(LockingHeap_FreedFromManyThreads_KnowsItsBlocksUntilTheLastIsFreed)
    {
        // Contains answers from the published pool ranges while other threads
        // free and so return emptied pools.
        Heap heap(64 * 1024, 0, true, nullptr, "Shared-state test heap");
        const int kThreads = 4;
        const int kBlocks = 2000;
        std::vector<std::vector<void*> > blocks(kThreads);
        for (std::vector<void*>& own : blocks)
            for (int i = 0; i < kBlocks; ++i)
                own.push_back(heap.Allocate(size_t(64 + (i % 7) * 300), 16));
        std::atomic<int> unknown(0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&heap, &unknown, &blocks, t] {
                for (void* block : blocks[t])
                {
                    if (!heap.Contains(block))
                        unknown.fetch_add(1);
                    heap.Deallocate(block);
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        CHECK_EQUAL(0, unknown.load());
        CHECK_EQUAL(0u, heap.GetNumberOfAllocations());
        CHECK_EQUAL(size_t(0), heap.GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(0), heap.GetReservedMemorySize());
    }

    TEST(BucketStatistics_KeptPerThread_AddUpToTheLiveBlocks)
    {
        // Blocks handed out on some threads and freed on others.
        void* memory = malloc_internal(sizeof(BucketAllocator), 64, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        BucketAllocator* buckets = new (memory) BucketAllocator("Shared-state buckets", 16, 8, 4 * 1024 * 1024, 1);
        const int kThreads = 12; // more than the statistics keep slots for
        const int kBlocks = 500;
        std::vector<std::vector<void*> > blocks(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([buckets, &blocks, t] {
                for (int i = 0; i < kBlocks; ++i)
                    blocks[t].push_back(buckets->Allocate(size_t(1 + (i * 13) % 128), 16));
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        threads.clear();
        CHECK_EQUAL(uint32_t(kThreads * kBlocks), buckets->GetNumberOfAllocations());

        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([buckets, &blocks, t] {
                for (void* block : blocks[(t + 1) % kThreads])
                    buckets->Deallocate(block);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        CHECK_EQUAL(0u, buckets->GetNumberOfAllocations());
        CHECK_EQUAL(size_t(0), buckets->GetAllocatedMemorySize());
        buckets->~BucketAllocator();
        free_alloc_internal(buckets, kMemDefault);
    }
}
