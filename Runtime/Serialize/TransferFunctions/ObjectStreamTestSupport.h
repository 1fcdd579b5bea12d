#pragma once
// Test support only: an object's stored form from the streamed writer, as
// hex text (two capital digits a byte).

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <string>

namespace StreamedBinaryTestSupport
{
    inline std::string WriteObjectAsHex(Object& object, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter memoryCache(bytes);
        StreamedBinaryWrite writer;
        CachedWriter& cache = writer.Init(flags, BuildTargetSelection(kBuildNoTargetPlatform, 0));
        cache.InitWrite(memoryCache);
        object.VirtualRedirectTransfer(writer);
        cache.CompleteWriting();
        return HexFromBytes(bytes);
    }
}
