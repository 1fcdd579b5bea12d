#include "Runtime/Allocator/AddressRangeSet.h"

AddressRangeSet::AddressRangeSet()
    : m_Sequence(0)
    , m_Count(0)
{
    for (Range& range : m_Ranges)
    {
        range.start.store(0, std::memory_order_relaxed);
        range.end.store(0, std::memory_order_relaxed);
    }
}

void AddressRangeSet::BeginChange()
{
    // The release stores of the change publish the odd number with them.
    m_Sequence.store(m_Sequence.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void AddressRangeSet::EndChange()
{
    m_Sequence.store(m_Sequence.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

bool AddressRangeSet::Add(const void* start, size_t size)
{
    const int count = m_Count.load(std::memory_order_relaxed);
    if (count == kCapacity)
        return false;
    BeginChange();
    const uintptr_t address = reinterpret_cast<uintptr_t>(start);
    m_Ranges[count].start.store(address, std::memory_order_release);
    m_Ranges[count].end.store(address + size, std::memory_order_release);
    m_Count.store(count + 1, std::memory_order_release);
    EndChange();
    return true;
}

void AddressRangeSet::Remove(const void* start)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(start);
    const int count = m_Count.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
    {
        if (m_Ranges[i].start.load(std::memory_order_relaxed) != address)
            continue;
        BeginChange();
        // The last range takes the freed place.
        m_Ranges[i].start.store(m_Ranges[count - 1].start.load(std::memory_order_relaxed), std::memory_order_release);
        m_Ranges[i].end.store(m_Ranges[count - 1].end.load(std::memory_order_relaxed), std::memory_order_release);
        m_Count.store(count - 1, std::memory_order_release);
        EndChange();
        return;
    }
}

void AddressRangeSet::Clear()
{
    BeginChange();
    m_Count.store(0, std::memory_order_release);
    EndChange();
}
