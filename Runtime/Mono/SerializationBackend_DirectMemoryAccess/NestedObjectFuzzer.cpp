// A script object with nested objects, structs, arrays and lists of them
// read from outside bytes by the streamed reader or, against the tree its
// class generates, the type-tree-driven reader (the first byte chooses).
// Whatever the bytes say, nothing is read past them, no collection gets
// more elements than there are bytes, and what was read writes out, reads
// back and writes out again to the same bytes.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptObjectFuzzRound.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"


using namespace NestedObjectTesting;

namespace
{
    intptr_t LengthOf(ScriptingObjectPtr holder, const char* name)
    {
        return scripting_array_length_safe(ArrayField(holder, name));
    }

    intptr_t ListSizeOf(ScriptingObjectPtr holder, const char* name)
    {
        ScriptingObjectPtr list = ReadReferenceField(holder, name);
        return list.IsNull() ? 0 : ReadField<int32_t>(list, "_size");
    }

    void CheckCollectionsFit(ScriptingObjectPtr probe, size_t size)
    {
        const intptr_t limit = intptr_t(size);
        FuzzCheck(LengthOf(probe, "inners") <= limit, "an array has no more elements than bytes");
        FuzzCheck(LengthOf(probe, "points") <= limit, "a struct array has no more elements than bytes");
        FuzzCheck(LengthOf(probe, "texts") <= limit, "a string array has no more elements than bytes");
        const intptr_t innerList = ListSizeOf(probe, "innerList");
        const intptr_t branches = ListSizeOf(probe, "branches");
        FuzzCheck(innerList >= 0 && innerList <= limit, "a list has no more elements than bytes");
        FuzzCheck(branches >= 0 && branches <= limit, "a list of nested lists has no more elements than bytes");
        FuzzCheck(innerList <= LengthOf(ReadReferenceField(probe, "innerList"), "_items"), "a list's count stays within its array");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    // Without the runtime and the scripts the target would test nothing.
    FuzzCheck(FuzzSerializationScriptsLoaded(), "the runtime and the fixture scripts load");
    FuzzScriptObjectRound("NestedFuzzProbe", data, size, &GeneratedTreeOf, &CheckCollectionsFit);
    return 0;
}
