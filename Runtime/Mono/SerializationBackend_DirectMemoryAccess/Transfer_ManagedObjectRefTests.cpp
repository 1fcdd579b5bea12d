// Managed references kept by identity in whole fixture objects through the
// built-in transfer functions: shared objects written once, null, cycles,
// derived classes, hand-laid streamed bytes, the generated type tree, the
// type-tree-driven read of hand-built stored trees, the remapping pass, and
// stored data that names classes no reference may hold.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_ManagedObjectRef.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineValueFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferencesRegistry.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/NestedObjectTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptingClassConverter.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/UInt32HexStringGenerator.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

using namespace NestedObjectTesting;
using StreamedBinaryTestSupport::BytesFromHex;
using StreamedBinaryTestSupport::HexFromBytes;

namespace
{
    const char kFixtureAssemblyName[] = "SerializationFixtures";

    // Streamed bytes laid out by hand: identifiers, type records, values.
    struct Bytes : StreamedBinaryTestSupport::LaidOutBytesBase<Bytes>
    {
        Bytes& Type(const char* className, const char* nameSpace, const char* assembly) { return String(className).String(nameSpace).String(assembly); }
        Bytes& FixtureType(const char* className) { return Type(className, kFixtureNamespace, kFixtureAssemblyName); }
        Bytes& NullEntry() { return Type("", "", ""); }
        Bytes& Terminator() { return Type("Terminus", "OzmarEngine.DMAT", "FAKE_ASM"); }
    };

    std::string Hex(const Bytes& bytes)
    {
        return HexFromBytes(bytes.bytes);
    }

    int s_EntriesCreated = 0;
    // The hook the run had installed (a collection per entry on some runs).
    ManagedReferenceEntryCreatedHook s_OuterHook = nullptr;
    void CountEntry()
    {
        ++s_EntriesCreated;
        if (s_OuterHook != nullptr)
            s_OuterHook();
    }
    void CountEntryAndCollect()
    {
        ++s_EntriesCreated;
        CollectAllGarbage();
    }

    // Counts the entries readers create for the scope (collecting after each when asked).
    struct ScopedEntryCounter
    {
        explicit ScopedEntryCounter(bool collect = false)
        {
            s_EntriesCreated = 0;
            s_OuterHook = GetManagedReferenceEntryCreatedHook();
            SetManagedReferenceEntryCreatedHook(collect ? &CountEntryAndCollect : &CountEntry);
        }
        ~ScopedEntryCounter() { SetManagedReferenceEntryCreatedHook(s_OuterHook); }
        int Count() const { return s_EntriesCreated; }
    };

    struct ReferenceFixture : NestedObjectFixture
    {
        ScriptingObjectPtr NewShape(const char* className, const char* field, int value)
        {
            ScriptingObjectPtr shape = NewInstance(FixtureClass(className));
            if (field != nullptr)
                WriteField<int>(shape, field, value);
            return shape;
        }

        ScriptingObjectPtr NewCircle(int radius) { return NewShape("Circle", "radius", radius); }

        // A ShapePair whose fields hold circles of the radii.
        ScriptObject CirclePair(int firstRadius, int secondRadius)
        {
            ScriptObject pair = Make("ShapePair");
            WriteReferenceField(pair.object, "first", NewCircle(firstRadius));
            WriteReferenceField(pair.object, "second", NewCircle(secondRadius));
            return pair;
        }

        // An engine object bound to a Texture2D wrapper; the test destroys it.
        GameObject* NewTexture()
        {
            GameObject* native = CreateObjectFromCode<GameObject>();
            scripting_ozmar_engine_object_new(EngineClass("OzmarEngine", "Texture2D"), native);
            return native;
        }

        std::string ClassOf(ScriptingObjectPtr object)
        {
            return object.IsNull() ? "null" : scripting_class_get_name(scripting_object_get_class(object));
        }

        // "Circle:5", "Square:3", "null".
        std::string Describe(ScriptingObjectPtr shape)
        {
            if (shape.IsNull())
                return "null";
            const std::string name = ClassOf(shape);
            const char* field = name == "Circle" ? "radius" : name == "Square" || name == "UnmarkedShape" ? "side" : "value";
            return name + ":" + std::to_string(ReadField<int>(shape, field));
        }
    };

    // A stored ShapePair-like object for the type-tree-driven reader: fields
    // first, then the registry node with its entries.
    struct StoredReferences
    {
        explicit StoredReferences(const char* rootType) : stored(rootType) {}

        void AddReferenceField(const char* name, int32_t id)
        {
            const TypeTreeIterator field = stored.Add(stored.root, "managedReference", name, -1, 0, TypeTreeNode::kFlagIsManagedReference);
            stored.Add(field, "int", "id", 4);
            stored.bytes.U32(uint32_t(id));
        }

        void BeginRegistry() { registry = stored.Add(stored.root, "ManagedReferencesRegistry", "references", -1, 1, TypeTreeNode::kFlagIsManagedReferenceRegistry); }

        // An entry's type record; its data node follows when hasData.
        TypeTreeIterator AddEntry(const char* name, const char* className, const char* nameSpace, const char* assembly, bool hasData)
        {
            const TypeTreeIterator entry = stored.Add(registry, "ReferencedObject", name, -1, 1);
            const TypeTreeIterator type = stored.Add(entry, "ReferencedManagedType", "type", -1, 0x200001);
            stored.AddString(type, "class");
            stored.AddString(type, "ns");
            stored.AddString(type, "asm");
            stored.StoreString(className);
            stored.StoreString(nameSpace);
            stored.StoreString(assembly);
            if (!hasData)
                return TypeTreeIterator();
            return stored.Add(entry, "ReferencedObjectData", "data", -1, 1);
        }

        void AddTerminator() { AddEntry("EndOfObjectListMarker", "Terminus", "OzmarEngine.DMAT", "FAKE_ASM", false); }

        void Read(ScriptObject& host)
        {
            stored.Read([&](SafeBinaryRead& reader) { host.Transfer(reader); });
        }

        SafeBinaryReadTestSupport::StoredObject stored;
        TypeTreeIterator registry;
    };

    // Records the identifiers visited.
    struct RecordIdentifiers : GenerateIDFunctor
    {
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            visited.push_back(oldInstanceID);
            return oldInstanceID;
        }
        std::vector<int> visited;
    };
}

UNIT_TEST_SUITE(Transfer_ManagedObjectRef)
{
    TEST(UInt32HexStringGenerator_GivesEightUpperCaseDigitsMostSignificantFirst)
    {
        struct Case
        {
            uint32_t value;
            const char* text;
        };
        const Case cases[] = { { 0, "00000000" }, { 1, "00000001" }, { 11, "0000000B" }, { 0xDEADBEEF, "DEADBEEF" }, { 0xFFFFFFFF, "FFFFFFFF" } };
        UInt32HexStringGenerator name;
        for (const Case& test : cases)
        {
            name.Set(test.value);
            CHECK_EQUAL(test.text, name.c_str());
        }
    }

    TEST_FIXTURE(ReferenceFixture, StreamedWrite_OneNullReference_IsItsIdentifierTheNullEntryAndTheTerminator_Exactly)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        ScriptObject host = Make("NullShapeHost");
        dynamic_array<uint8_t> bytes = Write(host);
        const char expected[] = "00000000 00000000 00000000 00000000"
                                "08000000 5465726D 696E7573 10000000 4F7A6D61 72456E67 696E652E 444D4154 08000000 46414B45 5F41534D";
        CHECK_EQUAL(60u, bytes.size());
        CHECK_EQUAL(HexFromBytes(BytesFromHex(expected)), HexFromBytes(bytes));

        // It reads back as null over whatever the field held.
        WriteReferenceField(host.object, "only", NewCircle(3));
        const ReadResult result = ReadStreamed(host, bytes);
        CHECK(!result.outOfBounds);
        CHECK_EQUAL(60u, result.end);
        CHECK_EQUAL("null", Describe(ReadReferenceField(host.object, "only")));
    }

    TEST_FIXTURE(ReferenceFixture, AHostMeetingNoReference_WritesNothingAfterItsFields_AndItsTreeHasNoRegistry)
    {
        if (!scripts.loaded)
            return;
        ScriptObject host = Make("NoReferenceHost");
        WriteField<int>(host.object, "number", 7);
        // number, inner.a (its initializer), inner.s.
        CHECK_EQUAL("070000002A00000000000000", WriteHex(host));
        CHECK(TypeTreeText(host).find("references") == std::string::npos);
    }

    TEST_FIXTURE(ReferenceFixture, TwoFieldsReferringToOneObject_AreIdentifierZeroTwiceWithOneEntryOfItsRuntimeClass_AndReadBackAsOneNewObject)
    {
        if (!scripts.loaded)
            return;
        // The entry names the fixture assembly as the runtime does.
        ScriptingClassConverter identity;
        identity.ToNative(FixtureClass("Circle"));
        CHECK_EQUAL(kFixtureAssemblyName, identity.assemblyName.c_str());

        ScriptObject pair = Make("ShapePair");
        ScriptingObjectPtr circle = NewCircle(5);
        WriteReferenceField(pair.object, "first", circle);
        WriteReferenceField(pair.object, "second", circle);
        WriteField<int>(pair.object, "after", 9);
        dynamic_array<uint8_t> bytes = Write(pair);
        Bytes expected;
        expected.Int(0).Int(0).Int(9).FixtureType("Circle").Int(5).Terminator();
        CHECK_EQUAL(Hex(expected), HexFromBytes(bytes));

        ScriptObject fresh = Make("ShapePair");
        ScopedEntryCounter entries;
        const ReadResult result = ReadStreamed(fresh, bytes);
        CHECK(!result.outOfBounds);
        CHECK_EQUAL(bytes.size(), result.end);
        CHECK_EQUAL(1, entries.Count());
        ScriptingObjectPtr first = ReadReferenceField(fresh.object, "first");
        CHECK_EQUAL("Circle:5", Describe(first));
        CHECK(SameReference(first, ReadReferenceField(fresh.object, "second")));
        CHECK(!SameReference(first, circle));
        CHECK_EQUAL(9, ReadField<int>(fresh.object, "after"));
    }

    TEST_FIXTURE(ReferenceFixture, ACycle_IsTwoEntries_TheSecondMetWhileTheFirstIsWritten_AndIsRestored)
    {
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr a = NewShape("LinkedShape", "value", 1);
        ScriptingObjectPtr b = NewShape("LinkedShape", "value", 2);
        WriteReferenceField(a, "next", b);
        WriteReferenceField(b, "next", a);
        ScriptObject pair = Make("ShapePair");
        WriteReferenceField(pair.object, "first", a);
        dynamic_array<uint8_t> bytes = Write(pair);
        // first 0, second (null) 1; entry 0 = a {1, next 2}, 1 = null, 2 = b {2, next 0}.
        Bytes expected;
        expected.Int(0).Int(1).Int(0);
        expected.FixtureType("LinkedShape").Int(1).Int(2).NullEntry().FixtureType("LinkedShape").Int(2).Int(0).Terminator();
        CHECK_EQUAL(Hex(expected), HexFromBytes(bytes));

        ScriptObject fresh = Make("ShapePair");
        ReadStreamed(fresh, bytes);
        ScriptingObjectPtr first = ReadReferenceField(fresh.object, "first");
        ScriptingObjectPtr next = ReadReferenceField(first, "next");
        CHECK_EQUAL("LinkedShape:1", Describe(first));
        CHECK_EQUAL("LinkedShape:2", Describe(next));
        CHECK(SameReference(first, ReadReferenceField(next, "next")));
        CHECK_EQUAL("null", Describe(ReadReferenceField(fresh.object, "second")));
    }

    TEST_FIXTURE(ReferenceFixture, CollectionsOfReferences_ShareEntriesWithFieldsAndKeepNullElements_ArrayAndList)
    {
        if (!scripts.loaded)
            return;
        ScriptObject host = Make("ShapeArrayHost");
        ScriptingObjectPtr circle = NewCircle(4);
        ScriptingObjectPtr square = NewShape("Square", "side", 6);
        WriteReferenceField(host.object, "shapes", NewObjectArray(FixtureClass("IShape"), { circle, ScriptingObjectPtr(), circle, square }).ToScriptingObject());
        WriteReferenceField(host.object, "single", square);
        WriteField<int>(host.object, "after", 3);
        dynamic_array<uint8_t> bytes = Write(host);
        Bytes expected;
        expected.Int(4).Int(0).Int(1).Int(0).Int(2).Int(2).Int(3);
        expected.FixtureType("Circle").Int(4).NullEntry().FixtureType("Square").Int(6).Terminator();
        CHECK_EQUAL(Hex(expected), HexFromBytes(bytes));

        ScriptObject fresh = Make("ShapeArrayHost");
        ReadStreamed(fresh, bytes);
        ScriptingArrayPtr shapes = ArrayField(fresh.object, "shapes");
        CHECK_EQUAL(4, int(scripting_array_length_safe(shapes)));
        if (scripting_array_length_safe(shapes) == 4)
        {
            CHECK_EQUAL("Circle:4 null Circle:4 Square:6",
                Describe(ElementOf(shapes, 0)) + " " + Describe(ElementOf(shapes, 1)) + " " + Describe(ElementOf(shapes, 2)) + " " + Describe(ElementOf(shapes, 3)));
            CHECK(SameReference(ElementOf(shapes, 0), ElementOf(shapes, 2)));
            CHECK(SameReference(ElementOf(shapes, 3), ReadReferenceField(fresh.object, "single")));
        }

        // A list: its count and elements, the same entries.
        ScriptObject list = Make("ShapeListHost");
        ReadStreamedHex(list, "02000000 00000000 00000000 06000000 436972636C650000 15000000 53657269616C697A6174696F6E46697874757265730000 00"
                              "15000000 53657269616C697A6174696F6E46697874757265730000 00 07000000"
                              "08000000 5465726D 696E7573 10000000 4F7A6D61 72456E67 696E652E 444D4154 08000000 46414B45 5F41534D");
        ScriptingObjectPtr shapeList = ReadReferenceField(list.object, "shapes");
        CHECK(!shapeList.IsNull());
        if (!shapeList.IsNull())
        {
            CHECK_EQUAL(2, ReadField<int32_t>(shapeList, "_size"));
            ScriptingArrayPtr items = ArrayField(shapeList, "_items");
            CHECK_EQUAL("Circle:7", Describe(ElementOf(items, 0)));
            CHECK(SameReference(ElementOf(items, 0), ElementOf(items, 1)));
        }
    }

    TEST_FIXTURE(ReferenceFixture, InsideOnAfterDeserialize_TheReferenceFieldStillHoldsItsOldValue_ItIsFilledAfterwards)
    {
        if (!scripts.loaded)
            return;
        ScriptObject source = Make("ShapeCallbackHost");
        WriteReferenceField(source.object, "first", NewCircle(8));
        dynamic_array<uint8_t> bytes = Write(source);

        ScriptObject host = Make("ShapeCallbackHost");
        ScriptingObjectPtr old = NewCircle(1);
        WriteReferenceField(host.object, "first", old);
        ReadStreamed(host, bytes);
        CHECK_EQUAL(1, ReadField<int>(host.object, "afterDeserializeCalls"));
        CHECK(SameReference(old, ReadReferenceField(host.object, "seenAfterDeserialize")));
        CHECK_EQUAL("Circle:8", Describe(ReadReferenceField(host.object, "first")));
    }

    TEST_FIXTURE(ReferenceFixture, IdentifiersNoEntryHas_LeaveTheirPlaces_AndAVanishedClassMakesEveryPlaceReferringToItNull)
    {
        if (!scripts.loaded)
            return;
        // first 5 and second -1: each adds one null entry, neither is resolved.
        ScriptObject pair = CirclePair(1, 2);
        Bytes outOfRange;
        outOfRange.Int(5).Int(-1).Int(3).NullEntry().NullEntry().Terminator();
        const ReadResult result = ReadStreamed(pair, outOfRange.bytes);
        CHECK(!result.outOfBounds);
        CHECK_EQUAL(outOfRange.bytes.size(), result.end);
        CHECK_EQUAL("Circle:1 Circle:2", Describe(ReadReferenceField(pair.object, "first")) + " " + Describe(ReadReferenceField(pair.object, "second")));

        // A class the scripts no longer have: both places become null, and
        // its data (and the later entry) is not read as entries.
        Bytes vanished;
        vanished.Int(0).Int(1).Int(3).FixtureType("Vanished").Int(5).FixtureType("Circle").Int(6).Terminator();
        ScopedEntryCounter entries;
        ScopedLogRecorder log;
        const char warning[] = "The managed reference class 'SerializationFixtures:SerializationFixtures.Vanished' was not found: its entry and the later ones stay null.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, warning);
        ReadStreamed(pair, vanished.bytes);
        CHECK_EQUAL(1u, log.CountOf(warning));
        CHECK_EQUAL(0, entries.Count());
        CHECK_EQUAL("null null", Describe(ReadReferenceField(pair.object, "first")) + " " + Describe(ReadReferenceField(pair.object, "second")));
        CHECK_EQUAL(3, ReadField<int>(pair.object, "after"));
    }

    TEST_FIXTURE(ReferenceFixture, StreamedRead_ATerminatorBeforeTheLastEntry_EndsTheRegistry_TheMissingEntryNullsItsPlace_OneWarning)
    {
        if (!scripts.loaded)
            return;
        ScriptObject pair = CirclePair(1, 2);
        // Two identifiers, one entry, then the terminator where entry 1 belongs;
        // what follows it looks like an entry and must not be read as one.
        Bytes bytes;
        bytes.Int(0).Int(1).Int(3).FixtureType("Circle").Int(5).Terminator();
        const size_t terminatorEnd = bytes.bytes.size();
        bytes.FixtureType("Square").Int(4);
        ScopedEntryCounter entries;
        ScopedLogRecorder log;
        const char warning[] = "The stored managed references end after 1 of 2 entries: the others stay null.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, warning);
        const ReadResult result = ReadStreamed(pair, bytes.bytes);
        CHECK_EQUAL(1u, log.CountOf(warning));
        CHECK(!result.outOfBounds);
        CHECK_EQUAL(terminatorEnd, result.end);
        CHECK_EQUAL(1, entries.Count());
        CHECK_EQUAL("Circle:5 null", Describe(ReadReferenceField(pair.object, "first")) + " " + Describe(ReadReferenceField(pair.object, "second")));
        CHECK_EQUAL(3, ReadField<int>(pair.object, "after"));
    }

    TEST_FIXTURE(ReferenceFixture, Hardening_AnEntryOfAClassNoReferenceMayHold_CreatesNothing_StoresNothing_AndLogsOneWarning)
    {
        if (!scripts.loaded)
            return;
        struct Case
        {
            const char* what;
            const char* className;
            const char* nameSpace;
            const char* assembly;
            const char* warning;
        };
        const Case cases[] = {
            { "a string", "String", "System", "mscorlib",
                "The managed reference class 'mscorlib:System.String' is not a serializable class of the game's scripts: no object is made for its entry, and the "
                "later entries stay null." },
            { "a class without [Serializable]", "UnmarkedShape", kFixtureNamespace, kFixtureAssemblyName,
                "The managed reference class 'SerializationFixtures:SerializationFixtures.UnmarkedShape' is not a serializable class of the game's scripts: no "
                "object is made for its entry, and the later entries stay null." },
            { "an engine object's wrapper", "Texture2D", "OzmarEngine", "OzmarEngine.CoreModule",
                "The managed reference class 'OzmarEngine.CoreModule:OzmarEngine.Texture2D' is not a serializable class of the game's scripts: no object is made "
                "for its entry, and the later entries stay null." },
        };
        for (int safe = 0; safe < 2; ++safe)
        {
            for (const Case& test : cases)
            {
                const std::string row = std::string(test.what) + (safe ? " (type tree)" : " (streamed)");
                ScriptObject host = Make("NullShapeHost");
                ScriptingObjectPtr kept = NewCircle(2);
                WriteReferenceField(host.object, "only", kept);
                ScopedEntryCounter entries;
                ScopedLogRecorder log;
                std::string warning(test.warning);
                if (safe)
                    warning = warning.substr(0, warning.find(", and the later")) + ".";
                ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, warning.c_str());
                if (safe)
                {
                    StoredReferences stored("NullShapeHost");
                    stored.AddReferenceField("only", 0);
                    stored.BeginRegistry();
                    const TypeTreeIterator data = stored.AddEntry("00000000", test.className, test.nameSpace, test.assembly, true);
                    stored.stored.Add(data, "int", "side", 4);
                    stored.stored.bytes.U32(7);
                    stored.AddTerminator();
                    stored.Read(host);
                }
                else
                {
                    Bytes bytes;
                    bytes.Int(0).Type(test.className, test.nameSpace, test.assembly).Int(7).Terminator();
                    ReadStreamed(host, bytes.bytes);
                }
                CHECK_EQUAL(row + ": 1 warning", row + ": " + std::to_string(log.CountOf(warning)) + " warning");
                CHECK_EQUAL(row + ": 0 created", row + ": " + std::to_string(entries.Count()) + " created");
                CHECK_EQUAL(row + ": kept", row + (SameReference(kept, ReadReferenceField(host.object, "only")) ? ": kept" : ": changed"));
            }
        }
    }

    TEST_FIXTURE(ReferenceFixture, AnEntryOfAnotherClassThanThePlaceDeclares_IsNotStored_ThePlaceKeepsItsValue_OneWarning)
    {
        if (!scripts.loaded)
            return;
        ScriptObject host = Make("CircleHost");
        ScriptingObjectPtr kept = NewCircle(2);
        WriteReferenceField(host.object, "circle", kept);
        Bytes bytes;
        bytes.Int(0).FixtureType("Square").Int(4).Terminator();
        ScopedLogRecorder log;
        const char warning[] = "A managed reference of class Square cannot be stored where a Circle is declared; the place keeps its value.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, warning);
        ReadStreamed(host, bytes.bytes);
        CHECK_EQUAL(1u, log.CountOf(warning));
        CHECK(SameReference(kept, ReadReferenceField(host.object, "circle")));
    }

    TEST_FIXTURE(ReferenceFixture, SafeRead_OfAHandBuiltStoredTree_RunsNoConstructor_SharesOneObject_AndAnAbsentEntryNodeLeavesItNull)
    {
        if (!scripts.loaded)
            return;
        // Entry 0 a Circle whose data lacks radius; entry 1 not stored.
        StoredReferences stored("ShapePair");
        stored.AddReferenceField("first", 0);
        stored.AddReferenceField("second", 0);
        const TypeTreeIterator after = stored.stored.Add(stored.stored.root, "int", "after", 4);
        (void)after;
        stored.stored.bytes.U32(12);
        stored.BeginRegistry();
        const TypeTreeIterator data = stored.AddEntry("00000000", "Circle", kFixtureNamespace, kFixtureAssemblyName, true);
        stored.stored.Add(data, "int", "other", 4);
        stored.stored.bytes.U32(99);
        stored.AddTerminator();

        ScriptObject pair = Make("ShapePair");
        ScopedEntryCounter entries;
        stored.Read(pair);
        CHECK_EQUAL(1, entries.Count());
        ScriptingObjectPtr first = ReadReferenceField(pair.object, "first");
        // The initializer 42 belongs to the constructor, which did not run.
        CHECK_EQUAL("Circle:0", Describe(first));
        CHECK(SameReference(first, ReadReferenceField(pair.object, "second")));
        CHECK_EQUAL(12, ReadField<int>(pair.object, "after"));

        // Identifier 0 waits for an entry node the data lacks: null.
        StoredReferences missing("ShapePair");
        missing.AddReferenceField("first", 0);
        missing.BeginRegistry();
        missing.AddTerminator();
        WriteReferenceField(pair.object, "first", NewCircle(3));
        missing.Read(pair);
        CHECK_EQUAL("null", Describe(ReadReferenceField(pair.object, "first")));

        // Named entries: a vanished class leaves its own entry null, the next one still reads.
        StoredReferences vanished("ShapePair");
        vanished.AddReferenceField("first", 0);
        vanished.AddReferenceField("second", 1);
        vanished.BeginRegistry();
        vanished.stored.Add(vanished.AddEntry("00000000", "Vanished", kFixtureNamespace, kFixtureAssemblyName, true), "int", "side", 4);
        vanished.stored.bytes.U32(1);
        const TypeTreeIterator square = vanished.AddEntry("00000001", "Square", kFixtureNamespace, kFixtureAssemblyName, true);
        vanished.stored.Add(square, "int", "side", 4);
        vanished.stored.bytes.U32(4);
        vanished.AddTerminator();
        WriteReferenceField(pair.object, "first", NewCircle(3));
        ScopedLogRecorder log;
        const char warning[] = "The managed reference class 'SerializationFixtures:SerializationFixtures.Vanished' was not found: its entry stays null.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, warning);
        vanished.Read(pair);
        CHECK_EQUAL(1u, log.CountOf(warning));
        CHECK_EQUAL("null Square:4", Describe(ReadReferenceField(pair.object, "first")) + " " + Describe(ReadReferenceField(pair.object, "second")));
    }

    TEST_FIXTURE(ReferenceFixture, SafeRead_ThroughTheWrittenBytes_AndAStoredTreeWithEntries_RestoresDerivedClassesAndCollections)
    {
        if (!scripts.loaded)
            return;
        // shapes [entry 0, entry 1], single entry 1, after; entries Square and LinkedShape -> Square.
        StoredReferences stored("ShapeArrayHost");
        const TypeTreeIterator shapes = stored.stored.Add(stored.stored.root, "IShape", "shapes", -1, 0, TypeTreeNode::kFlagIsArrayOfRefs);
        const TypeTreeIterator element = stored.stored.AddArray(shapes, "ManagedRefArrayItem", -1);
        const TypeTreeIterator reference = stored.stored.Add(element, "managedReference", "reference", -1, 0, TypeTreeNode::kFlagIsManagedReference);
        stored.stored.Add(reference, "int", "id", 4);
        stored.stored.bytes.U32(2).U32(0).U32(1);
        stored.AddReferenceField("single", 1);
        stored.stored.Add(stored.stored.root, "int", "after", 4);
        stored.stored.bytes.U32(5);
        stored.BeginRegistry();
        TypeTreeIterator data = stored.AddEntry("00000000", "Square", kFixtureNamespace, kFixtureAssemblyName, true);
        stored.stored.Add(data, "int", "side", 4);
        stored.stored.bytes.U32(6);
        data = stored.AddEntry("00000001", "LinkedShape", kFixtureNamespace, kFixtureAssemblyName, true);
        stored.stored.Add(data, "int", "value", 4);
        const TypeTreeIterator next = stored.stored.Add(data, "managedReference", "next", -1, 0, TypeTreeNode::kFlagIsManagedReference);
        stored.stored.Add(next, "int", "id", 4);
        stored.stored.bytes.U32(8).U32(0);
        stored.AddTerminator();

        ScriptObject host = Make("ShapeArrayHost");
        stored.Read(host);
        ScriptingArrayPtr read = ArrayField(host.object, "shapes");
        CHECK_EQUAL(2, int(scripting_array_length_safe(read)));
        if (scripting_array_length_safe(read) != 2)
            return;
        CHECK_EQUAL("Square:6 LinkedShape:8", Describe(ElementOf(read, 0)) + " " + Describe(ElementOf(read, 1)));
        CHECK(SameReference(ElementOf(read, 1), ReadReferenceField(host.object, "single")));
        CHECK(SameReference(ElementOf(read, 0), ReadReferenceField(ElementOf(read, 1), "next")));
        CHECK_EQUAL(5, ReadField<int>(host.object, "after"));
    }

    TEST_FIXTURE(ReferenceFixture, TypeTree_OfAnEmptyListOfReferences_HasTheRegistryNodeWithItsTemplateEntry)
    {
        if (!scripts.loaded)
            return;
        ScriptObject host = Make("ShapeListHost");
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(host, tree);
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, DebugPrintInstructions(kDebugPrintName | kDebugPrintType | kDebugPrintByteSize | kDebugPrintMetaFlags | kDebugPrintTypeFlags));
        // Meta flags: 1 the registry's, 0x200000 the type record's, 0x4000/0x8000 the strings' alignment.
        const std::string expected = "Base Type:ShapeListHost ByteSize:-1 MetaFlag:32768\n"
                                     "\tshapes Type:IShape ByteSize:-1 MetaFlag:0 IsArrayOfRefs\n"
                                     "\t\tArray Type:Array ByteSize:-1 MetaFlag:0 IsArray\n"
                                     "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
                                     "\t\t\tdata Type:ManagedRefArrayItem ByteSize:4 MetaFlag:0\n"
                                     "\t\t\t\treference Type:managedReference ByteSize:4 MetaFlag:0 IsRef\n"
                                     "\t\t\t\t\tid Type:int ByteSize:4 MetaFlag:0\n"
                                     "\treferences Type:ManagedReferencesRegistry ByteSize:-1 MetaFlag:32769 IsRegistry\n"
                                     "\t\txxxxxxxx Type:ReferencedObject ByteSize:-1 MetaFlag:32769\n"
                                     "\t\t\ttype Type:ReferencedManagedType ByteSize:-1 MetaFlag:2129921\n"
                                     "\t\t\t\tclass Type:string ByteSize:-1 MetaFlag:2129921\n"
                                     "\t\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:2113537 IsArray\n"
                                     "\t\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:2097153\n"
                                     "\t\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:2097153\n"
                                     "\t\t\t\tns Type:string ByteSize:-1 MetaFlag:2129921\n"
                                     "\t\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:2113537 IsArray\n"
                                     "\t\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:2097153\n"
                                     "\t\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:2097153\n"
                                     "\t\t\t\tasm Type:string ByteSize:-1 MetaFlag:2129921\n"
                                     "\t\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:2113537 IsArray\n"
                                     "\t\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:2097153\n"
                                     "\t\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:2097153\n"
                                     "\t\t\tdata Type:ReferencedObjectData ByteSize:0 MetaFlag:1\n";
        CHECK_EQUAL(expected, std::string(text.c_str()));
    }

    TEST_FIXTURE(ReferenceFixture, TypeTree_OfAReferenceField_EntersItsObject_AndRegistersATreeForEachEntryClass)
    {
        if (!scripts.loaded)
            return;
        ScriptObject pair = Make("ShapePair");
        ScriptingObjectPtr a = NewShape("LinkedShape", "value", 1);
        WriteReferenceField(a, "next", NewShape("Square", "side", 2));
        WriteReferenceField(pair.object, "first", a);
        TypeTreeCache::Reset();
        const std::string text = TypeTreeText(pair);
        CHECK(text.find("\tfirst Type:managedReference ByteSize:4\n\t\tid Type:int ByteSize:4\n") != std::string::npos);
        CHECK(text.find("\treferences Type:ManagedReferencesRegistry") != std::string::npos);
        // The entries' classes, the one met inside an entry included, have their trees now.
        CHECK_EQUAL(2u, TypeTreeCache::GetCachedTreeCount());
        TypeTree other(kMemTypeTree, false);
        CHECK(!TypeTreeCache::RegisterTypeTree(FixtureClass("LinkedShape"), kNoTransferInstructionFlags, other));
        CHECK(!TypeTreeCache::RegisterTypeTree(FixtureClass("Square"), kNoTransferInstructionFlags, other));
        TypeTreeCache::Reset();
    }

    TEST_FIXTURE(ReferenceFixture, Remap_VisitsTheEngineObjectsInsideReferencedObjects_OnceForAnObjectReferredToTwice)
    {
        if (!scripts.loaded)
            return;
        GameObject* native = NewTexture();
        ScriptingObjectPtr shape = NewInstance(FixtureClass("TexturedShape"));
        WriteReferenceField(shape, "texture", Scripting::ScriptingWrapperFor(native));
        ScriptObject pair = Make("ShapePair");
        WriteReferenceField(pair.object, "first", shape);
        WriteReferenceField(pair.object, "second", shape);

        RecordIdentifiers record;
        RemapPPtrTransfer remap(TransferInstructionFlags(1), true);
        remap.SetGenerateIDFunctor(&record);
        pair.Transfer(remap);
        CHECK_EQUAL(1u, record.visited.size());
        if (!record.visited.empty())
            CHECK_EQUAL(native->GetInstanceID(), record.visited[0]);
        CHECK(SameReference(shape, ReadReferenceField(pair.object, "first")));
        DestroySingleObject(native);
    }

    TEST_FIXTURE(ReferenceFixture, Remap_HandsEachNonNullEntryOnceToTheManagedObjectVisitor_InIdentifierOrder_UnderTheRegistryMetaFlag)
    {
        if (!scripts.loaded)
            return;
        GameObject* native = NewTexture();
        ScriptingObjectPtr circle = NewCircle(4);
        ScriptingObjectPtr textured = NewInstance(FixtureClass("TexturedShape"));
        WriteReferenceField(textured, "texture", Scripting::ScriptingWrapperFor(native));
        ScriptingObjectPtr linked = NewShape("LinkedShape", "value", 7);
        WriteReferenceField(linked, "next", textured);
        // Entries: 0 circle, 1 null, 2 linked, 3 textured (met inside entry 2).
        ScriptObject host = Make("ShapeArrayHost");
        WriteReferenceField(host.object, "shapes", NewObjectArray(FixtureClass("IShape"), { circle, ScriptingObjectPtr(), circle }).ToScriptingObject());
        WriteReferenceField(host.object, "single", linked);

        struct RecordObjects : ManagedObjectVisitor
        {
            void VisitManagedObject(ScriptingObjectPtr object, TransferMetaFlags metaFlags) override
            {
                objects.push_back(object);
                flags.push_back(metaFlags);
            }
            std::vector<ScriptingObjectPtr> objects;
            std::vector<TransferMetaFlags> flags;
        };
        RecordObjects visitor;
        RecordIdentifiers record;
        RemapPPtrTransfer remap(TransferInstructionFlags(1), true);
        CHECK(remap.GetManagedObjectVisitor() == nullptr);
        remap.SetGenerateIDFunctor(&record);
        remap.SetManagedObjectVisitor(&visitor);
        host.Transfer(remap);

        CHECK_EQUAL(3u, visitor.objects.size());
        if (visitor.objects.size() == 3)
        {
            CHECK(SameReference(circle, visitor.objects[0]));
            CHECK(SameReference(linked, visitor.objects[1]));
            CHECK(SameReference(textured, visitor.objects[2]));
        }
        for (TransferMetaFlags flags : visitor.flags)
            CHECK_EQUAL(int(kHideInEditorMask), int(flags));
        // The references inside the entries are still remapped.
        CHECK_EQUAL(1u, record.visited.size());
        if (!record.visited.empty())
            CHECK_EQUAL(native->GetInstanceID(), record.visited[0]);
        DestroySingleObject(native);
    }

    TEST_FIXTURE(ReferenceFixture, EveryEntryIsHeldForTheCollector_AFullCollectionAfterEachEntryCreatedLosesNothing)
    {
        if (!scripts.loaded)
            return;
        ScriptObject host = Make("ShapeArrayHost");
        std::vector<ScriptingObjectPtr> circles;
        for (int i = 0; i < 20; ++i)
            circles.push_back(NewCircle(100 + i));
        WriteReferenceField(host.object, "shapes", NewObjectArray(FixtureClass("IShape"), circles).ToScriptingObject());
        dynamic_array<uint8_t> bytes = Write(host);

        ScriptObject fresh = Make("ShapeArrayHost");
        // The only references to the new entries are the registry's until the end.
        WriteReferenceField(fresh.object, "shapes", NewObjectArray(FixtureClass("IShape"), std::vector<ScriptingObjectPtr>(20)).ToScriptingObject());
        {
            ScopedEntryCounter collecting(true);
            ReadStreamed(fresh, bytes);
            CHECK_EQUAL(20, collecting.Count());
        }
        CollectAllGarbage();
        ScriptingArrayPtr read = ArrayField(fresh.object, "shapes");
        std::string described;
        std::string expected;
        for (int i = 0; i < 20; ++i)
        {
            described += Describe(ElementOf(read, i)) + " ";
            expected += "Circle:" + std::to_string(100 + i) + " ";
        }
        CHECK_EQUAL(expected, described);
    }

    TEST_FIXTURE(ReferenceFixture, AProbeOfEveryFieldKind_Filled_ReadsBackWithItsValuesAndEntries_AndWritesTheSameBytes)
    {
        if (!scripts.loaded)
            return;
        IMGUIModule module;
        EngineValueFieldTesting::RegisterEngineValueBindings();
        EngineValueFieldTesting::ScopedIMGUI gui(&module);
        ScriptObject probe;
        probe.klass = FixtureClass("EveryFieldKindProbe");
        probe.object = InvokeStaticMethod(probe.klass, "Filled");
        CHECK(!probe.object.IsNull());
        if (probe.object.IsNull())
            return;
        GameObject* native = NewTexture();
        ScriptingObjectPtr texture = Scripting::ScriptingWrapperFor(native);
        ScriptingObjectPtr engineObjects = ReadReferenceField(probe.object, "engineObjects");
        WriteReferenceField(engineObjects, "texture", texture);
        WriteReferenceField(engineObjects, "textures", NewObjectArray(EngineClass("OzmarEngine", "Texture2D"), { texture, ScriptingObjectPtr() }).ToScriptingObject());
        dynamic_array<uint8_t> bytes = Write(probe);
        // Entries 0 Circle, 1 LinkedShape (next 2), 2 Square, then the terminator.
        Bytes entries;
        entries.FixtureType("Circle").Int(5).FixtureType("LinkedShape").Int(7).Int(2).FixtureType("Square").Int(6).Terminator();
        const std::string hex = HexFromBytes(bytes);
        CHECK(hex.size() > Hex(entries).size() && hex.compare(hex.size() - Hex(entries).size(), std::string::npos, Hex(entries)) == 0);

        ScriptObject fresh = Make("EveryFieldKindProbe");
        const ReadResult result = ReadStreamed(fresh, bytes);
        CHECK(!result.outOfBounds);
        CHECK_EQUAL(bytes.size(), result.end);
        CHECK_EQUAL(HexFromBytes(bytes), WriteHex(fresh));
        CHECK_EQUAL(uint64_t(0x0102030405060708ULL), ReadField<uint64_t>(ReadReferenceField(fresh.object, "values"), "u64"));
        CHECK_EQUAL(11, ReadField<int32_t>(fresh.object, "buffers"));
        CHECK_EQUAL("every kind", ReadStringField(ReadReferenceField(fresh.object, "strings"), "text"));
        CHECK_EQUAL("3:in", DescribeInner(ReadReferenceField(ReadReferenceField(fresh.object, "nested"), "inner")));
        CHECK_EQUAL("1,2,3,4", EngineValueFieldTesting::OffsetOf(ReadReferenceField(ReadReferenceField(fresh.object, "engineValues"), "offset")));
        ScriptingArrayPtr shapes = ArrayField(fresh.object, "shapes");
        CHECK_EQUAL(2, int(scripting_array_length_safe(shapes)));
        if (scripting_array_length_safe(shapes) == 2)
        {
            CHECK(SameReference(ReadReferenceField(fresh.object, "first"), ElementOf(shapes, 0)));
            CHECK_EQUAL("Circle:5 LinkedShape:7", Describe(ElementOf(shapes, 0)) + " " + Describe(ElementOf(shapes, 1)));
            CHECK(SameReference(ReadReferenceField(fresh.object, "last"), ReadReferenceField(ElementOf(shapes, 1), "next")));
        }
        CHECK_EQUAL("Square:6", Describe(ReadReferenceField(fresh.object, "last")));
        CHECK_EQUAL(8, ReadField<int>(fresh.object, "after"));
        ScriptingObjectPtr engineObjectsRead = ReadReferenceField(fresh.object, "engineObjects");
        CHECK(SameReference(texture, ReadReferenceField(engineObjectsRead, "texture")));
        CHECK_EQUAL(2, int(scripting_array_length_safe(ArrayField(engineObjectsRead, "textures"))));
        DestroySingleObject(native);
    }

    TEST_FIXTURE(ReferenceFixture, StoredCountsAndIdentifiersBeyondTheData_MakeNoArray_AndRegisterNothing)
    {
        if (!scripts.loaded)
            return;
        struct Case
        {
            const char* what;
            const char* hex;
        };
        const Case cases[] = {
            { "the largest count", "FFFFFF7F 00000000" },
            { "a negative count", "FFFFFFFF 00000000" },
            { "three identifiers, one stored", "03000000 00000000" },
        };
        for (const Case& test : cases)
        {
            const std::string row(test.what);
            ScriptObject host = Make("ShapeArrayHost");
            ScriptingArrayPtr before = NewObjectArray(FixtureClass("IShape"), { NewCircle(1) });
            WriteReferenceField(host.object, "shapes", before.ToScriptingObject());
            ScriptingObjectPtr single = NewCircle(2);
            WriteReferenceField(host.object, "single", single);
            ScopedLogRecorder log;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, SafeBinaryReadTestSupport::kCorruptedMemoryStream);
            const ReadResult result = ReadStreamedHex(host, test.hex);
            CHECK_EQUAL(row + ": out of bounds", row + (result.outOfBounds ? ": out of bounds" : ": in bounds"));
            CHECK_EQUAL(row + ": 1", row + ": " + std::to_string(log.CountOf(SafeBinaryReadTestSupport::kCorruptedMemoryStream)));
            CHECK_EQUAL(row + ": kept", row + (SameReference(single, ReadReferenceField(host.object, "single")) ? ": kept" : ": changed"));
        }
    }
}
