#pragma once
// One round of the script-object fuzz targets: the input (after its first
// byte, which chooses the reader) is read into a new object of the probe
// class by the streamed reader or, against a stored tree, the type-tree-driven
// one; the read must end inside the input, the target checks the fields it
// knows, and what was read must write out, read back and write out again to
// the same bytes.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/NestedObjectTestSupport.h"
#include "Runtime/Scripting/ScriptingNativeValueWrapper.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <string.h>

#include <initializer_list>

namespace NestedObjectTesting
{
    // buildTree(TypeTree&, ScriptObject&) gives the stored tree of the
    // type-tree-driven read; checkFields(ScriptingObjectPtr, size_t bytes)
    // looks at what was read.
    template<typename BuildTree, typename CheckFields>
    void FuzzScriptObjectRound(const char* probeClass, const uint8_t* data, size_t size, BuildTree buildTree, CheckFields checkFields)
    {
        FuzzInput input(data, size);
        const bool typeTreeDriven = (input.TakeByte() & 1) != 0;

        // Exactly the object's size, so a read past its end is seen.
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(input.Rest(), input.Rest() + input.RestSize());
        ScriptObject probe;
        probe.klass = FixtureClass(probeClass);
        probe.object = NewInstance(probe.klass);
        FuzzCheck(!probe.object.IsNull(), "the probe object exists");

        ReadResult result;
        if (typeTreeDriven)
        {
            TypeTree tree(kMemTypeTree, false);
            buildTree(tree, probe);
            result = ReadSafe(probe, tree, bytes);
        }
        else
        {
            result = ReadStreamed(probe, bytes);
        }
        // Padding after the last value may be missing from the input: the
        // position then steps over it, nothing is read there.
        FuzzCheck(result.end <= ((bytes.size() + 3) & ~size_t(3)), "the read ends inside the input or its last padding");
        checkFields(probe.object, bytes.size());

        dynamic_array<uint8_t> written = Write(probe);
        ScriptObject again;
        again.klass = probe.klass;
        again.object = NewInstance(again.klass);
        const ReadResult reread = ReadStreamed(again, written);
        FuzzCheck(!reread.outOfBounds && reread.end == written.size(), "what was written reads back whole");
        dynamic_array<uint8_t> rewritten = Write(again);
        FuzzCheck(rewritten.size() == written.size() && memcmp(rewritten.data(), written.data(), written.size()) == 0,
            "what was read back writes the same bytes");
    }

    // No array or list of the probe has more elements than the input has bytes.
    inline void CheckCollectionCounts(ScriptingObjectPtr probe, size_t bytes, std::initializer_list<const char*> arrays, std::initializer_list<const char*> lists)
    {
        const intptr_t limit = intptr_t(bytes);
        for (const char* name : arrays)
            FuzzCheck(scripting_array_length_safe(ArrayField(probe, name)) <= limit, "an array has no more elements than bytes");
        for (const char* name : lists)
        {
            ScriptingObjectPtr list = ReadReferenceField(probe, name);
            const intptr_t count = list.IsNull() ? 0 : ReadField<int32_t>(list, "_size");
            FuzzCheck(count >= 0 && count <= limit, "a list has no more elements than bytes");
        }
    }

    // The engine value fields of EngineValueFields' names: each wrapper,
    // single or in a collection, holds a value or is null.
    inline void CheckEngineValueFields(ScriptingObjectPtr probe, size_t bytes)
    {
        CheckCollectionCounts(probe, bytes, { "gradients", "curves", "offsets", "styles" }, { "offsetList" });
        for (const char* name : { "gradients", "curves", "offsets", "styles" })
        {
            ScriptingArrayPtr array = ArrayField(probe, name);
            for (intptr_t i = 0; i < scripting_array_length_safe(array); ++i)
            {
                ScriptingObjectPtr element = ElementOf(array, int32_t(i));
                FuzzCheck(element.IsNull() || GetNativeValueOfWrapper<void>(element) != nullptr, "an element holds a value");
            }
        }
        for (const char* name : { "gradient", "curve", "offset", "style" })
        {
            ScriptingObjectPtr value = ReadReferenceField(probe, name);
            FuzzCheck(value.IsNull() || GetNativeValueOfWrapper<void>(value) != nullptr, "a field holds a value");
        }
    }

    // The stored tree a class generates itself.
    inline void GeneratedTreeOf(TypeTree& tree, ScriptObject& probe)
    {
        GenerateTree(probe, tree);
    }
}
