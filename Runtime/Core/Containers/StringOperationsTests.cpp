// The comparison and search tables of the text routines that engine strings
// and views share, and the view's own operations.

#include "Runtime/Core/Containers/StringOperations.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <string>

UNIT_TEST_SUITE(StringOperations)
{
    const size_t npos = core::string::npos;

    int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

    // "name: value", so that a failing row of a table names itself.
    std::string Row(const char* name, long long value)
    {
        UnitTest::MemoryOutStream stream(64);
        stream << name << ": " << value;
        return stream.GetText();
    }

    TEMPLATED_TEST(Compare_WholeAndPartialTexts_GiveTheExpectedSign, core::string, core::string_ref)
    {
        const core::string storage("cdefghijklmnopqrs");
        const T str(storage);
        struct Case
        {
            const char* name;
            int expectedSign;
            int result;
        };
        const Case cases[] = {
            { "bdefghijklmnopqrs", 1, str.compare("bdefghijklmnopqrs") },
            { "ddefghijklmnopqrs", -1, str.compare("ddefghijklmnopqrs") },
            { "cdefghijklmnopq", 1, str.compare("cdefghijklmnopq") },
            { "cdefghijklmnopqrstu", -1, str.compare("cdefghijklmnopqrstu") },
            { "0, npos, cdefghijklmnopq", 1, str.compare(0, npos, "cdefghijklmnopq") },
            { "3, 10, gghijklmnopqrs", -1, str.compare(3, 10, "gghijklmnopqrs") },
            { "1, 16, cdefghijklmnopqrs", 1, str.compare(1, 16, "cdefghijklmnopqrs") },
            { "0, 2, fd", -1, str.compare(0, 2, "fd") },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(Row(c.name, c.expectedSign).c_str(), Row(c.name, Sign(c.result)).c_str());
        }
    }

    TEMPLATED_TEST(Compare_CountedParts_GiveTheExpectedSign, core::string, core::string_ref)
    {
        const core::string storage("alamakota");
        const T str(storage);
        CHECK(str.compare(0, 3, "alamakota", 4) < 0);
        CHECK(str.compare(0, 5, "alamakota", 4) > 0);
        CHECK(str.compare(1, 2, "lama", 3) < 0);
        CHECK(str.compare(0, 5, "al", 2) > 0);
    }

    TEST(Compare_ReturnsTheCharacterDifferenceAsUnsignedBytes)
    {
        const char high[] = { char(170), 0 };
        CHECK_EQUAL(-73, core::string_ref("a").compare(core::string_ref(high)));
        CHECK_EQUAL(-73, core::string("a").compare(high));
        CHECK_EQUAL(-73, core::string_ref("a").compare(core::string_ref(high), kComparisonIgnoreCase));
        CHECK_EQUAL(2, core::string("cdefghijklmnopqrs").compare(core::string("cdefghijklmnopq")));
        CHECK_EQUAL(0, core::string("ABC").compare("abc", kComparisonIgnoreCase));
        CHECK_EQUAL(0, core::wstring(L"ABC").compare(core::wstring(L"abc"), kComparisonIgnoreCase));
        CHECK(core::wstring(L"abc").compare(L"abd") < 0);
    }

    TEMPLATED_TEST(Compare_LongTexts_ReturnTheFirstDifference, core::string, core::wstring)
    {
        typedef typename T::value_type TChar;
        const size_t positions[] = { 0, 1, 7, 8, 9, 63, 64, 200, 1023, 4095 };
        for (size_t position : positions)
        {
            T a(4096, TChar('m'));
            T b(a);
            b[position] = TChar('p');
            a[position] = TChar('c');
            if (position + 1 < a.size())
                b[position + 1] = TChar('a'); // a later difference must not count
            CHECK_EQUAL('c' - 'p', a.compare(b));
            CHECK_EQUAL('p' - 'c', b.compare(a));
        }
        T shorter(100, TChar('m'));
        CHECK_EQUAL(-3996, shorter.compare(T(4096, TChar('m'))));
    }

    TEST(Compare_WithCString_WalksBothTexts)
    {
        // The string walks the terminated text; the view measures it first.
        const core::string withZero("ab\0x", 4);
        CHECK_EQUAL(1, withZero.compare("ab"));
        CHECK_EQUAL(2, core::string_ref(withZero).compare("ab"));
        CHECK_EQUAL(-'d', core::string("abc").compare("abcd"));
        CHECK_EQUAL(-1, core::string_ref("abc").compare("abcd"));
        CHECK_EQUAL(0, core::string("abc").compare("abc"));
    }

    TEST(Compare_IgnoreCase_CountsEmbeddedZeros)
    {
        const char characters[] = { '0', '1', 0, '2', '3' };
        const core::string_ref view(characters, 5);
        CHECK(view.compare("0123", kComparisonIgnoreCase) < 0);
        CHECK(view.compare("01", kComparisonIgnoreCase) > 0);
    }

    TEMPLATED_TEST(Find_MatchesZerosAndNeverRunsPastTheEnd, core::string, core::string_ref)
    {
        const core::string storage("12\0" "34\0" "5678", 10);
        const T str(storage);
        CHECK_EQUAL(2, str.find("\0" "34", 0, 3));
        CHECK_EQUAL(5, str.find("\0", 3, 1));
        CHECK_EQUAL(npos, str.find("5678\0", 0, 5));
        CHECK_EQUAL(6, str.find("5678", 0, 4));
        CHECK_EQUAL(npos, str.find("5678", 7, 4));
        CHECK_EQUAL(7, str.find("", 7, 0));
        CHECK_EQUAL(20, str.find("", 20, 0));
        CHECK_EQUAL(npos, str.find('8', 10));
        CHECK_EQUAL(9, str.find('8'));
    }

    TEST(Find_InANonTerminatedView_StaysInsideIt)
    {
        const core::string_ref view = core::string_ref("alamakota").substr(2, 4); // "amak"
        CHECK_EQUAL(npos, view.find("ako"));
        CHECK_EQUAL(1, view.find("mak"));
        CHECK_EQUAL(npos, view.find('t'));
        CHECK_EQUAL(npos, view.rfind("ota"));
    }

    TEMPLATED_TEST(Rfind_FromEveryStart, core::string, core::string_ref)
    {
        const core::string storage("alamakota");
        const T str(storage);
        CHECK_EQUAL(8, str.rfind('a'));
        CHECK_EQUAL(4, str.rfind('a', 7));
        CHECK_EQUAL(0, str.rfind("ala"));
        CHECK_EQUAL(npos, str.rfind("alamakotaa"));
        CHECK_EQUAL(9, str.rfind(""));
        CHECK_EQUAL(3, str.rfind("", 3));
        CHECK_EQUAL(2, str.rfind("am", 3));
        CHECK_EQUAL(npos, T().rfind("a"));
    }

    TEMPLATED_TEST(CharacterSetSearches, core::string, core::string_ref)
    {
        const core::string storage("alamakota");
        const T str(storage);
        const core::string_ref ab = core::string_ref("ab_almkot").substr(0, 2);
        CHECK_EQUAL(8, str.find_last_of(ab));
        CHECK_EQUAL(0, str.find_first_of(ab));
        CHECK_EQUAL(3, str.find_first_of("mk"));
        CHECK_EQUAL(npos, str.find_first_of(""));
        CHECK_EQUAL(npos, str.find_first_of("a", 9));
        CHECK_EQUAL(1, str.find_first_not_of('a'));
        CHECK_EQUAL(4, str.find_first_not_of("", 4));
        CHECK_EQUAL(npos, str.find_first_not_of("", 9));
        CHECK_EQUAL(npos, str.find_first_not_of("almkot"));
        CHECK_EQUAL(7, str.find_last_not_of('a'));
        CHECK_EQUAL(8, str.find_last_not_of(""));
        CHECK_EQUAL(3, str.find_last_not_of("", 3));
        CHECK_EQUAL(npos, str.find_last_of(""));
        CHECK_EQUAL(npos, T().find_last_of("a"));
        CHECK_EQUAL(npos, T().find_last_not_of(""));
    }

    TEST(CharacterSet_WithZerosCountsThem)
    {
        const core::string text("a\0b", 3);
        const char setWithZero[] = { 'x', 0 };
        CHECK_EQUAL(1, text.find_first_of(core::string_ref(setWithZero, 2)));
        CHECK_EQUAL(npos, text.find_first_of(setWithZero)); // ends at its terminator: just 'x'
    }

    TEMPLATED_TEST(EndsWith_IgnoreCase, core::string, core::string_ref)
    {
        const core::string storage("testabcdaBABabCabcd");
        const core::string_ref full(storage);
        const T str(full.substr(4, 3)); // "abc"
        struct Case
        {
            const char* suffix;
            bool expected;
        };
        const Case cases[] = {
            { "C", true }, { "c", true }, { "Bc", true }, { "BC", true }, { "Abc", true }, { "", true },
            { "b", false }, { "ab", false }, { "tabc", false },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(Row(c.suffix, c.expected).c_str(), Row(c.suffix, str.ends_with(c.suffix, kComparisonIgnoreCase)).c_str());
        }
        CHECK(!str.ends_with("C"));
        CHECK(T().ends_with(""));
        CHECK(T().starts_with(""));
        CHECK(!T().starts_with("a"));
        CHECK(str.starts_with("aB", kComparisonIgnoreCase));
        CHECK(!str.starts_with("aB"));
        CHECK(!str.starts_with("abcd"));
        CHECK(str.starts_with("abcd", 3));
        CHECK(str.ends_with(core::string_ref("bc")));
    }

    TEST(View_SubstrPointsIntoTheText)
    {
        const char* const text = "alamakota";
        const core::string_ref view(text);
        CHECK(view.substr(3).data() == text + 3);
        CHECK_EQUAL(6, view.substr(3, 20).size());
        CHECK_EQUAL(0, view.substr(3, 0).size());
        CHECK_EQUAL(0, view.substr(30).size());

        core::string owner(text);
        CHECK(owner.substr(3).data() == owner.c_str() + 3);
    }

    TEST(View_CopyWritesTerminatedPrefixOnly)
    {
        struct Case
        {
            size_t destinationSize;
            size_t offset;
            size_t expectedCount;
            const char* expectedText;
        };
        const Case cases[] = {
            { 16, 0, 4, "Text" }, { 5, 0, 4, "Text" }, { 3, 0, 2, "Te" }, { 1, 0, 0, "" }, { 16, 2, 2, "xt" }, { 3, 1, 2, "ex" },
        };
        const core::string_ref view("Text");
        for (const Case& c : cases)
        {
            char buffer[16];
            memset(buffer, 0x7F, sizeof(buffer));
            CHECK_EQUAL(c.expectedCount, view.copy(buffer, c.destinationSize, c.offset));
            CHECK_EQUAL(c.expectedText, buffer);
            for (size_t i = c.expectedCount + 1; i < sizeof(buffer); ++i)
                CHECK_EQUAL(0x7F, buffer[i]);
        }

        char untouched[4] = { 1, 2, 3, 4 };
        CHECK_EQUAL(0, view.copy(untouched, 0));
        CHECK_EQUAL(1, untouched[0]);
    }

    TEST(View_FromArrays_StopsAtTheFirstZeroWithinTheArray)
    {
        const char terminated[8] = { 't', 'e', 's', 't', 0, 'x', 'x', 'x' };
        const char full[4] = { 'f', 'u', 'l', 'l' };
        CHECK_EQUAL(4, core::string_ref(terminated).size());
        CHECK_EQUAL(4, core::string_ref(full).size());
        CHECK(core::string_ref() == core::string_ref(""));
        CHECK(core::string_ref().data() == nullptr);
    }

    TEST(NonTerminatedView_AppendsExactlyItsSize)
    {
        const core::string_ref view = core::string_ref("alamakota").substr(0, 3);
        core::string exact("x");
        exact += view;
        CHECK_EQUAL("xala", exact);
        core::string throughPointer("x");
        throughPointer += view.data();
        CHECK_EQUAL("xalamakota", throughPointer);
    }

    TEST(Equality_WithTerminatedTexts)
    {
        const core::string_ref view("abc");
        CHECK(view == "abc");
        CHECK("abc" == view);
        CHECK(view != "ab");
        CHECK(view != "abcd");
        CHECK(core::string("abc") == view);
        CHECK(view == core::string("abc"));
        CHECK(core::string_ref("abd") > view);
        CHECK(core::string("abc") < core::string("abcd"));
        CHECK(core::string("test_value") < core::string("test_value2"));
    }
}
