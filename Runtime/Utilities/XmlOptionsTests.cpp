#include "Runtime/Utilities/XmlOptions.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/XmlNestingDepth.h"

#include <limits.h>
#include <stdint.h>
#include <string>

namespace
{
    const char kRootLine[] = "<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n";

    std::string Nested(int depth, const std::string& open, const std::string& close)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    }

    // A table case's name with its result, so that a failure names the case.
    std::string Outcome(const char* name, bool result)
    {
        return std::string(name) + (result ? ": true" : ": false");
    }

    // Writes the text to a file of the folder and loads it into the store.
    bool LoadText(XmlOptions& options, const ScopedTemporaryFolder& folder, const std::string& text)
    {
        const std::string path = folder.Join("prefs");
        if (!WriteTextFile(path, text))
            return false;
        return options.Load(path);
    }
}

UNIT_TEST_SUITE(XmlOptions)
{
    TEST(GetAsString_WritesKeysInByteOrder_InTheExactFileForm)
    {
        XmlOptions options;
        options.SetInt("b", 7);
        options.SetString("a", "hi");
        CHECK_EQUAL("<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n"
                    "\t<pref name=\"a\" type=\"string\">aGk=</pref>\n"
                    "\t<pref name=\"b\" type=\"int\">7</pref>\n"
                    "</ozmar_prefs>",
            options.GetAsString());
    }

    TEST(GetAsString_OrdersUpperCaseFirst_APrefixFirst_AndHighBytesLast)
    {
        XmlOptions options;
        options.SetInt("\xC3\xA9", 4);
        options.SetInt("ab", 3);
        options.SetInt("a", 2);
        options.SetInt("Z", 1);
        CHECK_EQUAL(std::string(kRootLine) +
                "\t<pref name=\"Z\" type=\"int\">1</pref>\n"
                "\t<pref name=\"a\" type=\"int\">2</pref>\n"
                "\t<pref name=\"ab\" type=\"int\">3</pref>\n"
                "\t<pref name=\"\xC3\xA9\" type=\"int\">4</pref>\n"
                "</ozmar_prefs>",
            options.GetAsString());
    }

    TEST(FormatPrefFloat_IsTheStreamDefaultForm_AndReadsBack)
    {
        struct Case { float value; const char* text; float readBack; };
        const Case cases[] = {
            { 0.1f, "0.1", 0.1f },
            { 3.14159265f, "3.14159", 3.14159f },
            { 0.00005f, "5e-05", 0.00005f },
            { 1234567.0f, "1.23457e+06", 1234570.0f },
            { 0.0f, "0", 0.0f },
            { -2.5f, "-2.5", -2.5f },
            { 100000.0f, "100000", 100000.0f },
            { 0.0001f, "0.0001", 0.0001f },
            { 1e-10f, "1e-10", 1e-10f },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(c.text, FormatPrefFloat(c.value));
            CHECK_EQUAL(c.readBack, ParsePrefFloat(c.text));
        }
    }

    TEST(ParsePrefFloat_TakesOnlyTheDecimalGrammar)
    {
        struct Case { const char* text; float expected; };
        const Case cases[] = {
            { "1.5abc", 1.5f }, { "-2.5e3", -2500.0f }, { "+4E-1", 0.4f }, { "7.", 7.0f }, { ".5", 0.5f },
            { "1e", 1.0f }, { "1e+", 1.0f }, { "2e3.5", 2000.0f },
            // Forms of the C library's parser that the file never holds.
            { "0x1p3", 0.0f }, { "nan", 0.0f }, { "inf", 0.0f }, { "-infinity", 0.0f }, { " 3", 0.0f },
            { "", 0.0f }, { "-", 0.0f }, { ".", 0.0f },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, ParsePrefFloat(c.text));
    }

    TEST(ParsePrefInt_SkipsWhiteSpace_AndSaturatesBeyond32Bits)
    {
        struct Case { const char* text; int32_t expected; };
        const Case cases[] = {
            { "7", 7 }, { " \t\n-12", -12 }, { "+5x", 5 }, { "abc", 0 }, { "", 0 }, { "-", 0 },
            { "2147483647", INT32_MAX }, { "2147483648", INT32_MAX }, { "-2147483648", INT32_MIN },
            { "-2147483649", INT32_MIN }, { "99999999999999999999999999", INT32_MAX },
            { "-99999999999999999999999999", INT32_MIN }, { "0000000000000000000000042", 42 },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, ParsePrefInt(c.text));
    }

    TEST(Base64_DecodeStopsAtTheFirstByteOutsideTheAlphabet)
    {
        struct Case { const char* text; const char* bytes; };
        const Case cases[] = {
            { "aGk=", "hi" }, { "aGk", "hi" }, { "aA", "h" }, { "a", "" }, { "", "" },
            { "aGk=aGk=", "hi" }, { "aG k=", "h" }, { "aGVsbG8gd29ybGQ=", "hello world" }, { "+/+/", "\xFB\xFF\xBF" },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.bytes, base64_decode(c.text));
        CHECK_EQUAL("", base64_encode(""));
        CHECK_EQUAL("aGVsbG8gd29ybGQ=", base64_encode("hello world"));
    }

    TEST(Load_OfASavedStore_RestoresEveryKindAndEscapedKeys)
    {
        ScopedTemporaryFolder folder;
        XmlOptions saved;
        saved.SetInt("a<b", -3);
        saved.SetFloat("c&d", 0.00005f);
        saved.SetString("tab\there", std::string("bytes \x01\xFF\0 \"quoted\"", 18));
        saved.SetString("'\">", "x");
        CHECK(saved.Save(folder.Join("prefs")));
        const std::string text = ReadTextFile(folder.Join("prefs"));
        CHECK(text.find("name=\"a&lt;b\"") != std::string::npos);
        CHECK(text.find("name=\"c&amp;d\"") != std::string::npos);
        CHECK(text.find("name=\"tab&#x09;here\"") != std::string::npos);
        CHECK(text.find("name=\"&apos;&quot;&gt;\"") != std::string::npos);

        XmlOptions loaded;
        CHECK(loaded.Load(folder.Join("prefs")));
        CHECK_EQUAL(-3, loaded.GetInt("a<b", 0));
        CHECK_EQUAL(0.00005f, loaded.GetFloat("c&d", 0.0f));
        CHECK_EQUAL(std::string("bytes \x01\xFF\0 \"quoted\"", 18), loaded.GetString("tab\there", ""));
        CHECK_EQUAL("x", loaded.GetString("'\">", ""));
        CHECK(!loaded.GetModified());
        CHECK_EQUAL(saved.GetAsString(), loaded.GetAsString());
    }

    TEST(Load_DecodesStringsOnlyWhenBothVersionsAreAboveZero)
    {
        struct Case { const char* root; const char* expected; };
        const Case cases[] = {
            { "<ozmar_prefs version_major=\"1\" version_minor=\"1\">", "hi" },
            { "<ozmar_prefs version_major=\"2\" version_minor=\"7\">", "hi" },
            { "<ozmar_prefs>", "aGk=" },
            { "<ozmar_prefs version_major=\"1\">", "aGk=" },
            { "<ozmar_prefs version_major=\"1\" version_minor=\"0\">", "aGk=" },
            { "<other_root version_major=\"0\" version_minor=\"5\">", "aGk=" },
        };
        for (const Case& c : cases)
        {
            ScopedTemporaryFolder folder;
            XmlOptions options;
            const std::string root = c.root;
            const std::string close = "</" + root.substr(1, root.find_first_of(" >") - 1) + ">";
            CHECK(LoadText(options, folder, root + "<pref name=\"k\" type=\"string\">aGk=</pref>" + close));
            CHECK_EQUAL(c.expected, options.GetString("k", "none"));
        }
    }

    TEST(Load_TakesTypesInAnyCase_SkipsUnknownTypes_AndMergesIntoTheStore)
    {
        ScopedTemporaryFolder folder;
        XmlOptions options;
        options.SetString("kept", "before");
        options.SetString("replaced", "before");
        CHECK(LoadText(options, folder,
            "<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n"
            "\t<pref name=\"upper\" type=\"INT\">12</pref>\n"
            "\t<pref name=\"mixed\" type=\"Float\">1.5</pref>\n"
            "\t<pref name=\"odd\" type=\"double\">2</pref>\n"
            "\t<pref name=\"untyped\">3</pref>\n"
            "\t<pref type=\"int\">4</pref>\n"
            "\t<pref name=\"empty\" type=\"string\"></pref>\n"
            "\t<other name=\"other\" type=\"int\">5</other>\n"
            "\t<pref name=\"replaced\" type=\"int\">6</pref>\n"
            "\t<pref name=\"last\" type=\"int\">7</pref>\n"
            "</ozmar_prefs>"));
        CHECK_EQUAL(12, options.GetInt("upper", 0));
        CHECK_EQUAL(1.5f, options.GetFloat("mixed", 0.0f));
        CHECK(!options.HasValue("odd"));
        CHECK(!options.HasValue("untyped"));
        CHECK(!options.HasValue(""));
        CHECK(!options.HasValue("empty"));
        CHECK(!options.HasValue("other"));
        CHECK_EQUAL("before", options.GetString("kept", ""));
        CHECK_EQUAL(6, options.GetInt("replaced", 0));
        CHECK_EQUAL("none", options.GetString("replaced", "none"));
        CHECK_EQUAL(7, options.GetInt("last", 0));
    }

    TEST(Load_OfACorruptFile_FailsAndLeavesTheStoreUnchanged)
    {
        struct Case { const char* name; std::string text; };
        const Case cases[] = {
            { "empty", "" },
            { "white space only", " \n\t " },
            { "no root", "<!-- a comment only -->" },
            { "text only", "just text" },
            { "unterminated", "<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n\t<pref name=\"a\" type=\"int\">1</pref>\n" },
            { "unterminated tag", "<ozmar_prefs version_major=\"1" },
            { "mismatched end", "<ozmar_prefs><pref name=\"a\" type=\"int\">1</prefs></ozmar_prefs>" },
            { "100,000 levels", Nested(100000, "<a>", "</a>") },
            { "100,000 levels in a pref", "<ozmar_prefs>" + Nested(100000, "<pref name=\"k\" type=\"int\">", "</pref>") + "</ozmar_prefs>" },
        };
        for (const Case& c : cases)
        {
            ScopedTemporaryFolder folder;
            XmlOptions options;
            options.SetInt("k", 1);
            const std::string before = options.GetAsString();
            CHECK_EQUAL(Outcome(c.name, false), Outcome(c.name, LoadText(options, folder, c.text)));
            CHECK_EQUAL(before, options.GetAsString());
        }
        XmlOptions options;
        CHECK(!options.Load("/nonexistent/folder/prefs"));
        CHECK(!options.GetModified());
    }

    TEST(Load_NestedToTheLimit_StillLoads)
    {
        ScopedTemporaryFolder folder;
        XmlOptions options;
        const std::string inner = Nested(XmlOptions::kMaxElementDepth - 2, "<x>", "</x>");
        CHECK(LoadText(options, folder, "<ozmar_prefs><pref name=\"k\" type=\"int\">3" + inner + "</pref></ozmar_prefs>"));
        CHECK_EQUAL(3, options.GetInt("k", 0));
    }

    TEST(IsXmlNestingWithin_CountsOnlyWhatTheParserOpens)
    {
        struct Case { const char* name; std::string text; int maxDepth; bool within; };
        const Case cases[] = {
            { "two levels", "<r><p>1</p></r>", 2, true },
            { "two levels, limit one", "<r><p>1</p></r>", 1, false },
            { "siblings", "<r>" + Nested(1, std::string(300, 'x'), "") + Nested(300, "<p/>", "") + "</r>", 1, true },
            { "sequential elements", Nested(300, "<p></p>", ""), 1, true },
            { "end tags forged in attribute values", Nested(300, "<a x='</a>'>", "</a>"), 256, false },
            { "end tags forged in comments", Nested(300, "<a><!-- </a> -->", "</a>"), 256, false },
            { "end tags forged in CDATA", Nested(300, "<a><![CDATA[</a>]]>", "</a>"), 256, false },
            { "start tags inside a comment", "<r><!--" + Nested(300, "<a>", "") + "--></r>", 1, true },
            { "start tags inside an attribute", "<r x=\"" + Nested(300, "<a>", "") + "\"></r>", 1, true },
            { "declaration hiding a '>'", "<?xml version=\"1.0>\" ?>" + Nested(300, "<a>", "</a>"), 256, false },
            { "byte-order mark", "\xEF\xBB\xBF" + Nested(300, "<a>", "</a>"), 256, false },
            { "stops where the parser fails", "<r></x>" + Nested(300, "<a>", "</a>"), 1, true },
            { "empty", "", 0, true },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(Outcome(c.name, c.within), Outcome(c.name, IsXmlNestingWithin(c.text.c_str(), c.maxDepth)));
    }

    TEST(Setters_MarkModified_AndDeletionsOnlyWhenTheyRemoveSomething)
    {
        XmlOptions options;
        CHECK(!options.GetModified());
        options.DeleteAll();
        options.DeleteValue("missing");
        CHECK(!options.GetModified());
        options.SetInt("k", 1);
        CHECK(options.GetModified());
        CHECK_EQUAL(2.5f, options.GetFloat("k", 2.5f));
        CHECK_EQUAL("d", options.GetString("k", "d"));
        CHECK(options.HasValue("k"));
        options.SetString("k", "s");
        CHECK_EQUAL(9, options.GetInt("k", 9));
        options.DeleteValue("k");
        CHECK(!options.HasValue("k"));
        CHECK(options.GetModified());
    }

    TEST(Save_ToAFolderThatDoesNotExist_FailsAndLeavesTheModifiedFlag)
    {
        XmlOptions options;
        CHECK(!options.Save("/nonexistent/folder/prefs"));
        CHECK(!options.GetModified());
        options.SetInt("k", 1);
        CHECK(!options.Save("/nonexistent/folder/prefs"));
        CHECK(options.GetModified());
    }
}
