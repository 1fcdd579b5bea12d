// A script object with a curve, gradient, inset and style field and arrays
// and a list of them (the GUI module installed), read from outside bytes by
// the streamed reader or, against the tree its class generates, the
// type-tree-driven reader (the first byte chooses). Whatever the bytes say,
// nothing is read past them, no collection gets more elements than there
// are bytes, every value field ends with a wrapper that holds a value or
// stays null, and what was read writes out, reads back and writes out again
// to the same bytes.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineValueFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptObjectFuzzRound.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"


using namespace NestedObjectTesting;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzCheck(FuzzSerializationScriptsLoaded(&EngineValueFieldTesting::InstallEngineValueModules), "the runtime and the fixture scripts load");
    FuzzScriptObjectRound("EngineValueFields", data, size, &GeneratedTreeOf, &CheckEngineValueFields);
    return 0;
}
