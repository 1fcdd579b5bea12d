#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Hash128.h"

#include <string.h>

UNIT_TEST_SUITE(Hash128)
{
    TEST(DefaultConstructor_InitializesToInvalidHash)
    {
        Hash128 h;
        CHECK(!h.IsValid());
    }

    TEST(BytesConstructor_Pass16Bytes_UsesAllBytes)
    {
        const char* input = "0123456789abcdef";
        Hash128 h(input, 16);
        CHECK(h.IsValid());
        CHECK_EQUAL(0, memcmp(h.hashData.bytes, input, 16));
    }

    TEST(BytesConstructor_PassMoreThan16Bytes_UsesFirst16Bytes)
    {
        const char* input = "0123456789abcdefUNUSEDBYTESHERE";
        Hash128 h(input, 1048576);
        CHECK(h.IsValid());
        CHECK_EQUAL(0, memcmp(h.hashData.bytes, "0123456789abcdef", 16));
    }

    TEST(BytesConstructor_PassLessThan16Bytes_UsesBytesAndSetsRestToZero)
    {
        Hash128 h("0123456789", 10);
        CHECK(h.IsValid());
        const unsigned char expected[16] = { '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0, 0, 0, 0, 0 };
        CHECK_EQUAL(0, memcmp(h.hashData.bytes, expected, 16));
    }

    TEST(Hash128ToString_AndBack_Works)
    {
        const unsigned char bytes[16] = { 0x00, 0x12, 0x23, 0x45, 0x56, 0x78, 0x90, 0xab, 0xcd, 0xef, 0xf0, 0xaa, 0xd1, 0xe2, 0xf3, 0xcd };
        Hash128 hash(bytes, 16);
        const core::string text = Hash128ToString(hash);
        CHECK_EQUAL("00122345567890abcdeff0aad1e2f3cd", text);
        Hash128 hashFromString = StringToHash128(text);
        CHECK(hashFromString == hash);
    }

    TEST(StringToHash128_LessThan16Chars_FillsRestWithZeroes)
    {
        Hash128 hash = StringToHash128(core::string("abcd"));
        CHECK_EQUAL(171, hash.hashData.bytes[0]);
        CHECK_EQUAL(205, hash.hashData.bytes[1]);
        for (int i = 2; i < 16; ++i)
            CHECK_EQUAL(0, hash.hashData.bytes[i]);
    }
}
