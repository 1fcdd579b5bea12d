// The collection command over array and generic list fields of whole fixture
// objects: a list read through a new list, stored only when it has a
// backing array; the same count keeps the backing array and its elements,
// another count gives an array of exactly that length; only a list's count
// of elements travels; and the array executors of strings and engine
// objects driven end to end through array and list fields.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferField_LinearCollection.h"

#include "Generated/CoreScriptingClasses.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/NestedObjectTestSupport.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

using namespace NestedObjectTesting;
using StreamedBinaryTestSupport::BytesFromHex;
using StreamedBinaryTestSupport::HexFromBytes;

namespace
{
    struct ListFixture : NestedObjectFixture
    {
        ListFixture()
            : holder(Make("InnerListHolder"))
        {
            if (!holder.object.IsNull())
            {
                WriteField<int>(holder.object, "before", 0x11111111);
                WriteField<int>(holder.object, "after", 0x22222222);
            }
        }

        ScriptingClassPtr ListClass() const
        {
            ScriptingFieldPtr field = FieldNamed(holder.object, "items");
            return field != nullptr ? scripting_class_from_type(scripting_field_get_type(field)) : nullptr;
        }

        ScriptingObjectPtr List() const { return ReadReferenceField(holder.object, "items"); }
        ScriptingArrayPtr Items() const { return ArrayField(List(), "_items"); }
        int Size() const { return ReadField<int>(List(), "_size"); }

        // A list in the field whose backing array has the given capacity and
        // elements 0..count-1 {i + 1, ""}.
        void SetList(int count, int capacity)
        {
            ScriptingObjectPtr list = NewInstance(ListClass());
            std::vector<ScriptingObjectPtr> elements(static_cast<size_t>(capacity));
            for (int i = 0; i < count; ++i)
                elements[size_t(i)] = NewInner(i + 1, "");
            WriteReferenceField(list, "_items", NewObjectArray(FixtureClass("Inner"), elements).ToScriptingObject());
            WriteField<int>(list, "_size", count);
            WriteReferenceField(holder.object, "items", list);
        }

        std::string Describe() const
        {
            if (List().IsNull())
                return "null list";
            return std::to_string(Size()) + " of " + std::to_string(scripting_array_length_safe(Items())) + " " + DescribeInners(Items(), Size());
        }

        bool SentinelsKept() const
        {
            return ReadField<int>(holder.object, "before") == 0x11111111 && ReadField<int>(holder.object, "after") == 0x22222222;
        }

        ScriptObject holder;
    };
}

UNIT_TEST_SUITE(TransferField_LinearCollection)
{
    TEST_FIXTURE(ListFixture, AnElementFieldsAttributes_AreAskedOfTheClassDeclaringIt_NotOfTheList)
    {
        // The queue builder holds the list's class while it asks an element
        // class's fields for attributes; the runtime aborts when a field is
        // looked up through a class that does not declare it.
        const CoreScriptingClasses& core = GetCoreScriptingClasses();
        ScriptingFieldPtr point = scripting_class_get_field_from_name(FixtureClass("Branch"), "point");
        ScriptingFieldPtr shape = scripting_class_get_field_from_name(FixtureClass("JsonFuzzProbe"), "shape");
        CHECK(ListClass() != nullptr && point != nullptr && shape != nullptr && core.SerializeReference != nullptr);
        CHECK(!scripting_field_has_attribute(ListClass(), point, core.SerializeReference));
        CHECK(scripting_field_has_attribute(ListClass(), shape, core.SerializeReference));
    }

    TEST_FIXTURE(ListFixture, TheListsLayout_IsLookedUpByName_AndItsCountIsNotAtTheOffsetOfItsSyncRoot)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        const ManagedObjectLayout& layout = GetManagedObjectLayout();
        CHECK(layout.HasListLayout());
        ScriptingClassPtr list = CoreLibraryClass("System.Collections.Generic", "List`1");
        CHECK_EQUAL(int(scripting_field_get_offset(scripting_class_get_field_from_name(list, "_items"))), layout.listItemsOffset);
        CHECK_EQUAL(int(scripting_field_get_offset(scripting_class_get_field_from_name(list, "_size"))), layout.listSizeOffset);
    }

    TEST_FIXTURE(ListFixture, NullList_IsWrittenAsCountZero_AndStaysNull)
    {
        if (!scripts.loaded)
            return;
        CHECK_EQUAL("111111110000000022222222", WriteHex(holder));
        CHECK_EQUAL("null list", Describe());
    }

    TEST_FIXTURE(ListFixture, NullList_IsReadThroughANewList_StoredIntoTheField_AlsoWhenTheDataLacksIt)
    {
        if (!scripts.loaded)
            return;
        ReadStreamedHex(holder, "11111111 02000000 05000000 01000000 61000000 06000000 00000000 22222222");
        CHECK_EQUAL("2 of 2 [5:a 6:]", Describe());
        CHECK(SentinelsKept());

        // The type-tree-driven reader over data without the list: the new
        // list has the empty backing array its constructor gave it.
        WriteReferenceField(holder.object, "items", ScriptingObjectPtr());
        SafeBinaryReadTestSupport::StoredObject stored("InnerListHolder");
        stored.Add(stored.root, "int", "before", 4);
        stored.bytes.U32(0x11111111);
        stored.Read([&](SafeBinaryRead& reader) { holder.Transfer(reader); });
        CHECK_EQUAL("0 of 0 []", Describe());
    }

    TEST_FIXTURE(ListFixture, SameStoredCount_ReusesTheBackingArrayAndItsElements_AnotherCountGivesAnArrayOfExactlyThatLength)
    {
        if (!scripts.loaded)
            return;
        SetList(2, 4);
        ScriptingObjectPtr list = List();
        ScriptingArrayPtr items = Items();
        ScriptingObjectPtr first = ElementOf(items, 0);
        ReadStreamedHex(holder, "11111111 02000000 07000000 00000000 08000000 00000000 22222222");
        CHECK(SameReference(list, List()));
        CHECK(SameReference(items.ToScriptingObject(), Items().ToScriptingObject()));
        CHECK(SameReference(first, ElementOf(Items(), 0)));
        CHECK_EQUAL("2 of 4 [7: 8:]", Describe());

        ReadStreamedHex(holder, "11111111 03000000 01000000 00000000 02000000 00000000 03000000 00000000 22222222");
        CHECK(SameReference(list, List()));
        CHECK_EQUAL("3 of 3 [1: 2: 3:]", Describe());
        CHECK(SentinelsKept());

        // Through the generated tree the same rules hold.
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(holder, tree);
        dynamic_array<uint8_t> one = BytesFromHex("11111111 01000000 09000000 00000000 22222222");
        ReadSafe(holder, tree, one);
        CHECK_EQUAL("1 of 1 [9:]", Describe());
        CHECK(SentinelsKept());
    }

    TEST_FIXTURE(ListFixture, ListOfCountThreeWithABackingArrayOfEight_StreamsExactlyThreeElements)
    {
        if (!scripts.loaded)
            return;
        SetList(3, 8);
        CHECK_EQUAL(HexFromBytes(BytesFromHex("11111111 03000000 01000000 00000000 02000000 00000000 03000000 00000000 22222222")), WriteHex(holder));
        // The unused capacity stays empty, also under the other passes.
        Remap(holder, true);
        TypeTreeText(holder);
        CHECK(ElementOf(Items(), 3).IsNull());
        CHECK_EQUAL("3 of 8 [1: 2: 3:]", Describe());
    }

    TEST_FIXTURE(ListFixture, TypeTreeOfAListOfNestedObjects_IsTheFieldNodeOfTheElementClass_HoldingArrayAndData)
    {
        if (!scripts.loaded)
            return;
        const std::string expected = "Base Type:InnerListHolder ByteSize:-1\n"
                                     "\tbefore Type:int ByteSize:4\n"
                                     "\titems Type:Inner ByteSize:-1\n"
                                     "\t\tArray Type:Array ByteSize:-1\n"
                                     "\t\t\tsize Type:int ByteSize:4\n"
                                     "\t\t\tdata Type:Inner ByteSize:-1\n"
                                     "\t\t\t\ta Type:int ByteSize:4\n"
                                     "\t\t\t\ts Type:string ByteSize:-1\n"
                                     "\t\t\t\t\tArray Type:Array ByteSize:-1\n"
                                     "\t\t\t\t\t\tsize Type:int ByteSize:4\n"
                                     "\t\t\t\t\t\tdata Type:char ByteSize:1\n"
                                     "\tafter Type:int ByteSize:4\n";
        CHECK_EQUAL(expected, TypeTreeText(holder));
        CHECK_EQUAL("null list", Describe());
    }

    TEST_FIXTURE(NestedObjectFixture, StringAndEngineObjectCollections_RunTheirArrayExecutors_ThroughArrayAndListFields)
    {
        if (!scripts.loaded)
            return;
        ScriptObject value = Make("OtherElementCollections");
        ScriptingClassPtr stringClass = CoreLibraryClass("System", "String");
        ScriptingArrayPtr texts = scripting_array_new(stringClass, int(sizeof(void*)), 2);
        Scripting::SetScriptingArrayStringElementImpl(texts, 0, scripting_string_new("ab"));
        WriteReferenceField(value.object, "texts", texts.ToScriptingObject());
        // texts ["ab", null], textList null, textures null.
        const std::string written = WriteHex(value);
        CHECK_EQUAL("02000000020000006162000000000000" "00000000" "00000000", written);

        ScriptObject fresh = Make("OtherElementCollections");
        ReadStreamedHex(fresh, "01000000 01000000 7A000000 02000000 01000000 61000000 01000000 62000000 01000000 0000000000000000 00000000");
        ScriptingArrayPtr read = ArrayField(fresh.object, "texts");
        CHECK_EQUAL(1, int(scripting_array_length_safe(read)));
        if (scripting_array_length_safe(read) == 1)
            CHECK_EQUAL("z", scripting_cpp_string_for(ScriptingStringPtr(*Scripting::GetScriptingArrayStringElementImpl(read, 0))).c_str());
        ScriptingObjectPtr textList = ReadReferenceField(fresh.object, "textList");
        CHECK(!textList.IsNull());
        CHECK_EQUAL(2, ReadField<int>(textList, "_size"));
        ScriptingObjectPtr textures = ReadReferenceField(fresh.object, "textures");
        CHECK(!textures.IsNull());
        CHECK_EQUAL(1, ReadField<int>(textures, "_size"));
        // A reference to no object reads as a null element.
        ScriptingArrayPtr textureItems = ArrayField(textures, "_items");
        CHECK(!textureItems.IsNull() && ElementOf(textureItems, 0).IsNull());
    }
}
