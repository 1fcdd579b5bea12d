#include "Runtime/VirtualFileSystem/MemoryFileSystem/RingBufferMemoryFileData.h"

#include <stdint.h>
#include <string.h>
#include <algorithm>

RingBufferMemoryFileData::RingBufferMemoryFileData(const MemLabelId& label)
    : MemoryFileData(label)
    , m_BlockSize(kDefaultBlockSize)
    , m_MaxAllocatedBlocksCount(kDefaultMaxAllocatedBlocksCount)
    , m_AllocatedBlocksCount(0)
    , m_Growable(true)
    , m_Blocking(true)
    , m_WriteDone(false)
    , m_WriterWaitsForBlock(false)
    , m_Completed(label)
    , m_Free(label)
    , m_WriteBlock{ nullptr, 0, 0 }
    , m_WrittenBytes(0)
    , m_CompletedBytes(0)
    , m_ReaderWaiters(0)
    , m_WriterWaiters(0)
{
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    for (const Block& block : m_Completed)
        free_alloc_internal(block.data, GetMemoryLabel());
    for (const Block& block : m_Free)
        free_alloc_internal(block.data, GetMemoryLabel());
    free_alloc_internal(m_WriteBlock.data, GetMemoryLabel());
}

void RingBufferMemoryFileData::WaitLocked(Semaphore& semaphore, int& waiters) const
{
    // The count is raised under the lock, so a wake between the unlock and
    // the wait stays in the semaphore and is not lost.
    ++waiters;
    m_Mutex.Unlock();
    semaphore.WaitForSignal();
    m_Mutex.Lock();
}

void RingBufferMemoryFileData::WakeLocked(Semaphore& semaphore, int& waiters) const
{
    for (; waiters > 0; --waiters)
        semaphore.Signal();
}

void RingBufferMemoryFileData::SetBlockSize(size_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_AllocatedBlocksCount == 0 && size > 0)
        m_BlockSize = size;
}

void RingBufferMemoryFileData::SetMaxAllocatedBlocksCount(size_t count)
{
    Mutex::AutoLock lock(m_Mutex);
    m_MaxAllocatedBlocksCount = std::max(m_MaxAllocatedBlocksCount, count);
}

void RingBufferMemoryFileData::SetGrowable(bool growable)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Growable = growable;
    if (growable)
    {
        m_WriterWaitsForBlock = false;
        WakeLocked(m_WriterWake, m_WriterWaiters);
    }
}

void RingBufferMemoryFileData::SetBlocking(bool blocking)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Blocking = blocking;
    if (!blocking)
    {
        WakeLocked(m_ReaderWake, m_ReaderWaiters);
        WakeLocked(m_WriterWake, m_WriterWaiters);
    }
}

void RingBufferMemoryFileData::CompleteWriteBlockLocked()
{
    if (m_WriteBlock.data == nullptr)
        return;
    if (m_WriteBlock.used == 0)
    {
        m_Free.push_back(m_WriteBlock);
    }
    else
    {
        m_Completed.push_back(m_WriteBlock);
        m_CompletedBytes = m_WriteBlock.start + m_WriteBlock.used;
        WakeLocked(m_ReaderWake, m_ReaderWaiters);
    }
    m_WriteBlock = Block{ nullptr, 0, 0 };
}

bool RingBufferMemoryFileData::AcquireWriteBlockLocked()
{
    // Blocks given back are used before any new one.
    if (!m_Free.empty())
    {
        m_WriteBlock = m_Free.back();
        m_Free.resize_uninitialized(m_Free.size() - 1);
    }
    else if (m_Growable || m_AllocatedBlocksCount < m_MaxAllocatedBlocksCount)
    {
        m_WriteBlock.data = static_cast<unsigned char*>(malloc_internal(m_BlockSize, 16, GetMemoryLabel(), kAllocateOptionNone, __FILE__, __LINE__));
        if (m_WriteBlock.data == nullptr)
            return false;
        ++m_AllocatedBlocksCount;
    }
    else
    {
        return false;
    }
    m_WriteBlock.start = m_WrittenBytes;
    m_WriteBlock.used = 0;
    return true;
}

size_t RingBufferMemoryFileData::Write(size_t offset, size_t size, const void* data)
{
    (void)offset;
    Mutex::AutoLock lock(m_Mutex);
    const unsigned char* in = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size && !m_WriteDone)
    {
        if (m_WriteBlock.data == nullptr && !AcquireWriteBlockLocked())
        {
            if (!m_Blocking)
                break;
            // The reader may be waiting for bytes that can only come once it
            // gives blocks back: tell it to stop waiting.
            m_WriterWaitsForBlock = true;
            WakeLocked(m_ReaderWake, m_ReaderWaiters);
            WaitLocked(m_WriterWake, m_WriterWaiters);
            m_WriterWaitsForBlock = false;
            continue;
        }
        const size_t chunk = std::min(size - done, m_BlockSize - m_WriteBlock.used);
        memcpy(m_WriteBlock.data + m_WriteBlock.used, in + done, chunk);
        m_WriteBlock.used += chunk;
        m_WrittenBytes += chunk;
        done += chunk;
        if (m_WriteBlock.used == m_BlockSize)
            CompleteWriteBlockLocked();
    }
    return done;
}

size_t RingBufferMemoryFileData::Read(size_t offset, size_t size, void* buffer) const
{
    Mutex::AutoLock lock(m_Mutex);
    const size_t keptStart = m_Completed.empty() ? m_CompletedBytes : m_Completed.front().start;
    if (offset < keptStart || size == 0)
        return 0;
    const size_t wantedEnd = size > SIZE_MAX - offset ? SIZE_MAX : offset + size;
    while (m_Blocking && !m_WriteDone && !m_WriterWaitsForBlock && m_CompletedBytes < wantedEnd)
    {
        WaitLocked(m_ReaderWake, m_ReaderWaiters);
        if (!m_Completed.empty() && offset < m_Completed.front().start)
            return 0;
    }
    if (offset >= m_CompletedBytes)
        return 0;

    const size_t count = std::min(size, m_CompletedBytes - offset);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    for (const Block& block : m_Completed)
    {
        const size_t position = offset + done;
        if (done == count)
            break;
        if (position >= block.start + block.used)
            continue;
        const size_t inBlock = position - block.start;
        const size_t chunk = std::min(count - done, block.used - inBlock);
        memcpy(out + done, block.data + inBlock, chunk);
        done += chunk;
    }
    return done;
}

void RingBufferMemoryFileData::ConsumeReadBytes(size_t position)
{
    Mutex::AutoLock lock(m_Mutex);
    size_t given = 0;
    while (given < m_Completed.size() && m_Completed[given].start + m_Completed[given].used <= position)
    {
        m_Free.push_back(m_Completed[given]);
        ++given;
    }
    if (given == 0)
        return;
    m_Completed.erase(m_Completed.begin(), m_Completed.begin() + given);
    // The writer can go on now; a read from here on may wait for it again.
    m_WriterWaitsForBlock = false;
    WakeLocked(m_WriterWake, m_WriterWaiters);
}

void RingBufferMemoryFileData::NotifyWriteDone()
{
    Mutex::AutoLock lock(m_Mutex);
    CompleteWriteBlockLocked();
    m_WriteDone = true;
    WakeLocked(m_ReaderWake, m_ReaderWaiters);
    WakeLocked(m_WriterWake, m_WriterWaiters);
}

size_t RingBufferMemoryFileData::Size() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_CompletedBytes;
}

size_t RingBufferMemoryFileData::GetAllocatedBlocksCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_AllocatedBlocksCount;
}
