#pragma once
// ThreadedBlockAllocatingBuffer: a stream buffer whose producer never waits
// for the consumer. When the current block is full it asks the allocate
// callback for a new one (of the block size, or larger for a bigger value)
// and moves on; the consumer walks the blocks in order. Blocks go back
// through the free callback on reset and destruction.

#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/SimpleLock.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <atomic>

class ThreadedBlockAllocatingBuffer : public ThreadedStreamBuffer
{
public:
    typedef void* (*AllocateBlockCallback)(size_t size);
    typedef void (*FreeBlockCallback)(void* block, size_t size);

    ThreadedBlockAllocatingBuffer();
    ~ThreadedBlockAllocatingBuffer() override;

    void CreateBlockAllocating(size_t blockSize, AllocateBlockCallback allocate, FreeBlockCallback free);
    // Frees every block and starts both sides over.
    void ResetBlockAllocating();
    void ReleaseBlocks();

    // Also wakes a consumer that waits for a block: it calls its idle
    // callback and waits again.
    void WakeConsumerThread() override;

protected:
    DataOffsets HandleOutOfBufferToReadFrom(DataOffsets offsets) override;
    DataOffsets HandleOutOfBufferToWriteTo(DataOffsets offsets) override;

private:
    struct Block
    {
        void* memory;
        size_t size;
    };

    size_t m_BlockSize;
    AllocateBlockCallback m_Allocate;
    FreeBlockCallback m_Free;

    // Appended by the producer, read by the consumer, under the lock.
    dynamic_array<Block> m_Blocks;
    SimpleLock m_BlocksLock;
    // Consumer only: the next entry of m_Blocks to read.
    size_t m_NextBlock;
    // Posted once per new block and once per wake request.
    Semaphore m_BlockSemaphore;
    std::atomic<int> m_UntakenBlocks;
    std::atomic<int> m_WakeRequests;
};
