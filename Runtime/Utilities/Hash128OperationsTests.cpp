#include "External/SpookyHash/SpookyHash.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Hash128.h"

#include <string.h>

// Parsing edges, packing and the string hash of Hash128 beyond its suite.
UNIT_TEST_SUITE(Hash128Operations)
{
    struct ParseCase
    {
        const char* text;
        unsigned char firstByte;
        unsigned char secondByte;
    };

    TEST(StringToHash128_ReadsWholeDigitPairsOnly)
    {
        const ParseCase cases[] = {
            { "", 0, 0 },
            { "a", 0, 0 },  // a single character is no byte
            { "zz", 0, 0 }, // non-digits read as 0
            { "AbC", 0xab, 0 }, // the odd last character is ignored; either case
            { "1g2f", 0x10, 0x2f },
        };
        for (const ParseCase& testCase : cases)
        {
            const Hash128 hash = StringToHash128(testCase.text, strlen(testCase.text));
            CHECK_EQUAL(int(testCase.firstByte), int(hash.hashData.bytes[0]));
            CHECK_EQUAL(int(testCase.secondByte), int(hash.hashData.bytes[1]));
            for (int i = 2; i < 16; ++i)
                CHECK_EQUAL(0, int(hash.hashData.bytes[i]));
        }
    }

    TEST(StringToHash128_IgnoresCharactersAfterThe32nd)
    {
        const char* text = "000102030405060708090a0b0c0d0e0fffff";
        const Hash128 hash = StringToHash128(text, strlen(text));
        for (int i = 0; i < 16; ++i)
            CHECK_EQUAL(i, int(hash.hashData.bytes[i]));
    }

    TEST(Hash128ToString_WritesATerminatedBuffer)
    {
        const unsigned char bytes[16] = { 0xff, 0x01 };
        char buffer[40];
        memset(buffer, 'x', sizeof(buffer));
        Hash128ToString(Hash128(bytes, 2), buffer);
        CHECK_EQUAL("ff010000000000000000000000000000", buffer);
    }

    TEST(Pack_FoldsTheWords)
    {
        Hash128 equalWords;
        for (int i = 0; i < 4; ++i)
            equalWords.hashData.u32[i] = 0x12345678u;
        CHECK_EQUAL(0u, equalWords.PackToUInt32());

        Hash128 hash;
        hash.hashData.u64[0] = 0x0123456789abcdefull;
        hash.hashData.u64[1] = 0xff00ff00ff00ff00ull;
        CHECK_EQUAL(0x0123456789abcdefull ^ 0xff00ff00ff00ff00ull, hash.PackToUInt64());
        CHECK_EQUAL(0x89abcdefu ^ 0x01234567u ^ 0xff00ff00u ^ 0xff00ff00u, hash.PackToUInt32());
    }

    TEST(ComputeHash128FromString_IsSpookyOfTheBytesWithSeedsZero)
    {
        const core::string text("The quick brown fox jumps over the lazy dog");
        uint64_t hash1 = 0;
        uint64_t hash2 = 0;
        SpookyHash::Hash128(text.data(), text.size(), &hash1, &hash2);
        const Hash128 hash = ComputeHash128FromString(text);
        CHECK_EQUAL(hash1, hash.hashData.u64[0]);
        CHECK_EQUAL(hash2, hash.hashData.u64[1]);
        CHECK(ComputeHash128FromString(core::string("a")) != ComputeHash128FromString(core::string("b")));
    }

    TEST(Reset_AndSetData_ClearTheRest)
    {
        const unsigned char ones[16] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
        Hash128 hash(ones, 16);
        hash.SetData("ab", 2);
        CHECK_EQUAL('a', hash.hashData.bytes[0]);
        CHECK_EQUAL('b', hash.hashData.bytes[1]);
        CHECK_EQUAL(0, int(hash.hashData.bytes[2]));
        hash.Reset();
        CHECK(!hash.IsValid());
    }
}
