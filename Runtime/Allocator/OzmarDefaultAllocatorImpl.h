#pragma once
// Internal to Runtime/Allocator: the template definitions of
// OzmarDefaultAllocator, included where it is instantiated.

#include "Runtime/Allocator/OzmarDefaultAllocator.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

#include <string.h>

namespace
{
    const size_t kBlockOverhead = AllocationHeader::kHeaderSize + 15; // header plus the worst padding at alignment 16

    struct TableIndices
    {
        uint32_t level1;
        uint32_t level2;
        uint32_t level3;
        uint32_t leaf;
        uint32_t bit;
    };

    inline TableIndices IndicesOf(uintptr_t address)
    {
        TableIndices indices;
        indices.level1 = uint32_t(address >> 25) & 127;
        indices.level2 = uint32_t(address >> 18) & 127;
        indices.level3 = uint32_t(address >> 13) & 31;
        indices.leaf = uint32_t(address >> 9) & 15;
        indices.bit = uint32_t(address >> 4) & 31;
        return indices;
    }

    inline uint32_t HighBits(uintptr_t address)
    {
        return uint32_t(uint64_t(address) >> 32);
    }
}

template<class LLAllocator>
OzmarDefaultAllocator<LLAllocator>::OzmarDefaultAllocator(const char* name)
    : BaseAllocator(name, false)
{
    for (RangeSlot& slot : m_Slots)
    {
        slot.highBits = 0;
        slot.table = nullptr;
    }
}

template<class LLAllocator>
size_t OzmarDefaultAllocator<LLAllocator>::GetOverheadSize(const void*)
{
    return kBlockOverhead;
}

template<class LLAllocator>
template<typename Table>
Table* OzmarDefaultAllocator<LLAllocator>::NewTable()
{
    Table* table = static_cast<Table*>(MemoryManager::LowLevelCAllocate(1, sizeof(Table)));
    if (table != nullptr)
        AddBookKeepingMemory(sizeof(Table));
    return table;
}

template<class LLAllocator>
template<typename Table>
void OzmarDefaultAllocator<LLAllocator>::FreeTable(Table* table)
{
    MemoryManager::LowLevelFree(table, sizeof(Table));
    RemoveBookKeepingMemory(sizeof(Table));
}

template<class LLAllocator>
int OzmarDefaultAllocator<LLAllocator>::FindSlot(uintptr_t address) const
{
    const uint32_t high = HighBits(address);
    if (high == 0)
        return 0;
    for (int i = 1; i < kRangeSlots; ++i)
    {
        if (m_Slots[i].table != nullptr && m_Slots[i].highBits == high)
            return i;
    }
    return -1;
}

template<class LLAllocator>
int OzmarDefaultAllocator<LLAllocator>::FindSlot(uintptr_t address, bool claim)
{
    const int found = static_cast<const OzmarDefaultAllocator*>(this)->FindSlot(address);
    if (found >= 0 || !claim)
        return found;
    for (int i = 1; i < kRangeSlots; ++i)
    {
        if (m_Slots[i].table == nullptr)
        {
            m_Slots[i].highBits = HighBits(address);
            return i;
        }
    }
    return -1;
}

template<class LLAllocator>
bool OzmarDefaultAllocator<LLAllocator>::IsRegistered(const void* pointer) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if ((address & 15) != 0)
        return false;
    // A query never claims a range slot: an untracked range is simply not ours.
    const int slot = FindSlot(address);
    if (slot < 0 || m_Slots[slot].table == nullptr)
        return false;
    const TableIndices at = IndicesOf(address);
    const Level2* level2 = m_Slots[slot].table->entries[at.level1];
    const Level3* level3 = level2 != nullptr ? level2->entries[at.level2] : nullptr;
    const Leaf* leaf = level3 != nullptr ? level3->entries[at.level3] : nullptr;
    return leaf != nullptr && (leaf->bits[at.leaf] & (1u << at.bit)) != 0;
}

template<class LLAllocator>
bool OzmarDefaultAllocator<LLAllocator>::RegisterBlock(void* userPtr, size_t size)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(userPtr);
    Mutex::AutoLock lock(m_Mutex);
    const int slot = FindSlot(address, true);
    if (slot < 0)
    {
        // The limit is 63 ranges above 4 GiB; the message keeps its
        // established wording.
        DebugStringToFile("Using memoryadresses from more than 16GB of memory", __FILE__, __LINE__, -1, kError);
        return false;
    }
    const TableIndices at = IndicesOf(address);
    Level1*& level1 = m_Slots[slot].table;
    if (level1 == nullptr && (level1 = NewTable<Level1>()) == nullptr)
        return false;
    Level2*& level2 = level1->entries[at.level1];
    if (level2 == nullptr && (level2 = NewTable<Level2>()) == nullptr)
        return false;
    Level3*& level3 = level2->entries[at.level2];
    if (level3 == nullptr && (level3 = NewTable<Level3>()) == nullptr)
        return false;
    Leaf*& leaf = level3->entries[at.level3];
    if (leaf == nullptr && (leaf = NewTable<Leaf>()) == nullptr)
        return false;
    // A table made above for a block that then could not be tracked keeps
    // count 0; the next registration below it uses it, an unregistration
    // never reaches it.
    ++level1->count;
    ++level2->count;
    ++level3->count;
    ++leaf->count;
    leaf->bits[at.leaf] |= 1u << at.bit;

    RegisterAllocationData(size, kBlockOverhead);
    AddReservedMemory(size + kBlockOverhead);
    return true;
}

template<class LLAllocator>
void OzmarDefaultAllocator<LLAllocator>::UnregisterBlock(void* userPtr, size_t size)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(userPtr);
    Mutex::AutoLock lock(m_Mutex);
    const int slot = FindSlot(address);
    Level1*& level1 = m_Slots[slot].table;
    const TableIndices at = IndicesOf(address);
    Level2*& level2 = level1->entries[at.level1];
    Level3*& level3 = level2->entries[at.level2];
    Leaf*& leaf = level3->entries[at.level3];
    leaf->bits[at.leaf] &= ~(1u << at.bit);
    if (--leaf->count == 0)
    {
        FreeTable(leaf);
        leaf = nullptr;
    }
    if (--level3->count == 0)
    {
        FreeTable(level3);
        level3 = nullptr;
    }
    if (--level2->count == 0)
    {
        FreeTable(level2);
        level2 = nullptr;
    }
    if (--level1->count == 0)
    {
        FreeTable(level1);
        level1 = nullptr;
    }

    RegisterDeallocationData(size, kBlockOverhead);
    RemoveReservedMemory(size + kBlockOverhead);
}

template<class LLAllocator>
void* OzmarDefaultAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    const size_t rawSize = AllocationHeader::CalculateNeededAllocationSize(size, alignment);
    void* raw = LLAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* userPtr = AllocationHeader::Init(raw, size, alignment)->GetUserPtr();
    if (!RegisterBlock(userPtr, size))
    {
        // Untracked, it could never be found again: refuse it.
        LLAllocator::Free(raw, rawSize);
        return nullptr;
    }
    // The system sees the whole raw block as one allocation; the slack the
    // alignment left after the requested bytes is not the caller's.
    AllocatorPoisoning::MarkHandedOut(raw, userPtr, size, static_cast<char*>(raw) + rawSize);
    return userPtr;
}

template<class LLAllocator>
void OzmarDefaultAllocator<LLAllocator>::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    AllocatorPoisoning::CheckNotFreed(pointer);
    const AllocationHeader* header = AllocationHeader::GetAllocationHeader(pointer);
    const size_t size = header->GetRequestedSize();
    UnregisterBlock(pointer, size);
    LLAllocator::Free(header->GetRawPtr(), size + kBlockOverhead);
}

template<class LLAllocator>
void* OzmarDefaultAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    const AllocationHeader* header = AllocationHeader::GetAllocationHeader(pointer);
    const size_t oldSize = header->GetRequestedSize();
    const size_t oldGap = header->GetPaddingCount();
    void* oldRaw = header->GetRawPtr();

    UnregisterBlock(pointer, oldSize);
    char* raw = static_cast<char*>(LLAllocator::Realloc(oldRaw, AllocationHeader::CalculateNeededAllocationSize(size, alignment),
        oldSize + kBlockOverhead));
    if (raw == nullptr)
    {
        RegisterBlock(pointer, oldSize); // its tables were there a moment ago
        return nullptr;
    }
    const size_t newGap = AllocationHeader::GetRequiredPadding(raw, alignment);
    if (newGap != oldGap)
        memmove(raw + newGap + AllocationHeader::kHeaderSize, raw + oldGap + AllocationHeader::kHeaderSize, oldSize < size ? oldSize : size);
    void* userPtr = AllocationHeader::Init(raw, size, alignment)->GetUserPtr();
    if (!RegisterBlock(userPtr, size))
    {
        LLAllocator::Free(raw, size + kBlockOverhead);
        return nullptr;
    }
    AllocatorPoisoning::MarkHandedOut(raw, userPtr, size, raw + AllocationHeader::CalculateNeededAllocationSize(size, alignment));
    return userPtr;
}

template<class LLAllocator>
bool OzmarDefaultAllocator<LLAllocator>::Contains(const void* pointer) const
{
    Mutex::AutoLock lock(m_Mutex);
    return IsRegistered(pointer);
}

template<class LLAllocator>
size_t OzmarDefaultAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    return AllocationHeader::GetAllocationHeader(pointer)->GetRequestedSize();
}

template<class LLAllocator>
size_t OzmarDefaultAllocator<LLAllocator>::GetRequestedPtrSize(const void* pointer) const
{
    return AllocationHeader::GetAllocationHeader(pointer)->GetRequestedSize();
}

template<class LLAllocator>
ProfilerAllocationHeader* OzmarDefaultAllocator<LLAllocator>::GetProfilerHeader(const void* pointer) const
{
    return AllocationHeader::GetAllocationHeader(pointer)->GetProfilerHeader();
}

template<class LLAllocator>
bool OzmarDefaultAllocator<LLAllocator>::ValidateIntegrity(const void* pointer) const
{
    return AllocationHeader::ValidateIntegrity(AllocationHeader::GetAllocationHeader(pointer)->GetRawPtr(), 0);
}

template<class LLAllocator>
void OzmarDefaultAllocator<LLAllocator>::WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback,
    MemoryRegionEndReportingCallback) const
{
    if (allocationCallback == nullptr)
        return;
    // The tables themselves are reported as blocks of their own size.
    auto reportTable = [&](const void* table, size_t size) {
        const AllocationReportingData data = { const_cast<void*>(table), size, 0, 0, nullptr };
        allocationCallback(table, size, nullptr, 0, data);
    };
    Mutex::AutoLock lock(m_Mutex);
    for (const RangeSlot& slot : m_Slots)
    {
        if (slot.table == nullptr)
            continue;
        reportTable(slot.table, sizeof(Level1));
        for (uint32_t i1 = 0; i1 < 128; ++i1)
        {
            const Level2* level2 = slot.table->entries[i1];
            if (level2 == nullptr)
                continue;
            reportTable(level2, sizeof(Level2));
            for (uint32_t i2 = 0; i2 < 128; ++i2)
            {
                const Level3* level3 = level2->entries[i2];
                if (level3 == nullptr)
                    continue;
                reportTable(level3, sizeof(Level3));
                for (uint32_t i3 = 0; i3 < 32; ++i3)
                {
                    const Leaf* leaf = level3->entries[i3];
                    if (leaf == nullptr)
                        continue;
                    reportTable(leaf, sizeof(Leaf));
                    for (uint32_t word = 0; word < 16; ++word)
                    {
                        for (uint32_t bit = 0; bit < 32; ++bit)
                        {
                            if ((leaf->bits[word] & (1u << bit)) == 0)
                                continue;
                            const uintptr_t address = (uintptr_t(slot.highBits) << 32) | (uintptr_t(i1) << 25) | (uintptr_t(i2) << 18)
                                | (uintptr_t(i3) << 13) | (uintptr_t(word) << 9) | (uintptr_t(bit) << 4);
                            const void* userPtr = reinterpret_cast<const void*>(address);
                            const AllocationHeader* header = AllocationHeader::GetAllocationHeader(userPtr);
                            const size_t size = header->GetRequestedSize();
                            const AllocationReportingData data = { header->GetRawPtr(), size + kBlockOverhead, uint32_t(kBlockOverhead),
                                uint32_t(header->GetPaddingCount()), header->GetProfilerHeader() };
                            allocationCallback(userPtr, size, nullptr, 0, data);
                        }
                    }
                }
            }
        }
    }
}
