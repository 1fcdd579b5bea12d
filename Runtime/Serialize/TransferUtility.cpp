#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

void WriteObjectToVector(const Object& object, dynamic_array<uint8_t>& data, TransferInstructionFlags flags)
{
    data.clear_dealloc();
    MemoryCacheWriter memoryCache(data);
    StreamedBinaryWrite writer;
    CachedWriter& cache = writer.Init(flags, BuildTargetSelection::NoTarget());
    cache.InitWrite(memoryCache);
    // Writing leaves the object as it is.
    const_cast<Object&>(object).VirtualRedirectTransfer(writer);
    const size_t position = cache.GetPosition();
    if (!cache.CompleteWriting() || position != data.size())
        DebugStringToFile("Error while writing serialized data.", __FILE__, __LINE__, -1, kError, object.GetInstanceID());
}

void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& data, TransferInstructionFlags flags)
{
    // The memory cache only reads the array.
    MemoryCacheReader memoryCache(const_cast<dynamic_array<uint8_t>&>(data));
    StreamedBinaryRead reader;
    reader.SetMemLabel(object.GetMemoryLabel());
    CachedReader& cache = reader.Init(flags);
    cache.InitRead(memoryCache, 0, data.size());
    object.VirtualRedirectTransfer(reader);
    const bool outOfBounds = cache.IsOutOfBounds();
    if (cache.End() > data.size() || outOfBounds)
        DebugStringToFile("Error while reading serialized data.", __FILE__, __LINE__, -1, kError, object.GetInstanceID());
}
