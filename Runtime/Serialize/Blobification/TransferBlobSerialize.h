#pragma once
// The blob root of an asset: its recorded blob size, then the root
// structure, created when the asset has none yet. The owner installs its
// runtime allocator as the transfer's user data first; the graph's pieces
// then come from it (one chunk of the recorded size reserved ahead when it
// is the owner's chained allocator).

#include "Modules/Animation/corvane/memory/ChainedAllocator.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsOffsetPtr.h"

#include <stddef.h>
#include <stdint.h>
#include <type_traits>

class RemapPPtrTransfer;

namespace blob_serialize_detail
{
    // A stored size is trusted for the reservation only up to this many
    // times the bytes of the stored object: a blob takes more bytes than
    // its stored form (slots, padding, SIMD lanes), but not without bound.
    const size_t kMaxBlobBytesPerStoredByte = 16;

    template<class TransferFunction>
    size_t ReservationLimit(TransferFunction& transfer)
    {
        if constexpr (std::is_same<TransferFunction, StreamedBinaryRead>::value)
            return transfer.GetBytesLeft() * kMaxBlobBytesPerStoredByte;
        else if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value)
            return static_cast<size_t>(transfer.GetObjectByteSize()) * kMaxBlobBytesPerStoredByte;
        else
            return SIZE_MAX;
    }
}

template<class T, class TransferFunction>
void TransferBlobSerialize(T*& data, const char* name, uint32_t& size, const char* sizeName, TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, RemapPPtrTransfer>::value)
    {
        // Blob data holds no object references.
        return;
    }
    else if constexpr (std::is_same<TransferFunction, GenerateTypeTreeTransfer>::value)
    {
        // Described from a default root, so the tree does not depend on
        // whether the blob exists.
        uint32_t defaultSize = 0;
        T root {};
        transfer.Transfer(defaultSize, sizeName);
        transfer.Transfer(root, name);
    }
    else
    {
        transfer.Transfer(size, sizeName);
        if (data == nullptr)
        {
            RuntimeBaseAllocator* allocator = static_cast<RuntimeBaseAllocator*>(transfer.GetUserData());
            if (allocator == nullptr)
                offset_ptr_transfer_detail::ReportMissingAllocator();
            corvane::memory::ChainedAllocator* chained = dynamic_cast<corvane::memory::ChainedAllocator*>(allocator);
            if (chained != nullptr && size <= blob_serialize_detail::ReservationLimit(transfer))
                chained->Reserve(size);
            data = allocator != nullptr ? allocator->Construct<T>() : nullptr;
        }
        if (data == nullptr)
        {
            if constexpr (std::is_same<TransferFunction, StreamedBinaryWrite>::value)
            {
                // The stream still holds a default root where the reader expects one.
                T root {};
                transfer.Transfer(root, name);
            }
            else
            {
                offset_ptr_transfer_detail::FailRead(transfer);
            }
            return;
        }
        transfer.Transfer(*data, name);
    }
}
