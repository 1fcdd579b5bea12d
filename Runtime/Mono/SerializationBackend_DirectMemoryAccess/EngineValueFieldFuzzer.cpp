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
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptObjectFuzzRound.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"


using namespace NestedObjectTesting;

namespace
{
    // The GUI module, installed once the scripts are loaded.
    void InstallEngineValueModules()
    {
        static IMGUIModule module;
        EngineValueFieldTesting::RegisterEngineValueBindings();
        SetIIMGUI(&module);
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
    FuzzCheck(FuzzSerializationScriptsLoaded(&InstallEngineValueModules), "the runtime and the fixture scripts load");
    FuzzScriptObjectRound("EngineValueFields", data, size, &GeneratedTreeOf, &CheckFields);
    return 0;
}
