// The script component's stored native header as a serialized file gives it
// (the behaviour's fields, the script reference, the name), read with the
// streamed reader from outside bytes. No name outgrows the input, and what
// was read writes and reads back to the same fields.

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

namespace
{
    void ReadHeader(MonoBehaviour& behaviour, dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kReadWriteFromSerializedFile).InitRead(cache, 0, bytes.size());
        behaviour.VirtualRedirectTransfer(read);
        // Aligning after the last value steps over padding the input may
        // lack; nothing is read there.
        FuzzCheck(size_t(read.GetCachedReader().End()) <= ((bytes.size() + 3) & ~size_t(3)), "the read ends inside the input or its last padding");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
    Object::AllocateAndAssignInstanceID(behaviour);

    // Exactly the input's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    ReadHeader(*behaviour, bytes);
    FuzzCheck(behaviour->GetOwnName().size() <= size, "no name longer than the input");

    const core::string name = behaviour->GetOwnName();
    const bool enabled = behaviour->GetEnabled();
    const int script = behaviour->GetMonoReference().GetScript().GetInstanceID();
    dynamic_array<uint8_t> written = StreamedBinaryTestSupport::WriteObjectToBytes(*behaviour, kReadWriteFromSerializedFile);
    ReadHeader(*behaviour, written);
    FuzzCheck(behaviour->GetOwnName() == name, "the name reads back");
    FuzzCheck(behaviour->GetEnabled() == enabled, "the enabled flag reads back");
    FuzzCheck(behaviour->GetMonoReference().GetScript().GetInstanceID() == script, "the script reference reads back");

    DestroySingleObject(behaviour);
    return 0;
}
