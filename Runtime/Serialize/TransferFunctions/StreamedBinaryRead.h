#pragma once
// The streamed reader: an object's fields as raw little-endian bytes in the
// order its transfer routine visits them, no names, no types, no conversion.
// It runs only where the stored layout is known to match the code. Stored
// counts and lengths are checked against the bytes left in the object's
// range before anything is sized: a count that cannot fit puts the cached
// reader out of bounds (one corrupted-file message) and leaves the container
// empty.

#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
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
class ArrayOfManagedObjectsTransferer;
class ArrayOfManagedReferencesTransferer;

class StreamedBinaryRead : public StreamedTransferFunction<StreamedBinaryRead>
{
public:
    // Sets the flags; the caller starts the returned reader (InitRead) over
    // the object's range and ends it after the transfer.
    CachedReader& Init(TransferInstructionFlags flags)
    {
        m_Flags = flags;
        return m_Cache;
    }
    CachedReader& GetCachedReader() { return m_Cache; }

    bool IsReading() const { return true; }
    bool IsReadingPPtr() const { return true; }
    bool DidReadLastProperty() const { return true; }
    bool DidReadLastPPtrProperty() const { return true; }

    template<class T>
    void TransferBasicData(T& data) { m_Cache.Read(data); }
    // Any stored byte but 0 reads as true: a bool never holds another value.
    void TransferBasicData(bool& data)
    {
        uint8_t stored = 0;
        m_Cache.Read(stored);
        data = stored != 0;
    }

    template<class T>
    void TransferSTLStyleArray(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // A blob structure's counted array: fresh default storage for the stored
    // count from the array's allocator (none for 0), then the elements.
    template<class T>
    void TransferSTLStyleArray(OffsetPtrArrayTransfer<T>& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    template<class T>
    void TransferSTLStyleMap(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The elements of a collection of script objects: a count that differs
    // from the collection's gives a new managed array of that many elements,
    // then each element's commands run over it. A count that cannot fit the
    // bytes left makes no array and leaves the collection as it was.
    void TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // A collection of managed references: the count (a differing one gives
    // a new array of null elements), then one identifier per element, each
    // registered to wait for its object in the transfer's registry.
    void TransferSTLStyleArray(ArrayOfManagedReferencesTransferer& data, TransferMetaFlags metaFlags = kNoTransferFlags);

    // The 32-bit byte count of typeless data; a count beyond the bytes left
    // is refused (0, out of bounds).
    void TransferTypeless(unsigned* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The bytes (skipped when destination is null), then padding; nothing
    // at all for a count of 0.
    void TransferTypelessData(unsigned byteSize, void* destination, int metaData = 0);
    // Only the record (offset, size, path, padding) is read, not the data it
    // points at.
    void TransferResourceImage(ActiveResourceImage image, const char* name, StreamingInfo& info, void* buffer, uint32_t size,
        uint32_t alignment, const Ozmar::Type* type);

    void ReadDirect(void* destination, int byteSize);
    void Align() { m_Cache.Align4Read(); }

    // Reads a stored count and accepts it when 0 <= count and count times
    // minimumElementSize fits the bytes left; otherwise reports the reader
    // out of bounds and gives 0.
    bool ReadStoredCount(int32_t& count, size_t minimumElementSize);
    // Bytes between the position and the end of the object's range (or of
    // the source, when that ends first).
    size_t GetBytesLeft() const;

private:
    CachedReader m_Cache;
};

template<class T>
void StreamedBinaryRead::TransferSTLStyleArray(T& data, TransferMetaFlags)
{
    typedef SerializeTraits<T> Traits;
    typedef typename Traits::element_type Element;

    int32_t count = 0;
    if (!ReadStoredCount(count, SerializeTraits<Element>::MinimumStreamedSize()))
    {
        Traits::ResizeSTLStyleArray(data, 0);
        return;
    }
    Traits::ResizeSTLStyleArray(data, static_cast<size_t>(count));
    if (data.size() != static_cast<size_t>(count))
    {
        // The storage could not be had: nothing is read into it.
        m_Cache.ReportOutOfBounds();
        return;
    }
    if (count == 0)
        return;

    if (Traits::IsContinousMemoryArray() && SerializeTraits<Element>::AllowTransferOptimization())
    {
        m_Cache.Read(Traits::Data(data), static_cast<size_t>(count) * sizeof(Element));
        return;
    }
    for (auto& element : data)
        Transfer(element, "data");
}

template<class T>
void StreamedBinaryRead::TransferSTLStyleArray(OffsetPtrArrayTransfer<T>& data, TransferMetaFlags)
{
    int32_t count = 0;
    const bool accepted = ReadStoredCount(count, SerializeTraits<T>::MinimumStreamedSize());
    if (!data.Resize(accepted ? static_cast<uint32_t>(count) : 0u))
    {
        // No storage (no allocator, or it refused): nothing is read into it.
        m_Cache.ReportOutOfBounds();
        return;
    }
    if (count == 0)
        return;
    if (SerializeTraits<T>::AllowTransferOptimization())
    {
        m_Cache.Read(data.data(), static_cast<size_t>(count) * sizeof(T));
        return;
    }
    for (T& element : data)
        Transfer(element, "data");
}

template<class T>
void StreamedBinaryRead::TransferSTLStyleMap(T& data, TransferMetaFlags)
{
    typedef typename SerializeTraits<T>::element_type Element;

    int32_t count = 0;
    const bool accepted = ReadStoredCount(count, SerializeTraits<Element>::MinimumStreamedSize());
    data.clear();
    if (!accepted)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        Element element;
        Transfer(element, "data");
        // A repeated key keeps the value stored first.
        data.insert(element.first, element.second);
    }
}
