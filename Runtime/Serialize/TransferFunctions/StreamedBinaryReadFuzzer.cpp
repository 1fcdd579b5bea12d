// A streamed object from outside data: strings, an array of strings, an int
// array and a string map read from a memory cache reader over exactly the
// input. A read that stayed in bounds must write and read back in bounds.

#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stdint.h>
#include <stdlib.h>

using namespace StreamedBinaryTestSupport;

namespace
{
    bool ReadObject(MixedStringsObject& object, dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        SerializeTraits<MixedStringsObject>::Transfer(object, read);
        const size_t end = read.GetCachedReader().End();
        if (end > bytes.size())
            abort();
        return !read.GetCachedReader().IsOutOfBounds();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);

    MixedStringsObject object;
    if (!ReadObject(object, bytes))
        return 0;

    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(object, &written);
    MixedStringsObject again;
    if (!ReadObject(again, written))
        abort();
    if (again.name != object.name || again.tags.size() != object.tags.size() || again.numbers.size() != object.numbers.size()
        || again.properties.size() != object.properties.size() || again.number != object.number)
        abort();
    return 0;
}
