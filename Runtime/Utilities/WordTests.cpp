#include "Runtime/Utilities/Word.h"

#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <ctype.h>
#include <inttypes.h>
#include <locale.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

UNIT_TEST_SUITE(Word)
{
    void IsStringInteger_InvalidDataCases(Testing::TestCaseEmitter<core::string>& emitter)
    {
        emitter.WithName("ZeroLength").WithValues("");
        emitter.WithName("Empty").WithValues(" ");
        emitter.WithName("StartWithSpace").WithValues(" 0");
        emitter.WithName("StartWithCR").WithValues("\n1");
        emitter.WithName("StartWithTab").WithValues("\t1");
        emitter.WithName("EndWithCR").WithValues("1\n");
        emitter.WithName("EndWithTab").WithValues("1\t");
        emitter.WithValues("01");
        emitter.WithValues("001");
        emitter.WithName("EndWithSpace").WithValues("0 ");
        emitter.WithName("SpaceAround").WithValues(" 0 ");
        emitter.WithName("SpaceBetween").WithValues("1 2");
        emitter.WithValues("1.2");
        emitter.WithValues("1,2");
        emitter.WithValues("1a");
        emitter.WithValues("a1");
        emitter.WithValues("1E");
        emitter.WithValues("1E+03");
        emitter.WithName("UnicodeCharacter").WithValues("\xE3\x81\x82");
        emitter.WithName("UnicodeString").WithValues("01\xE5\xA4\xA7" "002\xE5\xB0\x8F" "04");
    }

    void IsStringUnsignedInteger_InvalidDataCases(Testing::TestCaseEmitter<core::string>& emitter)
    {
        IsStringInteger_InvalidDataCases(emitter);
        emitter.WithValues("-1");
        emitter.WithValues("+1");
    }

    void IsStringUnsignedInteger_ValidDataCases(Testing::TestCaseEmitter<core::string>& emitter)
    {
        emitter.WithValues("0");
        emitter.WithValues("1");
        emitter.WithValues("10");
        emitter.WithValues("12345");
        emitter.WithValues("123456789");
        emitter.WithValues("1234567890");
    }

    void IsStringInteger_ValidDataCases(Testing::TestCaseEmitter<core::string>& emitter)
    {
        IsStringUnsignedInteger_ValidDataCases(emitter);
        emitter.WithValues("-1");
        emitter.WithValues("+1");
        emitter.WithValues("-12345");
        emitter.WithValues("-123456789");
        emitter.WithValues("-1234567890");
    }

    void ValidUTF8Characters_TestCases(Testing::TestCaseEmitter<core::string>& emitter)
    {
        emitter.WithName("2-bytes U+00A1").WithValues("\xC2\xA1");
        emitter.WithName("3-bytes U+0101").WithValues("\xC4\x81");
        emitter.WithName("4-bytes U+10001").WithValues("\xF0\x90\x80\x81");
        emitter.WithName("U+00C0 U+00E8").WithValues("\xC3\x80\xC3\xA8");
        emitter.WithName("U+01B1").WithValues("\xC6\xB1");
        emitter.WithName("U+221E").WithValues("\xE2\x88\x9E");
        emitter.WithName("U+3042").WithValues("\xE3\x81\x82");
        emitter.WithName("U+5927").WithValues("\xE5\xA4\xA7");
        emitter.WithName("U+5C0F").WithValues("\xE5\xB0\x8F");
    }

    PARAMETRIC_TEST(IsStringInteger_RejectsInvalidIntegerString, IsStringInteger_InvalidDataCases, core::string inputString)
    {
        CHECK(!IsStringInteger(inputString));
    }

    PARAMETRIC_TEST(IsStringInteger_AcceptsValidIntegerString, IsStringInteger_ValidDataCases, core::string inputString)
    {
        CHECK(IsStringInteger(inputString));
    }

    PARAMETRIC_TEST(IsStringUnsignedInteger_RejectsInvalidIntegerString, IsStringUnsignedInteger_InvalidDataCases, core::string inputString)
    {
        CHECK(!IsStringUnsignedInteger(inputString));
    }

    PARAMETRIC_TEST(IsStringUnsignedInteger_AcceptsValidIntegerString, IsStringUnsignedInteger_ValidDataCases, core::string inputString)
    {
        CHECK(IsStringUnsignedInteger(inputString));
    }

    // Prefix and suffix tests, search, comparison and case.

    TEST(BeginsWith_ShouldCompareWithCaseSensitive)
    {
        CHECK(BeginsWith("", ""));
        CHECK(BeginsWith("abc", ""));
        CHECK(!BeginsWith("abc", "A"));
        CHECK(BeginsWith("abc", "a"));
        CHECK(!BeginsWith("abc", "aB"));
        CHECK(BeginsWith("ABc", "AB"));
        CHECK(BeginsWith("abC", "abC"));
        CHECK(!BeginsWith("abc", "abcd"));
        CHECK(!BeginsWith("abc", "b"));
        CHECK(!BeginsWith("abc", "bc"));
        CHECK(!BeginsWith("", "a"));
    }

    TEST(BeginsWith_CanCheckForSingleCharacter)
    {
        CHECK(BeginsWith("test", 't'));
        CHECK(!BeginsWith("test", 'T'));
        CHECK(BeginsWith(core::string("test"), 't'));
        CHECK(!BeginsWith(core::string("test"), 'T'));
    }

    TEST(BeginsWithCaseInsensitive_ShouldCompareWithCaseInsensitive)
    {
        CHECK(BeginsWithCaseInsensitive("", ""));
        CHECK(BeginsWithCaseInsensitive("abc", ""));
        CHECK(BeginsWithCaseInsensitive("abc", "A"));
        CHECK(BeginsWithCaseInsensitive("abc", "a"));
        CHECK(BeginsWithCaseInsensitive("abc", "aB"));
        CHECK(BeginsWithCaseInsensitive("abc", "AB"));
        CHECK(BeginsWithCaseInsensitive("abc", "abC"));
        CHECK(!BeginsWithCaseInsensitive("abc", "abcd"));
        CHECK(!BeginsWithCaseInsensitive("abc", "b"));
        CHECK(!BeginsWithCaseInsensitive("abc", "bc"));
        CHECK(!BeginsWithCaseInsensitive("", "a"));
    }

    TEST(BeginsWithCaseInsensitive_CanCheckForSingleCharacter)
    {
        CHECK(BeginsWithCaseInsensitive("test", 'T'));
        CHECK(!BeginsWithCaseInsensitive("test", 'e'));
        CHECK(BeginsWithCaseInsensitive(core::string("test"), 'T'));
        CHECK(!BeginsWithCaseInsensitive(core::string("test"), 'e'));
    }

    TEST(EndsWith)
    {
        CHECK(EndsWith("", ""));
        CHECK(EndsWith("abc", ""));
        CHECK(!EndsWith("abc", "C"));
        CHECK(EndsWith("abc", "c"));
        CHECK(!EndsWith("abc", "bC"));
        CHECK(EndsWith("ABc", "Bc"));
        CHECK(EndsWith("abC", "abC"));
        CHECK(!EndsWith("abc", "abcd"));
        CHECK(!EndsWith("abc", "b"));
        CHECK(!EndsWith("abc", "ab"));
        CHECK(!EndsWith("", "a"));
    }

    TEST(EndsWith_CanCheckForSingleCharacter)
    {
        CHECK(EndsWith("test", 't'));
        CHECK(!EndsWith("test", 'T'));
        CHECK(EndsWith(core::string("test"), 't'));
        CHECK(!EndsWith(core::string("test"), 'T'));
    }

    TEST(EndsWithCaseInsensitive_Works)
    {
        CHECK(EndsWithCaseInsensitive("", ""));
        CHECK(EndsWithCaseInsensitive("abc", ""));
        CHECK(EndsWithCaseInsensitive("abc", "C"));
        CHECK(EndsWithCaseInsensitive("abc", "c"));
        CHECK(EndsWithCaseInsensitive("abc", "Bc"));
        CHECK(EndsWithCaseInsensitive("abc", "BC"));
        CHECK(EndsWithCaseInsensitive("abc", "abC"));
        CHECK(!EndsWithCaseInsensitive("abc", "abcd"));
        CHECK(!EndsWithCaseInsensitive("abc", "b"));
        CHECK(!EndsWithCaseInsensitive("abc", "ab"));
        CHECK(!EndsWithCaseInsensitive("", "a"));
    }

    TEST(EndsWithCaseInsensitive_CanCheckForSingleCharacter)
    {
        CHECK(EndsWithCaseInsensitive("test", 'T'));
        CHECK(!EndsWithCaseInsensitive("test", 'e'));
        CHECK(EndsWithCaseInsensitive(core::string("test"), 'T'));
        CHECK(!EndsWithCaseInsensitive(core::string("test"), 'e'));
    }

    TEST(StrStr_ReturnsSubstringPointerOnlyWhenFound_CaseSensitive)
    {
        CHECK_NULL(StrStr("zz", "zzzzz"));
        CHECK_NULL(StrStr("", "zzzz"));
        CHECK_NULL(StrStr("1234567", "cde"));
        CHECK_NULL(StrStr("One wot Three", "two"));
        CHECK_NULL(StrStr("One Two Three", "one"));

        CHECK_EQUAL("", StrStr("", ""));
        CHECK_EQUAL("a", StrStr("a", ""));
        CHECK_EQUAL("zzzz", StrStr("zzzz", "zz"));
        CHECK_EQUAL("One Two Three", StrStr("One Two Three", "One"));
        CHECK_EQUAL("Two Three", StrStr("One TTwo Three", "Two"));
        CHECK_EQUAL("Two Three", StrStr("One Two Three", "Two"));
        CHECK_EQUAL("cdefg", StrStr("abcdefg", "cde"));
        CHECK_EQUAL("CDEFG", StrStr("ABCDEFG", "CDE"));
        CHECK_EQUAL("CdEfG", StrStr("AbCdEfG", "CdE"));
    }

    TEST(StrNStr_ReturnsSubstringPointerOnlyWhenFound_CaseSensitive_NChars)
    {
        CHECK_NULL(StrNStr("z", "z", 0));
        CHECK_NULL(StrNStr("zz", "zz", 0));
        CHECK_NULL(StrNStr("zz", "zzzzz", 2));
        CHECK_NULL(StrNStr("One wot Three", "two", 99));
        CHECK_NULL(StrNStr("One Two Three", "one", 99));
        CHECK_NULL(StrNStr("One wot Three", "Three", 12));
        CHECK_NULL(StrNStr("zzzz", "zz", 1));
        CHECK_NULL(StrNStr("abcdefg", "cde", 4));

        CHECK_EQUAL("", StrNStr("", "", 1));
        CHECK_EQUAL("", StrNStr("", "", 0));
        CHECK_EQUAL("a", StrNStr("a", "", 1));
        CHECK_EQUAL("a", StrNStr("a", "", 950385169));
        CHECK_EQUAL("a", StrNStr("a", "a", 1));
        CHECK_EQUAL("zzzz", StrNStr("zzzz", "zz", 4));
        CHECK_EQUAL("Two Three", StrNStr("One TTwo Three", "Two", 10));
        CHECK_EQUAL("Two Three", StrNStr("One Two Three", "Two", 10));
        CHECK_EQUAL("cdefg", StrNStr("abcdefg", "cde", 5));
        CHECK_EQUAL("CDEFG", StrNStr("ABCDEFG", "CDE", 5));
        CHECK_EQUAL("CdEfG", StrNStr("AbCdEfG", "CdE", 8));
    }

    TEST(StrIStr_ReturnsSubstringPointerOnlyWhenFound_CaseInsensitive)
    {
        CHECK_NULL(StrIStr("zz", "zzzzz"));
        CHECK_NULL(StrIStr("", "zzzz"));
        CHECK_NULL(StrIStr("1234567", "cde"));
        CHECK_NULL(StrIStr("One wot Three", "two"));

        CHECK_EQUAL("", StrIStr("", ""));
        CHECK_EQUAL("zzzzz", StrIStr("zzzzz", ""));
        CHECK_EQUAL("zzzz", StrIStr("zzzz", "zz"));
        CHECK_EQUAL("One Two Three", StrIStr("One Two Three", "one"));
        CHECK_EQUAL("Two Three", StrIStr("One TTwo Three", "two"));
        CHECK_EQUAL("Two Three", StrIStr("One Two Three", "two"));
        CHECK_EQUAL("cdefg", StrIStr("abcdefg", "cde"));
        CHECK_EQUAL("CDEFG", StrIStr("ABCDEFG", "cde"));
        CHECK_EQUAL("CdEfG", StrIStr("AbCdEfG", "cde"));
    }

    TEST(StrNICmp_ShouldCompare_WithCaseInsensitive)
    {
        CHECK(StrNICmp("", "", 0) == 0);
        CHECK(StrNICmp("", "", 10) == 0);
        CHECK(StrNICmp("ab", "", 10) > 0);
        CHECK(StrNICmp("ab", "de", 10) < 0);
        CHECK(StrNICmp("ab", "ade", 1) == 0);
        CHECK(StrNICmp("ab", "abde", 1) == 0);
        CHECK(StrNICmp("ab", "ABde", 2) == 0);
        CHECK(StrNICmp("ab", "ABde", 3) < 0);
        CHECK(StrNICmp("abc", "ABde", 3) < 0);
        CHECK(StrNICmp("abc", "ABCe", 3) == 0);
        CHECK(StrNICmp("abe", "ABde", 3) > 0);
    }

    TEST(StrICmp_ShouldCompare_WithCaseInSensitive)
    {
        CHECK(StrICmp("", "") == 0);
        CHECK(StrICmp("ab", "") > 0);
        CHECK(StrICmp("ab", "de") < 0);
        CHECK(StrICmp("ab", "ade") < 0);
        CHECK(StrICmp("abcd", "abCd") == 0);
        CHECK(StrICmp("ABcd", "abCd") == 0);
        CHECK(StrICmp("ABcd", "def") < 0);
        CHECK(StrICmp("ABcd", "abc") > 0);
    }

    TEST(StrNCmp_ShouldCompare_WithCaseSensitive)
    {
        CHECK(StrNCmp("", "", 0) == 0);
        CHECK(StrNCmp("", "", 10) == 0);
        CHECK(StrNCmp("ab", "", 10) > 0);
        CHECK(StrNCmp("ab", "de", 10) < 0);
        CHECK(StrNCmp("ab", "ade", 1) == 0);
        CHECK(StrNCmp("ab", "abde", 1) == 0);
        CHECK(StrNCmp("ab", "ABde", 2) > 0);
        CHECK(StrNCmp("aB", "abde", 3) < 0);
        CHECK(StrNCmp("abc", "ABde", 3) > 0);
        CHECK(StrNCmp("abc", "abce", 3) == 0);
        CHECK(StrNCmp("Abde", "ABde", 3) > 0);
    }

    TEST(StrCmp_ShouldCompare_WithCaseSensitive)
    {
        CHECK(StrCmp("", "") == 0);
        CHECK(StrCmp("ab", "") > 0);
        CHECK(StrCmp("ab", "de") < 0);
        CHECK(StrCmp("ab", "ade") < 0);
        CHECK(StrCmp("abcd", "abCd") > 0);
        CHECK(StrCmp("ABcd", "ABcd") == 0);
        CHECK(StrCmp("ABcd", "def") < 0);
        CHECK(StrCmp("ABcd", "abc") < 0);
    }

    TEST(StrIEquals_ShouldBeTrue_WithCaseInsensitive)
    {
        CHECK(StrIEquals("", ""));
        CHECK(!StrIEquals("ab", ""));
        CHECK(!StrIEquals("ab", "de"));
        CHECK(!StrIEquals("ab", "ade"));
        CHECK(StrIEquals("abcd", "abCd"));
        CHECK(StrIEquals("ABcd", "abCd"));
        CHECK(!StrIEquals("ABcd", "def"));
        CHECK(!StrIEquals("ABcd", "abc"));
    }

    TEST(StrEquals_ShouldBeTrue_WithCaseSensitive)
    {
        CHECK(StrEquals("", ""));
        CHECK(!StrEquals("ab", ""));
        CHECK(!StrEquals("ab", "de"));
        CHECK(!StrEquals("ab", "ade"));
        CHECK(!StrEquals("abcd", "abCd"));
        CHECK(StrEquals("ABcd", "ABcd"));
        CHECK(!StrEquals("ABcd", "def"));
        CHECK(!StrEquals("ABcd", "abc"));
    }

    TEST(ToUpperLower_Works)
    {
        const core::string savedLocale(setlocale(LC_CTYPE, nullptr), kMemTempAlloc);
        setlocale(LC_CTYPE, "C");
        for (int i = 0; i < 256; ++i)
        {
            const char c = (char)i;
            CHECK((unsigned char)ToLower(c) == tolower(i));
            CHECK((unsigned char)ToUpper(c) == toupper(i));
        }
        setlocale(LC_CTYPE, savedLocale.c_str());
    }

    TEST(ToUpper_WithString)
    {
        const core::string input("abcdefghijklmnoprstuqwxyz0123456", kMemTempAlloc);
        const core::string expected("ABCDEFGHIJKLMNOPRSTUQWXYZ0123456", kMemTempAlloc);
        CHECK_EQUAL(expected, ToUpper(input));
    }

    TEST(ToUpper_WithStringRef)
    {
        const core::string input("abcdefghijklmnoprstuqwxyz0123456", kMemTempAlloc);
        const core::string expected("ABCDEFGHIJKLMNOPRSTUQWXYZ0123456", kMemTempAlloc);
        CHECK_EQUAL(expected, ToUpper(core::string_ref(input)));
        CHECK_EQUAL("BCD", ToUpper(core::string_ref(input).substr(1, 3)));
    }

    TEST(ToLower_WithString)
    {
        const core::string input("ABCDEFGHIJKLMNOPRSTUQWXYZ0123456", kMemTempAlloc);
        const core::string expected("abcdefghijklmnoprstuqwxyz0123456", kMemTempAlloc);
        CHECK_EQUAL(expected, ToLower(input));
    }

    TEST(ToLower_WithStringRef)
    {
        const core::string input("ABCDEFGHIJKLMNOPRSTUQWXYZ0123456", kMemTempAlloc);
        const core::string expected("abcdefghijklmnoprstuqwxyz0123456", kMemTempAlloc);
        CHECK_EQUAL(expected, ToLower(core::string_ref(input)));
        CHECK_EQUAL("bcd", ToLower(core::string_ref(input).substr(1, 3)));
    }

    // Integers to text.

    TEST(IntToString_Works)
    {
        CHECK(IntToString(123456) == "123456");
        CHECK(IntToString(-123456) == "-123456");
    }

    TEST(Int64ToString_Works)
    {
        CHECK(Int64ToString(1099511627776LL) == "1099511627776");
        CHECK(Int64ToString(-1099511627776LL) == "-1099511627776");
    }

    TEST(UnsignedIntToString_Works)
    {
        CHECK(UnsignedIntToString(123456) == "123456");
        CHECK(UnsignedIntToString((uint32_t)INT32_MAX + 1) == "2147483648");
    }

    TEST(UnsignedInt64ToString_Works)
    {
        CHECK(UnsignedInt64ToString(1099511627776ULL) == "1099511627776");
    }

    TEST(IsStringNumber)
    {
        CHECK(IsStringNumber("-1"));
        CHECK(IsStringNumber("+2"));
        CHECK(!IsStringNumber("2+"));
        CHECK(!IsStringNumber("a"));
        CHECK(!IsStringNumber("1b"));
    }

    // Replacing.

    struct ReplaceCase
    {
        const char* text;
        const char* search;
        const char* replacement;
        size_t startPosition;
        const char* expected;
    };

    void CheckReplaceCases(const ReplaceCase* cases, size_t count)
    {
        core::string text(kMemString);
        for (size_t i = 0; i < count; ++i)
        {
            text = cases[i].text;
            replace_string(text, cases[i].search, cases[i].replacement, cases[i].startPosition);
            CHECK_EQUAL(cases[i].expected, text);
        }
    }

    template<size_t N>
    void CheckReplaceCases(const ReplaceCase (&cases)[N])
    {
        CheckReplaceCases(cases, N);
    }

    TEST(ReplaceString_EmptyOrNotFound_IsUnchanged)
    {
        const ReplaceCase cases[] =
        {
            { "", "foo", "x", 0, "" },
            { "foo bar foo", "", "", 0, "foo bar foo" },
            { "foo bar foo", "widget", "gadget", 0, "foo bar foo" },
        };
        CheckReplaceCases(cases);
    }

    TEST(ReplaceString_LongerWithShorter_Works)
    {
        const ReplaceCase cases[] =
        {
            { "foo bar foo", "foo", "x", 0, "x bar x" },
            { "abcabca", "abc", "x", 0, "xxa" },
        };
        CheckReplaceCases(cases);
    }

    TEST(ReplaceString_ShorterWithLonger_Works)
    {
        const ReplaceCase cases[] =
        {
            { "foo bar foo", "foo", "widget", 0, "widget bar widget" },
            { "abcabca", "abc", "foobar", 0, "foobarfoobara" },
        };
        CheckReplaceCases(cases);
    }

    TEST(ReplaceString_SameLength_Works)
    {
        const ReplaceCase cases[] =
        {
            { "foo bar foo", "foo", "baz", 0, "baz bar baz" },
            { "abcabca", "abc", "def", 0, "defdefa" },
        };
        CheckReplaceCases(cases);
    }

    TEST(ReplaceString_SingleChar_Works)
    {
        const ReplaceCase cases[] =
        {
            { "foo bar foo", "f", "b", 0, "boo bar boo" },
            { "abcabca", "a", "z", 0, "zbczbcz" },
        };
        CheckReplaceCases(cases);
    }

    TEST(ReplaceString_ReplaceWithEmpty_Works)
    {
        const ReplaceCase cases[] =
        {
            { "foo bar foo", "foo", "", 0, " bar " },
            { "abcabca", "abc", "", 0, "a" },
        };
        CheckReplaceCases(cases);
    }

    TEST(ReplaceString_WithStartPos_Works)
    {
        const ReplaceCase cases[] =
        {
            { "foo bar foo", "foo", "widget", 3, "foo bar widget" },
            { "fff ooo fff", "f", "m", 3, "fff ooo mmm" },
            { "foo bar foo", "foo", "oof", 3, "foo bar oof" },
        };
        CheckReplaceCases(cases);
    }

    // Floats.

    TEST(SimpleStringToFloatWorks)
    {
        struct FloatCase
        {
            const char* text;
            float expected;
            int expectedLength;
        };
        const FloatCase cases[] =
        {
            { "0", 0.0f, 1 },
            { "0.0", 0.0f, 3 },
            { ".0", 0.0f, 2 },
            { "12.05", 12.05f, 5 },
            { "-3.5", -3.5f, 4 },
            { "3.14", 3.14f, 4 },
            { "-1024.500", -1024.5f, 9 },
        };
        for (const FloatCase& floatCase : cases)
        {
            int length = 0;
            const float value = SimpleStringToFloat(floatCase.text, &length);
            CHECK_EQUAL(floatCase.expected, value);
            CHECK_EQUAL(floatCase.expectedLength, length);
        }
    }

    TEST(FloatToString_SpecialIEEE754Values)
    {
        CHECK_EQUAL("NaN", FloatToString((float)strtod("NAN", nullptr), "%f"));
        CHECK_EQUAL("-Infinity", FloatToString((float)strtod("-INF", nullptr), "%f"));
        CHECK_EQUAL("Infinity", FloatToString((float)strtod("INF", nullptr), "%f"));
    }

    TEST(FloatToString_CustomFormat)
    {
        CHECK_EQUAL("1.00", FloatToString(1.0f, "%.2f"));
    }

    TEST(FloatToString_TooLongFormat_IsCutOffAt254)
    {
        const core::string result = FloatToString(0.0f, "%300.0f");
        CHECK_EQUAL((size_t)254, result.length());
        CHECK_EQUAL((char)0, result.c_str()[254]);
    }

    // Copying Trim, Split, SplitRespectQuotes and Join.

    TEST(Trim)
    {
        const core::string blankAndTab(" \t");
        CHECK_EQUAL("spaces in front\n", Trim("   \tspaces in front\n", blankAndTab));
        CHECK_EQUAL("spaces behind", Trim("spaces behind   \t  \t\t", blankAndTab));
        CHECK_EQUAL("spaces at both ends", Trim("\t\t\t\tspaces at both ends   \t  \t\t", blankAndTab));
        CHECK_EQUAL("", Trim("", blankAndTab));
        CHECK_EQUAL("", Trim("\t\t\t   \t  \t", blankAndTab));
        CHECK_EQUAL(" Custom Whitespace", Trim("\n\n Custom Whitespace\r\n", core::string("\r\n")));
    }

    struct SplitCase
    {
        const char* characterInput;
        const char* setInput;
        int expectedCount;
        const char* expected[3];
    };

    template<typename Part>
    void CheckSplitParts(const SplitCase& splitCase, const std::vector<Part>& parts)
    {
        CHECK_EQUAL(splitCase.expectedCount, (int)parts.size());
        for (int i = 0; i < splitCase.expectedCount && i < (int)parts.size(); ++i)
            CHECK_EQUAL(splitCase.expected[i], parts[i]);
    }

    TEST(Split)
    {
        const SplitCase cases[] =
        {
            { "Normal;string;split", "Normal;string/split", 3, { "Normal", "string", "split" } },
            { "Adjacent;;separators", "Adjacent/;separators", 2, { "Adjacent", "separators" } },
            { "NoSeparators", "NoSeparators", 1, { "NoSeparators" } },
            { "EndWithSeparator;", "EndWithSeparator;/", 1, { "EndWithSeparator" } },
            { ";StartWithSeparator", ";StartWithSeparator", 1, { "StartWithSeparator" } },
            { ";", ";", 0, {} },
        };
        const size_t noLimit = (size_t)-1;
        for (const SplitCase& splitCase : cases)
        {
            {
                std::vector<core::string> parts;
                Split(core::string_ref(splitCase.characterInput), ';', parts, noLimit);
                CheckSplitParts(splitCase, parts);
            }
            {
                std::vector<core::string> parts;
                Split(core::string_ref(splitCase.setInput), ";/", parts, noLimit);
                CheckSplitParts(splitCase, parts);
            }
            {
                std::vector<core::string_ref> parts;
                Split(core::string_ref(splitCase.characterInput), ';', parts, noLimit);
                CheckSplitParts(splitCase, parts);
            }
            {
                std::vector<core::string_ref> parts;
                Split(core::string_ref(splitCase.setInput), ";/", parts, noLimit);
                CheckSplitParts(splitCase, parts);
            }
        }
    }

    void CheckTokens(const char* input, std::initializer_list<const char*> expected)
    {
        std::vector<core::string> tokens;
        SplitRespectQuotes(core::string(input), tokens);
        CHECK_EQUAL((int)expected.size(), (int)tokens.size());
        size_t i = 0;
        for (const char* token : expected)
        {
            if (i >= tokens.size())
                break;
            CHECK_EQUAL(token, tokens[i]);
            ++i;
        }
    }

    TEST(SplitRespectQuotes_Single_Part_no_Quotes)
    {
        CheckTokens("first-arg", { "first-arg" });
    }

    TEST(SplitRespectQuotes_Single_Part_With_DoubleQuotes)
    {
        CheckTokens("\"hello world\"", { "hello world" });
    }

    TEST(SplitRespectQuotes_Single_Part_With_SingleQuotes)
    {
        CheckTokens("'hello world'", { "hello world" });
    }

    TEST(SplitRespectQuotes_Multiple_Parts_No_Quotes)
    {
        CheckTokens("first-arg   second-arg  third-arg", { "first-arg", "second-arg", "third-arg" });
    }

    TEST(SplitRespectQuotes_Multiple_Parts_With_Quotes)
    {
        const char* const inputs[] =
        {
            " --open-file=\"my file.txt\"   \"line=23\" column=\"13\" \"path prefix\"/\"path suffix\" --new-instance ",
            " --open-file='my file.txt'   \"line=23\" column=\"13\" 'path prefix'/\"path suffix\" --new-instance ",
            " --open-file='my file.txt'   'line=23' column='13' 'path prefix'/'path suffix' --new-instance ",
        };
        for (const char* input : inputs)
            CheckTokens(input, { "--open-file=my file.txt", "line=23", "column=13", "path prefix/path suffix", "--new-instance" });
    }

    TEST(SplitRespectQuotes_Open_DoubleQuotes)
    {
        CheckTokens("-verbose -my-arg=\"value\"\" -another-arg", { "-verbose", "-my-arg=value -another-arg" });
    }

    TEST(SplitRespectQuotes_Open_SingleQuotes)
    {
        CheckTokens("-verbose -my-arg='value'' -another-arg", { "-verbose", "-my-arg=value -another-arg" });
    }

    TEST(SplitRespectQuotes_SingleQuotes_Within_DoubleQuotes)
    {
        CheckTokens("-verbose \"-my-arg='value value'\" -another-arg", { "-verbose", "-my-arg=value value", "-another-arg" });
    }

    TEST(SplitRespectQuotes_DoubleQuotes_Within_SingleQuotes)
    {
        CheckTokens("-verbose '-my-arg=\"value value\"' -another-arg", { "-verbose", "-my-arg=value value", "-another-arg" });
    }

    std::vector<core::string> MakeParts(std::initializer_list<const char*> texts)
    {
        std::vector<core::string> parts;
        for (const char* text : texts)
            parts.push_back(core::string(text));
        return parts;
    }

    TEST(Join_Works)
    {
        CHECK_EQUAL("a, b, c", Join(core::string(", "), MakeParts({ "a", "b", "c" })));
    }

    TEST(Join_With_Empty_Input_Returns_Empty_String)
    {
        CHECK(Join(core::string(" "), std::vector<core::string>()).empty());
    }

    TEST(Join_With_Single_Part_Does_Not_Append_Separator)
    {
        CHECK_EQUAL("a", Join(core::string(", "), MakeParts({ "a" })));
    }

    TEST(Join_With_Empty_Separator_Works)
    {
        CHECK_EQUAL("abc", Join(core::string(""), MakeParts({ "a", "b", "c" })));
    }

    TEST(Join_Split_Roundtrip)
    {
        const std::vector<core::string> parts = MakeParts({ "a", "b", "c" });
        const core::string joined = Join(core::string(","), parts);
        CHECK_EQUAL("a,b,c", joined);

        std::vector<core::string> split;
        Split(core::string_ref(joined), ",", split, (size_t)-1);
        CHECK_EQUAL(parts.size(), split.size());
        CHECK_ARRAY_EQUAL(parts, split, split.size() < 3 ? split.size() : 3);
    }

    TEST(HexStringToBytes_Works_With_Any_Casing)
    {
        const unsigned char expected[4] = { 0xAA, 0xBB, 0xCC, 0xDD };
        const char* const texts[] = { "AABBCCDD", "aabbccdd", "AabBCCdd" };
        for (const char* text : texts)
        {
            const core::string hex(text);
            unsigned char bytes[4] = {};
            HexStringToBytes(hex.c_str(), 4, bytes);
            CHECK_ARRAY_EQUAL(expected, bytes, 4);
        }
    }

    // Newline escaping and XOR scrambling.

    struct EscapeCase
    {
        const char* text;
        size_t length;
        const char* expected;
        size_t expectedLength;
    };

#define WORD_TEST_TEXT(literal) literal, sizeof(literal) - 1

    TEST(DecodeStringWithNewlines_Works)
    {
        const EscapeCase cases[] =
        {
            { WORD_TEST_TEXT(""), WORD_TEST_TEXT("") },
            { WORD_TEST_TEXT("abc"), WORD_TEST_TEXT("abc") },
            { WORD_TEST_TEXT("abc\\\\a"), WORD_TEST_TEXT("abc\\a") },
            { WORD_TEST_TEXT("abc\\"), WORD_TEST_TEXT("abc\\") },
            { WORD_TEST_TEXT("\na\n"), WORD_TEST_TEXT("\na\n") },
            { WORD_TEST_TEXT("\\\\"), WORD_TEST_TEXT("\\") },
            { WORD_TEST_TEXT("\\n"), WORD_TEST_TEXT("\n") },
            { WORD_TEST_TEXT("\\\\aaa\\\\b\\nn\\n"), WORD_TEST_TEXT("\\aaa\\b\nn\n") },
        };
        core::string text(kMemString);
        for (const EscapeCase& escapeCase : cases)
        {
            text.assign(escapeCase.text, escapeCase.length);
            DecodeStringWithNewlines(text);
            CHECK_EQUAL(core::string(escapeCase.expected, escapeCase.expectedLength), text);
        }
    }

    TEST(EncodeStringWithNewlines_Works)
    {
        const EscapeCase cases[] =
        {
            { WORD_TEST_TEXT(""), WORD_TEST_TEXT("") },
            { WORD_TEST_TEXT("abc"), WORD_TEST_TEXT("abc") },
            { WORD_TEST_TEXT("abc\\a"), WORD_TEST_TEXT("abc\\\\a") },
            { WORD_TEST_TEXT("\na\n"), WORD_TEST_TEXT("\\na\\n") },
            { WORD_TEST_TEXT("\ra\r"), WORD_TEST_TEXT("\\ra\\r") },
            { WORD_TEST_TEXT("\\"), WORD_TEST_TEXT("\\\\") },
            { WORD_TEST_TEXT("\n"), WORD_TEST_TEXT("\\n") },
            { WORD_TEST_TEXT("\r"), WORD_TEST_TEXT("\\r") },
            { WORD_TEST_TEXT("\\aaa\\b\nn\n"), WORD_TEST_TEXT("\\\\aaa\\\\b\\nn\\n") },
        };
        core::string text(kMemString);
        for (const EscapeCase& escapeCase : cases)
        {
            text.assign(escapeCase.text, escapeCase.length);
            EncodeStringWithNewlines(text);
            CHECK_EQUAL(core::string(escapeCase.expected, escapeCase.expectedLength), text);
        }
    }

#undef WORD_TEST_TEXT

    // Any five-byte key gives the same outcomes.
    const char kXorKey[] = "ozmar";

    TEST(XORCrypt_Works)
    {
        const char data[12] = "Hello world";
        uint8_t scrambled[12];
        uint8_t restored[12];
        XORCrypt(reinterpret_cast<const uint8_t*>(kXorKey), 5, reinterpret_cast<const uint8_t*>(data), 12, scrambled);
        XORCrypt(reinterpret_cast<const uint8_t*>(kXorKey), 5, scrambled, 12, restored);
        CHECK_EQUAL("Hello world", core::string(reinterpret_cast<const char*>(restored)));
    }

    TEST(XOREncryptToHexString_Works)
    {
        const core::string key(kXorKey);
        const core::string data("Hello world");
        core::string hex;
        XOREncryptToHexString(key, data, hex);
        CHECK_EQUAL(22, (int)hex.size());
        core::string decrypted;
        XORDecryptFromHexString(key, hex, decrypted);
        CHECK_EQUAL("Hello world", decrypted);
    }

    // Numbered brace placeholders.

    TEST(FormatOrdered_NoArguments_ReturnsInput)
    {
        CHECK_EQUAL("Hello world", FormatOrdered("Hello world", nullptr));
    }

    TEST(FormatOrdered_OneArgument_ReturnsCorrectResult)
    {
        CHECK_EQUAL("Hello world", FormatOrdered("Hello {0}", "world", nullptr));
    }

    TEST(FormatOrdered_OneArgumentUsedMultipleTimes_ReturnsCorrectResult)
    {
        CHECK_EQUAL("life is life", FormatOrdered("{0} is {0}", "life", nullptr));
    }

    TEST(FormatOrdered_OutOfBoundsIndex_NoSubstitution)
    {
        CHECK_EQUAL("Hello {0} world", FormatOrdered("Hello {0} world", nullptr));
    }

    TEST(FormatOrdered_OutOfBoundsNonEmptyArgs_NoSubstitution)
    {
        CHECK_EQUAL("Hello {1} world", FormatOrdered("Hello {1} world", "test", nullptr));
    }

    TEST(FormatOrdered_OutOfBoundsLargeIndexNonEmptyArgs_NoSubstitution)
    {
        CHECK_EQUAL("Hello {42} world", FormatOrdered("Hello {42} world", "test", "test2", "test3", nullptr));
    }

    TEST(FormatOrdered_OutOfBoundsLargeNumIndex_NoSubstitution)
    {
        CHECK_EQUAL("Hello {42} world", FormatOrdered("Hello {42} world", nullptr));
    }

    TEST(FormatOrdered_InvalidMultidigitIndex_FirstDigitFromMultidigitIndexIsUsed)
    {
        CHECK_EQUAL("Hello world", FormatOrdered("Hello {10}", "unused", "world", nullptr));
    }

    TEST(FormatOrdered_TwoArguments_ReturnsCorrectResult)
    {
        CHECK_EQUAL("Hello world", FormatOrdered("{0} {1}", "Hello", "world", nullptr));
    }

    TEST(FormatOrdered_TwoArgumentsNonSequential_ReturnsCorrectResult)
    {
        CHECK_EQUAL("world Hello", FormatOrdered("{1} {0}", "Hello", "world", nullptr));
    }

    TEST(FormatOrdered_TenArguments_ReturnsCorrectResult)
    {
        CHECK_EQUAL("abcdefghij", FormatOrdered("{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", nullptr));
    }

    TEST(FormatOrdered_EscapedBraces_ReturnsCorrectResult)
    {
        CHECK_EQUAL("{Hello {world}} {0} foo bar", FormatOrdered("{{Hello {{world}}}} {{0}} {1} {0}", "bar", "foo", nullptr));
    }

    // Formatting limits.

    TEST(FormatBuffer_ReturnsCorrectResult)
    {
        const core::string expected("Hello world");
        char buffer[64];
        memset(buffer, 0, sizeof(buffer));
        const int n = FormatBuffer(buffer, 64, "%s %s", "Hello", "world");
        CHECK_EQUAL((int)strlen(buffer), n);
        CHECK_EQUAL((int)expected.length(), n);
        CHECK_EQUAL(expected, buffer);
    }

    TEST(FormatString_ReturnsCorrectResult)
    {
        CHECK_EQUAL("Hello world", FormatString("%s %s", "Hello", "world"));
    }

    TEST(FormatStringUnlimited_ReturnsCorrectResult)
    {
        CHECK_EQUAL("Hello world", FormatStringUnlimited("%s %s", "Hello", "world"));
    }

    TEST(FormatBuffer_LongerInput)
    {
        const core::string expected("Hello");
        char buffer[6];
        memset(buffer, 0, sizeof(buffer));
        const int n = FormatBuffer(buffer, 6, "%s %s", "Hello", "world");
        CHECK_EQUAL(6, n);
        CHECK_EQUAL(expected, buffer);
    }

    // 183 blocks of 56 characters: the first length above 10240.
    core::string MakeLongString()
    {
        const char block[] = "abcdefghijklmnoprstuqwzABCDEFGHIJKLMNOPRSTUQWZ0123456789";
        core::string text(kMemString);
        text.reserve(10240);
        while (text.length() <= 10240)
            text.append(block);
        return text;
    }

    TEST(FormatString_LongInput)
    {
        core::string text = MakeLongString();
        text.resize(10240);
        const core::string result = FormatString("%s%s", text.c_str(), "This part should be cut");
        CHECK_EQUAL(text.length(), result.length());
        CHECK_EQUAL(text, result);
    }

    TEST(FormatStringUnlimited_LongInput)
    {
        core::string text = MakeLongString();
        const char tail[] = "This part will be outside of first kFormatStringMaxLength characters";
        const core::string result = FormatStringUnlimited("%s%s", text.c_str(), tail);
        text.append(tail);
        CHECK_EQUAL(text.length(), result.length());
        CHECK_EQUAL(text, result);
    }

    // Whitespace stripping.

    TEST(StripAllWhitespace_LeavesStringWithoutWhitespaceUntouched)
    {
        CHECK_EQUAL("output", StripAllWhitespace(core::string("output")));
    }

    TEST(StripAllWhitespace_RemovesWhitespaceAnywhereInString)
    {
        CHECK_EQUAL("output", StripAllWhitespace(core::string(" \t\r\n  o\t \rutp ut  \t\r\n")));
    }

    // Integer parsing.

    TEST(StringToSInt32_WithMinValueAsString_ReturnsMinValue)
    {
        CHECK_EQUAL(INT32_MIN, StringToInt(core::string_ref("-2147483648")));
    }

    TEST(StringToSInt32_WithNegativeZeroAsString_ReturnsZero)
    {
        CHECK_EQUAL(0, StringToInt(core::string_ref("-0")));
    }

    TEST(StringToSInt32_WithMaxValueAsString_ReturnsMaxValue)
    {
        CHECK_EQUAL(INT32_MAX, StringToInt(core::string_ref("2147483647")));
    }

    TEST(StringToSInt32_StrtolFunctionCompatible)
    {
        CHECK_EQUAL(-44075161, StringToInt(core::string_ref("   -44075161:101:13")));
        CHECK_EQUAL(0, StringToInt(core::string_ref("   -0x")));
    }

    TEST(StringToUInt32_WithNegativeZeroAsString_ReturnsZero)
    {
        CHECK_EQUAL(0u, StringToUInt32(core::string_ref("-0")));
    }

    TEST(StringToUInt32_WithMaxValueAsString_ReturnsMaxValue)
    {
        CHECK_EQUAL(UINT32_MAX, StringToUInt32(core::string_ref("4294967295")));
    }

    TEST(StringToUInt32_StrtolFunctionCompatible)
    {
        CHECK_EQUAL(44075161u, StringToUInt32(core::string_ref("   44075161:101:13")));
        CHECK_EQUAL(0u, StringToUInt32(core::string_ref("   -0x")));
    }

    TEST(StringToSInt64_WithMinValueAsString_ReturnsMinValue)
    {
        CHECK_EQUAL(INT64_MIN, StringToSInt64(core::string_ref("-9223372036854775808")));
    }

    TEST(StringToSInt64_WithNegativeZeroAsString_ReturnsZero)
    {
        CHECK_EQUAL((int64_t)0, StringToSInt64(core::string_ref("-0")));
    }

    TEST(StringToSInt64_WithMaxValueAsString_ReturnsMaxValue)
    {
        CHECK_EQUAL(INT64_MAX, StringToSInt64(core::string_ref("9223372036854775807")));
    }

    TEST(StringToSInt64_StrtolFunctionCompatible)
    {
        CHECK_EQUAL((int64_t)-44075161, StringToSInt64(core::string_ref("   -44075161:101:13")));
        CHECK_EQUAL((int64_t)0, StringToSInt64(core::string_ref("   -0x")));
    }

    TEST(StringToUInt64_WithNegativeZeroAsString_ReturnsZero)
    {
        CHECK_EQUAL((uint64_t)0, StringToUInt64(core::string_ref("-0")));
    }

    TEST(StringToUInt64_WithMaxValueAsString_ReturnsMaxValue)
    {
        CHECK_EQUAL(UINT64_MAX, StringToUInt64(core::string_ref("18446744073709551615")));
    }

    TEST(StringToUInt64_StrtolFunctionCompatible)
    {
        CHECK_EQUAL((uint64_t)44075161, StringToUInt64(core::string_ref("   44075161:101:13")));
        CHECK_EQUAL((uint64_t)0, StringToUInt64(core::string_ref("   -0x")));
    }

    TEST(StringToUInt32Hex_WithNegativeZeroAsString_ReturnsZero)
    {
        CHECK_EQUAL(0u, StringToUInt32Hex(core::string_ref("-0")));
    }

    TEST(StringToUInt32Hex_WithMaxValueAsString_ReturnsMaxValue)
    {
        CHECK_EQUAL(0xFFFFFFFFu, StringToUInt32Hex(core::string_ref("0xffffffff")));
    }

    TEST(StringToUInt32Hex_StrtolFunctionCompatible)
    {
        CHECK_EQUAL(0x1234ABCDu, StringToUInt32Hex(core::string_ref("   0x1234abcd:101:13")));
    }

    TEST(StringToUInt32Hex_IgnoresCase)
    {
        CHECK_EQUAL(0x1234ABCDu, StringToUInt32Hex(core::string_ref("0X1234ABCD")));
        CHECK_EQUAL(0x1234ABCDu, StringToUInt32Hex(core::string_ref("0x1234abcd")));
    }

    TEST(StringToUInt32Hex_PrefixNotRequired)
    {
        CHECK_EQUAL(0x1234ABCDu, StringToUInt32Hex(core::string_ref("1234abcd")));
    }

    TEST(StringToUInt32Hex_HandlesOverflow)
    {
        CHECK_EQUAL(0x234ABCDEu, StringToUInt32Hex(core::string_ref("1234abcde")));
    }

    TEST(StringToUInt64Hex_WithNegativeZeroAsString_ReturnsZero)
    {
        CHECK_EQUAL((uint64_t)0, StringToUInt64Hex(core::string_ref("-0")));
    }

    TEST(StringToUInt64Hex_WithMaxValueAsString_ReturnsMaxValue)
    {
        CHECK_EQUAL(0xFFFFFFFFFFFFFFFFull, StringToUInt64Hex(core::string_ref("0xffffffffffffffff")));
    }

    TEST(StringToUInt64Hex_StrtolFunctionCompatible)
    {
        CHECK_EQUAL(0x1234ABCDull, StringToUInt64Hex(core::string_ref("   0x1234abcd:101:13")));
    }

    TEST(StringToUInt64Hex_IgnoresCase)
    {
        CHECK_EQUAL(0x1234ABCDull, StringToUInt64Hex(core::string_ref("0X1234ABCD")));
        CHECK_EQUAL(0x1234ABCDull, StringToUInt64Hex(core::string_ref("0x1234abcd")));
    }

    TEST(StringToUInt64Hex_PrefixNotRequired)
    {
        CHECK_EQUAL(0x1234ABCDull, StringToUInt64Hex(core::string_ref("1234abcd")));
    }

    TEST(StringToUInt64Hex_HandlesOverflow)
    {
        CHECK_EQUAL(0x234ABCD1234ABCDEull, StringToUInt64Hex(core::string_ref("1234abcd1234abcde")));
    }

    // Truncating copies.

    TEST(strcpy_truncate_ShortCstrToArray_CopiesOnlyWhatIsNeeded)
    {
        char dest[8];
        memset(dest, '?', sizeof(dest));
        const char* const source = "hello";
        strcpy_truncate(dest, source, sizeof(dest), strlen(source));
        CHECK(memcmp(dest, "hello\0??", 8) == 0);
    }

    TEST(strcpy_truncate_LongCstrToArray_Truncates)
    {
        char dest[8];
        const char* const source = "hello world";
        strcpy_truncate(dest, source, sizeof(dest), strlen(source));
        CHECK(memcmp(dest, "hello w\0", 8) == 0);
    }

    TEST(strcpy_truncate_WithShortCoreString_CopiesOnlyWhatIsNeeded)
    {
        char dest[8];
        memset(dest, '?', sizeof(dest));
        core::string source("hello");
        source.reserve(2048);
        strcpy_truncate(dest, source);
        CHECK(memcmp(dest, "hello\0??", 8) == 0);
    }

    TEST(strcpy_truncate_WithLongCoreString_Truncates)
    {
        char dest[8];
        const core::string source("hello world");
        strcpy_truncate(dest, source);
        CHECK(strcmp(dest, "hello w") == 0);
    }

    TEST(FormatString_WithFormatSpecifier_z_GivesIdenticalResultsOnAllCompilers)
    {
        CHECK_EQUAL("0xFEEFD00DBAFF", FormatString("0x%zX", (size_t)0xFEEFD00DBAFF));
    }

    // Labelled views join.

    TEST(core_Join_ValidateResultForDifferentArgumentCount)
    {
        core::string expected("Genius", kMemTempAlloc);
        expected.append(" is");
        CHECK_EQUAL(expected, core::Join(kMemTempAlloc, "Genius", " is"));
        expected.append(" one");
        CHECK_EQUAL(expected, core::Join(kMemTempAlloc, "Genius", " is", " one"));
        expected.append(" percent");
        CHECK_EQUAL(expected, core::Join(kMemTempAlloc, "Genius", " is", " one", " percent"));
        expected.append(" inspiration");
        CHECK_EQUAL(expected, core::Join(kMemTempAlloc, "Genius", " is", " one", " percent", " inspiration"));
        expected.append(" and");
        CHECK_EQUAL(expected, core::Join(kMemTempAlloc, "Genius", " is", " one", " percent", " inspiration", " and"));
        expected.append(" 99");
        CHECK_EQUAL(expected, core::Join(kMemTempAlloc, "Genius", " is", " one", " percent", " inspiration", " and", " 99"));
        expected.append(" percent");
        CHECK_EQUAL(expected, core::Join(kMemTempAlloc, "Genius", " is", " one", " percent", " inspiration", " and", " 99", " percent"));
    }

    TEST(core_Join_WithMemLabel_ValidateResultMemoryLabel)
    {
        CHECK_EQUAL(kMemTempAlloc.identifier, core::Join(kMemTempAlloc, "Validate ", "that ", "MemLabel ", "is ", "kMemTempAlloc").get_memory_label().identifier);
        CHECK_EQUAL(kMemString.identifier, core::Join(kMemString, "Validate ", "that ", "MemLabel ", "is ", "kMemString").get_memory_label().identifier);
        CHECK_EQUAL(kMemTest.identifier, core::Join(kMemTest, "Validate ", "that ", "MemLabel ", "is ", "kMemTest").get_memory_label().identifier);
    }

    // Escaping of non-printable characters.

    core::string OneCharacterText(int value)
    {
        const char text[2] = { (char)value, 0 };
        return core::string(text);
    }

    TEST(ConvertNonPrintableCharsToHex_CharactersBelow_32_AreReplaced_With_HexLiteral)
    {
        for (int value = 1; value < 32; ++value)
            CHECK_EQUAL(Format("%%%02X", value), ConvertNonPrintableCharsToHex(OneCharacterText(value).c_str()));
    }

    TEST(ConvertNonPrintableCharsToHex_Character_127_IsReplaced_With_HexLiteral)
    {
        CHECK_EQUAL(Format("%%%02X", 127), ConvertNonPrintableCharsToHex(OneCharacterText(127).c_str()));
    }

    TEST(ConvertNonPrintableCharsToHex_Characters_Between_32_and_126_AreCopied)
    {
        for (int value = 32; value <= 126; ++value)
        {
            const core::string text = OneCharacterText(value);
            CHECK_EQUAL(text, ConvertNonPrintableCharsToHex(text.c_str()));
        }
    }

    struct HexEscapeCase
    {
        const char* input;
        const char* expected;
    };

    void CheckHexEscapes(std::initializer_list<HexEscapeCase> cases)
    {
        for (const HexEscapeCase& escapeCase : cases)
            CHECK_EQUAL(escapeCase.expected, ConvertNonPrintableCharsToHex(escapeCase.input));
    }

    TEST(ConvertNonPrintableCharsToHex_MixingValidAndInvalidASCIICharacters_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({
            { "\n1", "%0A1" },
            { "1\n", "1%0A" },
            { "\t1", "%091" },
            { "1\t", "1%09" },
            { "A\nBCD\tE\n\tFG\r", "A%0ABCD%09E%0A%09FG%0D" },
        });
    }

    PARAMETRIC_TEST(ConvertNonPrintableCharsToHex_ValidUTF8Characters_AreCopied, ValidUTF8Characters_TestCases, core::string text)
    {
        CHECK_EQUAL(text, ConvertNonPrintableCharsToHex(text.c_str()));
    }

    TEST(ConvertNonPrintableCharsToHex_InValidTwoByteUTF8SequenceLessThan0x80_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xC0\x80", "%C0%80" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidTwoByteUTF8SequenceTopBitNotSetOnAllBytes_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xC0\x7F", "%C0%7F" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidThreeByteUTF8SequenceLessThan0x800_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xE0\x80\x80", "%E0%80%80" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidThreeByteUTF8SequenceTopBitNotSetOnAllBytes_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xE0\x7F\x80", "%E0%7F%80" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidThreeByteUTF8SequenceBetween0xD800_And_0xDFFF_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xED\xA0\x80", "%ED%A0%80" }, { "\xED\xFF\xFF", "%ED%FF%FF" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidThreeByteUTF8Sequence0xFFFE_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xEF\xBF\xBE", "%EF%BF%BE" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidThreeByteUTF8Sequence0xFFFF_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xEF\xBF\xBF", "%EF%BF%BF" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidFourByteUTF8SequenceLessThan0x8000_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xF0\x80\x80\x80", "%F0%80%80%80" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidFourByteUTF8SequenceTopBitNotSetOnAllBytes_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xF0\x80\x80\x7F", "%F0%80%80%7F" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidFiveByteUTF8Sequence_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xF8\x80\x80\x80\x80", "%F8%80%80%80%80" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidFiveByteUTF8SequenceTopBitNotSetOnAllBytes_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xF8\x80\x80\x7F\x80", "%F8%80%80%7F%80" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidSixByteUTF8Sequence_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xFC\x80\x80\x80\x80\x80", "%FC%80%80%80%80%80" } });
    }

    TEST(ConvertNonPrintableCharsToHex_InValidSixByteUTF8SequenceTopBitNotSetOnAllBytes_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({ { "\xFC\x7F\x80\x80\x80\x80", "%FC%7F%80%80%80%80" } });
    }

    TEST(ConvertNonPrintableCharsToHex_MixingValidUTF8CharactersAndValidASCIICharacters_AllCharacters_AreCopied)
    {
        CheckHexEscapes({
            { "A\xE3\x81\x82", "A\xE3\x81\x82" },
            { "A\xE5\xA4\xA7" "B", "A\xE5\xA4\xA7" "B" },
            { "\xE5\xB0\x8F" "CDEF", "\xE5\xB0\x8F" "CDEF" },
            { "\xE5\xA4\xA7" "ABC\xE5\xB0\x8F", "\xE5\xA4\xA7" "ABC\xE5\xB0\x8F" },
        });
    }

    TEST(ConvertNonPrintableCharsToHex_MixingValidUTF8CharactersAndInvalidASCIICharacters_ReplacesInvalidCharacters_With_HexLiteral)
    {
        CheckHexEscapes({
            { "\xE3\x81\x82\n", "\xE3\x81\x82%0A" },
            { "\t\xE3\x81\x82\n", "%09\xE3\x81\x82%0A" },
            { "01\xE5\xA4\xA7" "002\xE5\xB0\x8F" "04", "01\xE5\xA4\xA7" "002\xE5\xB0\x8F" "04" },
        });
    }

    // 64-bit format macros.

    TEST(FormatMacros_PRId64FormatsAsExpected)
    {
        CHECK_EQUAL("9223372036854775807", Format("%" PRId64, INT64_MAX));
        CHECK_EQUAL("-9223372036854775808", Format("%" PRId64, INT64_MIN));
    }

    TEST(FormatMacros_PRIu64FormatsMaxValues)
    {
        CHECK_EQUAL("18446744073709551615", Format("%" PRIu64, UINT64_MAX));
    }

    TEST(FormatMacros_PRIx64FormatsAsExpected)
    {
        CHECK_EQUAL("0xffffffffffffffff", Format("0x%" PRIx64, UINT64_MAX));
        CHECK_EQUAL("0x7fffffffffffffff", Format("0x%" PRIx64, (uint64_t)INT64_MAX));
        CHECK_EQUAL("0x8000000000000000", Format("0x%" PRIx64, (uint64_t)1 << 63));
    }

    TEST(FormatMacros_PRIX64FormatsAsExpected)
    {
        CHECK_EQUAL("0xFFFFFFFFFFFFFFFF", Format("0x%" PRIX64, UINT64_MAX));
        CHECK_EQUAL("0x7FFFFFFFFFFFFFFF", Format("0x%" PRIX64, (uint64_t)INT64_MAX));
        CHECK_EQUAL("0x8000000000000000", Format("0x%" PRIX64, (uint64_t)1 << 63));
    }

    // View join, split and trim.

    dynamic_array<core::string_ref> MakeViews(std::initializer_list<const char*> texts)
    {
        dynamic_array<core::string_ref> views(kMemDynamicArray);
        for (const char* text : texts)
            views.push_back(core::string_ref(text));
        return views;
    }

    TEST(core_Join_ConcatenateInputAndSeparator)
    {
        CHECK_EQUAL("a, b, c", core::Join(MakeViews({ "a", "b", "c" }), core::string_ref(", ", 2)));
    }

    TEST(core_Join_ConcatenateInputWithoutSeparator)
    {
        CHECK_EQUAL("abc", core::Join(MakeViews({ "a", "b", "c" }), core::string_ref("", 0)));
    }

    TEST(core_Join_ConcatenateInputAndNotNullSeparator)
    {
        CHECK_EQUAL("a-b-c", core::Join(MakeViews({ "a", "b", "c" }), core::string_ref("-This shouldn't be included.", 1)));
    }

    TEST(core_Join_EmptyInputReturnEmptyString)
    {
        CHECK(core::Join(MakeViews({}), core::string_ref(" ", 1)).empty());
    }

    TEST(core_Join_SingleInputResultInJustThisInput)
    {
        CHECK_EQUAL("a", core::Join(MakeViews({ "a" }), core::string_ref(", ", 2)));
    }

    TEST(core_Join_JoinCanBeInvertedBySplit)
    {
        const core::string expected("a,b,c");
        const core::string separator(",");
        const dynamic_array<core::string_ref> parts = MakeViews({ "a", "b", "c" });
        const core::string joined = core::Join(parts, core::string_ref(separator));
        CHECK_EQUAL(expected, joined);

        dynamic_array<core::string_ref> split(kMemDynamicArray);
        core::Split(core::string_ref(joined), separator.c_str(), split, (size_t)-1);
        CHECK_EQUAL(parts.size(), split.size());
        CHECK_ARRAY_EQUAL(parts, split, split.size() < 3 ? split.size() : 3);
    }

    TEST(core_Split_SingleSplitCharacter_ReturnSplitText)
    {
        const dynamic_array<core::string_ref> expected = MakeViews({ "a", "b", "c" });
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref("a,b,c"), ',', parts, (size_t)-1);
        CHECK_EQUAL(expected.size(), parts.size());
        CHECK_ARRAY_EQUAL(expected, parts, parts.size() < expected.size() ? parts.size() : expected.size());
    }

    TEST(core_Split_SingleSplitCharacter_ReturnSplitTextWithRespectOfMaxSplit)
    {
        const dynamic_array<core::string_ref> expected = MakeViews({ "a", "b,c,d,e" });
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref("a,b,c,d,e"), ',', parts, 2);
        CHECK_EQUAL(expected.size(), parts.size());
        CHECK_ARRAY_EQUAL(expected, parts, parts.size() < expected.size() ? parts.size() : expected.size());
    }

    TEST(core_Split_SingleSplitCharacter_ReturnEmptyListForEmptyString)
    {
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref("", 0), ',', parts, (size_t)-1);
        CHECK_EQUAL(0, (int)parts.size());
    }

    TEST(core_Split_SingleSplitCharacter_ReturnSingleElementIfThereIsNoSplit)
    {
        const char text[] = "test string";
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref(text), ',', parts, (size_t)-1);
        CHECK_EQUAL(1, (int)parts.size());
        if (parts.size() == 1)
            CHECK_EQUAL(text, parts[0]);
    }

    TEST(core_Split_SingleSplitCharacter_SupportNotNullTerminatedInput)
    {
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref(&"t,e,s,t"[1], 3), ',', parts, (size_t)-1);
        CHECK_EQUAL(1, (int)parts.size());
        if (parts.size() == 1)
            CHECK_EQUAL("e", parts[0]);
    }

    TEST(core_Split_WithSplitText_ReturnSplitText)
    {
        dynamic_array<core::string> expected(kMemDynamicArray);
        expected.push_back(core::string("a"));
        expected.push_back(core::string("b"));
        expected.push_back(core::string("c"));
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref("a->b->c"), "->", parts, (size_t)-1);
        CHECK_EQUAL(expected.size(), parts.size());
        CHECK_ARRAY_EQUAL(expected, parts, parts.size() < 3 ? parts.size() : 3);
    }

    TEST(core_Split_WithSplitText_ReturnSplitTextWithRespectOfMaxSplit)
    {
        const dynamic_array<core::string_ref> expected = MakeViews({ "a", "b<>c<>d<>e" });
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref("a<>b<>c<>d<>e"), "<>", parts, 2);
        CHECK_EQUAL(expected.size(), parts.size());
        CHECK_ARRAY_EQUAL(expected, parts, parts.size() < expected.size() ? parts.size() : expected.size());
    }

    TEST(core_Split_WithSplitText_ReturnEmptyListForEmptyString)
    {
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref("", 0), "<<", parts, (size_t)-1);
        CHECK_EQUAL(0, (int)parts.size());
    }

    TEST(core_Split_WithSplitText_ReturnSingleElementIfThereIsNoSplit)
    {
        const char text[] = "test string";
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref(text), ">>", parts, (size_t)-1);
        CHECK_EQUAL(1, (int)parts.size());
        if (parts.size() == 1)
            CHECK_EQUAL(text, parts[0]);
    }

    TEST(core_Split_WithSplitText_SupportNotNullTerminatedInput)
    {
        const char* const expected[2] = { "e", "s" };
        dynamic_array<core::string_ref> parts(kMemDynamicArray);
        core::Split(core::string_ref(&"t:)e:)s:)t"[1], 8), ":)", parts, (size_t)-1);
        CHECK_EQUAL(2, (int)parts.size());
        CHECK_ARRAY_EQUAL(expected, parts, parts.size() < 2 ? parts.size() : 2);
    }

    TEST(core_Trim_ReturnTrimmedText)
    {
        CHECK_EQUAL("test", core::Trim(core::string_ref("  test \t"), " \t"));
    }

    TEST(core_Trim_ReturnOriginalTextIfThereIsNothingToTrim)
    {
        CHECK_EQUAL("test", core::Trim(core::string_ref("test"), " \t"));
    }

    TEST(core_Trim_ReturnOriginalTextIfThereIsOnlySuffix)
    {
        CHECK_EQUAL("test", core::Trim(core::string_ref("test\t "), " \t"));
    }

    TEST(core_Trim_ReturnOriginalTextIfThereIsOnlyPrefix)
    {
        CHECK_EQUAL("test", core::Trim(core::string_ref(" \ttest"), " \t"));
    }

    TEST(core_Trim_SupportTrimmingOfAnyCharacters)
    {
        CHECK_EQUAL("\ttes", core::Trim(core::string_ref(" \ttest "), " t"));
    }

    TEST(core_Trim_IfWholeTextIsTrimmedReturnEmptyString)
    {
        CHECK_EQUAL("", core::Trim(core::string_ref("  \t  "), " \t"));
    }

    TEST(core_Trim_SupportTrimmingOfNonNullTerminatedString)
    {
        CHECK_EQUAL("te", core::Trim(core::string_ref(" test ", 3), " \t"));
    }
}
