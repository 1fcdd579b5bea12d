// The streaming controller's stored form as a serialized file gives it (the
// behaviour's fields, then the mip bias), read with the streamed reader from
// outside bytes. The read stays inside the input, and what was read writes
// and reads back to the same fields.

#include "Modules/Streaming/StreamingController.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <string.h>

namespace
{
    void ReadController(StreamingController& controller, dynamic_array<uint8_t>& bytes)
    {
        StreamedBinaryTestSupport::ObjectAsValue<StreamingController> asValue{ controller };
        const size_t end = StreamedBinaryTestSupport::ReadTypeFromBytes(asValue, bytes, SIZE_MAX, kReadWriteFromSerializedFile);
        FuzzCheck(end <= ((bytes.size() + 3) & ~size_t(3)), "the read ends inside the input or its last padding");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    StreamingController* controller = static_cast<StreamingController*>(BaseObjectInternal::NewObject<StreamingController>(kMemBaseObject, kObjectCreationDefault));
    Object::AllocateAndAssignInstanceID(controller);
    controller->Reset();

    // Exactly the input's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    ReadController(*controller, bytes);
    FuzzCheck(!controller->IsPreloading(), "no preloading comes from the bytes");

    const bool enabled = controller->GetEnabled();
    const float bias = controller->GetStreamingMipmapBias();
    dynamic_array<uint8_t> written = StreamedBinaryTestSupport::WriteObjectToBytes(*controller, kReadWriteFromSerializedFile);
    ReadController(*controller, written);
    FuzzCheck(controller->GetEnabled() == enabled, "the enabled flag reads back");
    // Bit for bit: a NaN bias reads back as the same NaN.
    const float readBack = controller->GetStreamingMipmapBias();
    FuzzCheck(memcmp(&readBack, &bias, sizeof(float)) == 0, "the mip bias reads back");

    DestroySingleObject(controller);
    return 0;
}
