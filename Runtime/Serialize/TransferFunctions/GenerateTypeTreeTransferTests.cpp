#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeQueries.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

namespace
{
    struct TypeTreeTestItem
    {
        TypeTreeTestItem() : m_OzmarStr(kMemString) {}

        float m_float;
        double m_double;
        int m_int;
        unsigned int m_unsignedint;
        int64_t m_SInt64;
        uint64_t m_UInt64;
        int32_t m_SInt32;
        uint32_t m_UInt32;
        int16_t m_SInt16;
        uint16_t m_UInt16;
        int8_t m_SInt8;
        uint8_t m_UInt8;
        char m_char;
        bool m_bool;
        core::string m_OzmarStr;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    template<class T>
    void TransferBasic(GenerateTypeTreeTransfer& transfer, T& value, const char* name, const char* typeName)
    {
        transfer.BeginTransfer(name, typeName, reinterpret_cast<char*>(&value), kNoTransferFlags);
        transfer.TransferBasicData(value);
        transfer.EndTransfer();
    }

    template<>
    void TypeTreeTestItem::Transfer(GenerateTypeTreeTransfer& transfer)
    {
        TransferBasic(transfer, m_float, "m_float", "float");
        TransferBasic(transfer, m_double, "m_double", "double");
        TransferBasic(transfer, m_int, "m_int", "int");
        TransferBasic(transfer, m_unsignedint, "m_unsignedint", "unsigned int");
        TransferBasic(transfer, m_SInt64, "m_SInt64", "SInt64");
        TransferBasic(transfer, m_UInt64, "m_UInt64", "UInt64");
        TransferBasic(transfer, m_SInt32, "m_SInt32", "int");
        TransferBasic(transfer, m_UInt32, "m_UInt32", "unsigned int");
        TransferBasic(transfer, m_SInt16, "m_SInt16", "SInt16");
        TransferBasic(transfer, m_UInt16, "m_UInt16", "UInt16");
        TransferBasic(transfer, m_SInt8, "m_SInt8", "SInt8");
        TransferBasic(transfer, m_UInt8, "m_UInt8", "UInt8");
        TransferBasic(transfer, m_char, "m_char", "char");
        TransferBasic(transfer, m_bool, "m_bool", "bool");

        transfer.BeginTransfer("m_OzmarStr", "string", reinterpret_cast<char*>(&m_OzmarStr), kNoTransferFlags);
        int32_t size = 0;
        transfer.BeginArrayTransfer("Array", "Array", size, kHideInEditorMask);
        char element = 0;
        TransferBasic(transfer, element, "data", "char");
        transfer.EndArrayTransfer();
        transfer.Align();
        transfer.EndTransfer();
    }

    struct ExpectedChild
    {
        const char* type;
        const char* name;
        int byteSize;
    };
}

UNIT_TEST_SUITE(GenerateTypeTreeTransfer)
{
    TEST(TypeTree_GenerateBaseTypes)
    {
        TypeTreeTestItem item;
        item.m_float = 123.0f;
        item.m_double = 456.0;
        item.m_int = 28;
        item.m_unsignedint = 29;
        item.m_SInt64 = 60;
        item.m_UInt64 = 61;
        item.m_SInt32 = 28;
        item.m_UInt32 = 29;
        item.m_SInt16 = 12;
        item.m_UInt16 = 13;
        item.m_SInt8 = 4;
        item.m_UInt8 = 5;
        item.m_char = 64;
        item.m_bool = true;
        item.m_OzmarStr = "ProxyTransferTests";

        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &item, sizeof(item));
        transfer.BeginTransfer("Base", "TypeTreeTestItem", reinterpret_cast<char*>(&item), kNoTransferFlags);
        item.Transfer(transfer);
        transfer.EndTransfer();

        CHECK_EQUAL(15, TypeTreeQueries::GetTypeChildrenCount(tree.Root()));

        const ExpectedChild kExpected[14] = {
            { "float", "m_float", 4 }, { "double", "m_double", 8 }, { nullptr, nullptr, 0 }, { nullptr, nullptr, 0 },
            { "SInt64", "m_SInt64", 8 }, { "UInt64", "m_UInt64", 8 }, { "int", "m_SInt32", 4 }, { "unsigned int", "m_UInt32", 4 },
            { "SInt16", "m_SInt16", 2 }, { "UInt16", "m_UInt16", 2 }, { "SInt8", "m_SInt8", 1 }, { "UInt8", "m_UInt8", 1 },
            { "char", "m_char", 1 }, { "bool", "m_bool", 1 },
        };
        TypeTreeIterator child = tree.Root().Children();
        for (const ExpectedChild& expected : kExpected)
        {
            if (expected.type != nullptr)
            {
                CHECK_EQUAL(expected.type, child.Type());
                CHECK_EQUAL(expected.name, child.Name());
                CHECK_EQUAL(expected.byteSize, child.GetNode()->m_ByteSize);
                CHECK(child.Children().IsNull());
            }
            child = child.Next();
        }

        CHECK_EQUAL("m_OzmarStr", child.Name());
        CHECK_EQUAL("string", child.Type());
        CHECK_EQUAL(-1, child.GetNode()->m_ByteSize);
        CHECK_EQUAL(1, TypeTreeQueries::GetTypeChildrenCount(child));
        TypeTreeIterator array = child.Children();
        CHECK_EQUAL("Array", array.Name());
        CHECK_EQUAL("Array", array.Type());
        CHECK_EQUAL(-1, array.GetNode()->m_ByteSize);
        CHECK(child.Children().GetNode()->IsArray() != 0);
        TypeTreeIterator size = array.Children();
        CHECK_EQUAL("size", size.Name());
        CHECK_EQUAL("int", size.Type());
        CHECK_EQUAL(4, size.GetNode()->m_ByteSize);
        TypeTreeIterator data = size.Next();
        CHECK_EQUAL("data", data.Name());
        CHECK_EQUAL("char", data.Type());
        CHECK_EQUAL(1, data.GetNode()->m_ByteSize);
    }

    class GenerateTypeTreeFixture
    {
    public:
        GenerateTypeTreeFixture() : tree(kMemTypeTree, false), transfer(tree, kNoTransferInstructionFlags, nullptr, 0) {}

        void CheckTypeTreeText(const char* expected)
        {
            core::string text(kMemString);
            tree.Root().DebugPrint(text, 0, static_cast<DebugPrintInstructions>(63));
            CHECK_EQUAL(expected, text.c_str());
        }

        TypeTree tree;
        GenerateTypeTreeTransfer transfer;
    };

    TEST_FIXTURE(GenerateTypeTreeFixture, TreeWithOneNode)
    {
        int myint = 0;
        transfer.Transfer(myint, "myint");
        CheckTypeTreeText("myint Type:int ByteSize:4 MetaFlag:0 (node index: 0)\n");
    }

    TEST_FIXTURE(GenerateTypeTreeFixture, TreeWithTwoNodesInContainer)
    {
        int myint = 0;
        float myfloat = 0;
        transfer.BeginTransfer("somecontainer", "mycontainer", nullptr, kNoTransferFlags);
        transfer.Transfer(myint, "myint");
        transfer.Transfer(myfloat, "myfloat");
        transfer.EndTransfer();
        CheckTypeTreeText(
            "somecontainer Type:mycontainer ByteSize:8 MetaFlag:0 (node index: 0)\n"
            "\tmyint Type:int ByteSize:4 MetaFlag:0 (node index: 1)\n"
            "\tmyfloat Type:float ByteSize:4 MetaFlag:0 (node index: 2)\n");
    }

    TEST_FIXTURE(GenerateTypeTreeFixture, TreeWithArrayOfInts)
    {
        int32_t size = 0;
        int element = 0;
        transfer.BeginTransfer("root", "roottype", nullptr, kNoTransferFlags);
        transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        CheckTypeTreeText(
            "root Type:roottype ByteSize:-1 MetaFlag:0 (node index: 0)\n"
            "\tArray Type:Array ByteSize:-1 MetaFlag:0 IsArray (node index: 1)\n"
            "\t\tsize Type:int ByteSize:4 MetaFlag:0 (node index: 2)\n"
            "\t\tdata Type:int ByteSize:4 MetaFlag:0 (node index: 3)\n");
    }

    TEST_FIXTURE(GenerateTypeTreeFixture, TreeWithArrayOfStrings)
    {
        int32_t size = 0;
        core::string element(kMemString);
        char character = 0;
        transfer.BeginTransfer("root", "roottype", nullptr, kNoTransferFlags);
        transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
        transfer.BeginTransfer("data", "string", reinterpret_cast<char*>(&element), kNoTransferFlags);
        int32_t characters = 0;
        transfer.BeginArrayTransfer("Array", "Array", characters, kHideInEditorMask);
        transfer.Transfer(character, "data");
        transfer.EndArrayTransfer();
        transfer.Align();
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        CheckTypeTreeText(
            "root Type:roottype ByteSize:-1 MetaFlag:32768 (node index: 0)\n"
            "\tArray Type:Array ByteSize:-1 MetaFlag:32768 IsArray (node index: 1)\n"
            "\t\tsize Type:int ByteSize:4 MetaFlag:0 (node index: 2)\n"
            "\t\tdata Type:string ByteSize:-1 MetaFlag:32768 (node index: 3)\n"
            "\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385 IsArray (node index: 4)\n"
            "\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1 (node index: 5)\n"
            "\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1 (node index: 6)\n");
    }

    TEST_FIXTURE(GenerateTypeTreeFixture, TreeWithArrayWithElement)
    {
        int32_t size = 0;
        int a = 0;
        float b = 0;
        transfer.BeginTransfer("somecontainer", "mycontainer", nullptr, kNoTransferFlags);
        transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
        transfer.BeginTransfer("data", "TestElement", nullptr, kNoTransferFlags);
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        CheckTypeTreeText(
            "somecontainer Type:mycontainer ByteSize:-1 MetaFlag:0 (node index: 0)\n"
            "\tArray Type:Array ByteSize:-1 MetaFlag:0 IsArray (node index: 1)\n"
            "\t\tsize Type:int ByteSize:4 MetaFlag:0 (node index: 2)\n"
            "\t\tdata Type:TestElement ByteSize:8 MetaFlag:0 (node index: 3)\n"
            "\t\t\ta Type:int ByteSize:4 MetaFlag:0 (node index: 4)\n"
            "\t\t\tb Type:float ByteSize:4 MetaFlag:0 (node index: 5)\n");
    }

    TEST(TypeTree_ForNestedTypeTree_TransfersVersionOfEachTypeTreeLayer)
    {
        struct TwoInts
        {
            int32_t a;
            int32_t b;
        } data = { 0, 0 };
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &data, sizeof(data));
        transfer.BeginTransfer("somecontainer", "mycontainer", nullptr, kNoTransferFlags);
        transfer.BeginTransfer("target", "VersionedTypeWithNestedVersionedType", reinterpret_cast<char*>(&data), kNoTransferFlags);
        transfer.SetVersion(3);
        transfer.Transfer(data.a, "a");
        transfer.BeginTransfer("nested", "NestedVersionedType", reinterpret_cast<char*>(&data.b), kNoTransferFlags);
        transfer.SetVersion(2);
        transfer.Transfer(data.b, "b");
        transfer.EndTransfer();
        transfer.EndTransfer();
        transfer.EndTransfer();

        TypeTreeIterator target = tree.Root().FindChild("target");
        CHECK_EQUAL(3, target.GetNode()->m_Version);
        CHECK_EQUAL(2, target.FindChild("nested").GetNode()->m_Version);
    }
}
