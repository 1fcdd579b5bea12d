#pragma once
// BatchAllocator: several arrays planned first and then allocated as one
// block. Each planned array names where its pointer goes: an ordinary
// address, or a pointer member inside another planned array (its parent).
// Commit takes one block, writes every planned pointer in planning order and
// copies the old contents of arrays being reallocated; it never frees them.
// A plan usually lives on the stack and holds at most kMaxEntries arrays.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <stdint.h>

class BatchAllocator
{
public:
    static const int kMaxEntries = 64;

    BatchAllocator();

    template<typename T>
    void Allocate(T*& pointer, size_t count = 1, size_t alignment = alignof(T))
    {
        AllocateInternal(reinterpret_cast<void**>(&pointer), -1, sizeof(T), count, alignment);
    }

    template<typename T>
    void Reallocate(T*& pointer, size_t newCount, size_t oldCount, size_t alignment = alignof(T))
    {
        ReallocateInternal(reinterpret_cast<void**>(&pointer), sizeof(T), newCount, oldCount, alignment);
    }

    // slot: the pointer's address, or, with a parent, the pointer's byte
    // offset inside the parent's array (offsetof of a member of element 0).
    // Returns the entry's index, -1 when the plan is full (logged; the slot
    // is then left as it is).
    int AllocateInternal(void** slot, int parentIndex, size_t elementSize, size_t count, size_t alignment);
    int ReallocateInternal(void** slot, size_t elementSize, size_t newCount, size_t oldCount, size_t alignment);
    void PadToCacheLine();

    // The block, which starts with the first planned array; freed by the
    // caller with the same label.
    void* Commit(const MemLabelId& label);

    size_t GetTotalSize() const { return m_TotalSize; }
    size_t GetAlignment() const { return m_Alignment; }
    size_t GetEntryCount() const { return m_EntryCount; }
    size_t GetEntryOffset(int index) const { return m_Entries[index].offset; }

private:
    struct Entry
    {
        uintptr_t slot;
        int32_t parentIndex; // -1: slot is an address
        uint64_t offset;
        uint64_t bytesToCopy;
    };

    uint64_t m_TotalSize;
    uint64_t m_EntryCount;
    uint64_t m_Alignment;
    Entry m_Entries[kMaxEntries];
};
