#pragma once
// One value in its streamed binary form, written into a byte array that it
// replaces. An incomplete write is logged; the bytes written so far stay.

#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

void ReportIncompleteTypeWrite();

// The flags do not change the write: it always runs as a plain in-memory pass.
template<class T>
void WriteTypeToVector(T& data, dynamic_array<uint8_t>* buffer, int flags = 0)
{
    (void)flags;
    buffer->clear_dealloc();
    MemoryCacheWriter memoryCache(*buffer);
    StreamedBinaryWrite writer;
    CachedWriter& cache = writer.Init(kNoTransferInstructionFlags, BuildTargetSelection(kBuildNoTargetPlatform, 0));
    cache.InitWrite(memoryCache);
    SerializeTraits<T>::Transfer(data, writer);
    const size_t position = cache.GetPosition();
    if (!cache.CompleteWriting() || position != buffer->size())
        ReportIncompleteTypeWrite();
}
