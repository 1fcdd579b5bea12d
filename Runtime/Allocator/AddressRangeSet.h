#pragma once
// AddressRangeSet: a few address ranges that their owner adds and removes
// under its own lock, and that any thread may look a pointer up in without
// taking it. A lookup that overlaps a change cannot tell and answers "not
// found", so a "found" is always a range that was in the set at one moment
// of the lookup; callers fall back to their locked search on "not found".
// The ranges are atomics read between two reads of a sequence number that is
// odd while a change is under way and moves on with each. Ranges are written
// with release and read with acquire, so a reader that sees a new range also
// sees the number the change began with (no fences, which the thread
// sanitizer does not follow).

#include <stddef.h>
#include <stdint.h>
#include <atomic>

class AddressRangeSet
{
public:
    static const int kCapacity = 32;

    AddressRangeSet();

    // Under the owner's lock. False when the set is full: the range is then
    // only found by the owner's own search.
    bool Add(const void* start, size_t size);
    // Under the owner's lock; a start that is not in the set is ignored.
    void Remove(const void* start);
    void Clear();

    bool Contains(const void* pointer) const
    {
        const uint64_t sequence = m_Sequence.load(std::memory_order_acquire);
        if ((sequence & 1) != 0)
            return false;
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        const int count = m_Count.load(std::memory_order_acquire);
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
        {
            const uintptr_t start = m_Ranges[i].start.load(std::memory_order_acquire);
            found = address >= start && address < m_Ranges[i].end.load(std::memory_order_acquire);
        }
        return found && m_Sequence.load(std::memory_order_relaxed) == sequence;
    }

    AddressRangeSet(const AddressRangeSet&) = delete;
    AddressRangeSet& operator=(const AddressRangeSet&) = delete;

private:
    struct Range
    {
        std::atomic<uintptr_t> start;
        std::atomic<uintptr_t> end;
    };

    void BeginChange();
    void EndChange();

    std::atomic<uint64_t> m_Sequence;
    std::atomic<int> m_Count;
    Range m_Ranges[kCapacity];
};
