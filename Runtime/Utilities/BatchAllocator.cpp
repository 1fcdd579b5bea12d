#include "Runtime/Utilities/BatchAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

#include <string.h>

namespace
{
    uint64_t AlignUp(uint64_t value, uint64_t alignment)
    {
        return (value + alignment - 1) & ~(alignment - 1);
    }
}

BatchAllocator::BatchAllocator()
    : m_TotalSize(0)
    , m_EntryCount(0)
    , m_Alignment(4)
{
}

int BatchAllocator::AllocateInternal(void** slot, int parentIndex, size_t elementSize, size_t count, size_t alignment)
{
    if (m_EntryCount >= uint64_t(kMaxEntries))
    {
        DebugStringToFile("BatchAllocator: too many arrays planned in one batch; the array is not allocated.", __FILE__, __LINE__, -1, kError);
        return -1;
    }
    if (alignment == 0)
        alignment = 1;
    Entry& entry = m_Entries[m_EntryCount];
    entry.slot = reinterpret_cast<uintptr_t>(slot);
    entry.parentIndex = parentIndex;
    entry.offset = AlignUp(m_TotalSize, alignment);
    entry.bytesToCopy = 0;
    m_TotalSize = entry.offset + uint64_t(elementSize) * count;
    if (alignment > m_Alignment)
        m_Alignment = alignment;
    return int(m_EntryCount++);
}

int BatchAllocator::ReallocateInternal(void** slot, size_t elementSize, size_t newCount, size_t oldCount, size_t alignment)
{
    const int index = AllocateInternal(slot, -1, elementSize, newCount, alignment);
    if (index >= 0)
        m_Entries[index].bytesToCopy = uint64_t(elementSize) * (newCount < oldCount ? newCount : oldCount);
    return index;
}

void BatchAllocator::PadToCacheLine()
{
    m_TotalSize = AlignUp(m_TotalSize, 64);
    if (m_Alignment < 64)
        m_Alignment = 64;
}

void* BatchAllocator::Commit(const MemLabelId& label)
{
    char* block = static_cast<char*>(malloc_internal(size_t(m_TotalSize), size_t(m_Alignment), label, kAllocateOptionNone, __FILE__, __LINE__));
    for (uint64_t i = 0; i < m_EntryCount; ++i)
    {
        const Entry& entry = m_Entries[i];
        char* destination = block + entry.offset;
        uintptr_t slotAddress = entry.slot;
        // Parents come first in the plan, so the parent's array exists here.
        if (entry.parentIndex >= 0)
            slotAddress += reinterpret_cast<uintptr_t>(block + m_Entries[entry.parentIndex].offset);
        void** slot = reinterpret_cast<void**>(slotAddress);
        if (entry.bytesToCopy != 0 && *slot != nullptr)
            memcpy(destination, *slot, size_t(entry.bytesToCopy));
        *slot = destination;
    }
    return block;
}
