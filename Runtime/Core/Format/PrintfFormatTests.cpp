#include "Runtime/Core/Format/PrintfFormat.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"

#include <locale.h>
#include <stdint.h>
#include <string.h>
#include <string>

UNIT_TEST_SUITE(PrintfFormat)
{
    int FormatLengthOf(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);
    int FormatLengthOf(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        const int length = FormatLength(format, arguments);
        va_end(arguments);
        return length;
    }

    // The same list measured and then written, as FormatStringUnlimited does.
    int MeasureThenWrite(char* buffer, int size, const char* format, ...) ENGINE_PRINTF_FORMAT(3, 4);
    int MeasureThenWrite(char* buffer, int size, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        const int length = FormatLength(format, arguments);
        const int written = FormatBuffer(buffer, size, format, arguments);
        va_end(arguments);
        return length == written ? written : -100;
    }

    core::string LongText(size_t length, char c)
    {
        core::string text(kMemTempAlloc);
        text.resize(length, c);
        return text;
    }

    TEST(EveryStringForm_GivesTheSameShortText)
    {
        CHECK_EQUAL("Hello world", FormatString("%s %s", "Hello", "world"));
        CHECK_EQUAL("Hello world", FormatStringUnlimited("%s %s", "Hello", "world"));
        CHECK_EQUAL("Hello world", Format("%s %s", "Hello", "world"));
        CHECK_EQUAL(kMemStringId, Format("%s", "x").get_memory_label().identifier);
        CHECK_EQUAL(kMemTempAllocId, FormatString("%s", "x").get_memory_label().identifier);
        CHECK_EQUAL(kMemStringId, FormatString("%s", "").get_memory_label().identifier);
        CHECK_EQUAL(kMemTempAllocId, FormatStringUnlimited("%s", "x").get_memory_label().identifier);
    }

    TEST(FormatBuffer_ReturnsTheSmallerOfSizeAndLength_AndAlwaysTerminates)
    {
        char buffer[64];
        CHECK_EQUAL(11, FormatBuffer(buffer, 64, "%s %s", "Hello", "world"));
        CHECK_EQUAL("Hello world", buffer);

        char small[6];
        memset(small, 'x', sizeof(small));
        CHECK_EQUAL(6, FormatBuffer(small, 6, "%s %s", "Hello", "world"));
        CHECK_EQUAL("Hello", small);

        char one[1] = { 'x' };
        CHECK_EQUAL(1, FormatBuffer(one, 1, "%s", "text"));
        CHECK_EQUAL(0, one[0]);

        char untouched[4] = { 'a', 'b', 'c', 0 };
        CHECK_EQUAL(0, FormatBuffer(untouched, 0, "%s", "text"));
        CHECK_EQUAL(0, FormatBuffer(untouched, -5, "%s", "text"));
        CHECK_EQUAL("abc", untouched);
    }

    TEST(FormatLength_MeasuresWithoutTheTerminator_OnACopyOfTheList)
    {
        CHECK_EQUAL(11, FormatLengthOf("%s %s", "Hello", "world"));
        CHECK_EQUAL(0, FormatLengthOf("%s", ""));
        char buffer[32];
        CHECK_EQUAL(7, MeasureThenWrite(buffer, 32, "%d-%s", 123, "abc"));
        CHECK_EQUAL("123-abc", buffer);
    }

    TEST(LongText_IsCutAtTheBound_ExceptUnlimited)
    {
        const core::string first = LongText(6000, 'a');
        const core::string second = LongText(6000, 'b');
        const core::string whole = first + second;

        const core::string bounded = FormatString("%s%s", first.c_str(), second.c_str());
        CHECK_EQUAL(10240u, bounded.size());
        CHECK(whole.compare(0, 10240, bounded) == 0);

        const core::string unlimited = FormatStringUnlimited("%s%s", first.c_str(), second.c_str());
        CHECK_EQUAL(12000u, unlimited.size());
        CHECK_EQUAL(whole, unlimited);

        const core::string formatted = Format("%s%s", first.c_str(), second.c_str());
        CHECK_EQUAL(10239u, formatted.size());
        CHECK(whole.compare(0, 10239, formatted) == 0);
    }

    TEST(TextAtTheBound_IsKeptWhole)
    {
        const core::string exact = LongText(10240, 'c');
        CHECK_EQUAL(exact, FormatString("%s", exact.c_str()));
        const core::string exactFormat = LongText(10239, 'd');
        CHECK_EQUAL(exactFormat, Format("%s", exactFormat.c_str()));
    }

    TEST(SixtyFourBitValues_PrintWithTheLModifier)
    {
        CHECK_EQUAL("0xFEEFD00DBAFF", FormatString("0x%zX", size_t(0xFEEFD00DBAFFull)));
        CHECK_EQUAL("-9223372036854775808", FormatString("%ld", long(INT64_MIN)));
        CHECK_EQUAL("9223372036854775807", FormatString("%ld", long(INT64_MAX)));
        CHECK_EQUAL("18446744073709551615", FormatString("%lu", (unsigned long)(UINT64_MAX)));
        CHECK_EQUAL("0xfeefd00dbaff0123", FormatString("0x%lx", 0xFEEFD00DBAFF0123ul));
        CHECK_EQUAL("0xFEEFD00DBAFF0123", FormatString("0x%lX", 0xFEEFD00DBAFF0123ul));
    }

    // The same bound as brace formatting: a width or precision past 4096
    // fails the whole format like an output error, before anything is made.
    TEST(WidthsAndPrecisionsPastTheBound_AreMalformed)
    {
        CHECK_EQUAL(4096u, FormatStringUnlimited("%4096d", 1).size());
        CHECK_EQUAL(4096u, FormatStringUnlimited("%1$4096d", 1).size());
        CHECK_EQUAL(4098u, FormatStringUnlimited("%.4096f", 1.0).size());
        CHECK_EQUAL("%4097d 1", FormatStringUnlimited("%%4097d %d", 1));
        CHECK_EQUAL("    1", Format("%*d", 5, 1));
        const char* const malformed[] = { "%4097d", "%-4097d", "%04097d", "%.4097f", "%5.4097f", "%1$4097d", "%2147483647d",
            "%4294967297d", "%99999999999999999999d", "x %d %4097s" };
        for (const char* format : malformed)
        {
            CHECK_EQUAL(std::string(format) + ": ", std::string(format) + ": " + FormatStringUnlimited(format, 1, "s").c_str());
            CHECK_EQUAL(std::string(format) + ": ", std::string(format) + ": " + Format(format, 1, "s").c_str());
            CHECK_EQUAL(-1, FormatLengthOf(format, 1, "s"));
            char buffer[8] = "filled";
            CHECK_EQUAL(-1, FormatBuffer(buffer, int(sizeof(buffer)), format, 1, "s"));
            CHECK_EQUAL("", buffer);
        }
    }

    TEST(EmptyResults_AreEmptyStrings)
    {
        CHECK_EQUAL("", FormatString("%s", ""));
        CHECK_EQUAL("", FormatStringUnlimited("%s", ""));
        CHECK_EQUAL("", Format("%s", ""));
        // A zero character ends VFormat's text.
        CHECK_EQUAL("ab", Format("ab%ccd", 0));
    }

    TEST(Numbers_PrintInTheCLocaleWhateverTheProcessLocale)
    {
        // Restored below; the test leaves the process locale as it found it.
        const char* const current = setlocale(LC_NUMERIC, nullptr);
        const core::string previous(current != nullptr ? current : "C");
        const bool switched = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr || setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
        CHECK_EQUAL("1.50", FormatString("%.2f", 1.5));
        CHECK_EQUAL("1.50", Format("%.2f", 1.5));
        setlocale(LC_NUMERIC, previous.c_str());
        (void)switched;
    }

    TEST(FormatOrdered_PlacesArgumentsByNumber)
    {
        CHECK_EQUAL("Hello world", FormatOrdered("Hello world", nullptr));
        CHECK_EQUAL("Hello world", FormatOrdered("Hello {0}", "world", nullptr));
        CHECK_EQUAL("life is life", FormatOrdered("{0} is {0}", "life", nullptr));
        CHECK_EQUAL("world Hello", FormatOrdered("{1} {0}", "Hello", "world", nullptr));
        CHECK_EQUAL("abcdefghij", FormatOrdered("{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"));
        CHECK_EQUAL(kMemStringId, FormatOrdered("{0}", "x", nullptr).get_memory_label().identifier);
    }

    TEST(FormatOrdered_KeepsPlaceholdersWithoutArguments)
    {
        CHECK_EQUAL("Hello {0} world", FormatOrdered("Hello {0} world", nullptr));
        CHECK_EQUAL("Hello {1} world", FormatOrdered("Hello {1} world", "one", nullptr));
        CHECK_EQUAL("Hello {42} world", FormatOrdered("Hello {42} world", "a", "b", "c", nullptr));
        CHECK_EQUAL("Hello world", FormatOrdered("Hello {10}", "unused", "world", nullptr));
        CHECK_EQUAL("{Hello {world}} {0} foo bar", FormatOrdered("{{Hello {{world}}}} {{0}} {1} {0}", "bar", "foo", nullptr));
        // Without arguments even doubled braces stay.
        CHECK_EQUAL("{{x}}", FormatOrdered("{{x}}", nullptr));
    }

    TEST(FormatOrdered_DropsOtherPlaceholders)
    {
        CHECK_EQUAL("a b", FormatOrdered("a{x}{0}b", " ", nullptr));
        CHECK_EQUAL("ab", FormatOrdered("a{name}b", "unused", nullptr));
        CHECK_EQUAL("a", FormatOrdered("a{never closed", "unused", nullptr));
        CHECK_EQUAL("a", FormatOrdered("a{", "unused", nullptr));
        CHECK_EQUAL("a}b", FormatOrdered("a}b", "unused", nullptr));
        CHECK_EQUAL("x{9", FormatOrdered("x{9", "unused", nullptr));
    }

    TEST(FormatOrdered_LongOutput_UsesAHeapScratchBuffer)
    {
        const core::string piece = LongText(1500, 'p');
        const core::string result = FormatOrdered("{0}|{0}", piece.c_str(), nullptr);
        CHECK_EQUAL(3001u, result.size());
        CHECK_EQUAL(piece + "|" + piece, result);
    }
}
