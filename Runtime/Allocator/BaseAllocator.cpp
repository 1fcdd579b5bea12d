#include "Runtime/Allocator/BaseAllocator.h"

namespace
{
    std::atomic<uint32_t> gAllocatorIdentifierCounter;

    inline void Add(std::atomic<uint64_t>& field, uint64_t value)
    {
        field.store(field.load(std::memory_order_relaxed) + value, std::memory_order_relaxed);
    }

    inline void Subtract(std::atomic<uint64_t>& field, uint64_t value)
    {
        field.store(field.load(std::memory_order_relaxed) - value, std::memory_order_relaxed);
    }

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

BaseAllocator::BaseAllocator(const char* name, bool threadLocal)
    : m_Name(name)
    , m_AllocatorIdentifier(gAllocatorIdentifierCounter.fetch_add(1) + 1)
    , m_NumAllocations(0)
    , m_TotalRequestedBytes(0)
    , m_TotalReservedBytes(0)
    , m_PeakRequestedBytes(0)
    , m_BookKeepingMemoryUsage(0)
    , m_IsThreadLocal(threadLocal)
    , m_SnapshotExempt(false)
{
}

bool BaseAllocator::TryDeallocate(void* pointer)
{
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}

void BaseAllocator::RegisterAllocationData(size_t requestedSize, size_t overhead)
{
    StatisticsScope scope(m_StatisticsLock, m_IsThreadLocal);
    Add(m_TotalRequestedBytes, requestedSize);
    Add(m_BookKeepingMemoryUsage, overhead);
    const uint64_t allocated = m_TotalRequestedBytes.load(std::memory_order_relaxed);
    if (allocated > m_PeakRequestedBytes.load(std::memory_order_relaxed))
        m_PeakRequestedBytes.store(allocated, std::memory_order_relaxed);
    m_NumAllocations.store(m_NumAllocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void BaseAllocator::RegisterDeallocationData(size_t requestedSize, size_t overhead)
{
    StatisticsScope scope(m_StatisticsLock, m_IsThreadLocal);
    Subtract(m_TotalRequestedBytes, requestedSize);
    Subtract(m_BookKeepingMemoryUsage, overhead);
    m_NumAllocations.store(m_NumAllocations.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}

void BaseAllocator::RegisterReallocationData(size_t oldSize, size_t newSize)
{
    StatisticsScope scope(m_StatisticsLock, m_IsThreadLocal);
    Subtract(m_TotalRequestedBytes, oldSize);
    Add(m_TotalRequestedBytes, newSize);
    const uint64_t allocated = m_TotalRequestedBytes.load(std::memory_order_relaxed);
    if (allocated > m_PeakRequestedBytes.load(std::memory_order_relaxed))
        m_PeakRequestedBytes.store(allocated, std::memory_order_relaxed);
}

void BaseAllocator::AddReservedMemory(size_t bytes)
{
    StatisticsScope scope(m_StatisticsLock, m_IsThreadLocal);
    Add(m_TotalReservedBytes, bytes);
}

void BaseAllocator::RemoveReservedMemory(size_t bytes)
{
    StatisticsScope scope(m_StatisticsLock, m_IsThreadLocal);
    Subtract(m_TotalReservedBytes, bytes);
}

void BaseAllocator::AddBookKeepingMemory(size_t bytes)
{
    StatisticsScope scope(m_StatisticsLock, m_IsThreadLocal);
    Add(m_BookKeepingMemoryUsage, bytes);
}

void BaseAllocator::RemoveBookKeepingMemory(size_t bytes)
{
    StatisticsScope scope(m_StatisticsLock, m_IsThreadLocal);
    Subtract(m_BookKeepingMemoryUsage, bytes);
}
