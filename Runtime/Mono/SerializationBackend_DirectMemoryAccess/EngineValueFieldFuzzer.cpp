// A script object with a curve, gradient, inset and style field and arrays
// and a list of them (the GUI module installed), read from outside bytes by
// the streamed reader or, against the tree its class generates, the
// type-tree-driven reader (the first byte chooses). Whatever the bytes say,
// nothing is read past them, no collection gets more elements than there
// are bytes, every value field ends with a wrapper that holds a value or
// stays null, and what was read writes out, reads back and writes out again
// to the same bytes.

#include "Modules/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineValueFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/NestedObjectTestSupport.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <string.h>

using namespace NestedObjectTesting;

namespace
{
    // The fixture scripts and the module, set up once for the process.
    bool ScriptsLoaded()
    {
        static ScopedSerializationScripts* scripts = nullptr;
        static IMGUIModule module;
        if (scripts == nullptr)
        {
            scripts = new ScopedSerializationScripts();
            if (scripts->loaded)
            {
                EngineValueFieldTesting::RegisterEngineValueBindings();
                SetIIMGUI(&module);
                ClearTransferFunctionScriptingTraitsCache();
                AddCommonTransferFunctionsToScriptingTraitsCache();
            }
        }
        return scripts->loaded;
    }

    void CheckFields(ScriptingObjectPtr probe, size_t size)
    {
        const intptr_t limit = intptr_t(size);
        for (const char* name : { "gradients", "curves", "offsets", "styles" })
        {
            ScriptingArrayPtr array = ArrayField(probe, name);
            FuzzCheck(scripting_array_length_safe(array) <= limit, "an array has no more elements than bytes");
            for (intptr_t i = 0; i < scripting_array_length_safe(array); ++i)
            {
                ScriptingObjectPtr element = ElementOf(array, int32_t(i));
                FuzzCheck(element.IsNull() || GetNativeValueOfWrapper<void>(element) != nullptr, "an element holds a value");
            }
        }
        ScriptingObjectPtr list = ReadReferenceField(probe, "offsetList");
        const intptr_t listSize = list.IsNull() ? 0 : ReadField<int32_t>(list, "_size");
        FuzzCheck(listSize >= 0 && listSize <= limit, "a list has no more elements than bytes");
        for (const char* name : { "gradient", "curve", "offset", "style" })
        {
            ScriptingObjectPtr value = ReadReferenceField(probe, name);
            FuzzCheck(value.IsNull() || GetNativeValueOfWrapper<void>(value) != nullptr, "a field holds a value");
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzCheck(ScriptsLoaded(), "the runtime and the fixture scripts load");
    FuzzInput input(data, size);
    const bool typeTreeDriven = (input.TakeByte() & 1) != 0;

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    ScriptObject probe;
    probe.klass = FixtureClass("EngineValueFields");
    probe.object = NewInstance(probe.klass);
    FuzzCheck(!probe.object.IsNull(), "the probe object exists");

    ReadResult result;
    if (typeTreeDriven)
    {
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(probe, tree);
        result = ReadSafe(probe, tree, bytes);
    }
    else
    {
        result = ReadStreamed(probe, bytes);
    }
    FuzzCheck(result.end <= ((bytes.size() + 3) & ~size_t(3)), "the read ends inside the input or its last padding");
    CheckFields(probe.object, bytes.size());

    dynamic_array<uint8_t> written = Write(probe);
    ScriptObject again;
    again.klass = probe.klass;
    again.object = NewInstance(again.klass);
    const ReadResult reread = ReadStreamed(again, written);
    FuzzCheck(!reread.outOfBounds && reread.end == written.size(), "what was written reads back whole");
    dynamic_array<uint8_t> rewritten = Write(again);
    FuzzCheck(rewritten.size() == written.size() && memcmp(rewritten.data(), written.data(), written.size()) == 0,
        "what was read back writes the same bytes");
    return 0;
}
