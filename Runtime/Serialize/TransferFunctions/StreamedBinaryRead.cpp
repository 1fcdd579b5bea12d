#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ArrayOfManagedObjectsTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceRecords.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

size_t StreamedBinaryRead::GetBytesLeft() const
{
    const CacheReaderBase* source = m_Cache.GetCacheReader();
    if (source == nullptr)
        return 0;
    const size_t fileLength = source->GetFileLength();
    const size_t end = m_Cache.GetRangeEnd() < fileLength ? m_Cache.GetRangeEnd() : fileLength;
    const size_t position = m_Cache.GetPosition();
    return end > position ? end - position : 0;
}

bool StreamedBinaryRead::ReadStoredCount(int32_t& count, size_t minimumElementSize)
{
    int32_t stored = 0;
    m_Cache.Read(stored);
    // Once out of bounds the reader consumes nothing more, so the bytes left
    // would bound every later array anew: each could claim them all.
    const bool fits = !m_Cache.IsOutOfBounds() && stored >= 0
        && (minimumElementSize == 0 || static_cast<size_t>(stored) <= GetBytesLeft() / minimumElementSize);
    if (!fits)
    {
        m_Cache.ReportOutOfBounds();
        count = 0;
        return false;
    }
    count = stored;
    return true;
}

void StreamedBinaryRead::TransferTypeless(unsigned* byteSize, const char*, TransferMetaFlags)
{
    int32_t count = 0;
    ReadStoredCount(count, 1);
    *byteSize = static_cast<unsigned>(count);
}

void StreamedBinaryRead::TransferTypelessData(unsigned byteSize, void* destination, int)
{
    if (byteSize == 0)
        return;
    if (destination != nullptr)
        m_Cache.Read(destination, byteSize);
    else
        m_Cache.Skip(byteSize);
    Align();
}

void StreamedBinaryRead::TransferResourceImage(ActiveResourceImage, const char*, StreamingInfo& info, void*, uint32_t, uint32_t, const Ozmar::Type*)
{
    info.Transfer(*this);
    Align();
}

void StreamedBinaryRead::ReadDirect(void* destination, int byteSize)
{
    if (byteSize <= 0)
        return;
    m_Cache.Read(destination, static_cast<size_t>(byteSize));
}

void StreamedBinaryRead::TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags)
{
    int32_t count = 0;
    if (!ReadStoredCount(count, data.GetMinimumStreamedElementSize()))
        return;
    if (!data.ResizeForReading(count))
    {
        // No array for the elements: nothing is read into one.
        m_Cache.ReportOutOfBounds();
        return;
    }
    for (ArrayOfManagedObjectsTransferer::iterator element = data.begin(), end = data.end(); element != end; ++element)
    {
        if (element.SetupManagedObjectTransferer())
            ExecuteSerializationCommands(element.commands, *this, element.element);
    }
}

void StreamedBinaryRead::TransferSTLStyleArray(ArrayOfManagedReferencesTransferer& data, TransferMetaFlags)
{
    int32_t count = 0;
    if (!ReadStoredCount(count, sizeof(int32_t)))
        return;
    if (!data.ResizeForReading(count))
    {
        m_Cache.ReportOutOfBounds();
        return;
    }
    for (int32_t index = 0; index < count; ++index)
    {
        int32_t id = 0;
        m_Cache.Read(id);
        if (m_Cache.IsOutOfBounds())
            return;
        data.RegisterElement(GetReferencesRegistry(), index, id);
    }
}
