#include "Runtime/Threads/ThreadedBlockAllocatingBuffer.h"

ThreadedBlockAllocatingBuffer::ThreadedBlockAllocatingBuffer()
    : ThreadedStreamBuffer(kMemUtility)
    , m_BlockSize(0)
    , m_Allocate(nullptr)
    , m_Free(nullptr)
    , m_Blocks(kMemTempJobAlloc)
    , m_NextBlock(0)
    , m_UntakenBlocks(0)
    , m_WakeRequests(0)
{
    m_Mode = kModeBlockAllocating;
}

ThreadedBlockAllocatingBuffer::~ThreadedBlockAllocatingBuffer()
{
    ReleaseBlocks();
}

void ThreadedBlockAllocatingBuffer::CreateBlockAllocating(size_t blockSize, AllocateBlockCallback allocate, FreeBlockCallback free)
{
    CreateSemaphores();
    ResetBlockAllocating();
    m_MaxNonStreamSize = static_cast<uint32_t>(blockSize / 2);
    m_BlockSize = blockSize;
    m_Allocate = allocate;
    m_Free = free;
}

void ThreadedBlockAllocatingBuffer::ResetBlockAllocating()
{
    ReleaseBlocks();
    ResetStates();
    m_NextBlock = 0;
    m_UntakenBlocks.store(0, std::memory_order_relaxed);
    m_WakeRequests.store(0, std::memory_order_relaxed);
}

void ThreadedBlockAllocatingBuffer::ReleaseBlocks()
{
    for (const Block& block : m_Blocks)
        m_Free(block.memory, block.size);
    m_Blocks.clear_dealloc();
}

void ThreadedBlockAllocatingBuffer::WakeConsumerThread()
{
    m_WakeRequests.fetch_add(1, std::memory_order_acq_rel);
    m_BlockSemaphore.Signal();
}

ThreadedStreamBuffer::DataOffsets ThreadedBlockAllocatingBuffer::HandleOutOfBufferToWriteTo(DataOffsets offsets)
{
    const uint32_t needed = offsets.end - offsets.start;
    const size_t size = needed > m_BlockSize ? needed : m_BlockSize;
    void* memory = m_Allocate(size);
    {
        SimpleLock::AutoLock lock(m_BlocksLock);
        m_Blocks.push_back(Block{ memory, size });
    }
    m_UntakenBlocks.fetch_add(1, std::memory_order_release);
    m_BlockSemaphore.Signal();

    // The rest of the old block is skipped; the consumer skips it too.
    m_Writer.earlierBytes += m_Writer.size;
    m_Writer.buffer = static_cast<char*>(memory);
    m_Writer.position = 0;
    m_Writer.size = static_cast<uint32_t>(size);
    m_Writer.end = static_cast<uint32_t>(size);
    return DataOffsets{ 0, needed };
}

ThreadedStreamBuffer::DataOffsets ThreadedBlockAllocatingBuffer::HandleOutOfBufferToReadFrom(DataOffsets offsets)
{
    if (offsets.end > m_Reader.size)
    {
        for (;;)
        {
            m_BlockSemaphore.WaitForSignal();
            if (m_WakeRequests.load(std::memory_order_acquire) > 0)
            {
                m_WakeRequests.fetch_sub(1, std::memory_order_acq_rel);
                if (m_IdleCallback != nullptr)
                    m_IdleCallback(this);
                continue;
            }
            if (m_UntakenBlocks.load(std::memory_order_acquire) > 0)
            {
                m_UntakenBlocks.fetch_sub(1, std::memory_order_acq_rel);
                break;
            }
        }

        Block block;
        {
            SimpleLock::AutoLock lock(m_BlocksLock);
            block = m_Blocks[m_NextBlock++];
        }
        m_Reader.earlierBytes += m_Reader.size;
        m_Reader.buffer = static_cast<char*>(block.memory);
        m_Reader.position = 0;
        m_Reader.end = 0;
        m_Reader.size = static_cast<uint32_t>(block.size);
        offsets = DataOffsets{ 0, offsets.end - offsets.start };
    }
    return WaitForDataToRead(offsets);
}
