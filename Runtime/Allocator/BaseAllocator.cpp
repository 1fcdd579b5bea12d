#include "Runtime/Allocator/BaseAllocator.h"

namespace
{
    std::atomic<uint32_t> gAllocatorIdentifierCounter;

    // Hands out the threads' statistics numbers.
    std::atomic<uint32_t> gStatisticsThreadCounter;

    // Holds the statistics lock unless the allocator serialises itself.
    class StatisticsScope
    {
    public:
        StatisticsScope(ReadWriteSpinLock& lock, bool threadLocal) : m_Lock(threadLocal ? nullptr : &lock)
        {
            if (m_Lock != nullptr)
                m_Lock->WriteLock();
        }
        ~StatisticsScope()
        {
            if (m_Lock != nullptr)
                m_Lock->WriteUnlock();
        }

    private:
        ReadWriteSpinLock* m_Lock;
    };
}

uint32_t AllocatorStatistics::NumberCallingThread()
{
    tThreadNumber = gStatisticsThreadCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    return tThreadNumber;
}

BaseAllocator::BaseAllocator(const char* name, bool threadLocal)
    : m_Name(name)
    , m_AllocatorIdentifier(gAllocatorIdentifierCounter.fetch_add(1) + 1)
    , m_TotalRequestedBytes(0)
    , m_PeakRequestedBytes(0)
    , m_IsThreadLocal(threadLocal)
    , m_SnapshotExempt(false)
{
    for (ThreadStatistics& statistics : m_ThreadStatistics)
    {
        statistics.numAllocations.store(0, std::memory_order_relaxed);
        statistics.bookKeepingBytes.store(0, std::memory_order_relaxed);
        statistics.reservedBytes.store(0, std::memory_order_relaxed);
    }
}

bool BaseAllocator::TryDeallocate(void* pointer)
{
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}

BaseAllocator::ThreadStatistics& BaseAllocator::CallingThreadStatistics()
{
    if (m_IsThreadLocal)
        return m_ThreadStatistics[0];
    return m_ThreadStatistics[AllocatorStatistics::CallingThreadSlot()];
}

void BaseAllocator::AddToThreadStatistics(std::atomic<uint64_t> ThreadStatistics::*field, uint64_t value)
{
    std::atomic<uint64_t>& counter = CallingThreadStatistics().*field;
    if (m_IsThreadLocal)
        AddInPlace(counter, value);
    else
        counter.fetch_add(value, std::memory_order_relaxed);
}

uint64_t BaseAllocator::SumOverThreads(std::atomic<uint64_t> ThreadStatistics::*field) const
{
    uint64_t total = 0;
    for (const ThreadStatistics& statistics : m_ThreadStatistics)
        total += (statistics.*field).load(std::memory_order_relaxed);
    return total;
}

void BaseAllocator::RegisterAllocationData(size_t requestedSize, size_t overhead)
{
    if (m_IsThreadLocal)
    {
        RegisterThreadLocalAllocationData(requestedSize, overhead);
        return;
    }
    ThreadStatistics& statistics = CallingThreadStatistics();
    statistics.numAllocations.fetch_add(1, std::memory_order_relaxed);
    if (overhead != 0)
        statistics.bookKeepingBytes.fetch_add(overhead, std::memory_order_relaxed);
    // Nothing requested leaves the total and so its peak as they are.
    if (requestedSize == 0)
        return;
    StatisticsScope scope(m_StatisticsLock, false);
    AddInPlace(m_TotalRequestedBytes, requestedSize);
    const uint64_t allocated = m_TotalRequestedBytes.load(std::memory_order_relaxed);
    if (allocated > m_PeakRequestedBytes.load(std::memory_order_relaxed))
        m_PeakRequestedBytes.store(allocated, std::memory_order_relaxed);
}

void BaseAllocator::RegisterDeallocationData(size_t requestedSize, size_t overhead)
{
    if (m_IsThreadLocal)
    {
        RegisterThreadLocalDeallocationData(requestedSize, overhead);
        return;
    }
    ThreadStatistics& statistics = CallingThreadStatistics();
    statistics.numAllocations.fetch_sub(1, std::memory_order_relaxed);
    if (overhead != 0)
        statistics.bookKeepingBytes.fetch_sub(overhead, std::memory_order_relaxed);
    if (requestedSize == 0)
        return;
    StatisticsScope scope(m_StatisticsLock, false);
    AddInPlace(m_TotalRequestedBytes, 0 - uint64_t(requestedSize));
}

void BaseAllocator::RegisterReallocationData(size_t oldSize, size_t newSize)
{
    if (oldSize == newSize)
        return;
    StatisticsScope scope(m_StatisticsLock, m_IsThreadLocal);
    AddInPlace(m_TotalRequestedBytes, 0 - uint64_t(oldSize));
    AddInPlace(m_TotalRequestedBytes, newSize);
    const uint64_t allocated = m_TotalRequestedBytes.load(std::memory_order_relaxed);
    if (allocated > m_PeakRequestedBytes.load(std::memory_order_relaxed))
        m_PeakRequestedBytes.store(allocated, std::memory_order_relaxed);
}

void BaseAllocator::AddReservedMemory(size_t bytes)
{
    AddToThreadStatistics(&ThreadStatistics::reservedBytes, bytes);
}

void BaseAllocator::RemoveReservedMemory(size_t bytes)
{
    AddToThreadStatistics(&ThreadStatistics::reservedBytes, 0 - uint64_t(bytes));
}

void BaseAllocator::AddBookKeepingMemory(size_t bytes)
{
    AddToThreadStatistics(&ThreadStatistics::bookKeepingBytes, bytes);
}

void BaseAllocator::RemoveBookKeepingMemory(size_t bytes)
{
    AddToThreadStatistics(&ThreadStatistics::bookKeepingBytes, 0 - uint64_t(bytes));
}
