// The script asset's stored form read by the streamed reader from outside
// data. Whatever the bytes say, no name is longer than the input, and the
// asset writes and reads back alike (the assembly name included).

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

namespace
{
    // Never awoken: awaking looks the class up in the runtime.
    MonoScript* NewScript()
    {
        MonoScript* script = static_cast<MonoScript*>(BaseObjectInternal::NewObject<MonoScript>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(script);
        script->Reset();
        return script;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);

    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    MonoScript* script = NewScript();
    StreamedBinaryTestSupport::ObjectAsValue<MonoScript> of { *script };
    StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes);

    const size_t names = script->GetScriptClassName().size() + script->GetNameSpace().size() + script->GetAssemblyName().size();
    FuzzCheck(names <= bytes.size(), "no name longer than the input");
    FuzzCheck(script->GetText().empty(), "the text is not stored");
    FuzzCheck(script->GetClass() == nullptr, "reading binds nothing");

    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    MonoScript* copy = NewScript();
    StreamedBinaryTestSupport::ObjectAsValue<MonoScript> copyOf { *copy };
    FuzzCheck(StreamedBinaryTestSupport::ReadTypeFromBytes(copyOf, written) == written.size(), "the written form reads to its end");
    FuzzCheck(copy->GetScriptClassName() == script->GetScriptClassName(), "the class name reads back");
    FuzzCheck(copy->GetNameSpace() == script->GetNameSpace(), "the namespace reads back");
    FuzzCheck(copy->GetAssemblyName() == script->GetAssemblyName(), "the assembly name reads back");
    FuzzCheck(copy->GetExecutionOrder() == script->GetExecutionOrder(), "the order reads back");
    FuzzCheck(copy->GetPropertiesHash() == script->GetPropertiesHash(), "the hash reads back");
    FuzzCheck(core::string(copy->GetName()) == core::string(script->GetName()), "the name reads back");

    DestroySingleObject(copy);
    DestroySingleObject(script);
    return 0;
}
