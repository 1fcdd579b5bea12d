#include "External/Unicode/UTF8.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

UNIT_TEST_SUITE(BOM)
{
    const UTF8 stringWithBOM[] = { 0xEF, 0xBB, 0xBF, 'b', 'l', 'a', 'h', 0 };
    const UTF8 stringWithoutBOM[] = { 'b', 'l', 'a', 'h', 0 };
    // Units as they are in memory: FF FE 62 00 ... and FE FF 62 00 ...
    constexpr UTF16 stringWithLittleEndianBOM[] = { 0xFEFF, 'b', 'l', 'a', 'h', 0 };
    constexpr UTF16 stringWithBigEndianBOM[] = { 0xFFFE, 'b', 'l', 'a', 'h', 0 };
    constexpr UTF16 stringWithoutUTF16BOM[] = { 'b', 'l', 'a', 'h', 0 };
    // The UTF-8 mark and "blah" read as little-endian 16-bit units.
    constexpr UTF16 stringWithUTF8BOMAsUTF16[] = { 0xBBEF, 0x62BF, 0x616C, 0x0068 };

    TEST(HasUTF8BOMReturnsTrueForValidBOM)
    {
        CHECK(HasUTF8BOM(stringWithBOM));
    }

    TEST(HasUTF8BOMReturnsFalseForNoBOM)
    {
        CHECK(!HasUTF8BOM(stringWithoutBOM));
    }

    TEST(HasUTF8BOMReturnsFalseForNoBOMStdString)
    {
        const core::string stringWithoutBOM("blah");
        CHECK(!HasUTF8BOM(stringWithoutBOM.c_str()));
    }

    TEST(HasUTF8BOMReturnsFalseForNoBOMCoreString)
    {
        const core::string stringWithoutBOM("blah", kMemString);
        CHECK(!HasUTF8BOM(stringWithoutBOM.c_str()));
    }

    // The UTF-16 detection is decided when the suite is built.
    TEST(HasUTF16BOMReturnsTrueForValidBOM)
    {
        static_assert(HasUTF16BOM(stringWithLittleEndianBOM), "little-endian mark");
        static_assert(HasUTF16BOM(stringWithBigEndianBOM), "big-endian mark");
        CHECK(HasUTF16BOM(stringWithLittleEndianBOM));
        CHECK(HasUTF16BOM(stringWithBigEndianBOM));
    }

    TEST(HasUTF16BOMReturnsFalseForNoBOM)
    {
        static_assert(!HasUTF16BOM(stringWithoutUTF16BOM), "no mark");
        static_assert(!HasUTF16BOM(stringWithLittleEndianBOM + 1), "no mark after the first unit");
        CHECK(!HasUTF16BOM(stringWithoutUTF16BOM));
        CHECK(!HasUTF16BOM(stringWithLittleEndianBOM + 1));
    }

    TEST(HasUTF16BOMReturnsFalseForUTF8BOM)
    {
        static_assert(!HasUTF16BOM(stringWithUTF8BOMAsUTF16), "the UTF-8 mark");
        CHECK(!HasUTF16BOM(stringWithUTF8BOMAsUTF16));
    }

    TEST(HasUTF8BOMReturnsFalseForUTF16BOM)
    {
        CHECK(!HasUTF8BOM(reinterpret_cast<const UTF8*>(stringWithLittleEndianBOM)));
        CHECK(!HasUTF8BOM(reinterpret_cast<const UTF8*>(stringWithBigEndianBOM)));
    }
}

UNIT_TEST_SUITE(UTF8Conversion)
{
    TEST(WellFormedText_RoundTripsThroughUTF16)
    {
        struct Case
        {
            const char* utf8;
            int unitCount;
            UTF16 units[4];
        };
        const Case cases[] = {
            { "A", 1, { 0x41 } },
            { "\xC3\xA9", 1, { 0xE9 } },
            { "\xE2\x82\xAC", 1, { 0x20AC } },
            { "\xF0\x9F\x98\x80", 2, { 0xD83D, 0xDE00 } },
            { "\xF4\x8F\xBF\xBF", 2, { 0xDBFF, 0xDFFF } },
            { "a\xE2\x82\xAC" "b", 3, { 0x61, 0x20AC, 0x62 } },
        };
        for (const Case& c : cases)
        {
            const int length = int(strlen(c.utf8));
            UTF16 units[8] = {};
            int unitCount = -1;
            CHECK(ConvertUTF8toUTF16(c.utf8, length, units, unitCount));
            CHECK_EQUAL(c.unitCount, unitCount);
            CHECK_ARRAY_EQUAL(c.units, units, c.unitCount);

            char bytes[24] = {};
            int byteCount = -1;
            CHECK(ConvertUTF16toUTF8(c.units, c.unitCount, bytes, byteCount));
            CHECK_EQUAL(length, byteCount);
            CHECK_EQUAL(c.utf8, core::string(bytes, size_t(byteCount > 0 ? byteCount : 0)));
        }
    }

    TEST(UTF8toUTF32_GivesOneValuePerCodePoint)
    {
        const char text[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
        uint32_t codePoints[16] = {};
        int count = -1;
        CHECK(ConvertUTF8toUTF32(text, int(strlen(text)), codePoints, count));
        const uint32_t expected[] = { 0x61, 0xE9, 0x20AC, 0x1F600 };
        CHECK_EQUAL(4, count);
        CHECK_ARRAY_EQUAL(expected, codePoints, 4);

        CHECK(ConvertUTF8toUTF32(text, 0, codePoints, count));
        CHECK_EQUAL(0, count);
    }

    TEST(MalformedUTF8_BecomesReplacementCharacters_AndIsNotReadPastItsEnd)
    {
        struct Case
        {
            const char* name;
            const char* bytes;
            int length;
            int expectedCount;
            uint32_t expected[4];
        };
        const Case cases[] = {
            { "cut two-byte sequence", "\xC3", 1, 1, { 0xFFFD } },
            { "cut three-byte sequence", "a\xE2\x82", 3, 3, { 0x61, 0xFFFD, 0xFFFD } },
            { "cut four-byte sequence", "\xF0\x9F\x98", 3, 3, { 0xFFFD, 0xFFFD, 0xFFFD } },
            { "stray continuation byte", "\x80" "b", 2, 2, { 0xFFFD, 0x62 } },
            { "missing continuation byte", "\xE2" "ab", 3, 3, { 0xFFFD, 0x61, 0x62 } },
            { "invalid lead byte", "\xFF\xFE", 2, 2, { 0xFFFD, 0xFFFD } },
            { "above U+10FFFF", "\xF5\x80\x80\x80", 4, 1, { 0xFFFD } },
            { "overlong slash in two bytes", "\xC0\xAF", 2, 2, { 0xFFFD, 0xFFFD } },
            { "overlong NUL in two bytes", "\xC0\x80", 2, 2, { 0xFFFD, 0xFFFD } },
            { "overlong U+007F in two bytes", "\xC1\xBF", 2, 2, { 0xFFFD, 0xFFFD } },
            { "overlong slash in three bytes", "\xE0\x80\xAF", 3, 3, { 0xFFFD, 0xFFFD, 0xFFFD } },
            { "overlong U+07FF in three bytes", "\xE0\x9F\xBF", 3, 3, { 0xFFFD, 0xFFFD, 0xFFFD } },
            { "overlong slash in four bytes", "\xF0\x80\x80\xAF", 4, 4, { 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD } },
            { "high surrogate", "\xED\xA0\x80", 3, 3, { 0xFFFD, 0xFFFD, 0xFFFD } },
            { "low surrogate", "\xED\xBF\xBF", 3, 3, { 0xFFFD, 0xFFFD, 0xFFFD } },
            { "smallest forms stay valid", "\xC2\x80\xE0\xA0\x80", 5, 2, { 0x80, 0x800 } },
            { "around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", 6, 2, { 0xD7FF, 0xE000 } },
        };
        for (const Case& c : cases)
        {
            // Exactly length bytes on the heap, so that a read past the end
            // shows under AddressSanitizer.
            char* const bytes = new char[size_t(c.length)];
            memcpy(bytes, c.bytes, size_t(c.length));
            uint32_t codePoints[8] = {};
            int count = -1;
            ConvertUTF8toUTF32(bytes, c.length, codePoints, count);
            CHECK_EQUAL(c.expectedCount, count);
            CHECK_ARRAY_EQUAL(c.expected, codePoints, c.expectedCount);

            UTF16 units[8] = {};
            ConvertUTF8toUTF16(bytes, c.length, units, count);
            CHECK_EQUAL(c.expectedCount, count);
            delete[] bytes;
        }
    }

    TEST(LoneSurrogates_AreEncodedByThemselves)
    {
        const UTF16 trailingHigh[] = { 'a', 0xD83D };
        const UTF16 lowFirst[] = { 0xDE00, 'b' };
        const UTF16 highThenLetter[] = { 0xD83D, 'c' };
        char bytes[16];
        int count = -1;
        ConvertUTF16toUTF8(trailingHigh, 2, bytes, count);
        CHECK_EQUAL("a\xED\xA0\xBD", core::string(bytes, size_t(count)));
        ConvertUTF16toUTF8(lowFirst, 2, bytes, count);
        CHECK_EQUAL("\xED\xB8\x80" "b", core::string(bytes, size_t(count)));
        ConvertUTF16toUTF8(highThenLetter, 2, bytes, count);
        CHECK_EQUAL("\xED\xA0\xBD" "c", core::string(bytes, size_t(count)));
        ConvertUTF16toUTF8(trailingHigh, 0, bytes, count);
        CHECK_EQUAL(0, count);
    }

    TEST(StringForms_ReplaceTheContentAndKeepTheLabel)
    {
        const UTF16 units[] = { 0x48, 0x20AC, 0xD83D, 0xDE00 };
        core::string text("previous text that is long enough for the heap", kMemDefault);
        ConvertUTF16toUTF8(units, 4, text);
        CHECK_EQUAL("H\xE2\x82\xAC\xF0\x9F\x98\x80", text);
        CHECK_EQUAL(kMemDefaultId, text.get_memory_label().identifier);

        ConvertUTF16toUTF8(units, 0, text);
        CHECK_EQUAL("", text);
        CHECK_EQUAL(kMemDefaultId, text.get_memory_label().identifier);

        dynamic_array<UTF16> array(kMemTempAlloc);
        array.push_back(0x1234);
        ConvertUTF8toUTF16(core::string("H\xE2\x82\xAC\xF0\x9F\x98\x80"), array);
        CHECK_EQUAL(4u, array.size());
        CHECK_ARRAY_EQUAL(units, array.begin(), 4);
        ConvertUTF8toUTF16(core::string(), array);
        CHECK_EQUAL(0u, array.size());
    }

    TEST(AsciiFastPaths_StopAtTheFirstWideUnit)
    {
        const UTF16 ascii[] = { 'a', 'b', 'c' };
        const UTF16 accented[] = { 'a', 'b', 0x00E9 };
        CHECK(IsUtf16InAsciiRange(ascii, 3));
        CHECK(!IsUtf16InAsciiRange(accented, 3));
        CHECK(IsUtf16InAsciiRange(accented, 0));

        char bytes[4] = { 0, 0, 0, 0 };
        CHECK(FastTestAndConvertUtf16ToAscii(bytes, ascii, 3));
        CHECK_EQUAL("abc", bytes);
        char partial[4] = { 0, 0, 0, 0 };
        CHECK(!FastTestAndConvertUtf16ToAscii(partial, accented, 3));
        CHECK_EQUAL("ab", partial);
    }
}
