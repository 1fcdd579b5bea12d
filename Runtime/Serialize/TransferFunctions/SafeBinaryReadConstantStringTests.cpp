// Constant strings and pairs of an integer and a constant string under the
// type-tree-driven reader, against hand-built trees and bytes.

#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <utility>

namespace
{
    using namespace SafeBinaryReadTestSupport;

    typedef std::pair<int, ConstantString> IntConstantStringPair;

    ConstantString Constant(const char* text)
    {
        ConstantString constant;
        constant = text;
        return constant;
    }

    // The field "pair": "first" (an int) and "second" (a string), each when asked for.
    void AddPair(StoredObject& object, bool withFirst, bool withSecond)
    {
        const TypeTreeIterator pair = object.Add(object.root, "pair", "pair", -1, kAnyChildUsesAlignBytesFlag);
        if (withFirst)
            object.Add(pair, "int", "first", 4);
        if (withSecond)
            object.AddString(pair, "second");
    }
}

UNIT_TEST_SUITE(SafeBinaryReadConstantStrings)
{
    TEST(StoredText_OfEveryLength_ReplacesTheOldText)
    {
        const std::string longText(300, 'q');
        const char* const texts[] = { "", "a", "four", longText.c_str() };
        for (const char* text : texts)
        {
            StoredObject object("Holder");
            object.AddString(object.root, "text");
            object.Add(object.root, "int", "after", 4);
            object.StoreString(text);
            object.bytes.U32(77);

            ConstantString constant = Constant("held before");
            int after = 0;
            object.Read([&](SafeBinaryRead& reader) {
                reader.Transfer(constant, "text");
                reader.Transfer(after, "after");
            });
            CHECK_EQUAL(text, constant.c_str());
            CHECK_EQUAL(77, after);
            // One-byte "char" elements are read in one pass: no element is looked up.
            CHECK(object.reader.GetSteppedNodeCount() < 8);
        }
    }

    TEST(StringNodeWithoutArray_LeavesTheConstantStringEmpty)
    {
        StoredObject object("Holder");
        object.Add(object.root, "string", "text", -1);
        object.Add(object.root, "int", "after", 4);
        object.bytes.U32(5);

        ConstantString constant = Constant("held before");
        int after = 0;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(constant, "text");
            reader.Transfer(after, "after");
        });
        CHECK_EQUAL("", constant.c_str());
        CHECK_EQUAL(5, after);
    }

    TEST(CharactersStoredOtherwise_ReadOneByOne_AndMissingOnesStayZero)
    {
        // Elements of two bytes ("char" with padding after it) leave the fast
        // path; an array without "data" has no element to read at all.
        StoredObject padded("Holder");
        const TypeTreeIterator field = padded.Add(padded.root, "string", "text", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator paddedArray = padded.Add(field, "Array", "Array", -1, kAnyChildUsesAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        padded.Add(paddedArray, "int", "size", 4);
        padded.Add(paddedArray, "char", "data", 1, kAlignBytesFlag);
        padded.bytes.U32(3).Raw("a\0\0\0b\0\0\0c\0\0\0", 12);

        StoredObject withoutData("Holder");
        const TypeTreeIterator bare = withoutData.Add(withoutData.root, "string", "text", -1);
        const TypeTreeIterator array = withoutData.Add(bare, "Array", "Array", -1, 0, TypeTreeNode::kFlagIsArray);
        withoutData.Add(array, "int", "size", 4);
        // The bytes are there, only the element node is not.
        withoutData.bytes.U32(3).Raw("xyz\0", 4);

        ConstantString paddedText = Constant("held");
        ConstantString missingText = Constant("held");
        padded.Read([&](SafeBinaryRead& reader) { reader.Transfer(paddedText, "text"); });
        withoutData.Read([&](SafeBinaryRead& reader) { reader.Transfer(missingText, "text"); });
        CHECK_EQUAL("abc", paddedText.c_str());
        CHECK_EQUAL("", missingText.c_str());
    }

    TEST(CorruptLengths_AreRefusedBeforeAnythingIsAllocated_AndTheTextIsEmpty)
    {
        const uint32_t lengths[] = { 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 9 };
        for (uint32_t length : lengths)
        {
            StoredObject object("Holder");
            object.AddString(object.root, "text");
            object.bytes.U32(length).Raw("12345678", 8);
            ConstantString constant = Constant("held before");
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(constant, "text"); });
            CHECK_EQUAL("", constant.c_str());
            CHECK(object.reader.GetCachedReader().IsOutOfBounds());
        }
    }

    TEST(PairFirst_IsSwappedUnderTheByteSwapFlag)
    {
        struct Case
        {
            TransferInstructionFlags flags;
            int expected;
        };
        const Case cases[] = { { kSwapEndianess, 1 }, { kNoTransferInstructionFlags, 16777216 } };
        for (const Case& test : cases)
        {
            StoredObject object("Holder");
            AddPair(object, true, true);
            object.bytes.U8(0).U8(0).U8(0).U8(1);
            // The length of "second" in the byte order the flag says.
            if (test.flags == kSwapEndianess)
                object.bytes.U8(0).U8(0).U8(0).U8(2);
            else
                object.bytes.U32(2);
            object.bytes.Raw("ok\0\0", 4);

            IntConstantStringPair pair(5, Constant("old"));
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(pair, "pair"); }, test.flags);
            CHECK_EQUAL(test.expected, pair.first);
            CHECK_EQUAL("ok", pair.second.c_str());
        }
    }

    TEST(PairMembersNotStored_KeepTheirValues)
    {
        StoredObject withoutFirst("Holder");
        AddPair(withoutFirst, false, true);
        withoutFirst.StoreString("new");
        IntConstantStringPair keepsInteger(42, Constant("old"));
        withoutFirst.Read([&](SafeBinaryRead& reader) { reader.Transfer(keepsInteger, "pair"); });
        CHECK_EQUAL(42, keepsInteger.first);
        CHECK_EQUAL("new", keepsInteger.second.c_str());

        StoredObject withoutSecond("Holder");
        AddPair(withoutSecond, true, false);
        withoutSecond.bytes.U32(7);
        IntConstantStringPair keepsText(42, Constant("old"));
        withoutSecond.Read([&](SafeBinaryRead& reader) { reader.Transfer(keepsText, "pair"); });
        CHECK_EQUAL(7, keepsText.first);
        CHECK_EQUAL("old", keepsText.second.c_str());
    }

    TEST(PairFirstStoredAsAnotherType_GoesThroughItsConverter)
    {
        StoredObject object("Holder");
        const TypeTreeIterator pair = object.Add(object.root, "pair", "pair", -1, kAnyChildUsesAlignBytesFlag);
        object.Add(pair, "SInt16", "first", 2, kAlignBytesFlag);
        object.AddString(pair, "second");
        object.bytes.U16(0xFFFE).U16(0);
        object.StoreString("text");

        IntConstantStringPair read(0, Constant(""));
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(read, "pair"); });
        CHECK_EQUAL(-2, read.first);
        CHECK_EQUAL("text", read.second.c_str());
    }
}
