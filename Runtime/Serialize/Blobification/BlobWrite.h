#pragma once
// The blob writer: runs a structure's transfer routine and lays the
// structure and everything it points to out into one relocatable byte
// buffer for a target's pointer width. The root starts at offset 0; each
// pointer target gets a block of its own, appended depth first after
// everything written so far at its alignment; every block is sized first
// (BlobSize) and reserved zero-filled in one growth. Values keep the running
// machine's byte order. One thread from construction to destruction.

#include "Runtime/Serialize/BuildTarget.h"
#include "Runtime/Serialize/Blobification/BlobSize.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>
#include <type_traits>

// Whether blobs for the target carry 64-bit offsets: the running player
// (-2) and the two 64-bit desktop standalone targets.
bool IsBuildTarget64BitBlob(BuildTargetPlatform target);

// One offset pointer from its slot's writing until its target is complete.
struct ReduceCopyData
{
    static const size_t kNone = 0xFFFFF; // all three fields of a null pointer

    size_t ptrPosition;  // the slot
    size_t dataStart;    // where the target starts
    size_t dataEnd;      // the buffer length before the target was appended
};

class BlobWrite : public TransferBase
{
public:
    // One block being written: where it starts, the bytes written inside it
    // and its reserved size.
    struct TypeContext
    {
        size_t offset;
        size_t position;
        size_t size;
    };

    BlobWrite(dynamic_array<uint8_t, 16>& data, TransferInstructionFlags flags, BuildTargetPlatform target);

    static constexpr bool IsBlobTransfer() { return true; }
    bool IsWriting() const { return true; }

    // Folds a target that repeats earlier final bytes onto them; off unless
    // the owner sets it before the first transfer.
    void SetReduceCopy(bool reduceCopy) { m_ReduceCopy = reduceCopy; }
    bool Uses64BitPointers() const { return m_Use64Ptr; }
    static bool HasOffsetPtrWithDebugPtr() { return false; }

    template<class T>
    void Transfer(T& data, const char* name = nullptr, TransferMetaFlags metaFlags = kNoTransferFlags);
    template<class T>
    void Transfer(OffsetPtr<T>& data, const char* name = nullptr, TransferMetaFlags metaFlags = kNoTransferFlags);
    template<class T>
    void Transfer(OffsetPtrArrayTransfer<T>& data, const char* name = nullptr, TransferMetaFlags metaFlags = kNoTransferFlags);
    template<class T, size_t N>
    void TransferFixedArray(T (&data)[N]);

    template<class T>
    void TransferBasicData(T& data) { WriteBytes(&data, sizeof(T)); }

    // Opens a block of size bytes at the buffer length rounded up to the
    // alignment; the source is not read (the block is zero-filled).
    void Push(size_t size, const void* source, size_t alignment);
    // Writes one pointer slot at the cursor: the distance to where a target
    // of that alignment will be appended, or 0.
    void TransferPtrImpl(bool nonNull, ReduceCopyData* record, size_t alignment);
    void ReduceCopyImpl(const ReduceCopyData& record, size_t alignment);
    void WritePtrValueAtLocation(size_t position, ptrdiff_t value);

    BuildTargetPlatform GetTarget() const { return m_Target; }
    size_t GetContextDepth() const { return m_Context.size(); }

    BlobWrite(const BlobWrite&) = delete;
    BlobWrite& operator=(const BlobWrite&) = delete;

private:
    template<class T>
    size_t ElementSlot() const
    {
        if constexpr (std::is_arithmetic<T>::value)
            return sizeof(T);
        else
            return BlobSize::ElementBlobSize<T>(m_Use64Ptr, HasOffsetPtrWithDebugPtr());
    }
    // Opens the 8-byte block of a root that is itself a pointer.
    bool PushPointerRootIfPending(const void* source);
    void AlignCursor(size_t alignment);
    void WriteBytes(const void* source, size_t size);
    void PopContext() { m_Context.resize_uninitialized(m_Context.size() - 1); }
    size_t PointerWidth() const { return (m_Use64Ptr ? 8 : 4) + (HasOffsetPtrWithDebugPtr() ? 8 : 0); }
    // Whether a byte in [start, start + length) is reserved but not written
    // yet in a block still open.
    bool OverlapsUnwrittenBytes(size_t start, size_t length) const;

    dynamic_array<uint8_t, 16>& m_Data;
    BuildTargetPlatform m_Target;
    bool m_PushNext;
    bool m_ReduceCopy;
    bool m_Use64Ptr;
    dynamic_array<TypeContext> m_Context;
};

template<class T>
void BlobWrite::Transfer(T& data, const char*, TransferMetaFlags)
{
    bool pushed = false;
    if (m_PushNext)
    {
        size_t size = sizeof(T);
        if constexpr (!std::is_arithmetic<T>::value)
        {
            BlobSize sizing(m_Use64Ptr, HasOffsetPtrWithDebugPtr());
            sizing.Transfer(data);
            size = BlobAlign(sizing.GetSize(), alignof(T));
        }
        Push(size, &data, alignof(T));
        pushed = true;
    }
    AlignCursor(alignof(T));
    if constexpr (std::is_arithmetic<T>::value)
        WriteBytes(&data, sizeof(T));
    else if constexpr (std::is_same<T, math::_float3>::value || std::is_same<T, math::_float4>::value)
        WriteBytes(&data, sizeof(T)); // every lane, the fourth of a float3 too
    else
        SerializeTraits<T>::Transfer(data, *this);
    if (pushed)
        PopContext();
}

template<class T>
void BlobWrite::Transfer(OffsetPtr<T>& data, const char*, TransferMetaFlags)
{
    const bool pushed = PushPointerRootIfPending(&data);
    AlignCursor(8);
    T* target = data.Get();
    ReduceCopyData record;
    TransferPtrImpl(target != nullptr, &record, alignof(T));
    if (target != nullptr)
        Transfer(*target, "data");
    ReduceCopyImpl(record, alignof(T));
    if (pushed)
        PopContext();
}

template<class T>
void BlobWrite::Transfer(OffsetPtrArrayTransfer<T>& data, const char*, TransferMetaFlags)
{
    const bool pushed = PushPointerRootIfPending(&data.GetOffsetPtr());
    AlignCursor(8);
    const uint32_t count = data.size();
    T* elements = data.data();
    // A count without storage is written as an empty array.
    const bool nonNull = count != 0 && elements != nullptr;
    ReduceCopyData record;
    TransferPtrImpl(nonNull, &record, alignof(T));
    if (nonNull)
    {
        const size_t slot = ElementSlot<T>();
        Push(static_cast<size_t>(count) * slot, elements, alignof(T));
        for (uint32_t i = 0; i < count; ++i)
        {
            m_Context.back().position = i * slot;
            Transfer(elements[i], "data");
        }
        PopContext();
    }
    ReduceCopyImpl(record, alignof(T));
    if (pushed)
        PopContext();
}

template<class T, size_t N>
void BlobWrite::TransferFixedArray(T (&data)[N])
{
    const size_t slot = ElementSlot<T>();
    bool pushed = false;
    if (m_PushNext)
    {
        Push(N * slot, data, alignof(T));
        pushed = true;
    }
    AlignCursor(alignof(T));
    const size_t first = m_Context.back().position;
    for (size_t i = 0; i < N; ++i)
    {
        m_Context.back().position = first + i * slot;
        Transfer(data[i], "data");
    }
    m_Context.back().position = first + N * slot;
    if (pushed)
        PopContext();
}
