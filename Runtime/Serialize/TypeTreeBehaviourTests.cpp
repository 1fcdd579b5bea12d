#include "Runtime/Containers/CommonString.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeQueries.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

using namespace TypeTreeTestSupport;

namespace
{
    // "m_Name" of type "string": its inner array of chars, aligned.
    void BuildString(TypeTree& tree)
    {
        const TypeTreeIterator root = SetRoot(tree, "string", "m_Name", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = AddChild(tree, root, "Array", "Array", -1, kHideInEditorMask | kAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        AddChild(tree, array, "int", "size", 4);
        AddChild(tree, array, "char", "data", 1);
    }

    // Root, then "a" with children "a1" and "a2", then "b".
    void BuildTwoLevels(TypeTree& tree)
    {
        const TypeTreeIterator root = SetRoot(tree, "Root", "Base", -1);
        const TypeTreeIterator a = AddChild(tree, root, "Inner", "a", 8);
        AddChild(tree, a, "int", "a1", 4);
        AddChild(tree, a, "int", "a2", 4);
        AddChild(tree, root, "float", "b", 4);
    }

    TypeTreeIterator NodeAt(const TypeTree& tree, size_t index)
    {
        return TypeTreeIterator(&tree, tree.GetData(), index);
    }

    struct CompatibilityCase
    {
        const char* what;
        void (*change)(TypeTreeNode& myint, TypeTreeNode& myfloat);
        bool compatible;
    };

    void CompatibilityCases(Testing::TestCaseEmitter<CompatibilityCase>& emitter)
    {
        const CompatibilityCase cases[] = {
            { "Unchanged", [](TypeTreeNode&, TypeTreeNode&) {}, true },
            { "OneChildAligns", [](TypeTreeNode& myint, TypeTreeNode&) { myint.m_MetaFlag |= kAlignBytesFlag; }, false },
            { "ByteSize", [](TypeTreeNode&, TypeTreeNode& myfloat) { myfloat.m_ByteSize = 8; }, false },
            { "Version", [](TypeTreeNode& myint, TypeTreeNode&) { myint.m_Version = 2; }, false },
            { "Index", [](TypeTreeNode& myint, TypeTreeNode& myfloat) { myint.m_Index = 7; myfloat.m_Index = -1; }, true },
            { "TypeFlags", [](TypeTreeNode& myint, TypeTreeNode&) { myint.m_TypeFlags = TypeTreeNode::kFlagIsManagedReference; }, true },
            { "Tail", [](TypeTreeNode&, TypeTreeNode& myfloat) { myfloat.m_RefTypeHash = 0x1234; }, true },
            { "OtherMetaFlags", [](TypeTreeNode& myint, TypeTreeNode&) { myint.m_MetaFlag |= kHideInEditorMask | kAnyChildUsesAlignBytesFlag; }, true },
        };
        for (const CompatibilityCase& testCase : cases)
            emitter.WithName(testCase.what).WithValues(testCase);
    }
}

UNIT_TEST_SUITE(TypeTreeBehaviour)
{
    TEST(DebugPrint_ContainerOfIntAndFloat_PrintsEveryNodeIndented)
    {
        TypeTree tree;
        BuildIntAndFloatContainer(tree);
        core::string out;
        tree.Root().DebugPrint(out, 0, static_cast<DebugPrintInstructions>(0x3F));
        CHECK_EQUAL("somecontainer Type:mycontainer ByteSize:8 MetaFlag:0 (node index: 0)\n"
                    "\tmyint Type:int ByteSize:4 MetaFlag:0 (node index: 1)\n"
                    "\tmyfloat Type:float ByteSize:4 MetaFlag:0 (node index: 2)\n",
            out);
    }

    TEST(DebugPrint_StringInnerArray_ShowsAlignAndArrayFlags)
    {
        TypeTree tree;
        BuildString(tree);
        core::string out;
        tree.Root().DebugPrint(out, 0, static_cast<DebugPrintInstructions>(0x37));
        CHECK_EQUAL("m_Name Type:string ByteSize:-1 MetaFlag:32768\n"
                    "\tArray Type:Array ByteSize:-1 MetaFlag:16385 IsArray\n"
                    "\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
                    "\t\tdata Type:char ByteSize:1 MetaFlag:0\n",
            out);
    }

    TEST(DebugPrint_ByteOffset_OnlyWhereRecorded_WithoutTheManagedBit)
    {
        TypeTree tree;
        BuildIntAndFloatContainer(tree);
        tree.AssignByteOffset(NodeAt(tree, 2), 0x80000010u);
        core::string out;
        tree.Root().DebugPrint(out, 0, static_cast<DebugPrintInstructions>(kDebugPrintName | kDebugPrintByteOffset));
        CHECK_EQUAL("somecontainer\n\tmyint\n\tmyfloat Offset:16\n", out);
    }

    PARAMETRIC_TEST(IsStreamedBinaryCompatible_DependsOnLayoutFieldsOnly, CompatibilityCases, CompatibilityCase testCase)
    {
        TypeTree stored;
        TypeTree current;
        BuildIntAndFloatContainer(stored);
        BuildIntAndFloatContainer(current);
        testCase.change(stored.GetData()->m_Nodes[1], stored.GetData()->m_Nodes[2]);
        CHECK_EQUAL(testCase.compatible, TypeTreeQueries::IsStreamedBinaryCompatible(stored.Root(), current.Root()));
        CHECK_EQUAL(testCase.compatible, TypeTreeQueries::IsStreamedBinaryCompatible(current.Root(), stored.Root()));
    }

    TEST(IsStreamedBinaryCompatible_ChildListsOfDifferentLength_AreNot)
    {
        TypeTree stored;
        TypeTree current;
        BuildIntAndFloatContainer(stored);
        BuildIntAndFloatContainer(current);
        AddChild(current, current.Root(), "int", "extra", 0);
        CHECK(!TypeTreeQueries::IsStreamedBinaryCompatible(stored.Root(), current.Root()));
        CHECK(!TypeTreeQueries::IsStreamedBinaryCompatible(current.Root(), stored.Root()));
    }

    TEST(IsStreamedBinaryCompatible_OwnAndCommonTextsOfOneName_Compare)
    {
        TypeTree stored;
        TypeTree current;
        BuildIntAndFloatContainer(stored);
        BuildIntAndFloatContainer(current);
        // Two own buffers with the same texts at other offsets.
        stored.GetData()->m_StringBuffer.insert(stored.GetData()->m_StringBuffer.begin(), 'x');
        stored.GetData()->m_StringBuffer.insert(stored.GetData()->m_StringBuffer.begin(), '\0');
        for (TypeTreeNode& node : stored.GetData()->m_Nodes)
        {
            if (!(node.m_NameStrOffset & TypeTreeNode::kCommonStringBit))
                node.m_NameStrOffset += 2;
            if (!(node.m_TypeStrOffset & TypeTreeNode::kCommonStringBit))
                node.m_TypeStrOffset += 2;
        }
        CHECK(TypeTreeQueries::IsStreamedBinaryCompatible(stored.Root(), current.Root()));
        current.AssignNameString(NodeAt(current, 1), "otherint");
        CHECK(!TypeTreeQueries::IsStreamedBinaryCompatible(stored.Root(), current.Root()));
    }

    TEST(Strings_CommonOnesTakeNoSpace_OwnOnesAreStoredOnce)
    {
        TypeTree tree;
        const TypeTreeIterator root = SetRoot(tree, "MyThing", "Base", -1);
        AddChild(tree, root, "int", "m_Count", 4);
        AddChild(tree, root, "float", "m_Count", 4);
        const TypeTreeIterator array = AddChild(tree, root, "Array", "data", -1, 0, TypeTreeNode::kFlagIsArray);
        AddChild(tree, array, "int", "size", 4);

        const dynamic_array<char>& buffer = tree.GetData()->m_StringBuffer;
        CHECK_EQUAL(std::string("MyThing\0m_Count\0", 16), std::string(buffer.data(), buffer.size()));
        CHECK_EQUAL(0x80000000u | 55u, tree.GetData()->m_Nodes[0].m_NameStrOffset);
        CHECK_EQUAL(0x80000000u | 222u, tree.GetData()->m_Nodes[1].m_TypeStrOffset);
        CHECK_EQUAL(tree.GetData()->m_Nodes[1].m_NameStrOffset, tree.GetData()->m_Nodes[2].m_NameStrOffset);
        CHECK(NodeAt(tree, 1).Type() == Ozmar::CommonString::gLiteral_int);
        CHECK_EQUAL("m_Count", NodeAt(tree, 2).Name());
        CHECK(NodeAt(tree, 4).Name() == Ozmar::CommonString::gLiteral_size);
    }

    TEST(Walking_ChildrenNextFatherLast_FollowTheLevels)
    {
        TypeTree tree;
        BuildTwoLevels(tree);
        const TypeTreeIterator root = tree.Root();
        const TypeTreeIterator a = root.Children();
        CHECK_EQUAL(1u, a.GetNodeIndex());
        CHECK_EQUAL(4u, a.Next().GetNodeIndex());
        CHECK_EQUAL(4u, a.Last().GetNodeIndex());
        CHECK(a.Next().Next().IsNull());
        CHECK_EQUAL(3u, a.Children().Next().GetNodeIndex());
        CHECK(a.Children().Next().Next().IsNull());
        CHECK(NodeAt(tree, 3).Father() == a);
        CHECK(NodeAt(tree, 4).Father() == root);
        CHECK(root.Father().IsNull());
        CHECK_EQUAL(2, TypeTreeQueries::GetTypeChildrenCount(root));
        CHECK_EQUAL(2, TypeTreeQueries::GetTypeChildrenCount(a));
        CHECK_EQUAL(0, TypeTreeQueries::GetTypeChildrenCount(NodeAt(tree, 4)));
    }

    TEST(FindChild_AndDottedPaths_MatchWholeNamesOnly)
    {
        TypeTree tree;
        BuildTwoLevels(tree);
        CHECK_EQUAL(1u, tree.Root().FindChild(core::basic_string_ref<char>("a", 1)).GetNodeIndex());
        CHECK(tree.Root().FindChild(core::basic_string_ref<char>("", 0)).IsNull());
        CHECK(tree.Root().Children().FindChild(core::basic_string_ref<char>("a", 1)).IsNull()); // prefix of "a1"
        CHECK_EQUAL(3u, FindAttributeInTypeTreeNoArrays(tree.Root(), "a.a2").GetNodeIndex());
        CHECK(FindAttributeInTypeTreeNoArrays(tree.Root(), "a.a3").IsNull());
        CHECK(FindAttributeInTypeTreeNoArrays(tree.Root(), "b.a1").IsNull());
        CHECK_EQUAL(1u, TypeTreeQueries::FindTypeTreeSeperator("a.a2"));
        CHECK_EQUAL(2u, TypeTreeQueries::FindTypeTreeSeperator("a2"));
    }

    TEST(ByteOffsets_PastTheRecordedOnes_AreNone)
    {
        TypeTree tree;
        BuildTwoLevels(tree);
        CHECK_EQUAL(0xFFFFFFFFu, NodeAt(tree, 2).ByteOffset());
        tree.AssignByteOffset(NodeAt(tree, 4), 12);
        CHECK_EQUAL(5u, tree.GetData()->m_ByteOffsets.size());
        for (size_t i = 0; i < 4; ++i)
            CHECK_EQUAL(0xFFFFFFFFu, tree.GetData()->m_ByteOffsets[i]);
        CHECK_EQUAL(12u, NodeAt(tree, 4).ByteOffset());
    }

    TEST(Assignment_CopiesPrivateData_SharesShareableData)
    {
        TypeTree privateTree;
        BuildTwoLevels(privateTree);
        TypeTree copy;
        copy = privateTree;
        CHECK(copy.UsesPrivateData());
        CHECK(copy.GetData() != privateTree.GetData());
        CHECK_EQUAL(5u, copy.GetData()->m_Nodes.size());
        CHECK_EQUAL("a2", TypeTreeIterator(&copy, copy.GetData(), 3).Name());

        TypeTree shared(kMemTypeTree, true);
        BuildTwoLevels(shared);
        {
            TypeTree sharer;
            sharer = shared;
            CHECK(sharer.GetData() == shared.GetData());
            CHECK_EQUAL(2, shared.GetData()->GetRefCount());
        }
        CHECK_EQUAL(1, shared.GetData()->GetRefCount());
    }
}
