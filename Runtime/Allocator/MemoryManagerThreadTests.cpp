#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"

#include <stdint.h>
#include <string.h>
#include <thread>
#include <vector>

namespace
{
    // The main thread's set-up for the length of a test, torn down again at
    // the end so that the rest of the run sees the manager as it was.
    // Everything temporary that the test allocates inside is freed inside.
    class MainThreadAllocatorsScope
    {
    public:
        MainThreadAllocatorsScope() { GetMemoryManager().ThreadInitialize(1024 * 1024); }
        ~MainThreadAllocatorsScope() { GetMemoryManager().ThreadCleanup(); }
    };

    bool IsAligned(const void* pointer, size_t alignment)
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
            if (blocks[i] == nullptr || !IsAligned(blocks[i], alignment))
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
}

UNIT_TEST_SUITE(MemoryManagerThreadHooks)
{
    TEST(MainThread_TemporaryFloodLargerThanItsStack_IsServedAndFreed)
    {
        CHECK(CurrentThread::IsMainThread());
        MemoryManager& manager = GetMemoryManager();
        const size_t totalBefore = manager.GetTotalAllocatedMemory();
        {
            MainThreadAllocatorsScope scope;
            CHECK_EQUAL(size_t(1024 * 1024), manager.GetTempAllocatorSize());
            void* small = malloc_internal(100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            CHECK_EQUAL(size_t(100), manager.GetAllocatedMemory(kMemTempAlloc));
            free_alloc_internal(small, kMemTempAlloc);

            // 4 MiB through a 1 MiB stack: most of it overflows.
            CHECK_EQUAL(0, FloodTemporaryMemory(256, 16 * 1024, 32));
            CHECK_EQUAL(size_t(0), manager.GetAllocatedMemory(kMemTempAlloc));
        }
        CHECK_EQUAL(size_t(0), manager.GetTempAllocatorSize());
        CHECK(!manager.SetTempAllocatorRequestedSize(4096));
        // Back on the fallback heap, temporary requests still work.
        void* after = malloc_internal(100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK_NOT_NULL(after);
        free_alloc_internal(after, kMemTempAlloc);
        CHECK_EQUAL(totalBefore, manager.GetTotalAllocatedMemory());
    }

    TEST(WorkerThreads_EachGetTheirOwnStack_AndFloodsBeyondItAreServed)
    {
        MemoryManager& manager = GetMemoryManager();
        MainThreadAllocatorsScope scope;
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
        CHECK_EQUAL(size_t(0), manager.GetAllocatedMemory(kMemTempAlloc));
    }

    TEST(RequestedTempAllocatorSize_WaitsUntilTheStackIsEmpty)
    {
        MemoryManager& manager = GetMemoryManager();
        MainThreadAllocatorsScope scope;
        void* live = malloc_internal(64, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK(manager.SetTempAllocatorRequestedSize(2 * 1024 * 1024));
        manager.ThreadTempAllocFrameMaintenance();
        CHECK_EQUAL(size_t(1024 * 1024), manager.GetTempAllocatorSize());
        free_alloc_internal(live, kMemTempAlloc);
        manager.FrameMaintenance(false);
        CHECK_EQUAL(size_t(2 * 1024 * 1024), manager.GetTempAllocatorSize());
    }
}
