#include "Runtime/Bootstrap/BootConfig.h"

#include "Runtime/Bootstrap/BootConfigParameterData.h"
#include "Runtime/Bootstrap/BootConfigTestSupport.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

#include <string>
#include <vector>

namespace
{
    // Keys in order with their values: "'a'['1'|'2'] 'b'[] 'c'['']" is a with
    // two values, b without values and c with one empty value.
    std::string Describe(const BootConfig::Data& data)
    {
        std::string text;
        for (size_t i = 0; i < data.GetKeyCount(); ++i)
        {
            const char* const key = data.GetKey(i);
            if (!text.empty())
                text += ' ';
            text += std::string("'") + key + "'[";
            for (size_t j = 0; j < data.GetValueCount(key); ++j)
                text += std::string(j > 0 ? "|" : "") + "'" + data.GetValue(key, j) + "'";
            text += ']';
        }
        return text;
    }

    struct ReadCase
    {
        const char* name;
        const char* text;
        std::vector<const char*> arguments;
        const char* expected;
    };

    void CheckReadCases(const ReadCase* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const ReadCase& c = cases[i];
            BootConfig::Data data;
            data.Append("left over", "from before");
            data.InitFromString(c.arguments.empty() ? nullptr : const_cast<const char**>(c.arguments.data()), c.arguments.size(), c.text);
            CHECK_EQUAL(std::string(c.name) + ": " + c.expected, std::string(c.name) + ": " + Describe(data));
        }
    }
}

UNIT_TEST_SUITE(BootConfig)
{
    TEST(InitFromString_ReadsTheTextForm)
    {
        const ReadCase cases[] = {
            { "the file lines with the command line", " key1 = value1\n key2 = value2\n key2 = value2x\n key3 = value3", { "-key2", "param2" },
                "'key1'['value1'] 'key2'['param2'] 'key3'['value3']" },
            { "empty text", "", {}, "" },
            { "only white space", " \t\r\n\v\f \n", {}, "" },
            { "a line without equals", "flag", {}, "'flag'[]" },
            { "a line without equals before another", "flag\nkey=value", {}, "'flag'[] 'key'['value']" },
            { "equals inside the value", "a=b=c", {}, "'a'['b=c']" },
            { "blanks inside a key stay", "  my key \t= my value \t\n", {}, "'my key'['my value']" },
            { "carriage return and line feed", "a = 1\r\nb = 2\r\n", {}, "'a'['1'] 'b'['2']" },
            { "vertical tab and form feed end lines", "a=1\vb=2\fc", {}, "'a'['1'] 'b'['2'] 'c'[]" },
            { "a key given in two cases collects under its first form", "Key = 1\nKEY = 2", {}, "'Key'['1'|'2']" },
            { "no comments and no quotes", "# note = \"x\"", {}, "'# note'['\"x\"']" },
            { "only an equals sign", "=", {}, "''['']" },
            { "a key and an equals sign at the end", "key =", {}, "'key'['']" },
            { "two line feeds at the end, then the arguments", "a=1\n\n", { "-b" }, "'a'['1'] 'b'[]" },
            { "a key without equals at the end, then the arguments", "a", { "x" }, "'a'[] ''['x']" },
            { "the text ends at its first zero byte", "a=1\0b=2", {}, "'a'['1']" },
        };
        CheckReadCases(cases, sizeof(cases) / sizeof(cases[0]));
    }

    TEST(Init_MergesTheCommandLine)
    {
        const ReadCase cases[] = {
            { "a repeated option keeps its last values", "", { "-key", "a", "-key", "b" }, "'key'['b']" },
            { "a negative number is a value", "", { "-key", "-5" }, "'key'['-5']" },
            { "a lone dash is a value", "", { "-" }, "''['-']" },
            { "values before the first option belong to the empty key", "", { "v1", "v2", "-k", "v3" }, "''['v1'|'v2'] 'k'['v3']" },
            { "two dashes keep one in the key", "", { "--name", "x" }, "'-name'['x']" },
            { "a null argument only makes the current key present", "", { "-k", nullptr }, "'k'[]" },
            { "a null argument first makes the empty key present", "", { nullptr }, "''[]" },
            { "an option replaces the values of the file, others stay", "a=1\nb=2\nb=3", { "-B", "4" }, "'a'['1'] 'b'['4']" },
            { "an option without values empties the key of the file", "a=1", { "-a" }, "'a'[]" },
        };
        CheckReadCases(cases, sizeof(cases) / sizeof(cases[0]));
    }

    TEST(CheckKeyValuePairExists_ComparesTheFirstValueWithoutRegardToCase)
    {
        ScopedGlobalBootConfig config("mode = Connect\nmode = other\nflag\nempty =");
        CHECK(BootConfig::CheckKeyValuePairExists("mode", "connect"));
        CHECK(BootConfig::CheckKeyValuePairExists("MODE", "CONNECT"));
        CHECK(!BootConfig::CheckKeyValuePairExists("mode", "other"));
        CHECK(!BootConfig::CheckKeyValuePairExists("mode", "connec"));
        CHECK(!BootConfig::CheckKeyValuePairExists("flag", ""));
        CHECK(BootConfig::CheckKeyValuePairExists("empty", ""));
        CHECK(!BootConfig::CheckKeyValuePairExists("missing", "connect"));
        CHECK(!BootConfig::CheckKeyValuePairExists("mode", nullptr));
    }

    TEST(GlobalForms_ReadAndFillTheProcessWideStore)
    {
        ScopedGlobalBootConfig config("a = 1\na = 2");
        CHECK(BootConfig::HasKey("A"));
        CHECK_EQUAL("2", BootConfig::GetValue("a", 1));
        CHECK_NULL(BootConfig::GetValue("a", 2));
        CHECK_EQUAL(&BootConfig::GetGlobalConfig(), &BootConfig::Internal::GetGlobalConfig());

        const char* arguments[] = { "-b", "3" };
        BootConfig::Init(arguments, 2);
        CHECK(!BootConfig::HasKey("a"));
        CHECK_EQUAL("3", BootConfig::GetValue("b"));
        CHECK(!BootConfig::HasKey(nullptr));
    }

    TEST(ParameterData_ReadsTheProcessWideStore)
    {
        ScopedGlobalBootConfig config("count = 7\nflag = Off\nname");
        CHECK_EQUAL(7, int(BootConfig::ParameterData<int>("count", 1)));
        CHECK_EQUAL(1, int(BootConfig::ParameterData<int>("missing", 1)));
        CHECK(!static_cast<bool>(BootConfig::ParameterData<bool>("flag", true)));
        CHECK(static_cast<bool>(BootConfig::ParameterData<bool>("name", false)));
        CHECK_NULL(static_cast<const char*>(BootConfig::ParameterData<const char*>("name", "default")));
        // A negative index has no value: the default, as past the end.
        CHECK_EQUAL(1, BootConfig::ParameterData<int>("count", 1)[-1]);
    }

    TEST(BoolParameter_AtAnIndex_ReadsThatValue_AndPastTheLastValueGivesTheDefault)
    {
        BootConfig::Data data;
        data.Append("flags", "off");
        data.Append("flags", "on");
        data.Append("flags", "maybe");
        data.Append("bare", nullptr);
        struct Case
        {
            const char* key;
            int index;
            bool defaultValue;
            bool expected;
        };
        const Case cases[] = {
            { "flags", 0, true, false },
            { "flags", 1, false, true },
            { "flags", 2, true, true },
            { "flags", 2, false, false },
            { "flags", 3, true, true },
            { "flags", 3, false, false },
            { "flags", -1, false, false },
            // A key without values is a flag that is set, at index 0 only.
            { "bare", 0, false, true },
            { "bare", 1, false, false },
            { "bare", 1, true, true },
            { "missing", 0, false, false },
            { "missing", 0, true, true },
        };
        for (const Case& c : cases)
        {
            const BootConfig::ParameterData<bool> parameter(data, c.key, c.defaultValue);
            const std::string what = std::string(c.key) + "[" + std::to_string(c.index) + "] default " + (c.defaultValue ? "true" : "false");
            CHECK_EQUAL(what + (c.expected ? ": true" : ": false"), what + (parameter[c.index] ? ": true" : ": false"));
        }
        // Values of other types past the end, as for a flag.
        CHECK_EQUAL(std::string("default"), std::string(BootConfig::ParameterData<const char*>(data, "bare", "default")[1]));
        CHECK_NULL(BootConfig::ParameterData<const char*>(data, "bare", "default")[0]);
    }

    TEST(ParameterParser_ReadsWordsAndNumbers)
    {
        struct BoolCase
        {
            const char* text;
            bool defaultValue;
            bool expected;
        };
        const BoolCase bools[] = {
            { "TRUE", false, true }, { "Yes", false, true }, { "ON", false, true }, { "FALSE", true, false },
            { "No", true, false }, { "OFF", true, false }, { " true", false, false }, { "2", true, true },
        };
        for (const BoolCase& c : bools)
            CHECK_EQUAL(std::string(c.text) + (c.expected ? " true" : " false"),
                std::string(c.text) + (BootConfig::ParameterParser<bool>().Parse(c.text, c.defaultValue) ? " true" : " false"));

        CHECK_EQUAL(42, BootConfig::ParameterParser<int>().Parse("  42 apples", 1));
        CHECK_EQUAL(1, BootConfig::ParameterParser<int>().Parse("apples 42", 1));
        CHECK_EQUAL(-12, BootConfig::ParameterParser<int>().Parse("-12", 1));
        CHECK_EQUAL(0x7fffffffffffffffL, BootConfig::ParameterParser<long>().Parse("9223372036854775807", 1));
        CHECK_EQUAL(18446744073709551615UL, BootConfig::ParameterParser<unsigned long>().Parse("18446744073709551615", 1));
        CHECK_EQUAL(4294967295u, BootConfig::ParameterParser<unsigned int>().Parse("4294967295", 1));
        CHECK_EQUAL(5u, BootConfig::ParameterParser<unsigned int>().Parse(nullptr, 5));
    }
}

INTEGRATION_TEST_SUITE(BootConfigFiles)
{
    TEST(InitFromFile_ReadsSmallAndLargeFiles)
    {
        // Sizes around the largest text read on the stack (1998 bytes and its
        // terminating zero) and one far beyond it.
        const size_t sizes[] = { 1997, 1998, 1999, 100000 };
        for (size_t size : sizes)
        {
            ScopedTemporaryFolder folder;
            std::string text = "first = 1\n";
            const std::string last = "\nlast = 2";
            text.append(size - text.size() - last.size(), ' ');
            text += last;
            CHECK(WriteTextFile(folder.Join("boot.config"), text));

            BootConfig::Data data;
            const char* arguments[] = { "-extra" };
            CHECK(data.InitFromFile(arguments, 1, folder.Join("boot.config").c_str()));
            CHECK_EQUAL(std::to_string(size) + ": 'first'['1'] 'last'['2'] 'extra'[]", std::to_string(size) + ": " + Describe(data));
        }
    }

    TEST(InitFromFile_OfAFolderOrNothing_ReturnsFalseAndKeepsTheStore)
    {
        ScopedTemporaryFolder folder;
        BootConfig::Data data;
        data.Append("kept", "1");
        CHECK(!data.InitFromFile(nullptr, 0, folder.Path().c_str()));
        CHECK(!data.InitFromFile(nullptr, 0, folder.Join("missing").c_str()));
        CHECK(!data.InitFromFile(nullptr, 0, nullptr));
        CHECK_EQUAL("'kept'['1']", Describe(data));
    }

    TEST(SaveToFile_WritesOneLinePerValue_AndAKeyWithoutValuesComesBackWithAnEmptyOne)
    {
        ScopedTemporaryFolder folder;
        const std::string path = folder.Join("saved.config");
        BootConfig::Data data;
        data.Append("flag", nullptr);
        data.Append("Key", "a");
        data.Append("key", "b");
        data.Append("empty", "");
        CHECK(data.SaveToFile(path.c_str()));
        CHECK_EQUAL("flag=\nKey=a\nKey=b\nempty=\n", ReadTextFile(path));

        BootConfig::Data readBack;
        CHECK(readBack.InitFromFile(nullptr, 0, path.c_str()));
        CHECK_EQUAL("'flag'[''] 'Key'['a'|'b'] 'empty'['']", Describe(readBack));

        CHECK(!data.SaveToFile(folder.Join("missing/saved.config").c_str()));
        CHECK(!data.SaveToFile(nullptr));
    }

    TEST(InitFromFileFormatted_FillsTheProcessWideStoreFromTheFormattedPath)
    {
        ScopedTemporaryFolder folder;
        CHECK(WriteTextFile(folder.Join("Data/boot.config"), "headless=\nmode = Listen\n"));
        ScopedGlobalBootConfig config("before = 1");
        const char* arguments[] = { "-mode", "Connect" };

        CHECK(!BootConfig::InitFromFileFormatted(arguments, 2, "%s/%s", folder.Join("Missing").c_str(), "boot.config"));
        CHECK_EQUAL("'before'['1']", Describe(BootConfig::GetGlobalConfig()));
        const std::string tooLong(5000, 'x');
        CHECK(!BootConfig::InitFromFileFormatted(arguments, 2, "%s/%s", tooLong.c_str(), "boot.config"));
        CHECK_EQUAL("'before'['1']", Describe(BootConfig::GetGlobalConfig()));

        CHECK(BootConfig::InitFromFileFormatted(arguments, 2, "%s/%s", folder.Join("Data").c_str(), "boot.config"));
        CHECK_EQUAL("'headless'[''] 'mode'['Connect']", Describe(BootConfig::GetGlobalConfig()));
        CHECK(BootConfig::CheckKeyValuePairExists("mode", "connect"));
    }
}
