#pragma once
// The streamed writer: an object's fields as raw little-endian bytes in the
// order its transfer routine visits them; what StreamedBinaryRead reads.

#include "Runtime/Serialize/BuildTarget.h"
#include "Runtime/Serialize/SerializationCaching/CachedWriter.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/SerializationCaching/StreamingInfo.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"
#include "Runtime/Serialize/TransferFunctions/StreamedTransferFunction.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include <stddef.h>
#include <stdint.h>

namespace Ozmar
{
    class Type;
}
template<class T>
class OffsetPtrArrayTransfer;

class StreamedBinaryWrite : public StreamedTransferFunction<StreamedBinaryWrite>
{
public:
    // Sets the flags and the target and clears the user data; the caller
    // attaches the returned writer to a cache writer (InitWrite) and
    // completes it after the transfer.
    CachedWriter& Init(TransferInstructionFlags flags, BuildTargetSelection target)
    {
        m_Flags = flags;
        m_Target = target;
        m_UserData = nullptr;
        return m_Cache;
    }
    CachedWriter& GetCachedWriter() { return m_Cache; }
    const BuildTargetSelection& GetBuildTarget() const { return m_Target; }

    bool IsWriting() const { return true; }
    bool IsWritingPPtr() const { return true; }

    template<class T>
    void TransferBasicData(T& data) { m_Cache.Write(data); }

    template<class T>
    void TransferSTLStyleArray(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // A blob structure's counted array: the count, then the elements.
    template<class T>
    void TransferSTLStyleArray(OffsetPtrArrayTransfer<T>& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    template<class T>
    void TransferSTLStyleMap(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);

    void TransferTypeless(unsigned* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The bytes, then padding (also for a count of 0).
    void TransferTypelessData(unsigned byteSize, void* source, int metaData = 0);
    // The record through its own transfer: offset, size, path, padding.
    void TransferResourceImage(ActiveResourceImage image, const char* name, StreamingInfo& info, void* buffer, uint32_t size,
        uint32_t alignment, const Ozmar::Type* type);

    void Align() { m_Cache.Align4Write(); }

private:
    CachedWriter m_Cache;
    BuildTargetSelection m_Target;
};

template<class T>
void StreamedBinaryWrite::TransferSTLStyleArray(T& data, TransferMetaFlags)
{
    typedef SerializeTraits<T> Traits;
    typedef typename Traits::element_type Element;

    int32_t count = static_cast<int32_t>(data.size());
    m_Cache.Write(count);
    if (count == 0)
        return;
    if (Traits::IsContinousMemoryArray() && SerializeTraits<Element>::AllowTransferOptimization())
    {
        m_Cache.Write(Traits::Data(data), static_cast<size_t>(count) * sizeof(Element));
        return;
    }
    for (auto& element : data)
        Transfer(element, "data");
}

template<class T>
void StreamedBinaryWrite::TransferSTLStyleArray(OffsetPtrArrayTransfer<T>& data, TransferMetaFlags)
{
    // A count without storage is written as an empty array.
    T* elements = data.data();
    const int32_t count = elements != nullptr ? static_cast<int32_t>(data.size()) : 0;
    m_Cache.Write(count);
    if (count == 0)
        return;
    if (SerializeTraits<T>::AllowTransferOptimization())
    {
        m_Cache.Write(elements, static_cast<size_t>(count) * sizeof(T));
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        Transfer(elements[i], "data");
}

template<class T>
void StreamedBinaryWrite::TransferSTLStyleMap(T& data, TransferMetaFlags)
{
    typedef typename SerializeTraits<T>::element_type Element;
    typedef typename Element::first_type Key;

    int32_t count = static_cast<int32_t>(data.size());
    m_Cache.Write(count);
    for (auto& element : data)
    {
        // Writing leaves the key as it is.
        Transfer(const_cast<Key&>(element.first), "first");
        Transfer(element.second, "second");
    }
}
