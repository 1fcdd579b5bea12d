// Nested script objects and arrays of them in whole fixture objects through
// the built-in transfer functions with their real command queues:
// hand-laid streamed bytes, default instances for null fields and elements,
// embedded structs addressed in place, the generated type tree, the
// type-tree-driven read, and stored counts that cannot fit the data.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_ManagedObject.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/NestedObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>

using namespace NestedObjectTesting;
using StreamedBinaryTestSupport::BytesFromHex;
using StreamedBinaryTestSupport::HexFromBytes;

namespace
{
    const char kNestHex[] = "2A000000 01000000 78000000 01000000 01000000 00000000";

    struct NestFixture : NestedObjectFixture
    {
        // Nest { i = {42, "x"}, arr = [{1, ""}] }
        ScriptObject MakeFilledNest()
        {
            ScriptObject nest = Make("Nest");
            WriteReferenceField(nest.object, "i", NewInner(42, "x"));
            WriteReferenceField(nest.object, "arr", NewObjectArray(FixtureClass("Inner"), { NewInner(1, "") }).ToScriptingObject());
            return nest;
        }

        std::string Describe(ScriptObject& nest)
        {
            return DescribeInner(ReadReferenceField(nest.object, "i")) + " " + DescribeInners(ArrayField(nest.object, "arr"));
        }
    };
}

UNIT_TEST_SUITE(Transfer_ManagedObject)
{
    TEST_FIXTURE(NestFixture, StreamedWrite_NestedObjectAndArray_AreTheirFieldsInPlace_AndReadBackIntoAFreshObject)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        ScriptObject nest = MakeFilledNest();
        dynamic_array<uint8_t> bytes = Write(nest);
        CHECK_EQUAL(HexFromBytes(BytesFromHex(kNestHex)), HexFromBytes(bytes));

        ScriptObject fresh = Make("Nest");
        CHECK(ReadReferenceField(fresh.object, "i").IsNull());
        const ReadResult result = ReadStreamed(fresh, bytes);
        CHECK(!result.outOfBounds);
        CHECK_EQUAL(bytes.size(), result.end);
        CHECK_EQUAL("42:x [1:]", Describe(fresh));
    }

    TEST_FIXTURE(NestFixture, Writers_NullClassField_GetADefaultInstanceStoredInTheField)
    {
        if (!scripts.loaded)
            return;
        struct Case
        {
            const char* what;
            void (*run)(ScriptObject&);
        };
        const Case cases[] = {
            { "StreamedBinaryWrite", [](ScriptObject& value) { Write(value); } },
            { "GenerateTypeTreeTransfer", [](ScriptObject& value) { TypeTreeText(value); } },
            { "RemapPPtrTransfer", [](ScriptObject& value) { Remap(value, false); } },
        };
        for (const Case& test : cases)
        {
            ScriptObject nest = Make("Nest");
            test.run(nest);
            const std::string row(test.what);
            // The constructor ran: its initial value is there.
            CHECK_EQUAL(row + " 42:", row + " " + DescribeInner(ReadReferenceField(nest.object, "i")));
        }
        // What the writer wrote is the default instance and an empty array.
        ScriptObject nest = Make("Nest");
        CHECK_EQUAL("2A0000000000000000000000", WriteHex(nest));
    }

    TEST_FIXTURE(NestFixture, NullElementOfAClassArray_IsReplacedByANewInstance_UnderEveryTransferFunction)
    {
        if (!scripts.loaded)
            return;
        // The stored form of one element {5, "y"}, for the readers.
        ScriptObject source = Make("Nest");
        WriteReferenceField(source.object, "i", NewInner(1, ""));
        WriteReferenceField(source.object, "arr", NewObjectArray(FixtureClass("Inner"), { NewInner(5, "y") }).ToScriptingObject());
        dynamic_array<uint8_t> bytes = Write(source);
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(source, tree);

        struct Case
        {
            const char* what;
            const char* expected;
        };
        const Case cases[] = {
            { "StreamedBinaryWrite", "[42:]" },
            { "StreamedBinaryRead", "[5:y]" },
            { "SafeBinaryRead", "[5:y]" },
            { "GenerateTypeTreeTransfer", "[42:]" },
            { "RemapPPtrTransfer", "[42:]" },
        };
        for (const Case& test : cases)
        {
            ScriptObject nest = Make("Nest");
            ScriptingArrayPtr array = NewObjectArray(FixtureClass("Inner"), { ScriptingObjectPtr() });
            WriteReferenceField(nest.object, "arr", array.ToScriptingObject());
            const std::string row(test.what);
            if (row == "StreamedBinaryWrite")
                Write(nest);
            else if (row == "StreamedBinaryRead")
                ReadStreamed(nest, bytes);
            else if (row == "SafeBinaryRead")
                ReadSafe(nest, tree, bytes);
            else if (row == "GenerateTypeTreeTransfer")
                TypeTreeText(nest);
            else
                Remap(nest, false);
            // Same count: the same array, its element made in place.
            CHECK_EQUAL(row + " same array", row + (SameReference(array.ToScriptingObject(), ArrayField(nest.object, "arr").ToScriptingObject()) ? " same array" : " new array"));
            CHECK_EQUAL(row + " " + test.expected, row + " " + DescribeInners(ArrayField(nest.object, "arr")));
        }
    }

    TEST_FIXTURE(NestFixture, NullArrayField_IsWrittenAsCountZero_StaysNullAfterWriting_AndRemapWithWriteBackStoresAnEmptyArray)
    {
        if (!scripts.loaded)
            return;
        ScriptObject nest = Make("Nest");
        WriteReferenceField(nest.object, "i", NewInner(3, ""));
        CHECK_EQUAL("030000000000000000000000", WriteHex(nest));
        CHECK(ArrayField(nest.object, "arr").IsNull());

        Remap(nest, false);
        CHECK(ArrayField(nest.object, "arr").IsNull());
        Remap(nest, true);
        CHECK(!ArrayField(nest.object, "arr").IsNull());
        CHECK_EQUAL(0, int(scripting_array_length_safe(ArrayField(nest.object, "arr"))));
    }

    TEST_FIXTURE(NestFixture, StreamedRead_ADifferentCount_GivesANewArrayOfExactlyThatLength_TheSameCountKeepsArrayAndElements)
    {
        if (!scripts.loaded)
            return;
        ScriptObject nest = MakeFilledNest();
        ScriptingArrayPtr before = ArrayField(nest.object, "arr");
        ScriptingObjectPtr element = ElementOf(before, 0);
        ReadStreamedHex(nest, "01000000 00000000 01000000 07000000 01000000 7A000000");
        CHECK(SameReference(before.ToScriptingObject(), ArrayField(nest.object, "arr").ToScriptingObject()));
        CHECK(SameReference(element, ElementOf(ArrayField(nest.object, "arr"), 0)));
        CHECK_EQUAL("1: [7:z]", Describe(nest));

        ReadStreamedHex(nest, "01000000 00000000 02000000 08000000 00000000 09000000 00000000");
        CHECK(!SameReference(before.ToScriptingObject(), ArrayField(nest.object, "arr").ToScriptingObject()));
        CHECK_EQUAL("1: [8: 9:]", Describe(nest));
    }

    TEST_FIXTURE(NestFixture, StructInAStructInAClass_IsAddressedInPlace_AndTheSentinelsAroundItKeepTheirValues)
    {
        if (!scripts.loaded)
            return;
        ScriptObject host = Make("StructHost");
        // head, outer.before, outer.point.x, outer.point.y, outer.after, tail, points [{x, y}]
        ReadStreamedHex(host, "01000000 02000000 03000000 04000000 05000000 06000000 01000000 07000000 08000000");
        CHECK_EQUAL(1, ReadField<int>(host.object, "head"));
        CHECK_EQUAL(6, ReadField<int>(host.object, "tail"));
        // The struct fields by their own offsets: outer at its field offset,
        // point inside it at outer + point - 16.
        ScriptingClassPtr outerClass = FixtureClass("OuterStruct");
        ScriptingClassPtr pointClass = FixtureClass("InnerPoint");
        const char* base = static_cast<const char*>(FieldAddress(host.object, "outer"));
        auto at = [&](ScriptingClassPtr klass, const char* name, const char* from) {
            int value = 0;
            memcpy(&value, from + scripting_field_get_offset(scripting_class_get_field_from_name(klass, name)) - 16, sizeof(value));
            return value;
        };
        const char* point = base + scripting_field_get_offset(scripting_class_get_field_from_name(outerClass, "point")) - 16;
        CHECK_EQUAL(2, at(outerClass, "before", base));
        CHECK_EQUAL(3, at(pointClass, "x", point));
        CHECK_EQUAL(4, at(pointClass, "y", point));
        CHECK_EQUAL(5, at(outerClass, "after", base));
        ScriptingArrayPtr points = ArrayField(host.object, "points");
        CHECK_EQUAL(1, int(scripting_array_length_safe(points)));
        if (scripting_array_length_safe(points) == 1)
        {
            const char* element = static_cast<const char*>(scripting_array_element_ptr(points, 0, scripting_class_array_element_size(pointClass)));
            CHECK_EQUAL(7, at(pointClass, "x", element));
            CHECK_EQUAL(8, at(pointClass, "y", element));
        }
        CHECK_EQUAL("010000000200000003000000040000000500000006000000010000000700000008000000", WriteHex(host));

        // Only the inner struct stored: every field around it keeps its value.
        SafeBinaryReadTestSupport::StoredObject stored("StructHost");
        const TypeTreeIterator outer = stored.Add(stored.root, "OuterStruct", "outer", -1);
        const TypeTreeIterator inner = stored.Add(outer, "InnerPoint", "point", 8);
        stored.Add(inner, "int", "x", 4);
        stored.Add(inner, "int", "y", 4);
        stored.bytes.U32(0x77).U32(0x88);
        stored.Read([&](SafeBinaryRead& reader) { host.Transfer(reader); });
        CHECK_EQUAL(1, ReadField<int>(host.object, "head"));
        CHECK_EQUAL(2, at(outerClass, "before", base));
        CHECK_EQUAL(0x77, at(pointClass, "x", point));
        CHECK_EQUAL(0x88, at(pointClass, "y", point));
        CHECK_EQUAL(5, at(outerClass, "after", base));
        CHECK_EQUAL(6, ReadField<int>(host.object, "tail"));
    }

    TEST_FIXTURE(NestFixture, TypeTree_NestedObjectIsANodeOfItsClass_AndAnArrayOfThemHoldsArrayAndData)
    {
        if (!scripts.loaded)
            return;
        ScriptObject nest = Make("Nest");
        const std::string text = TypeTreeText(nest);
        const std::string expected = "Base Type:Nest ByteSize:-1\n"
                                     "\ti Type:Inner ByteSize:-1\n"
                                     "\t\ta Type:int ByteSize:4\n"
                                     "\t\ts Type:string ByteSize:-1\n"
                                     "\t\t\tArray Type:Array ByteSize:-1\n"
                                     "\t\t\t\tsize Type:int ByteSize:4\n"
                                     "\t\t\t\tdata Type:char ByteSize:1\n"
                                     "\tarr Type:Inner ByteSize:-1\n"
                                     "\t\tArray Type:Array ByteSize:-1\n"
                                     "\t\t\tsize Type:int ByteSize:4\n"
                                     "\t\t\tdata Type:Inner ByteSize:-1\n"
                                     "\t\t\t\ta Type:int ByteSize:4\n"
                                     "\t\t\t\ts Type:string ByteSize:-1\n"
                                     "\t\t\t\t\tArray Type:Array ByteSize:-1\n"
                                     "\t\t\t\t\t\tsize Type:int ByteSize:4\n"
                                     "\t\t\t\t\t\tdata Type:char ByteSize:1\n";
        CHECK_EQUAL(expected, text);
        // Generating from the class alone touches no instance.
        ScriptObject classOnly;
        classOnly.klass = nest.klass;
        CHECK_EQUAL(expected, TypeTreeText(classOnly));
    }

    TEST_FIXTURE(NestFixture, SafeRead_ThroughTheGeneratedTree_ReadsNestedObjectsAndArrays_AndAMissingNodeLeavesTheFieldsAsTheyAre)
    {
        if (!scripts.loaded)
            return;
        ScriptObject source = MakeFilledNest();
        dynamic_array<uint8_t> bytes = Write(source);
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(source, tree);
        ScriptObject fresh = Make("Nest");
        const ReadResult result = ReadSafe(fresh, tree, bytes);
        CHECK(!result.outOfBounds);
        CHECK_EQUAL("42:x [1:]", Describe(fresh));

        // A stored object with neither field: the array keeps its elements.
        SafeBinaryReadTestSupport::StoredObject stored("Nest");
        stored.Add(stored.root, "int", "other", 4);
        stored.bytes.U32(9);
        ScriptObject kept = MakeFilledNest();
        WriteField<int>(ReadReferenceField(kept.object, "i"), "a", 5);
        stored.Read([&](SafeBinaryRead& reader) { kept.Transfer(reader); });
        CHECK_EQUAL("5:x [1:]", Describe(kept));
    }

    TEST_FIXTURE(NestFixture, ThrowingConstructor_IsLogged_AndTheInstanceIsUsed)
    {
        if (!scripts.loaded)
            return;
        ScriptObject host = Make("ThrowingConstructorHost");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: constructor failed");
        CHECK_EQUAL("07000000", WriteHex(host));
        ScriptingObjectPtr nested = ReadReferenceField(host.object, "nested");
        CHECK(!nested.IsNull());
        ReadStreamedHex(host, "09000000");
        CHECK(SameReference(nested, ReadReferenceField(host.object, "nested")));
        CHECK_EQUAL(9, ReadField<int>(nested, "value"));
    }

    TEST_FIXTURE(NestFixture, StoredCountsThatCannotFitTheBytesLeft_MakeNoArray_LeaveTheCollection_AndSetOutOfBounds)
    {
        if (!scripts.loaded)
            return;
        // The probe sees a large array: its elements are counted at once.
        const int64_t unprobed = mono_gc_get_used_size();
        ScriptingArrayPtr probe = scripting_array_new(FixtureClass("Inner"), int(sizeof(void*)), 1000000);
        CHECK(mono_gc_get_used_size() - unprobed >= 8000000);
        (void)probe;

        struct Case
        {
            const char* what;
            const char* countHex;
        };
        const Case cases[] = {
            { "a count of -1", "FFFFFFFF" },
            { "the largest count", "FFFFFF7F" },
            { "a million elements", "40420F00" },
            { "nine elements", "09000000" },
        };
        for (const Case& test : cases)
        {
            for (int safe = 0; safe < 2; ++safe)
            {
                const std::string row = std::string(test.what) + (safe ? " (type tree)" : " (streamed)");
                ScriptObject nest = MakeFilledNest();
                ScriptingArrayPtr before = ArrayField(nest.object, "arr");
                // i = {1, ""}, then the count with 8 bytes left.
                const std::string hex = std::string("01000000 00000000 ") + test.countHex + " 02000000 00000000";
                dynamic_array<uint8_t> bytes = BytesFromHex(hex.c_str());
                TypeTree tree(kMemTypeTree, false);
                GenerateTree(nest, tree);

                ScopedLogRecorder log;
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, SafeBinaryReadTestSupport::kCorruptedMemoryStream);
                const int64_t usedBefore = mono_gc_get_used_size();
                const ReadResult result = safe ? ReadSafe(nest, tree, bytes) : ReadStreamed(nest, bytes);
                const int64_t grown = mono_gc_get_used_size() - usedBefore;

                CHECK_EQUAL(row + ": out of bounds", row + (result.outOfBounds ? ": out of bounds" : ": in bounds"));
                CHECK_EQUAL(row + ": 1", row + ": " + std::to_string(log.CountOf(SafeBinaryReadTestSupport::kCorruptedMemoryStream)));
                CHECK_EQUAL(row + ": same array", row + (SameReference(before.ToScriptingObject(), ArrayField(nest.object, "arr").ToScriptingObject()) ? ": same array" : ": new array"));
                CHECK_EQUAL(row + ": [1:]", row + ": " + DescribeInners(ArrayField(nest.object, "arr")));
                CHECK_EQUAL(row + ": small", row + (grown < 1000000 ? ": small" : ": grew " + std::to_string(grown)));
            }
        }
    }

    TEST_FIXTURE(NestFixture, MinimumStreamedSize_CountsEachStoredFieldOnce_AndNeverTheElementsOfACollection)
    {
        if (!scripts.loaded)
            return;
        TransferFunctionScriptingTraits* traits = GetScriptingTraitsForTransferType(kStreamedBinaryRead);
        CHECK(traits != nullptr);
        if (traits == nullptr)
            return;
        // Nest: Inner {int, string}, then Inner[] whose count alone is certain.
        SerializationCache::Data* data = SerializationCache::FetchData(FixtureClass("Nest"));
        const dynamic_array<SerializationCommand>* commands = SerializationCache::FetchCommands(data, TransferRequestSignature::For<StreamedBinaryRead>(kNoTransferInstructionFlags));
        CHECK(commands != nullptr);
        if (commands == nullptr)
            return;
        SerializationCommandProvider provider;
        provider.begin = commands->data();
        provider.current = provider.begin;
        provider.end = provider.begin + commands->size();
        CHECK_EQUAL(1u + 4u + 4u, MinimumStreamedSizeOfCommands(provider));
        // No commands at all count as one byte.
        provider.end = provider.begin;
        CHECK_EQUAL(1u, MinimumStreamedSizeOfCommands(provider));
    }
}
