#include "Runtime/Utilities/HandleManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

#include <stdio.h>

namespace
{
    int BlocksForBits(int bitCount)
    {
        return (bitCount + 31) / 32;
    }
}

HandleManager::HandleManager()
    : m_Capacity(0)
    , m_ValidHandlesEnd(0)
    , m_SpareCount(0)
    , m_ReuseDelay(0)
    , m_FirstFree(0)
    , m_FreeList(kMemDynamicArray)
    , m_BitSets(kMemDynamicArray)
    , m_PodArrays(kMemDynamicArray)
{
}

HandleManager::~HandleManager()
{
}

bool HandleManager::IsValidHandle(int handle) const
{
    if (!IsInValidHandleRange(handle))
        return false;
    for (size_t i = size_t(m_FirstFree); i < m_FreeList.size(); ++i)
    {
        if (m_FreeList[i] == handle)
            return false;
    }
    return true;
}

int HandleManager::Allocate()
{
    int handle;
    if (GetFreeCount() > m_ReuseDelay)
    {
        if (m_ReuseDelay == 0)
        {
            handle = m_FreeList.back();
            m_FreeList.resize_uninitialized(m_FreeList.size() - 1);
        }
        else
        {
            handle = m_FreeList[size_t(m_FirstFree)];
            ++m_FirstFree;
            TrimFreeList();
        }
    }
    else
    {
        handle = m_ValidHandlesEnd;
        if (handle >= m_Capacity)
            Grow();
        ++m_ValidHandlesEnd;
    }

    for (const BitSetRecord& record : m_BitSets)
    {
        uint32_t& word = (*record.bits)[handle >> 5];
        const uint32_t mask = 1u << (handle & 31);
        if (record.initialValue)
        {
            ++*record.count;
            word |= mask;
        }
        else
        {
            word &= ~mask;
        }
    }
    for (const PodArrayRecord& record : m_PodArrays)
        memcpy(*record.elements + size_t(handle) * record.elementSize, record.initialValue, record.elementSize);
    return handle;
}

void HandleManager::Free(int handle)
{
    // Writing a foreign handle's bits would reach past the tables.
    if (!IsInValidHandleRange(handle))
    {
        char message[96];
        snprintf(message, sizeof(message), "HandleManager::Free: handle %d was never allocated.", handle);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
        return;
    }
    DebugAssertMsg(IsValidHandle(handle), "HandleManager::Free: handle %d is freed twice.", handle);

    for (const BitSetRecord& record : m_BitSets)
    {
        uint32_t& word = (*record.bits)[handle >> 5];
        const uint32_t mask = 1u << (handle & 31);
        if ((word & mask) != 0)
        {
            --*record.count;
            word &= ~mask;
        }
    }
    for (const PodArrayRecord& record : m_PodArrays)
        memcpy(*record.elements + size_t(handle) * record.elementSize, record.freeValue, record.elementSize);
    m_FreeList.push_back(handle);
}

void HandleManager::TrimFreeList()
{
    const int live = GetFreeCount();
    if (m_FirstFree < (live > m_ReuseDelay ? live : m_ReuseDelay))
        return;
    memmove(m_FreeList.data(), m_FreeList.data() + m_FirstFree, size_t(live) * sizeof(int));
    m_FreeList.resize_uninitialized(size_t(live));
    m_FirstFree = 0;
}

void HandleManager::ClearHandles()
{
    m_FreeList.clear_dealloc();
    m_FirstFree = 0;
    m_ValidHandlesEnd = 0;
}

void HandleManager::Grow()
{
    const int newCapacity = m_Capacity == 0 ? 1 : m_Capacity * 2;
    for (const BitSetRecord& record : m_BitSets)
        ResizeBitSet(record, m_Capacity, newCapacity);
    for (const PodArrayRecord& record : m_PodArrays)
        ResizePodArray(record, m_Capacity, newCapacity);
    m_Capacity = newCapacity;
}

void HandleManager::ResizeBitSet(const BitSetRecord& record, int oldCapacity, int newCapacity)
{
    const int oldBlocks = *record.bits != nullptr ? BlocksForBits(oldCapacity) : 0;
    const int newBlocks = BlocksForBits(newCapacity);
    if (oldBlocks == newBlocks)
        return;
    *record.bits = static_cast<uint32_t*>(
        realloc_internal(*record.bits, size_t(newBlocks) * sizeof(uint32_t), 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__));
    memset(*record.bits + oldBlocks, 0, size_t(newBlocks - oldBlocks) * sizeof(uint32_t));
}

void HandleManager::ResizePodArray(const PodArrayRecord& record, int oldCapacity, int newCapacity)
{
    const size_t oldElements = *record.elements != nullptr ? size_t(oldCapacity) : 0;
    *record.elements = static_cast<uint8_t*>(realloc_internal(*record.elements, size_t(newCapacity) * record.elementSize, 16, kMemDefault,
        kAllocateOptionNone, __FILE__, __LINE__));
    for (size_t i = oldElements; i < size_t(newCapacity); ++i)
        memcpy(*record.elements + i * record.elementSize, record.freeValue, record.elementSize);
}

void HandleManager::RegisterBitSet(uint32_t** bits, uint32_t* count, bool initialValue)
{
    *bits = nullptr;
    if (count == nullptr)
        count = &m_SpareCount;
    *count = 0;
    const BitSetRecord record = { bits, count, initialValue };
    m_BitSets.push_back(record);
    // A table registered after handles exist gets storage at once; its bits
    // of live handles read false.
    if (m_Capacity > 0)
        ResizeBitSet(record, 0, m_Capacity);
}

void HandleManager::UnregisterBitSet(uint32_t** bits)
{
    for (size_t i = 0; i < m_BitSets.size(); ++i)
    {
        if (m_BitSets[i].bits != bits)
            continue;
        free_alloc_internal(*bits, kMemDefault);
        *bits = nullptr;
        m_BitSets[i] = m_BitSets.back();
        m_BitSets.resize_uninitialized(m_BitSets.size() - 1);
        return;
    }
}

void HandleManager::RegisterPodArray(uint32_t elementSize, uint8_t** elements, const uint8_t* initialValue, const uint8_t* freeValue)
{
    *elements = nullptr;
    const PodArrayRecord record = { elementSize, elements, initialValue, freeValue };
    m_PodArrays.push_back(record);
    // As for bit sets: storage at once, live handles' elements hold the free value.
    if (m_Capacity > 0)
        ResizePodArray(record, 0, m_Capacity);
}

void HandleManager::UnregisterPodArray(uint8_t** elements)
{
    for (size_t i = 0; i < m_PodArrays.size(); ++i)
    {
        if (m_PodArrays[i].elements != elements)
            continue;
        free_alloc_internal(*elements, kMemDefault);
        *elements = nullptr;
        m_PodArrays[i] = m_PodArrays.back();
        m_PodArrays.resize_uninitialized(m_PodArrays.size() - 1);
        return;
    }
}

void HandleManager::SetHandleArrayInvalid(int* handles, int count)
{
    for (int i = 0; i < count; ++i)
        handles[i] = kInvalidHandle;
}
