#pragma once
// Serialize traits of blob data under the streamed, type-tree-driven and
// type-tree transfer functions (the blob writer and its sizing pass handle
// pointers themselves). An offset pointer is stored as its target's fields
// with no null marker: a null pointer first gets a default target from the
// transfer's user-data allocator, which stays in the owner's graph. A counted
// array is stored as a count and its elements, with no padding of its own.
// Blob data holds no object references: the reference passes skip it.

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

#include <type_traits>

class GenerateTypeTreeTransfer;
class SafeBinaryRead;
class StreamedBinaryRead;
class StreamedBinaryWrite;

namespace offset_ptr_transfer_detail
{
    // A null pointer met without an allocator: the caller did not install
    // the owner's allocator as the transfer's user data.
    void ReportMissingAllocator();

    template<class TransferFunction>
    constexpr bool IsTypeTreeGeneration() { return std::is_same<TransferFunction, GenerateTypeTreeTransfer>::value; }

    // Readers stop with the reader's corrupt-data report: nothing of the
    // target can be read into memory that does not exist.
    template<class TransferFunction>
    void FailRead(TransferFunction& transfer)
    {
        transfer.GetCachedReader().ReportOutOfBounds();
    }
}

template<class T>
class SerializeTraits<OffsetPtr<T>> : public SerializeTraitsBase<OffsetPtr<T>>
{
public:
    typedef OffsetPtr<T> value_type;

    static const char* GetTypeString(const void* = nullptr) { return "OffsetPtr"; }
    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return false; }
    // The target's fields; at least a byte, so that a stored count of
    // pointers stays bounded by the bytes left.
    static size_t MinimumStreamedSize()
    {
        const size_t target = SerializeTraits<T>::MinimumStreamedSize();
        return target > 0 ? target : 1;
    }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        if constexpr (offset_ptr_transfer_detail::IsTypeTreeGeneration<TransferFunction>())
        {
            // Described from a default target: the owner's graph is not touched.
            T target {};
            transfer.Transfer(target, "data");
        }
        else
        {
            if (data.IsNull())
            {
                RuntimeBaseAllocator* allocator = static_cast<RuntimeBaseAllocator*>(transfer.GetUserData());
                T* target = allocator != nullptr ? allocator->Construct<T>() : nullptr;
                if (target == nullptr)
                {
                    if (allocator == nullptr)
                        offset_ptr_transfer_detail::ReportMissingAllocator();
                    Fail(transfer);
                    return;
                }
                data.Set(target);
            }
            transfer.Transfer(*data.Get(), "data");
        }
    }

private:
    template<class TransferFunction>
    static void Fail(TransferFunction& transfer)
    {
        if constexpr (std::is_same<TransferFunction, StreamedBinaryWrite>::value)
        {
            // The stream still holds a default target where the reader expects one.
            T target {};
            transfer.Transfer(target, "data");
        }
        else
        {
            offset_ptr_transfer_detail::FailRead(transfer);
        }
    }
};

template<class T>
class SerializeTraits<OffsetPtrArrayTransfer<T>> : public SerializeTraitsBase<OffsetPtrArrayTransfer<T>>
{
public:
    typedef OffsetPtrArrayTransfer<T> value_type;
    typedef T element_type;

    static const char* GetTypeString(const void* = nullptr) { return "vector"; }
    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return false; }
    static size_t MinimumStreamedSize() { return 4; }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
    }
};
