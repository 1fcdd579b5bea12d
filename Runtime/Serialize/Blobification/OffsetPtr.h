#pragma once
// Relative pointers of blob structures and the counted-array proxy through
// which a structure's transfer routine presents one of its arrays. A blob
// structure holds only plain values and offset pointers, so a whole graph can
// sit in one block that is copied or moved byte for byte.

#include "Runtime/Allocator/RuntimeBaseAllocator.h"

#include <stddef.h>
#include <stdint.h>

// The byte distance from the field itself to the target; 0 is null.
template<class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() : m_Offset(0) {}
    // A copy points at the same target as its source.
    OffsetPtr(const OffsetPtr& other) : m_Offset(0) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }
    OffsetPtr& operator=(T* target)
    {
        Set(target);
        return *this;
    }

    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + static_cast<intptr_t>(m_Offset));
    }
    void Set(T* target)
    {
        m_Offset = target == nullptr ? 0 : static_cast<int64_t>(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this));
    }
    void Reset() { m_Offset = 0; }

    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

private:
    int64_t m_Offset;
};

// One counted array of a blob structure for the length of one transfer: the
// structure's offset pointer, its 32-bit count and the allocator that new
// element storage comes from (the transfer's user data).
template<class T>
class OffsetPtrArrayTransfer
{
public:
    typedef T value_type;

    OffsetPtrArrayTransfer(OffsetPtr<T>& data, uint32_t& size, void* allocator)
        : m_Data(&data), m_Size(&size), m_Allocator(static_cast<RuntimeBaseAllocator*>(allocator))
    {
    }

    T* begin() const { return m_Data->Get(); }
    T* end() const { return m_Data->Get() + *m_Size; }
    T* data() const { return m_Data->Get(); }
    uint32_t size() const { return *m_Size; }
    OffsetPtr<T>& GetOffsetPtr() const { return *m_Data; }
    RuntimeBaseAllocator* GetAllocator() const { return m_Allocator; }

    // Fresh default storage for count elements (null for 0). Storage held
    // before is left to the allocator's owner. False when count elements
    // cannot be had (no allocator, a size that overflows, a null answer):
    // the array is then empty.
    bool Resize(uint32_t count)
    {
        m_Data->Reset();
        *m_Size = 0;
        if (count == 0)
            return true;
        if (m_Allocator == nullptr || count > SIZE_MAX / sizeof(T))
            return false;
        void* memory = m_Allocator->Allocate(static_cast<size_t>(count) * sizeof(T), alignof(T));
        if (memory == nullptr)
            return false;
        T* elements = static_cast<T*>(memory);
        for (uint32_t i = 0; i < count; ++i)
            new (elements + i) T();
        m_Data->Set(elements);
        *m_Size = count;
        return true;
    }

private:
    OffsetPtr<T>* m_Data;
    uint32_t* m_Size;
    RuntimeBaseAllocator* m_Allocator;
};

// A field that only the blob writer and its sizing pass see: in stored data
// a counted array's count is part of the array.
#define TRANSFER_BLOB_ONLY(x)                        \
    do                                               \
    {                                                \
        if constexpr (TransferFunction::IsBlobTransfer()) \
            transfer.Transfer(x, #x);                \
    } while (0)

// The counted array ptr of count elements of TYPE, under ptr's name.
#define MANUAL_ARRAY_TRANSFER2(TYPE, ptr, count)                                  \
    do                                                                           \
    {                                                                            \
        OffsetPtrArrayTransfer<TYPE> ptr##ArrayTransfer(ptr, count, transfer.GetUserData()); \
        transfer.Transfer(ptr##ArrayTransfer, #ptr);                             \
    } while (0)
