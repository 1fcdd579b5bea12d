#include "Runtime/Allocator/QueueAllocator.h"

#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

UNIT_TEST_SUITE(QueueAllocator)
{
    void* AllocCheckNotNull(QueueAllocator& queue, size_t size)
    {
        void* mem = queue.Alloc(size);
        CHECK(mem);
        if (mem != NULL)
            memset(mem, 0xFF, size);
        return mem;
    }

    dynamic_array<void*> AllocCheckNotNull(QueueAllocator& queue, size_t size, size_t count)
    {
        dynamic_array<void*> blocks(kMemTempAlloc);
        for (size_t i = 0; i < count; ++i)
            blocks.push_back(AllocCheckNotNull(queue, size));
        return blocks;
    }

    size_t BlockBytes(size_t size)
    {
        return (size + 11) & ~size_t(3);
    }

    void SizeList(Testing::TestCaseEmitter<size_t>& emitter)
    {
        const size_t sizes[] = { 1, 4, 16, 32, 33, 128, 256 };
        for (size_t size : sizes)
            emitter.WithValues(size);
    }

    PARAMETRIC_TEST(QueueAllocator_WhenFull_ReturnsNULL, SizeList, size_t size)
    {
        QueueAllocator queue(128, kMemTempAlloc);
        const size_t count = 128 / BlockBytes(size);
        {
            dynamic_array<void*> blocks = AllocCheckNotNull(queue, size, count);
        }
        void* lastMem = queue.Alloc(size);
        CHECK_NULL(lastMem);
        queue.FreeAll();
    }

    PARAMETRIC_TEST(QueueAllocator_WhenQueueWasFull_AllocationsCanWrap, SizeList, size_t size)
    {
        QueueAllocator queue(2048, kMemTempAlloc);
        const size_t count = queue.GetBufferSize() / BlockBytes(size);
        dynamic_array<void*> blocks = AllocCheckNotNull(queue, size, count);
        CHECK_NULL(queue.Alloc(size));
        queue.Free(blocks[0]);
        queue.Free(blocks[1]);
        CHECK_NOT_NULL(queue.Alloc(size));
        CHECK_NOT_NULL(queue.Alloc(size));
        queue.FreeAll();
    }

    TEST(QueueAllocator_WhenAllocationIsTooLargeForBuffer_ReturnsNull)
    {
        QueueAllocator queue(2048, kMemTempAlloc);
        CHECK_NULL(queue.Alloc(2048));
        CHECK_NULL(queue.Alloc(4048));
    }

    TEST(QueueAllocator_WhenAllocationIsSizeOfBufferMinusOverhead_Success)
    {
        QueueAllocator queue(2048, kMemTempAlloc);
        CHECK_NOT_NULL(queue.Alloc(queue.GetBufferSize() - sizeof(QueueAllocInfo)));
        queue.FreeAll();
    }

    TEST(ReleasePendingFreedBlocks_WhenQueueIsEmpty_ReturnsTrue)
    {
        QueueAllocator queue(2048, kMemTempAlloc);
        CHECK(queue.ReleasePendingFreedBlocks());
        void* mem = AllocCheckNotNull(queue, 10);
        CHECK(!queue.ReleasePendingFreedBlocks());
        queue.Free(mem);
        CHECK(queue.ReleasePendingFreedBlocks());
    }

    TEST(QueueAllocator_MemoryIsAvailableOnlyAfterPreviousAllocationsFree)
    {
        const size_t size = 128;
        QueueAllocator queue(2048, kMemTempAlloc);
        dynamic_array<void*> blocks = AllocCheckNotNull(queue, size, queue.GetBufferSize() / BlockBytes(size));
        CHECK_NULL(queue.Alloc(size));
        for (size_t i = 1; i < blocks.size(); ++i)
            queue.Free(blocks[i]);
        CHECK_NULL(queue.Alloc(size));
        CHECK(!queue.ReleasePendingFreedBlocks());
        queue.Free(blocks[0]);
        CHECK_NOT_NULL(queue.Alloc(size));
        queue.FreeAll();
    }
}
