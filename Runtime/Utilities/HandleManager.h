#pragma once
// HandleManager: dense int handles for engine tables that must not hold
// pointers, and the handle-indexed side tables that follow them (bit sets,
// optionally counted, and arrays of plain records), grown with its capacity
// and initialised on every allocation and release. Released handles can be
// held back (the reuse delay) and then come back oldest first. Not locked:
// one thread at a time uses an instance.

#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <string.h>
#include <type_traits>

class HandleManager
{
public:
    static const int kInvalidHandle = -1;

    HandleManager();
    // Frees its own tables; the registered side tables stay their owners'
    // to unregister.
    ~HandleManager();

    int Allocate();
    // A handle outside the valid range is reported and ignored.
    void Free(int handle);

    bool IsInValidHandleRange(int handle) const { return handle >= 0 && handle < m_ValidHandlesEnd; }
    // In range and not waiting in the free list (a linear search).
    bool IsValidHandle(int handle) const;
    // Handles waiting out the reuse delay do not count as used.
    unsigned int GetUsedHandleCount() const { return unsigned(m_ValidHandlesEnd) - unsigned(GetFreeCount()); }
    // One past the highest handle ever issued.
    int ValidHandlesEnd() const { return m_ValidHandlesEnd; }

    // How many released handles are held back before one is reused.
    void SetReuseDelay(int delay) { m_ReuseDelay = delay < 0 ? 0 : delay; }
    int GetReuseDelay() const { return m_ReuseDelay; }

    // Forgets every handle; the capacity and the registered tables stay.
    void ClearHandles();

    // Side tables: the manager owns the storage behind *bits or *elements
    // while registered (kMemDefault) and keeps it sized to its capacity.
    // count may be null. Registering sets the owner's pointer (and count)
    // to the state of no handle in use.
    void RegisterBitSet(uint32_t** bits, uint32_t* count, bool initialValue);
    void UnregisterBitSet(uint32_t** bits);
    // The element size bytes at initialValue are copied into a handle's
    // element on Allocate, those at freeValue on Free; both must stay valid
    // while registered.
    void RegisterPodArray(uint32_t elementSize, uint8_t** elements, const uint8_t* initialValue, const uint8_t* freeValue);
    void UnregisterPodArray(uint8_t** elements);

    static void SetHandleArrayInvalid(int* handles, int count);

    HandleManager(const HandleManager&) = delete;
    HandleManager& operator=(const HandleManager&) = delete;

private:
    struct BitSetRecord
    {
        uint32_t** bits;
        uint32_t* count; // the owner's, or m_SpareCount
        bool initialValue;
    };

    struct PodArrayRecord
    {
        uint32_t elementSize;
        uint8_t** elements;
        const uint8_t* initialValue;
        const uint8_t* freeValue;
    };

    int GetFreeCount() const { return int(m_FreeList.size()) - m_FirstFree; }
    void Grow();
    void ResizeBitSet(const BitSetRecord& record, int oldCapacity, int newCapacity);
    void ResizePodArray(const PodArrayRecord& record, int oldCapacity, int newCapacity);
    void TrimFreeList();

    int m_Capacity;
    int m_ValidHandlesEnd;
    uint32_t m_SpareCount; // counts of bit sets registered without one
    int m_ReuseDelay;
    int m_FirstFree; // oldest entry of the free list still waiting
    dynamic_array<int> m_FreeList; // live entries: m_FirstFree to the end
    dynamic_array<BitSetRecord> m_BitSets;
    dynamic_array<PodArrayRecord> m_PodArrays;
};

// One bit per handle, registered with a manager for its lifetime.
class HandleIndexedBitSet
{
public:
    HandleIndexedBitSet(HandleManager& manager, bool initialValue)
        : m_Manager(manager)
        , m_Bits(nullptr)
    {
        manager.RegisterBitSet(&m_Bits, nullptr, initialValue);
    }
    ~HandleIndexedBitSet() { m_Manager.UnregisterBitSet(&m_Bits); }

    bool Get(int handle) const { return (m_Bits[handle >> 5] & (1u << (handle & 31))) != 0; }
    void Set(int handle, bool value)
    {
        if (value)
            m_Bits[handle >> 5] |= 1u << (handle & 31);
        else
            m_Bits[handle >> 5] &= ~(1u << (handle & 31));
    }

    HandleIndexedBitSet(const HandleIndexedBitSet&) = delete;
    HandleIndexedBitSet& operator=(const HandleIndexedBitSet&) = delete;

private:
    HandleManager& m_Manager;
    uint32_t* m_Bits; // the manager's storage; the manager knows this address
};

// A bit set that also counts its true bits.
class HandleIndexedCountedBitSet
{
public:
    HandleIndexedCountedBitSet(HandleManager& manager, bool initialValue)
        : m_Manager(manager)
        , m_Bits(nullptr)
        , m_Count(0)
    {
        manager.RegisterBitSet(&m_Bits, &m_Count, initialValue);
    }
    ~HandleIndexedCountedBitSet() { m_Manager.UnregisterBitSet(&m_Bits); }

    bool Get(int handle) const { return (m_Bits[handle >> 5] & (1u << (handle & 31))) != 0; }
    // The count changes only when the bit does.
    void Set(int handle, bool value)
    {
        const uint32_t mask = 1u << (handle & 31);
        uint32_t& word = m_Bits[handle >> 5];
        if (value && (word & mask) == 0)
        {
            word |= mask;
            ++m_Count;
        }
        else if (!value && (word & mask) != 0)
        {
            word &= ~mask;
            --m_Count;
        }
    }
    uint32_t GetCount() const { return m_Count; }

    HandleIndexedCountedBitSet(const HandleIndexedCountedBitSet&) = delete;
    HandleIndexedCountedBitSet& operator=(const HandleIndexedCountedBitSet&) = delete;

private:
    HandleManager& m_Manager;
    uint32_t* m_Bits;
    uint32_t m_Count; // kept by the manager on Allocate and Free, by Set otherwise
};

// An array of plain records per handle, registered with a manager for its
// lifetime; new handles get initialValue, released ones freeValue.
template<typename T>
class HandleIndexedPodArray
{
    static_assert(std::is_trivially_copyable<T>::value, "the manager copies elements as bytes");

public:
    HandleIndexedPodArray(HandleManager& manager, const T& initialValue, const T& freeValue)
        : m_Manager(manager)
        , m_Elements(nullptr)
        , m_InitialValue(initialValue)
        , m_FreeValue(freeValue)
    {
        manager.RegisterPodArray(sizeof(T), &m_Elements, reinterpret_cast<const uint8_t*>(&m_InitialValue),
            reinterpret_cast<const uint8_t*>(&m_FreeValue));
    }
    ~HandleIndexedPodArray() { m_Manager.UnregisterPodArray(&m_Elements); }

    T& operator[](int handle) { return reinterpret_cast<T*>(m_Elements)[handle]; }
    const T& operator[](int handle) const { return reinterpret_cast<const T*>(m_Elements)[handle]; }

    HandleIndexedPodArray(const HandleIndexedPodArray&) = delete;
    HandleIndexedPodArray& operator=(const HandleIndexedPodArray&) = delete;

private:
    HandleManager& m_Manager;
    uint8_t* m_Elements;
    T m_InitialValue;
    T m_FreeValue;
};
