// A script object with managed references (fields, an array and a list of
// them) among its other fields, read from outside bytes by the streamed
// reader or by the type-tree-driven reader against a fixed stored tree with
// three registry entries (bit 0 of the first byte chooses). Bit 1 chooses
// the probe: one with ints, a nested object and a string around the
// references, or one with a field of every kind (blittable values of every
// type, blittable arrays and a list, fixed buffers, strings, engine-object
// references, nested objects and their collections, engine value fields,
// most in nested objects, and references), whose stored tree is the one its
// class generates with the same entries. The entries' classes come from the bytes. Whatever they
// say, nothing is read past them, no collection gets more elements than
// there are bytes, no field holds an object its declared class cannot, and
// what was read writes out, reads back and writes out again to the same
// bytes.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineValueFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptObjectFuzzRound.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"


using namespace NestedObjectTesting;
using namespace TypeTreeTestSupport;

namespace
{
    void AddString(TypeTree& tree, const TypeTreeIterator& parent, const char* name, uint32_t metaFlags = 0)
    {
        const TypeTreeIterator field = AddChild(tree, parent, "string", name, -1, metaFlags | kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = AddChild(tree, field, "Array", "Array", -1, metaFlags | kAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        AddChild(tree, array, "int", "size", 4, metaFlags);
        AddChild(tree, array, "char", "data", 1, metaFlags);
    }

    void AddReference(TypeTree& tree, const TypeTreeIterator& parent, const char* name, const char* type = "managedReference")
    {
        const TypeTreeIterator reference = AddChild(tree, parent, type, name, 4, 0, TypeTreeNode::kFlagIsManagedReference);
        AddChild(tree, reference, "int", "id", 4);
    }

    void AddReferenceCollection(TypeTree& tree, const TypeTreeIterator& parent, const char* name)
    {
        const TypeTreeIterator collection = AddChild(tree, parent, "IShape", name, -1, 0, TypeTreeNode::kFlagIsArrayOfRefs);
        const TypeTreeIterator array = AddChild(tree, collection, "Array", "Array", -1, 0, TypeTreeNode::kFlagIsArray);
        AddChild(tree, array, "int", "size", 4);
        const TypeTreeIterator item = AddChild(tree, array, "ManagedRefArrayItem", "data", 4);
        AddReference(tree, item, "reference");
    }

    TypeTreeIterator AddEntry(TypeTree& tree, const TypeTreeIterator& registry, const char* name, bool hasData)
    {
        const TypeTreeIterator entry = AddChild(tree, registry, "ReferencedObject", name, -1, 1);
        const TypeTreeIterator type = AddChild(tree, entry, "ReferencedManagedType", "type", -1, 0x200001);
        AddString(tree, type, "class", 0x200001);
        AddString(tree, type, "ns", 0x200001);
        AddString(tree, type, "asm", 0x200001);
        return hasData ? AddChild(tree, entry, "ReferencedObjectData", "data", -1, 1) : TypeTreeIterator();
    }

    // Entries 0 (a radius), 1 (a value and a reference) and 2 (a side),
    // then the terminator.
    void AddStoredEntries(TypeTree& tree, const TypeTreeIterator& registry)
    {
        AddChild(tree, AddEntry(tree, registry, "00000000", true), "int", "radius", 4);
        const TypeTreeIterator linked = AddEntry(tree, registry, "00000001", true);
        AddChild(tree, linked, "int", "value", 4);
        AddReference(tree, linked, "next");
        AddChild(tree, AddEntry(tree, registry, "00000002", true), "int", "side", 4);
        AddEntry(tree, registry, "EndOfObjectListMarker", false);
    }

    // The probe's stored form with the entries.
    void BuildStoredTree(TypeTree& tree)
    {
        const TypeTreeIterator root = SetRoot(tree, "ReferenceFuzzProbe", "Base", -1);
        AddChild(tree, root, "int", "number", 4);
        AddReference(tree, root, "first");
        const TypeTreeIterator inner = AddChild(tree, root, "Inner", "inner", -1);
        AddChild(tree, inner, "int", "a", 4);
        AddString(tree, inner, "s");
        AddReferenceCollection(tree, root, "shapes");
        AddReferenceCollection(tree, root, "shapeList");
        AddString(tree, root, "text");
        AddReference(tree, root, "last");
        AddChild(tree, root, "int", "after", 4);
        AddStoredEntries(tree, AddChild(tree, root, "ManagedReferencesRegistry", "references", -1, 1, TypeTreeNode::kFlagIsManagedReferenceRegistry));
    }

    // The every-kind probe's generated tree, its registry (the last node
    // under the root) holding the entries instead of its template entry;
    // made once.
    void BuildEveryKindStoredTree(TypeTree& tree, ScriptObject& probe)
    {
        static TypeTree* stored = nullptr;
        if (stored == nullptr)
        {
            stored = new TypeTree(kMemTypeTree, false);
            GenerateTree(probe, *stored);
            const TypeTreeIterator registry = stored->Root().FindChild("references");
            FuzzCheck(!registry.IsNull() && registry.Next().IsNull(), "the generated tree ends with the registry");
            stored->GetData()->m_Nodes.resize_uninitialized(registry.GetNodeIndex() + 1);
            AddStoredEntries(*stored, registry);
        }
        tree = *stored;
    }

    bool HoldsAShape(ScriptingObjectPtr value)
    {
        return value.IsNull() || scripting_class_is_subclass_of(scripting_object_get_class(value), FixtureClass("IShape"));
    }

    void CheckReferencesHoldShapes(ScriptingObjectPtr probe)
    {
        FuzzCheck(HoldsAShape(ReadReferenceField(probe, "first")), "a reference field holds only what its class allows");
        FuzzCheck(HoldsAShape(ReadReferenceField(probe, "last")), "a reference field holds only what its class allows");
        ScriptingArrayPtr shapes = ArrayField(probe, "shapes");
        for (intptr_t i = 0; i < scripting_array_length_safe(shapes); ++i)
            FuzzCheck(HoldsAShape(ElementOf(shapes, int32_t(i))), "an element holds only what its class allows");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzCheck(FuzzSerializationScriptsLoaded(&EngineValueFieldTesting::InstallEngineValueModules), "the runtime and the fixture scripts load");
    if (size > 0 && (data[0] & 2) != 0)
    {
        FuzzScriptObjectRound("EveryFieldKindProbe", data, size, &BuildEveryKindStoredTree, [](ScriptingObjectPtr probe, size_t bytes) {
            CheckCollectionCounts(ReadReferenceField(probe, "arrays"), bytes,
                { "vectors", "bytes", "ints", "flags", "floats", "colors", "matrices", "names", "bounds" }, { "list" });
            CheckCollectionCounts(ReadReferenceField(probe, "strings"), bytes, { "texts" }, { "textList" });
            CheckCollectionCounts(ReadReferenceField(probe, "engineObjects"), bytes, { "textures" }, { "textureList" });
            CheckCollectionCounts(ReadReferenceField(probe, "nested"), bytes, { "inners", "points", "texts" }, { "innerList", "branches" });
            CheckEngineValueFields(ReadReferenceField(probe, "engineValues"), bytes);
            CheckCollectionCounts(probe, bytes, { "shapes" }, { "shapeList" });
            CheckReferencesHoldShapes(probe);
        });
        return 0;
    }
    FuzzScriptObjectRound("ReferenceFuzzProbe", data, size,
        [](TypeTree& tree, ScriptObject&) { BuildStoredTree(tree); },
        [](ScriptingObjectPtr probe, size_t bytes) {
            CheckCollectionCounts(probe, bytes, { "shapes" }, { "shapeList" });
            CheckReferencesHoldShapes(probe);
        });
    return 0;
}
