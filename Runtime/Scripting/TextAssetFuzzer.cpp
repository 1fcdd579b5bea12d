// The text asset's stored form read by the streamed reader from outside
// data. Whatever the bytes say, the contents are no longer than the input,
// and the asset writes and reads back alike, zero bytes included.

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <string.h>

namespace
{
    TextAsset* NewTextAsset()
    {
        TextAsset* asset = static_cast<TextAsset*>(BaseObjectInternal::NewObject<TextAsset>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(asset);
        asset->Reset();
        return asset;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);

    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    TextAsset* asset = NewTextAsset();
    StreamedBinaryTestSupport::ObjectAsValue<TextAsset> of { *asset };
    StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes);
    FuzzCheck(asset->GetText().size() + strlen(asset->GetName()) <= bytes.size(), "no contents longer than the input");

    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    TextAsset* copy = NewTextAsset();
    StreamedBinaryTestSupport::ObjectAsValue<TextAsset> copyOf { *copy };
    FuzzCheck(StreamedBinaryTestSupport::ReadTypeFromBytes(copyOf, written) == written.size(), "the written form reads to its end");
    FuzzCheck(copy->GetText().size() == asset->GetText().size(), "the length reads back");
    FuzzCheck(memcmp(copy->GetText().data(), asset->GetText().data(), asset->GetText().size()) == 0, "every byte reads back");
    FuzzCheck(strcmp(copy->GetName(), asset->GetName()) == 0, "the name reads back");

    DestroySingleObject(copy);
    DestroySingleObject(asset);
    return 0;
}
