#pragma once
// The sizing pass of the blob writer: how many bytes one value takes in a
// blob laid out for a pointer width. Targets of offset pointers and counted
// arrays live in blocks of their own and are not counted.

#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include <stddef.h>
#include <type_traits>

// x rounded up to a power of two.
inline size_t BlobAlign(size_t x, size_t alignment)
{
    return (x + alignment - 1) & ~(alignment - 1);
}

class BlobSize : public TransferBase
{
public:
    BlobSize(bool use64BitPointers, bool hasDebugPointers)
        : m_Size(0), m_HasDebugPtr(hasDebugPointers), m_Use64Ptr(use64BitPointers)
    {
    }

    static constexpr bool IsBlobTransfer() { return true; }

    size_t GetSize() const { return m_Size; }

    template<class T>
    void Transfer(T& data, const char* = nullptr, TransferMetaFlags = kNoTransferFlags)
    {
        m_Size = BlobAlign(m_Size, alignof(T));
        if constexpr (std::is_arithmetic<T>::value)
            m_Size += sizeof(T);
        else if constexpr (std::is_same<T, math::_float3>::value)
            m_Size += 3 * sizeof(float);
        else if constexpr (std::is_same<T, math::_float4>::value)
            m_Size += 4 * sizeof(float);
        else
            SerializeTraits<T>::Transfer(data, *this);
        m_Size = BlobAlign(m_Size, alignof(T));
    }

    template<class T>
    void Transfer(OffsetPtr<T>&, const char* = nullptr, TransferMetaFlags = kNoTransferFlags) { AddPointerSlot(); }
    template<class T>
    void Transfer(OffsetPtrArrayTransfer<T>&, const char* = nullptr, TransferMetaFlags = kNoTransferFlags) { AddPointerSlot(); }

    template<class T, size_t N>
    void TransferFixedArray(T (&)[N])
    {
        m_Size = BlobAlign(m_Size, alignof(T));
        m_Size += N * ElementBlobSize<T>(m_Use64Ptr, m_HasDebugPtr);
        m_Size = BlobAlign(m_Size, alignof(T));
    }

    // The bytes one element takes in a run of them: its blob size rounded up
    // to its alignment.
    template<class T>
    static size_t ElementBlobSize(bool use64BitPointers, bool hasDebugPointers)
    {
        BlobSize size(use64BitPointers, hasDebugPointers);
        T element {};
        size.Transfer(element);
        return BlobAlign(size.GetSize(), alignof(T));
    }

    template<class T>
    void TransferBasicData(T&) { m_Size += sizeof(T); }

private:
    // A slot starts at a multiple of 8 and its block is rounded to 8 even
    // when the pointer itself takes 4 bytes.
    void AddPointerSlot()
    {
        m_Size = BlobAlign(m_Size, 8);
        m_Size += m_Use64Ptr ? 8 : 4;
        if (m_HasDebugPtr)
            m_Size += 8;
        m_Size = BlobAlign(m_Size, 8);
    }

    size_t m_Size;
    bool m_HasDebugPtr;
    bool m_Use64Ptr;
};

// A fixed array of N elements inside a blob structure; returns N.
template<size_t N, class T, class TransferFunction>
size_t TransferArray(T (&data)[N], const char*, TransferFunction& transfer)
{
    transfer.TransferFixedArray(data);
    return N;
}
