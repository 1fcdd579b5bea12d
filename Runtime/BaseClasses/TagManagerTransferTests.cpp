#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/TestFixtures.h"

#include <stdint.h>
#include <string.h>

namespace
{
    using namespace StreamedBinaryTestSupport;

    // The manager as a value the streamed helpers write and read.
    struct ManagerOf
    {
        TagManager& manager;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { manager.VirtualRedirectTransfer(transfer); }
    };

    // The stored bytes of this class's fields.
    struct LaidOutBytes : LaidOutBytesBase<LaidOutBytes>
    {
        // count layer names: the given ones first, the rest empty.
        LaidOutBytes& Layers(int count, const char* const* names = nullptr, int named = 0)
        {
            Int(count);
            for (int i = 0; i < count; ++i)
                String(i < named ? names[i] : "");
            return *this;
        }
        LaidOutBytes& SortingLayer(const char* name, uint32_t identifier)
        {
            return String(name).Int(int32_t(identifier));
        }
    };

    struct TagManagerFixture : public TestFixtureBase
    {
        TagManagerFixture() : manager(*NewTestObject<TagManager>()) {}

        size_t ReadStreamed(dynamic_array<uint8_t>& bytes)
        {
            ManagerOf of { manager };
            return ReadTypeFromBytes(of, bytes);
        }

        dynamic_array<uint8_t> Write(TransferInstructionFlags flags = kNoTransferInstructionFlags) { return WriteObjectToBytes(manager, flags); }

        // Reads bytes against a stored tree through the type-tree reader.
        void ReadWithTree(TypeTree& tree, dynamic_array<uint8_t>& bytes)
        {
            MemoryCacheReader source(bytes);
            SafeBinaryRead reader;
            reader.Init(tree.Root(), 0, int64_t(bytes.size()), kNoTransferInstructionFlags, kMemDefault).InitRead(source, 0, bytes.size());
            manager.VirtualRedirectTransfer(reader);
            reader.GetCachedReader().End();
        }

        void GenerateTree(TypeTree& tree)
        {
            GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &manager, int(sizeof(TagManager)));
            manager.VirtualRedirectTransfer(transfer);
        }

        void CheckDefaults()
        {
            std::map<uint32_t, core::string> tags = manager.GetTags();
            CHECK_EQUAL(7u, tags.size());
            CHECK_EQUAL(core::string("Player"), tags[6]);
            CHECK_EQUAL(core::string("Water"), manager.LayerToString(4));
            CHECK_EQUAL(core::string(""), manager.LayerToString(8));
            CHECK_EQUAL(1, manager.GetSortingLayerCount());
            CHECK_EQUAL(0u, manager.GetSortingLayerUniqueID(0));
            CHECK_EQUAL(core::string("Default"), manager.GetSortingLayerNameFromValue(0));
            CHECK_EQUAL(0, manager.GetDefaultSortingLayerIndex());
        }

        TagManager& manager;
    };
}

UNIT_TEST_SUITE(TagManagerTransfer)
{
    TEST_FIXTURE(TagManagerFixture, NewManager_KnowsTheBuiltInTagsLayersAndTheDefaultSortingLayer)
    {
        std::map<uint32_t, core::string> tags = manager.GetTags();
        const char* const expected[] = { "Untagged", "Respawn", "Finish", "EditorOnly", nullptr, "MainCamera", "Player", "GameController" };
        CHECK_EQUAL(7u, tags.size());
        for (uint32_t tag = 0; tag < 8; ++tag)
        {
            CHECK_EQUAL(core::string(expected[tag] != nullptr ? expected[tag] : ""), manager.TagToString(tag));
            if (expected[tag] != nullptr)
                CHECK_EQUAL(tag, manager.StringToTag(core::string(expected[tag])));
        }
        CHECK_EQUAL(uint32_t(-1), manager.StringToTag(core::string("untagged")));

        const char* const layers[] = { "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "" };
        for (uint32_t layer = 0; layer < 8; ++layer)
            CHECK_EQUAL(core::string(layers[layer]), manager.LayerToString(layer));
        CHECK_EQUAL(2u, manager.StringToLayer(core::string("Ignore Raycast")));
        CHECK_EQUAL(uint32_t(-1), manager.StringToLayer(core::string("")));
        CHECK_EQUAL(core::string(""), manager.LayerToString(31));
        CheckDefaults();
    }

    TEST_FIXTURE(TagManagerFixture, RepeatedNamesAndNumbers_KeepTheFirstRegistration_AndAreLoggedUnlessEmpty)
    {
        struct Case
        {
            bool layer;
            uint32_t number;
            const char* name;
            const char* message;
            uint32_t numberOfName; // what the name then maps to
            const char* nameOfNumber; // what the number then maps to
        };
        const Case cases[] = {
            { false, 20000, "Player", "Default GameObject Tag: Player already registered", 6, "Player" },
            { false, 6, "Enemy", "Default GameObject Tag for name: Enemy already registered", 6, "Player" },
            { true, 10, "Water", "Default GameObject BitMask: Water already registered", 4, "Water" },
            { true, 10, "Other", "Default GameObject BitMask for name: Other already registered", 10, "Water" },
        };
        for (const Case& c : cases)
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, c.message);
            const core::string name(c.name);
            if (c.layer)
                manager.RegisterLayer(c.number, name);
            else
                manager.RegisterTag(c.number, name);
            CHECK_EQUAL(c.numberOfName, c.layer ? manager.StringToLayer(name) : manager.StringToTag(name));
            CHECK_EQUAL(core::string(c.nameOfNumber), c.layer ? manager.LayerToString(c.number) : manager.TagToString(c.number));
        }
        // Empty names repeat silently.
        manager.RegisterTag(20001, core::string(""));
        manager.RegisterTag(20002, core::string(""));
    }

    TEST_FIXTURE(TagManagerFixture, LayerToString_OfAnUnnamedLayer_IsEmptyWithoutMessage)
    {
        CHECK_EQUAL(core::string(""), manager.LayerToString(3));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Layer index out of bounds");
        CHECK_EQUAL(core::string(""), manager.LayerToString(64));
    }

    TEST_FIXTURE(TagManagerFixture, StoredTagEnemy_IsItsCountLengthBytesAndPadding)
    {
        manager.RegisterTag(20000, core::string("Enemy"));
        dynamic_array<uint8_t> written = Write();
        CHECK(written.size() > 16);
        written.resize_uninitialized(16);
        CHECK_EQUAL("01000000050000004" "56E656D79000000", HexFromBytes(written));
    }

    TEST(SortingLayerEntry_Default_IsItsNameThenItsIdentifier)
    {
        SortingLayerEntry entry("Default", 0);
        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteTypeToVector(entry, &written);
        CHECK_EQUAL("070000004465666175" "6C740000000000", HexFromBytes(written));
    }

    TEST_FIXTURE(TagManagerFixture, WrittenManager_IsTagsThenThirtyTwoLayersThenSortingLayers)
    {
        manager.RegisterTag(20000, core::string("Enemy"));
        manager.RegisterLayer(8, core::string("Ground"));
        const char* const names[] = { "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Ground" };
        LaidOutBytes expected;
        expected.Int(1).String("Enemy").Layers(32, names, 9).Int(1).SortingLayer("Default", 0);
        CHECK_EQUAL(HexFromBytes(expected.bytes), HexFromBytes(Write()));
    }

    TEST_FIXTURE(TagManagerFixture, ThreeStoredTags_SecondEmpty_RegisterConsecutiveNumbers_AndAFileWriteDropsTheEmptyOne)
    {
        LaidOutBytes stored;
        stored.Int(3).String("Enemy").String("").String("Boss").Layers(32).Int(1).SortingLayer("Default", 0);
        CHECK_EQUAL(stored.bytes.size(), ReadStreamed(stored.bytes));
        CHECK_EQUAL(core::string("Enemy"), manager.TagToString(20000));
        CHECK_EQUAL(core::string(""), manager.TagToString(20001));
        CHECK_EQUAL(core::string("Boss"), manager.TagToString(20002));
        CHECK_EQUAL(20002u, manager.StringToTag(core::string("Boss")));
        std::map<uint32_t, core::string> tags = manager.GetTags();
        CHECK_EQUAL(9u, tags.size());
        CHECK(tags.find(20001) == tags.end());

        // A plain write keeps the numbering; a file write renumbers.
        dynamic_array<uint8_t> plain = Write();
        LaidOutBytes plainTags;
        plainTags.Int(3).String("Enemy").String("").String("Boss");
        CHECK_EQUAL(HexFromBytes(plainTags.bytes), HexFromBytes(plain).substr(0, plainTags.bytes.size() * 2));

        dynamic_array<uint8_t> intoFile = Write(kReadWriteFromSerializedFile);
        LaidOutBytes fileTags;
        fileTags.Int(2).String("Enemy").String("Boss");
        CHECK_EQUAL(HexFromBytes(fileTags.bytes), HexFromBytes(intoFile).substr(0, fileTags.bytes.size() * 2));

        CHECK_EQUAL(intoFile.size(), ReadStreamed(intoFile));
        CHECK_EQUAL(core::string("Enemy"), manager.TagToString(20000));
        CHECK_EQUAL(core::string("Boss"), manager.TagToString(20001));
        CHECK_EQUAL(core::string(""), manager.TagToString(20002));
    }

    TEST_FIXTURE(TagManagerFixture, StoredLayerNames_OnlyUserLayersAreRegistered)
    {
        struct Case
        {
            int count;
            int named;
        };
        // Fewer than 8 stored, fewer than 32, more than 32.
        const Case cases[] = { { 5, 5 }, { 10, 10 }, { 40, 12 } };
        const char* const names[] = { "Hacked", "Hacked1", "Hacked2", "Hacked3", "Hacked4", "Hacked5", "Hacked6", "Hacked7", "Ground", "Enemies", "Water", "Sky" };
        for (const Case& c : cases)
        {
            LaidOutBytes stored;
            stored.Int(0).Layers(c.count, names, c.named).Int(1).SortingLayer("Default", 0);
            if (c.count > 10)
                ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Default GameObject BitMask: Water already registered");
            CHECK_EQUAL(stored.bytes.size(), ReadStreamed(stored.bytes));
            CHECK_EQUAL(core::string("Default"), manager.LayerToString(0));
            CHECK_EQUAL(core::string(""), manager.LayerToString(3));
            CHECK_EQUAL(core::string(c.count > 8 ? "Ground" : ""), manager.LayerToString(8));
            CHECK_EQUAL(core::string(c.count > 9 ? "Enemies" : ""), manager.LayerToString(9));
            CHECK_EQUAL(core::string(c.count > 10 ? "Water" : ""), manager.LayerToString(10));
            CHECK_EQUAL(4u, manager.StringToLayer(core::string("Water")));
            CHECK_EQUAL(uint32_t(-1), manager.StringToLayer(core::string("Hacked")));
        }
    }

    TEST_FIXTURE(TagManagerFixture, StoredSortingLayers_AreOrderedAroundTheDefault)
    {
        LaidOutBytes stored;
        stored.Int(0).Layers(32).Int(3).SortingLayer("Back", 55).SortingLayer("Ground", 0).SortingLayer("Front", 77);
        CHECK_EQUAL(stored.bytes.size(), ReadStreamed(stored.bytes));
        CHECK_EQUAL(3, manager.GetSortingLayerCount());
        CHECK_EQUAL(1, manager.GetDefaultSortingLayerIndex());
        CHECK_EQUAL(-1, manager.GetSortingLayerValueFromUniqueID(55));
        CHECK_EQUAL(0, manager.GetSortingLayerValueFromUniqueID(0));
        CHECK_EQUAL(1, manager.GetSortingLayerValueFromUniqueID(77));
        CHECK_EQUAL(0, manager.GetSortingLayerValueFromUniqueID(78));
        CHECK_EQUAL(55, manager.GetSortingLayerUniqueIDFromValue(-1));
        CHECK_EQUAL(0, manager.GetSortingLayerUniqueIDFromValue(2));
        CHECK_EQUAL(0, manager.GetSortingLayerUniqueIDFromValue(-2147483647 - 1));
        CHECK_EQUAL(core::string("<unknown layer>"), manager.GetSortingLayerNameFromValue(-2));
        CHECK_EQUAL(core::string("<unknown layer>"), manager.GetSortingLayerNameFromValue(2147483647));
        CHECK_EQUAL(core::string("Front"), manager.GetSortingLayerNameFromValue(1));
        CHECK_EQUAL(core::string("Default"), manager.GetSortingLayerNameFromUniqueID(0));
        CHECK_EQUAL(core::string("Ground"), manager.GetSortingLayerNameFromValue(0));
        CHECK_EQUAL(core::string("Back"), manager.GetSortingLayerNameFromUniqueID(55));
        CHECK_EQUAL(core::string("<unknown layer>"), manager.GetSortingLayerNameFromUniqueID(56));
        CHECK_EQUAL(77, manager.GetSortingLayerUniqueIDFromName(core::string("Front")));
        CHECK_EQUAL(0, manager.GetSortingLayerUniqueIDFromName(core::string("")));
        CHECK_EQUAL(0, manager.GetSortingLayerUniqueIDFromName(core::string("front")));
        CHECK_EQUAL(-1, manager.GetSortingLayerValueFromName(core::string("Back")));
        CHECK_EQUAL(0, manager.GetSortingLayerValueFromName(core::string("")));
        CHECK(manager.IsSortingLayerUniqueIDValid(0));
        CHECK(manager.IsSortingLayerUniqueIDValid(77));
        CHECK(!manager.IsSortingLayerUniqueIDValid(76));
        dynamic_array<int> identifiers = manager.GetSortingLayerIDs();
        CHECK_EQUAL(3u, identifiers.size());
        CHECK_EQUAL(55, identifiers[0]);
        CHECK_EQUAL(0, identifiers[1]);
        CHECK_EQUAL(77, identifiers[2]);
    }

    TEST_FIXTURE(TagManagerFixture, StoredSortingLayersWithoutTheDefault_GetItInFront)
    {
        const int storedCounts[] = { 0, 2 };
        for (int count : storedCounts)
        {
            LaidOutBytes stored;
            stored.Int(0).Layers(32).Int(count);
            if (count > 0)
                stored.SortingLayer("Back", 5).SortingLayer("Front", 6);
            CHECK_EQUAL(stored.bytes.size(), ReadStreamed(stored.bytes));
            CHECK_EQUAL(count + 1, manager.GetSortingLayerCount());
            CHECK_EQUAL(0, manager.GetDefaultSortingLayerIndex());
            CHECK_EQUAL(0u, manager.GetSortingLayerUniqueID(0));
            CHECK_EQUAL(core::string("Default"), manager.GetSortingLayerNameFromValue(0));
            if (count > 0)
            {
                CHECK_EQUAL(1, manager.GetSortingLayerValueFromUniqueID(5));
                CHECK_EQUAL(2, manager.GetSortingLayerValueFromUniqueID(6));
            }
        }
    }

    TEST_FIXTURE(TagManagerFixture, CorruptStreams_ReportTheReader_AndLeaveTheDefaults)
    {
        struct Case
        {
            const char* what;
            LaidOutBytes bytes;
        };
        Case cases[5] = {
            { "tag count -1", {} },
            { "tag count 0x7FFFFFFF", {} },
            { "tag string running past the end", {} },
            { "a million sorting layers in 64 bytes", {} },
            { "layer count past the end", {} },
        };
        cases[0].bytes.Int(-1).Int(0).Int(0);
        cases[1].bytes.Int(0x7FFFFFFF).String("Enemy");
        cases[2].bytes.Int(1).Int(1000).Int(0x41414141);
        cases[3].bytes.Int(0).Int(0).Int(1000000);
        while (cases[3].bytes.bytes.size() < 64)
            cases[3].bytes.Int(0);
        cases[4].bytes.Int(0).Int(33).String("Default");
        for (Case& c : cases)
        {
            manager.RegisterTag(20000, core::string("Stale"));
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            ReadStreamed(c.bytes.bytes);
            CHECK_EQUAL(core::string(""), manager.TagToString(20000));
            CheckDefaults();
        }
    }

    TEST_FIXTURE(TagManagerFixture, TypeTreeRead_OfTheGeneratedTree_ReadsWhatWasWritten)
    {
        manager.RegisterTag(20000, core::string("Enemy"));
        manager.RegisterTag(20001, core::string("Boss"));
        manager.RegisterLayer(9, core::string("Enemies"));
        LaidOutBytes stored;
        stored.Int(2).String("Enemy").String("Boss").Layers(32).Int(2).SortingLayer("Back", 55).SortingLayer("Default", 0);
        TypeTree tree(kMemTypeTree);
        GenerateTree(tree);
        CHECK_EQUAL(2, tree.Root().GetNode()->m_Version);
        manager.RegisterDefaultTagsAndLayerMasks();

        ReadWithTree(tree, stored.bytes);
        CHECK_EQUAL(core::string("Enemy"), manager.TagToString(20000));
        CHECK_EQUAL(core::string("Boss"), manager.TagToString(20001));
        CHECK_EQUAL(core::string(""), manager.LayerToString(9));
        CHECK_EQUAL(2, manager.GetSortingLayerCount());
        CHECK_EQUAL(-1, manager.GetSortingLayerValueFromUniqueID(55));
        CHECK_EQUAL(1, manager.GetDefaultSortingLayerIndex());
    }

    TEST_FIXTURE(TagManagerFixture, GeneratedTree_HasTheThreeFieldsWithStringsAndVectorsPadded)
    {
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(tree);
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, DebugPrintInstructions(kDebugPrintName | kDebugPrintType | kDebugPrintByteSize | kDebugPrintMetaFlags));
        CHECK_EQUAL(
            "Base Type:TagManager ByteSize:-1 MetaFlag:32768\n"
            "\ttags Type:vector ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:49152\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:string ByteSize:-1 MetaFlag:32768\n"
            "\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385\n"
            "\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1\n"
            "\tlayers Type:vector ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:49152\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:string ByteSize:-1 MetaFlag:32768\n"
            "\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385\n"
            "\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1\n"
            "\tm_SortingLayers Type:vector ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:49152\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:SortingLayerEntry ByteSize:-1 MetaFlag:32768\n"
            "\t\t\t\tname Type:string ByteSize:-1 MetaFlag:32768\n"
            "\t\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385\n"
            "\t\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1\n"
            "\t\t\t\tuniqueID Type:unsigned int ByteSize:4 MetaFlag:16384\n",
            text.c_str());
    }

    TEST_FIXTURE(TagManagerFixture, VersionOneLayers_AreSeparateFields_OnlyUserLayersRegistered)
    {
        using namespace TypeTreeTestSupport;
        // "tags" is absent; layers 1 and 9 are stored, the rest missing.
        TypeTree tree(kMemTypeTree);
        const TypeTreeIterator root = SetRoot(tree, "TagManager", "Base", -1);
        tree.GetNode(root).m_Version = 1;
        const char* const fields[] = { "Builtin Layer 1", "User Layer 9" };
        for (const char* field : fields)
        {
            const TypeTreeIterator string = AddChild(tree, root, "string", field, -1);
            const TypeTreeIterator array = AddChild(tree, string, "Array", "Array", -1, kHideInEditorMask | kAlignBytesFlag, TypeTreeNode::kFlagIsArray);
            AddChild(tree, array, "int", "size", 4, kHideInEditorMask);
            AddChild(tree, array, "char", "data", 1, kHideInEditorMask);
        }
        LaidOutBytes stored;
        stored.String("Hacked").String("Enemies");
        manager.RegisterTag(20000, core::string("Stale"));
        ReadWithTree(tree, stored.bytes);
        CHECK_EQUAL(core::string("TransparentFX"), manager.LayerToString(1));
        CHECK_EQUAL(core::string("Enemies"), manager.LayerToString(9));
        CHECK_EQUAL(9u, manager.StringToLayer(core::string("Enemies")));
        CHECK_EQUAL(uint32_t(-1), manager.StringToLayer(core::string("Hacked")));
        CHECK_EQUAL(core::string(""), manager.TagToString(20000));
        CheckDefaults();
    }

    TEST_FIXTURE(TagManagerFixture, TypeTreeRead_OfEntriesWithoutIdentifiers_ReusesTheDefaultFirst)
    {
        using namespace TypeTreeTestSupport;
        TypeTree tree(kMemTypeTree);
        const TypeTreeIterator root = SetRoot(tree, "TagManager", "Base", -1);
        tree.GetNode(root).m_Version = 2;
        const TypeTreeIterator vector = AddChild(tree, root, "vector", "m_SortingLayers", -1);
        const TypeTreeIterator array = AddChild(tree, vector, "Array", "Array", -1, kAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        AddChild(tree, array, "int", "size", 4);
        const TypeTreeIterator entry = AddChild(tree, array, "SortingLayerEntry", "data", -1);
        const TypeTreeIterator name = AddChild(tree, entry, "string", "name", -1);
        const TypeTreeIterator chars = AddChild(tree, name, "Array", "Array", -1, kHideInEditorMask | kAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        AddChild(tree, chars, "int", "size", 4, kHideInEditorMask);
        AddChild(tree, chars, "char", "data", 1, kHideInEditorMask);
        LaidOutBytes stored;
        stored.Int(2).String("Ground").String("Sky");
        ReadWithTree(tree, stored.bytes);
        CHECK_EQUAL(2, manager.GetSortingLayerCount());
        CHECK_EQUAL(0u, manager.GetSortingLayerUniqueID(0));
        CHECK_EQUAL(1u, manager.GetSortingLayerUniqueID(1));
        CHECK_EQUAL(core::string("Ground"), manager.GetSortingLayerNameFromValue(0));
        CHECK_EQUAL(core::string("Sky"), manager.GetSortingLayerNameFromValue(1));
    }

    TEST_FIXTURE(TagManagerFixture, TypeTreeRead_OfAHugeStoredCount_IsRefusedBeforeSizing)
    {
        TypeTree tree(kMemTypeTree);
        GenerateTree(tree);
        LaidOutBytes stored;
        stored.Int(0x7FFFFFFF).Int(0).Int(0);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        ReadWithTree(tree, stored.bytes);
        CheckDefaults();
    }
}
