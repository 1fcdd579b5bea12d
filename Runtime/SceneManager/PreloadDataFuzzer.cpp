// A preload list read from outside data (the streamed file form). Whatever
// the bytes say, neither list holds more elements than there are bytes, and
// handing out the identifiers stays inside the list.

#include "Runtime/SceneManager/PreloadData.h"

#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);

    PreloadData* preload = static_cast<PreloadData*>(
        Object::Produce(TypeOf<Object>(), TypeOf<PreloadData>(), 0, kMemBaseObject, kObjectCreationDefault));
    if (preload == nullptr)
        return 0;
    preload->Reset();
    ReadObjectFromVector(*preload, bytes, kReadWriteFromSerializedFile);

    FuzzCheck(preload->GetAssets().size() <= bytes.size(), "more assets than the list has bytes");
    FuzzCheck(preload->GetDependencies().size() <= bytes.size(), "more dependencies than the list has bytes");
    dynamic_array<int> ids(kMemTempAlloc);
    preload->GetInstanceIDArray(ids);
    FuzzCheck(ids.size() == preload->GetAssets().size(), "identifiers and assets disagree");
    DestroySingleObject(preload);
    return 0;
}
