// Outside JSON text read into a script object holding one field of every
// kind, as the scripts' FromJsonOverwrite reads it. Whatever the text says,
// no collection gets more elements than the text has bytes, and what was
// read writes out, reads back and writes out again to the same text.

#include "Modules/JSONSerialize/Public/JSONUtility.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Modules/JSONSerialize/Public/JSONSerializeModule.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stddef.h>
#include <stdint.h>

using namespace SerializationTesting;

namespace
{
    intptr_t LengthOf(ScriptingObjectPtr holder, const char* name)
    {
        ScriptingObjectPtr array = ReadReferenceField(holder, name);
        return array.IsNull() ? 0 : scripting_array_length(ScriptingArrayPtr(reinterpret_cast<MonoArray*>(array.GetBackendPointer())));
    }

    intptr_t ListSizeOf(ScriptingObjectPtr holder, const char* name)
    {
        ScriptingObjectPtr list = ReadReferenceField(holder, name);
        return list.IsNull() ? 0 : ReadField<int32_t>(list, "_size");
    }

    void CheckCollectionsFit(ScriptingObjectPtr probe, size_t size)
    {
        const intptr_t limit = intptr_t(size);
        const char* arrays[] = { "texts", "textures", "inners", "points", "vectors", "flags", "matrices", "shapes", "offsets" };
        for (const char* name : arrays)
            FuzzCheck(LengthOf(probe, name) <= limit, "an array has no more elements than the text has bytes");
        const char* lists[] = { "textList", "innerList", "branches", "list" };
        for (const char* name : lists)
        {
            const intptr_t count = ListSizeOf(probe, name);
            FuzzCheck(count >= 0 && count <= limit, "a list has no more elements than the text has bytes");
            FuzzCheck(count <= LengthOf(ReadReferenceField(probe, name), "_items"), "a list's count stays within its array");
        }
    }

    ScriptingObjectPtr NewProbe()
    {
        ScriptingObjectPtr probe = NewInstance(FixtureClass("JsonFuzzProbe"));
        FuzzCheck(!probe.IsNull(), "the probe object exists");
        return probe;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    // Without the runtime and the scripts the target would test nothing.
    FuzzCheck(FuzzSerializationScriptsLoaded(&CreateJSONTransferFunctionScriptingTraits), "the runtime and the fixture scripts load");

    // The reader parses its text in place: a terminated copy of the input.
    core::string text(reinterpret_cast<const char*>(data), size, kMemTempAlloc);
    core::string error(kMemTempAlloc);
    ScriptingObjectPtr probe = NewProbe();
    const bool parsed = JSONUtility::DeserializeObjectOverwriting(text, probe, error, kNoTransferInstructionFlags);
    FuzzCheck(parsed == error.empty(), "a refused text says why, an accepted one says nothing");
    CheckCollectionsFit(probe, size);

    const core::string written = ToJsonInternal(probe, false);
    core::string copy(written.c_str(), written.size(), kMemTempAlloc);
    ScriptingObjectPtr again = NewProbe();
    FuzzCheck(JSONUtility::DeserializeObjectOverwriting(copy, again, error, kNoTransferInstructionFlags), "what was written parses");
    FuzzCheck(ToJsonInternal(again, false) == written, "what was read back writes the same text");
    return 0;
}
