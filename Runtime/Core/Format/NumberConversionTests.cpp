#include "Runtime/Core/Format/NumberConversion.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Testing/Testing.h"

#include <float.h>
#include <stdint.h>
#include <string.h>
#include <limits>

UNIT_TEST_SUITE(NumberConversion)
{
    TEST(DecimalParsers_SkipBlanks_StopAtTheFirstOtherByte_AndWrap)
    {
        CHECK_EQUAL(-44075161, StringToInt("   -44075161:101:13"));
        CHECK_EQUAL(44075161u, StringToUInt32("   44075161:101:13"));
        CHECK_EQUAL(std::numeric_limits<int>::min(), StringToInt("-2147483648"));
        CHECK_EQUAL(std::numeric_limits<int>::max(), StringToInt("2147483647"));
        CHECK_EQUAL(std::numeric_limits<int64_t>::min(), StringToSInt64("-9223372036854775808"));
        CHECK_EQUAL(std::numeric_limits<int64_t>::max(), StringToSInt64("9223372036854775807"));
        CHECK_EQUAL(4294967295u, StringToUInt32("4294967295"));
        CHECK_EQUAL(18446744073709551615UL, StringToUInt64("18446744073709551615"));
        // Wraps at the width: 2^32 + 5.
        CHECK_EQUAL(5u, StringToUInt32("4294967301"));
        CHECK_EQUAL(12, StringToInt("+12"));
        CHECK_EQUAL(7, StringToInt("\t\n\v\f\r 7"));

        const char* const zeros[] = { "   -0x", "-0", "", "    ", "-", "abc", "+-1" };
        for (const char* text : zeros)
        {
            CHECK_EQUAL(0, StringToInt(text));
            CHECK_EQUAL(0u, StringToUInt32(text));
            CHECK_EQUAL(0, StringToSInt64(text));
            CHECK_EQUAL(0u, StringToUInt64(text));
        }
        // The unsigned parsers give 0 after a '-' whatever follows.
        CHECK_EQUAL(0u, StringToUInt32("-5"));
        CHECK_EQUAL(0u, StringToUInt64("-5"));
    }

    TEST(DecimalParsers_NeverReadPastTheView)
    {
        const char digits[] = { '1', '2', '3', '4' };
        CHECK_EQUAL(12, StringToInt(core::string_ref(digits, 2)));
        CHECK_EQUAL(1234u, StringToUInt32(core::string_ref(digits, 4)));
        CHECK_EQUAL(0, StringToInt(core::string_ref(digits, 0)));
        CHECK_EQUAL(0u, StringToUInt32Hex(core::string_ref(digits, 0)));
        const char prefix[] = { ' ', '0' };
        CHECK_EQUAL(0u, StringToUInt32Hex(core::string_ref(prefix, 2)));
    }

    TEST(HexParsers_TakeEitherCaseAndAnOptionalPrefix)
    {
        CHECK_EQUAL(0x1234ABCDu, StringToUInt32Hex("0X1234ABCD"));
        CHECK_EQUAL(0x1234ABCDu, StringToUInt32Hex("0x1234abcd"));
        CHECK_EQUAL(0x1234ABCDu, StringToUInt32Hex("1234abcd"));
        CHECK_EQUAL(0xFFFFFFFFu, StringToUInt32Hex("0xffffffff"));
        CHECK_EQUAL(0xFFFFFFFFFFFFFFFFUL, StringToUInt64Hex("0xffffffffffffffff"));
        CHECK_EQUAL(0x234ABCDEu, StringToUInt32Hex("1234abcde"));
        CHECK_EQUAL(0x234ABCD1234ABCDEUL, StringToUInt64Hex("1234abcd1234abcde"));
        CHECK_EQUAL(0x1234ABCDu, StringToUInt32Hex("   0x1234abcd:101:13"));
        CHECK_EQUAL(0u, StringToUInt32Hex("-0"));
        CHECK_EQUAL(0u, StringToUInt32Hex("0"));
        CHECK_EQUAL(0u, StringToUInt32Hex("0x"));
        CHECK_EQUAL(0xAu, StringToUnsignedTypeHex<uint32_t>("a"));
    }

    TEST(SimpleStringToFloat_ReadsSignDigitsAndFraction)
    {
        CHECK_EQUAL(0.0f, SimpleStringToFloat("0"));
        CHECK_EQUAL(0.0f, SimpleStringToFloat("0.0"));
        CHECK_EQUAL(0.0f, SimpleStringToFloat(".0"));
        CHECK_EQUAL(12.05f, SimpleStringToFloat("12.05"));
        CHECK_EQUAL(-3.5f, SimpleStringToFloat("-3.5"));
        CHECK_EQUAL(3.14f, SimpleStringToFloat("3.14"));
        CHECK_EQUAL(0.0f, SimpleStringToFloat("abc"));
        CHECK_EQUAL(0.0f, SimpleStringToFloat(nullptr));

        int consumed = 0;
        CHECK_EQUAL(-1024.5f, SimpleStringToFloat("-1024.500", &consumed));
        CHECK_EQUAL(9, consumed);
        CHECK_EQUAL(12.0f, SimpleStringToFloat("+12.e5", &consumed));
        CHECK_EQUAL(4, consumed);
    }

    TEST(ValidityTests_FollowTheirGrammar)
    {
        const char* const unsignedIntegers[] = { "10", "12345", "1234567890", "0" };
        for (const char* text : unsignedIntegers)
        {
            CHECK(IsStringUnsignedInteger(text));
            CHECK(IsStringUnsignedInteger(core::string(text)));
        }
        // One text has a non-ASCII character between two digits.
        const char* const notUnsignedIntegers[] = { "-1", "01", "001", " 0", "1 2", "1.2", "1E", "1E+03", "a1", "1a", "12\n",
            ("1\xC3\xA9" "2"), "" };
        for (const char* text : notUnsignedIntegers)
        {
            CHECK(!IsStringUnsignedInteger(text));
            CHECK(!IsStringUnsignedInteger(core::string(text)));
        }
        CHECK(!IsStringUnsignedInteger(static_cast<const char*>(nullptr)));

        CHECK(IsStringInteger("-1"));
        CHECK(IsStringInteger("-1234567890"));
        CHECK(IsStringInteger(core::string("+7")));
        CHECK(!IsStringInteger("-"));
        CHECK(!IsStringInteger("--1"));
        CHECK(!IsStringInteger("-01"));

        CHECK(IsStringNumber("-1"));
        CHECK(IsStringNumber("+2"));
        CHECK(IsStringNumber("1,5"));
        CHECK(IsStringNumber(core::string(".5")));
        CHECK(!IsStringNumber("2+"));
        CHECK(!IsStringNumber("a"));
        CHECK(!IsStringNumber("1b"));
        CHECK(!IsStringNumber("1.2.3"));
        CHECK(!IsStringNumber("1,2.3"));
        CHECK(!IsStringNumber("-."));
        CHECK(!IsStringNumber(""));
    }

    TEST(Printers_WriteDecimalText)
    {
        CHECK_EQUAL("123456", IntToString(123456));
        CHECK_EQUAL("-123456", IntToString(-123456));
        CHECK_EQUAL("1099511627776", Int64ToString(1099511627776LL));
        CHECK_EQUAL("-1099511627776", Int64ToString(-1099511627776LL));
        CHECK_EQUAL("2147483648", UnsignedIntToString(2147483648u));
        CHECK_EQUAL("18446744073709551615", UnsignedInt64ToString(18446744073709551615ULL));
        CHECK_EQUAL("3.141592", DoubleToString(3.141592));
        CHECK_EQUAL(kMemStringId, IntToString(1).get_memory_label().identifier);
        // "%f" of the largest double has 316 characters; 255 are kept.
        CHECK_EQUAL(255u, DoubleToString(DBL_MAX).size());
    }

    TEST(FloatToString_NamesTheSpecialValues)
    {
        CHECK_EQUAL("NaN", FloatToString(std::numeric_limits<float>::quiet_NaN(), "%f"));
        CHECK_EQUAL("-Infinity", FloatToString(-std::numeric_limits<float>::infinity(), "%f"));
        CHECK_EQUAL("Infinity", FloatToString(std::numeric_limits<float>::infinity(), "%f"));
        CHECK_EQUAL("1.00", FloatToString(1.0f, "%.2f"));
        CHECK_EQUAL(254u, FloatToString(0.0f, "%300.0f").size());
    }

    TEST(FormatBytes_SwitchesUnitAt512)
    {
        CHECK_EQUAL("511 B", FormatBytes(511));
        CHECK_EQUAL("0 B", FormatBytes(0));
        CHECK_EQUAL("0.5 KB", FormatBytes(512));
        CHECK_EQUAL("1.5 KB", FormatBytes(1536));
        CHECK_EQUAL("0.5 MB", FormatBytes(512 * 1024));
        CHECK_EQUAL("0.50 GB", FormatBytes(512 * 1024 * 1024));
        CHECK_EQUAL("3.00 GB", FormatBytes(3LL * 1024 * 1024 * 1024));
        CHECK_EQUAL("Unknown", FormatBytes(-1));
        CHECK_EQUAL(kMemStringId, FormatBytes(-1).get_memory_label().identifier);
        CHECK_EQUAL(kMemTempAllocId, FormatBytes(1536).get_memory_label().identifier);
    }

    TEST(HexText_RoundTripsBytes)
    {
        const uint8_t expected[] = { 0xAA, 0xBB, 0xCC, 0xDD };
        const char* const texts[] = { "AABBCCDD", "aabbccdd", "AabBCCdd" };
        for (const char* text : texts)
        {
            uint8_t bytes[4] = {};
            HexStringToBytes(text, 4, bytes);
            CHECK_ARRAY_EQUAL(expected, bytes, 4);
        }

        char hex[9] = {};
        BytesToHexString(expected, 4, hex);
        CHECK_EQUAL("aabbccdd", hex);
        const core::string text = BytesToHexString(expected, 4);
        CHECK_EQUAL("aabbccdd", text);
        CHECK_EQUAL(kMemStringId, text.get_memory_label().identifier);
        CHECK_EQUAL("", BytesToHexString(expected, 0));
    }

    TEST(XOR_ScramblingTwiceRestoresTheText)
    {
        const uint8_t key[] = { 'k', 'e', 'y' };
        const uint8_t data[] = { 0, 1, 2, 250, 255 };
        uint8_t scrambled[5];
        XORCrypt(key, 3, data, 5, scrambled);
        CHECK_EQUAL(int(0 ^ uint8_t('k' + 0)), int(scrambled[0]));
        CHECK_EQUAL(int(255 ^ uint8_t('e' + 4)), int(scrambled[4]));
        XORCrypt(key, 3, scrambled, 5, scrambled);
        CHECK_ARRAY_EQUAL(data, scrambled, 5);

        const core::string secret("engine key");
        const core::string plain("Some text that travels as hexadecimal digits.");
        core::string hex(kMemDefault);
        XOREncryptToHexString(secret, plain, hex);
        CHECK_EQUAL(2 * plain.size(), hex.size());
        CHECK_EQUAL(kMemDefaultId, hex.get_memory_label().identifier);
        core::string restored(kMemDefault);
        XORDecryptFromHexString(secret, hex, restored);
        CHECK_EQUAL(plain, restored);
    }

    // No key byte to index: the data comes through unchanged (and builds
    // with assertions say so).
    TEST(XOR_EmptyKey_CopiesTheDataUnchanged)
    {
        const uint8_t data[] = { 0, 1, 2, 250, 255 };
        uint8_t copied[5] = {};
#if ENABLE_ASSERTIONS
        ExpectFailureTriggeredByTest(Testing::kExpectFailureAssert, "XORCrypt needs a key of at least one byte.");
#endif
        XORCrypt(nullptr, 0, data, 5, copied);
        CHECK_ARRAY_EQUAL(data, copied, 5);

        uint8_t inPlace[] = { 7, 8, 9 };
        const uint8_t unchanged[] = { 7, 8, 9 };
#if ENABLE_ASSERTIONS
        ExpectFailureTriggeredByTest(Testing::kExpectFailureAssert, "XORCrypt needs a key of at least one byte.");
#endif
        XORCrypt(nullptr, 0, inPlace, 3, inPlace);
        CHECK_ARRAY_EQUAL(unchanged, inPlace, 3);
    }

    TEST(XOR_LongTexts_UseAHeapScratchBuffer)
    {
        const core::string key("k");
        core::string plain;
        for (int i = 0; i < 3000; ++i)
            plain.append(1, char('a' + i % 26));
        core::string hex;
        core::string restored;
        XOREncryptToHexString(key, plain, hex);
        XORDecryptFromHexString(key, hex, restored);
        CHECK_EQUAL(6000u, hex.size());
        CHECK_EQUAL(plain, restored);
    }
}
