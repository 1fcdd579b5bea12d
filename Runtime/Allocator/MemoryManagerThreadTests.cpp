#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/AllocatorTestSupport.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"

#include <atomic>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
    typedef DynamicHeapAllocator<LowLevelAllocator> Heap;

    bool IsPointerAligned(const void* pointer, size_t alignment)
    {
        return (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
    }

    // count blocks of `size` bytes under kMemTempAlloc, each filled with its
    // own byte; freed every even one first, then the odd ones from the top.
    // Returns how many blocks were wrong (null, misaligned or overwritten).
    int FloodTemporaryMemory(int count, size_t size, size_t alignment)
    {
        std::vector<unsigned char*> blocks(count);
        int wrong = 0;
        for (int i = 0; i < count; ++i)
        {
            blocks[i] = static_cast<unsigned char*>(malloc_internal(size, alignment, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            if (blocks[i] == nullptr || !IsPointerAligned(blocks[i], alignment))
                return count;
            memset(blocks[i], i & 0xFF, size);
        }
        for (int i = 0; i < count; ++i)
            if (blocks[i][0] != (i & 0xFF) || blocks[i][size - 1] != (i & 0xFF))
                ++wrong;
        for (int i = 0; i < count; i += 2)
            free_alloc_internal(blocks[i], kMemTempAlloc);
        for (int i = count % 2 == 0 ? count - 1 : count - 2; i >= 1; i -= 2)
            free_alloc_internal(blocks[i], kMemTempAlloc);
        return wrong;
    }

    // Grows one kMemTempAlloc block by doubling from 64 bytes to `largest`,
    // well past the thread's stack and the overflow's large-block threshold,
    // checking at each step that the old bytes moved with it; then frees it.
    // Returns how many steps lost bytes (or failed).
    int GrowTemporaryBlock(size_t largest)
    {
        int wrong = 0;
        size_t size = 64;
        unsigned char* block = static_cast<unsigned char*>(malloc_internal(size, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        memset(block, 1, size);
        for (unsigned char mark = 2; size < largest; ++mark)
        {
            const size_t grown = size * 2;
            block = static_cast<unsigned char*>(realloc_internal(block, grown, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            if (block == nullptr)
                return wrong + 1;
            if (block[0] != mark - 1 || block[size - 1] != mark - 1)
                ++wrong;
            memset(block, mark, grown);
            size = grown;
        }
        free_alloc_internal(block, kMemTempAlloc);
        return wrong;
    }

    // The main thread's clean-up destroys every allocator of the set-up, so
    // it runs in a child process. The child prints what it found.
    void CleanUpMainThreadAndAllocate(void*)
    {
        MemoryManager& manager = GetMemoryManager();
        manager.ThreadCleanup();
        void* after = malloc_internal(100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        void* regular = malloc_internal(100, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        printf("stack %zu, resize %d, fallback %s %s\n", manager.GetTempAllocatorSize(), int(manager.SetTempAllocatorRequestedSize(4096)),
            manager.GetAllocatorContainingPtr(after)->GetName(), manager.GetAllocatorContainingPtr(regular)->GetName());
        fflush(stdout);
    }
}

UNIT_TEST_SUITE(MemoryManagerThreadHooks)
{
    TEST(MainThread_TemporaryFloodLargerThanItsStack_IsServedAndFreed)
    {
        CHECK(CurrentThread::IsMainThread());
        MemoryManager& manager = GetMemoryManager();
        const size_t tempBefore = manager.GetAllocatedMemory(kMemTempAlloc);
        CHECK(manager.GetTempAllocatorSize() >= size_t(1024 * 1024));
        void* small = malloc_internal(100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK_EQUAL(tempBefore + 100, manager.GetAllocatedMemory(kMemTempAlloc));
        free_alloc_internal(small, kMemTempAlloc);

        // 4 MiB through a 1 MiB stack: most of it overflows.
        CHECK_EQUAL(0, FloodTemporaryMemory(256, 16 * 1024, 32));
        CHECK_EQUAL(tempBefore, manager.GetAllocatedMemory(kMemTempAlloc));
    }

    TEST(TemporaryBlock_GrownFarPastTheStack_KeepsItsBytesAndIsFreedByItsOwner)
    {
        // The main thread's stack overflows into the job allocator, a worker's
        // straight into the overflow label: both paths, on real threads.
        MemoryManager& manager = GetMemoryManager();
        const size_t totalBefore = manager.GetTotalAllocatedMemory();
        CHECK_EQUAL(0, GrowTemporaryBlock(64 * 1024 * 1024));
        int workerWrong = -1;
        std::thread worker([&manager, &workerWrong] {
            manager.ThreadInitialize(64 * 1024);
            workerWrong = GrowTemporaryBlock(32 * 1024 * 1024);
            manager.ThreadCleanup();
        });
        worker.join();
        CHECK_EQUAL(0, workerWrong);
        CHECK_EQUAL(totalBefore, manager.GetTotalAllocatedMemory());
    }

    TEST(TemporaryReallocate_OfABlockFromAnotherLabel_MovesItToTheStack)
    {
        // From a label without counters: the move frees the old block
        // without naming a label, which would leave a counted one charged.
        Heap heap(65536, 0, true, nullptr, "Custom test heap");
        AllocatorTestSupport::CustomLabelScope custom(heap);
        char* block = static_cast<char*>(malloc_internal(40, 16, custom.Label(), kAllocateOptionNone, __FILE__, __LINE__));
        memcpy(block, "kept across the move", 21);
        char* moved = static_cast<char*>(realloc_internal(block, 80, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        CHECK(moved != nullptr);
        CHECK_EQUAL(std::string("kept across the move"), std::string(moved));
        CHECK(GetMemoryManager().GetAllocatorContainingPtr(moved) == GetMemoryManager().GetAllocator(kMemTempAlloc));
        CHECK_EQUAL(0u, heap.GetNumberOfAllocations());
        free_alloc_internal(moved, kMemTempAlloc);
    }

    TEST(MainThreadCleanup_HandsEveryRequestBackToTheFallbackHeap)
    {
        const ChildProcessResult child = RunInChildProcess(CleanUpMainThreadAndAllocate, nullptr);
        CHECK(child.exited);
        CHECK_EQUAL(std::string("stack 0, resize 0, fallback ALLOC_FALLBACK ALLOC_FALLBACK\n"), child.output);
    }

    TEST(WorkerThreads_EachGetTheirOwnStack_AndFloodsBeyondItAreServed)
    {
        MemoryManager& manager = GetMemoryManager();
        struct Result
        {
            size_t blockSize = 0;
            int wrong = -1;
            bool resized = false;
            size_t resizedBlockSize = 0;
            size_t blockSizeAfterCleanup = 1;
        };
        Result results[5];
        std::vector<std::thread> threads;
        for (int t = 0; t < 5; ++t)
        {
            threads.emplace_back([&manager, &results, t] {
                Result& result = results[t];
                // Thread 4 never sets up: its requests go to the overflow label.
                if (t != 4)
                    manager.ThreadInitialize(64 * 1024);
                result.blockSize = manager.GetTempAllocatorSize();
                result.wrong = FloodTemporaryMemory(100, 4096, 16);
                result.resized = manager.SetTempAllocatorRequestedSize(4096);
                result.resizedBlockSize = manager.GetTempAllocatorSize();
                manager.ThreadCleanup();
                result.blockSizeAfterCleanup = manager.GetTempAllocatorSize();
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        for (int t = 0; t < 5; ++t)
        {
            const bool hasStack = t != 4;
            CHECK_EQUAL(hasStack ? size_t(64 * 1024) : size_t(0), results[t].blockSize);
            CHECK_EQUAL(0, results[t].wrong);
            CHECK_EQUAL(hasStack, results[t].resized);
            // The stack was empty, so the request took effect at once.
            CHECK_EQUAL(hasStack ? size_t(1024 * 1024) : size_t(0), results[t].resizedBlockSize);
            CHECK_EQUAL(size_t(0), results[t].blockSizeAfterCleanup);
        }
    }

    TEST(RequestedTempAllocatorSize_WaitsUntilTheStackIsEmpty)
    {
        MemoryManager& manager = GetMemoryManager();
        const size_t sizeBefore = manager.GetTempAllocatorSize();
        void* live = malloc_internal(64, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK(manager.SetTempAllocatorRequestedSize(2 * 1024 * 1024));
        manager.ThreadTempAllocFrameMaintenance();
        CHECK_EQUAL(size_t(1024 * 1024), manager.GetTempAllocatorSize());
        free_alloc_internal(live, kMemTempAlloc);
        manager.FrameMaintenance(false);
        CHECK_EQUAL(size_t(2 * 1024 * 1024), manager.GetTempAllocatorSize());
        manager.SetTempAllocatorRequestedSize(sizeBefore);
        manager.FrameMaintenance(false);
    }

    TEST(DisallowedAllocations_AreErrorsOnThatThreadOnly_UntilReallowed)
    {
        // Another thread allocates freely meanwhile.
        std::atomic<bool> go(false);
        bool otherAllowed = false;
        std::thread other([&go, &otherAllowed] {
            while (!go.load())
                std::this_thread::yield();
            otherAllowed = MemoryManager::AreAllocationsAllowedOnThisThread();
            free_alloc_internal(malloc_internal(32, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__), kMemDefault);
        });
        // Announced before: the announcement itself allocates.
        const char* const expected = "Memory was allocated on a thread on which allocations are not allowed at this time.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, expected);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, expected);
        MemoryManager::DisallowAllocationsOnThisThread();
        const bool allowedHere = MemoryManager::AreAllocationsAllowedOnThisThread();
        go.store(true);
        other.join();
        void* block = malloc_internal(32, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        block = realloc_internal(block, 4096, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        MemoryManager::ReallowAllocationsOnThisThread();
        CHECK(!allowedHere);
        CHECK(otherAllowed);
        CHECK(block != nullptr);
        CHECK(MemoryManager::AreAllocationsAllowedOnThisThread());
        free_alloc_internal(block, kMemDefault);
    }
}

UNIT_TEST_SUITE(MemoryLockThreads)
{
    // Workers allocate and free without pause; while all operations are
    // locked, the manager's totals must not move.
    TEST(LockAllOperations_WhileWorkersAllocate_StopsEveryOperationUntilUnlocked)
    {
        std::atomic<bool> stop{ false };
        std::vector<std::thread> workers;
        for (int t = 0; t < 4; ++t)
        {
            workers.emplace_back([&stop, t]() {
                void* blocks[64];
                while (!stop.load())
                {
                    for (void*& block : blocks)
                        block = malloc_internal(size_t(64 + 16 * t), 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
                    for (void* block : blocks)
                        free_alloc_internal(block, kMemDefault);
                }
            });
        }

        MemoryManager& manager = GetMemoryManager();
        int changedWhileLocked = 0;
        for (int round = 0; round < 200; ++round)
        {
            // Nothing between lock and unlock may allocate on this thread.
            MemoryManager::MemoryLock::LockAllOperations(nullptr);
            const size_t before = manager.GetTotalAllocatedMemory();
            for (int spin = 0; spin < 50; ++spin)
                CurrentThread::Yield();
            if (manager.GetTotalAllocatedMemory() != before)
                ++changedWhileLocked;
            MemoryManager::MemoryLock::UnlockAllOperations();
            CurrentThread::Yield();
        }

        stop.store(true);
        for (std::thread& worker : workers)
            worker.join();
        CHECK_EQUAL(0, changedWhileLocked);
    }
}
