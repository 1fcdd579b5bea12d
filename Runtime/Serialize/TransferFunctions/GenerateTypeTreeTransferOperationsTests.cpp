// Trees of the templated field operations as node lists, byte offsets in the
// object and in a managed instance, debug-only fields, typeless data and
// streamed resources.

#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <vector>

namespace
{
    // Name, type, byte size, meta flags, node flags and index per line.
    core::string TreeText(const TypeTree& tree, DebugPrintInstructions instructions = static_cast<DebugPrintInstructions>(63))
    {
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, instructions);
        return text;
    }

    // The tree of one field under a "Base" root over the holder.
    template<class Holder, class T>
    core::string FieldTree(Holder& holder, T& field, TypeTree& tree, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        GenerateTypeTreeTransfer transfer(tree, flags, &holder, sizeof(holder));
        transfer.BeginTransfer("Base", "Holder", reinterpret_cast<char*>(&holder), kNoTransferFlags);
        transfer.Transfer(field, "m_Field");
        transfer.EndTransfer();
        return TreeText(tree);
    }

    struct Float3Holder
    {
        math::float3 m_Field;
    };

    struct StringArrayHolder
    {
        StringArrayHolder() : m_Field(kMemDynamicArray) {}
        dynamic_array<core::string> m_Field;
    };

    struct IntArrayHolder
    {
        IntArrayHolder() : m_Field(kMemDynamicArray) {}
        dynamic_array<int> m_Field;
    };

    struct TwoFields
    {
        int a;
        float b;
    };
}

UNIT_TEST_SUITE(GenerateTypeTreeTransferOperations)
{
    TEST(Float3_HeldInSixteenBytes_GivesTwelveByteNode_WithComponentsMarked)
    {
        CHECK_EQUAL(16u, sizeof(math::float3));
        Float3Holder holder;
        TypeTree tree(kMemTypeTree, false);
        CHECK_EQUAL(
            "Base Type:Holder ByteSize:12 MetaFlag:0 (node index: 0)\n"
            "\tm_Field Type:float3 ByteSize:12 MetaFlag:2097152 (node index: 1)\n"
            "\t\tx Type:float ByteSize:4 MetaFlag:2097152 (node index: 2)\n"
            "\t\ty Type:float ByteSize:4 MetaFlag:2097152 (node index: 3)\n"
            "\t\tz Type:float ByteSize:4 MetaFlag:2097152 (node index: 4)\n",
            FieldTree(holder, holder.m_Field, tree).c_str());
    }

    TEST(Vector3f_And_Float4_MarkTheirNodes)
    {
        struct Holder
        {
            Vector3f v;
            math::float4 f;
        } holder;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &holder, sizeof(holder));
        transfer.BeginTransfer("Base", "Holder", reinterpret_cast<char*>(&holder), kNoTransferFlags);
        transfer.Transfer(holder.v, "v");
        transfer.Transfer(holder.f, "f");
        transfer.EndTransfer();
        CHECK_EQUAL(
            "Base Type:Holder ByteSize:28 MetaFlag:0 (node index: 0)\n"
            "\tv Type:Vector3f ByteSize:12 MetaFlag:2097152 (node index: 1)\n"
            "\t\tx Type:float ByteSize:4 MetaFlag:2097152 (node index: 2)\n"
            "\t\ty Type:float ByteSize:4 MetaFlag:2097152 (node index: 3)\n"
            "\t\tz Type:float ByteSize:4 MetaFlag:2097152 (node index: 4)\n"
            "\tf Type:float4 ByteSize:16 MetaFlag:2097152 (node index: 5)\n"
            "\t\tx Type:float ByteSize:4 MetaFlag:2097152 (node index: 6)\n"
            "\t\ty Type:float ByteSize:4 MetaFlag:2097152 (node index: 7)\n"
            "\t\tz Type:float ByteSize:4 MetaFlag:2097152 (node index: 8)\n"
            "\t\tw Type:float ByteSize:4 MetaFlag:2097152 (node index: 9)\n",
            TreeText(tree).c_str());
    }

    TEST(VectorOfStrings_ThroughTheTemplatedOperations)
    {
        StringArrayHolder holder;
        TypeTree tree(kMemTypeTree, false);
        CHECK_EQUAL(
            "Base Type:Holder ByteSize:-1 MetaFlag:32768 (node index: 0)\n"
            "\tm_Field Type:vector ByteSize:-1 MetaFlag:32768 (node index: 1)\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:49152 IsArray (node index: 2)\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0 (node index: 3)\n"
            "\t\t\tdata Type:string ByteSize:-1 MetaFlag:32768 (node index: 4)\n"
            "\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385 IsArray (node index: 5)\n"
            "\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1 (node index: 6)\n"
            "\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1 (node index: 7)\n",
            FieldTree(holder, holder.m_Field, tree).c_str());
    }

    TEST(EmptyAndFullContainer_GiveTheSameTree)
    {
        IntArrayHolder empty;
        IntArrayHolder full;
        for (int i = 0; i < 100; ++i)
            full.m_Field.push_back(i);
        TypeTree emptyTree(kMemTypeTree, false);
        TypeTree fullTree(kMemTypeTree, false);
        const core::string emptyText = FieldTree(empty, empty.m_Field, emptyTree);
        CHECK_EQUAL(emptyText.c_str(), FieldTree(full, full.m_Field, fullTree).c_str());
        CHECK_EQUAL(
            "Base Type:Holder ByteSize:-1 MetaFlag:32768 (node index: 0)\n"
            "\tm_Field Type:vector ByteSize:-1 MetaFlag:32768 (node index: 1)\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:16384 IsArray (node index: 2)\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0 (node index: 3)\n"
            "\t\t\tdata Type:int ByteSize:4 MetaFlag:0 (node index: 4)\n",
            emptyText.c_str());
        CHECK_EQUAL(TreeText(emptyTree, kDebugPrintAll).c_str(), TreeText(fullTree, kDebugPrintAll).c_str());
    }

    TEST(MapOfStrings_IsAnArrayOfPairs_WithoutPaddingOfItsOwn)
    {
        struct Holder
        {
            Holder() : m_Field(kMemDefault) {}
            core::hash_map<core::string, core::string> m_Field;
        } holder;
        TypeTree tree(kMemTypeTree, false);
        CHECK_EQUAL(
            "Base Type:Holder ByteSize:-1 MetaFlag:32768 (node index: 0)\n"
            "\tm_Field Type:map ByteSize:-1 MetaFlag:32768 (node index: 1)\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:32768 IsArray (node index: 2)\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0 (node index: 3)\n"
            "\t\t\tdata Type:pair ByteSize:-1 MetaFlag:32768 (node index: 4)\n"
            "\t\t\t\tfirst Type:string ByteSize:-1 MetaFlag:32768 (node index: 5)\n"
            "\t\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385 IsArray (node index: 6)\n"
            "\t\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1 (node index: 7)\n"
            "\t\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1 (node index: 8)\n"
            "\t\t\t\tsecond Type:string ByteSize:-1 MetaFlag:32768 (node index: 9)\n"
            "\t\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385 IsArray (node index: 10)\n"
            "\t\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1 (node index: 11)\n"
            "\t\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1 (node index: 12)\n",
            FieldTree(holder, holder.m_Field, tree).c_str());
    }

    TEST(ByteOffsets_InsideTheObject_InsideTheManagedInstance_AndOutsideBoth)
    {
        TwoFields object = { 1, 2.0f };
        alignas(8) char managed[24] = {};
        int outside = 0;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &object, sizeof(object));
        transfer.SetScriptingObject(reinterpret_cast<ScriptingObject*>(managed), sizeof(managed));
        transfer.BeginTransfer("Base", "TwoFields", reinterpret_cast<char*>(&object), kNoTransferFlags);
        transfer.Transfer(object.a, "a");
        transfer.Transfer(object.b, "b");
        transfer.Transfer(*reinterpret_cast<int*>(managed + 16), "managed");
        transfer.Transfer(outside, "outside");
        // One past the end of the object lies outside it.
        transfer.Transfer(*reinterpret_cast<int*>(reinterpret_cast<char*>(&object) + sizeof(object)), "pastEnd", kNoTransferFlags);
        transfer.EndTransfer();

        TypeTreeIterator node = tree.Root();
        CHECK_EQUAL(0u, node.ByteOffset());
        node = node.Children();
        CHECK_EQUAL(0u, node.ByteOffset());
        node = node.Next();
        CHECK_EQUAL(4u, node.ByteOffset());
        node = node.Next();
        CHECK_EQUAL(0x80000010u, node.ByteOffset());
        node = node.Next();
        CHECK_EQUAL(TypeTreeShareableData::kNoByteOffset, node.ByteOffset());
        node = node.Next();
        CHECK_EQUAL(TypeTreeShareableData::kNoByteOffset, node.ByteOffset());
    }

    TEST(WithoutObject_OnlyTheManagedInstanceGivesOffsets)
    {
        alignas(8) char managed[8] = {};
        int outside = 0;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, nullptr, 0);
        transfer.SetScriptingObject(reinterpret_cast<ScriptingObject*>(managed), sizeof(managed));
        transfer.BeginTransfer("Base", "Script", nullptr, kNoTransferFlags);
        transfer.Transfer(*reinterpret_cast<int*>(managed + 4), "field");
        transfer.Transfer(outside, "outside");
        transfer.EndTransfer();
        CHECK_EQUAL(TypeTreeShareableData::kNoByteOffset, tree.Root().ByteOffset());
        CHECK_EQUAL(0x80000004u, tree.Root().Children().ByteOffset());
        CHECK_EQUAL(TypeTreeShareableData::kNoByteOffset, tree.Root().Children().Next().ByteOffset());
    }

    TEST(DebugOnlyField_IsUnnumbered_OnlyWhenThePassIgnoresThem)
    {
        const TransferInstructionFlags kIgnoreDebugProperties = static_cast<TransferInstructionFlags>(0x20);
        const TransferMetaFlags kDebugProperty = static_cast<TransferMetaFlags>(0x1000);
        for (int ignore = 0; ignore < 2; ++ignore)
        {
            TwoFields object = { 1, 2.0f };
            int last = 0;
            TypeTree tree(kMemTypeTree, false);
            GenerateTypeTreeTransfer transfer(tree, ignore ? kIgnoreDebugProperties : kNoTransferInstructionFlags, &object, sizeof(object));
            transfer.BeginTransfer("Base", "TwoFields", reinterpret_cast<char*>(&object), kNoTransferFlags);
            transfer.Transfer(object.a, "a", kDebugProperty);
            transfer.Transfer(object.b, "b");
            transfer.Transfer(last, "last");
            transfer.EndTransfer();
            CHECK_EQUAL(ignore ? kIgnoreDebugProperties : kNoTransferInstructionFlags, tree.GetData()->m_FlagsAtGeneration);
            TypeTreeIterator a = tree.Root().Children();
            CHECK_EQUAL(ignore ? -1 : 1, a.GetNode()->m_Index);
            CHECK_EQUAL(ignore ? 1 : 2, a.Next().GetNode()->m_Index);
            CHECK_EQUAL(ignore ? 2 : 3, a.Next().Next().GetNode()->m_Index);
        }
    }

    TEST(AlignFlagOnAField_MarksItAndItsContainer)
    {
        TwoFields object = { 1, 2.0f };
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &object, sizeof(object));
        transfer.BeginTransfer("Base", "TwoFields", reinterpret_cast<char*>(&object), kNoTransferFlags);
        transfer.Transfer(object.a, "a", kAlignBytesFlag);
        transfer.Transfer(object.b, "b");
        transfer.EndTransfer();
        CHECK_EQUAL(
            "Base Type:TwoFields ByteSize:8 MetaFlag:32768 (node index: 0)\n"
            "\ta Type:int ByteSize:4 MetaFlag:16384 (node index: 1)\n"
            "\tb Type:float ByteSize:4 MetaFlag:0 (node index: 2)\n",
            TreeText(tree).c_str());
    }

    TEST(TypelessData_IsAnArrayOfBytes_Padded)
    {
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, nullptr, 0);
        unsigned byteCount = 12;
        uint8_t bytes[12] = {};
        transfer.BeginTransfer("Base", "Blob", nullptr, kNoTransferFlags);
        transfer.TransferTypeless(&byteCount, "m_Data", kHideInEditorMask);
        transfer.TransferTypelessData(byteCount, bytes);
        transfer.EndTransfer();
        CHECK_EQUAL(
            "Base Type:Blob ByteSize:-1 MetaFlag:32768 (node index: 0)\n"
            "\tm_Data Type:TypelessData ByteSize:-1 MetaFlag:16385 IsArray (node index: 1)\n"
            "\t\tsize Type:int ByteSize:4 MetaFlag:1 (node index: 2)\n"
            "\t\tdata Type:UInt8 ByteSize:1 MetaFlag:1 (node index: 3)\n",
            TreeText(tree).c_str());
    }

    TEST(ResourceImage_IsTheStreamingRecord)
    {
        struct Holder
        {
            StreamingInfo info;
        } holder;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &holder, sizeof(holder));
        transfer.BeginTransfer("Base", "Holder", reinterpret_cast<char*>(&holder), kNoTransferFlags);
        transfer.TransferResourceImage(kStreamingResourceImage, "m_StreamData", holder.info, nullptr, 0, 0, nullptr);
        transfer.EndTransfer();
        CHECK_EQUAL(
            "Base Type:Holder ByteSize:-1 MetaFlag:32768 (node index: 0)\n"
            "\tm_StreamData Type:StreamingInfo ByteSize:-1 MetaFlag:32768 (node index: 1)\n"
            "\t\toffset Type:unsigned int ByteSize:4 MetaFlag:0 (node index: 2)\n"
            "\t\tsize Type:unsigned int ByteSize:4 MetaFlag:0 (node index: 3)\n"
            "\t\tpath Type:string ByteSize:-1 MetaFlag:32768 (node index: 4)\n"
            "\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385 IsArray (node index: 5)\n"
            "\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1 (node index: 6)\n"
            "\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1 (node index: 7)\n",
            TreeText(tree).c_str());
        CHECK_EQUAL(0u, tree.Root().Children().ByteOffset());
    }

    TEST(ObjectReference_IsItsFileAndPathIdentifiers)
    {
        struct Holder
        {
            PPtr<Object> m_Field;
        } holder;
        TypeTree tree(kMemTypeTree, false);
        CHECK_EQUAL(
            "Base Type:Holder ByteSize:12 MetaFlag:0 (node index: 0)\n"
            "\tm_Field Type:PPtr<Object> ByteSize:12 MetaFlag:0 (node index: 1)\n"
            "\t\tm_FileID Type:int ByteSize:4 MetaFlag:8388609 (node index: 2)\n"
            "\t\tm_PathID Type:SInt64 ByteSize:8 MetaFlag:8388609 (node index: 3)\n",
            FieldTree(holder, holder.m_Field, tree).c_str());
    }
}
