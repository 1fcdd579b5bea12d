#include "Runtime/Bootstrap/BootConfigData.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <stdio.h>
#include <stdlib.h>

namespace
{
    struct BootConfigFixture
    {
        BootConfig::Data config;
    };

    // Beside the other temporary files of the process.
    core::string GetWritableTestFilePath(const core::string& name)
    {
        return AppendPathName(GetUserAppCacheFolder(), name);
    }

    void ReportUnableToWriteTestFile(const core::string& path, int line)
    {
        UNITTEST_CURRENT_RESULTS().OnTestFailure(UnitTest::TestDetails(**UnitTest::CurrentTest::Details(), __FILE__, line),
            Format("Unable to write test file '%s'", path.c_str()).c_str());
        UNITTEST_BREAK_ON_FAILURE();
    }
}

UNIT_TEST_SUITE(BootConfigData)
{
    TEST_FIXTURE(BootConfigFixture, GetFirstKey_MatchesKeyName_ForOneAddedKey)
    {
        config.Append("key", "value1");
        CHECK(config.HasKey("key"));
    }

    TEST_FIXTURE(BootConfigFixture, GetFirstKey_MatchesKeyName_ForOneAddedKeyWithoutValue)
    {
        config.Append("key", nullptr);
        CHECK_EQUAL("key", config.GetKey(0));
    }

    TEST_FIXTURE(BootConfigFixture, GetFirstKey_MatchesKeyName_ForOneAddedKeyWithEmptyStringValue)
    {
        config.Append("key", "");
        CHECK_EQUAL("key", config.GetKey(0));
    }

    TEST_FIXTURE(BootConfigFixture, GetSecondKey_MatchesKeyName_ForOneAddedKey)
    {
        config.Append("key", "value1");
        CHECK_NULL(config.GetKey(1));
    }

    TEST_FIXTURE(BootConfigFixture, GetSecondKey_ReturnNull__ForOneAddedKeyWithoutValue)
    {
        config.Append("key", nullptr);
        CHECK_NULL(config.GetKey(1));
    }

    TEST_FIXTURE(BootConfigFixture, GetSecondKey_ReturnNull__ForOneAddedKeyWithEmptyStringValue)
    {
        config.Append("key", "");
        CHECK_NULL(config.GetKey(1));
    }

    TEST_FIXTURE(BootConfigFixture, GetKeyCount_ReturnZero_ForEmptyBootConfig)
    {
        CHECK_EQUAL(0u, config.GetKeyCount());
    }

    TEST_FIXTURE(BootConfigFixture, GetKeyCount_ReturnOne_ForOneAddedKey)
    {
        config.Append("key", "value1");
        CHECK_EQUAL(1u, config.GetKeyCount());
    }

    TEST_FIXTURE(BootConfigFixture, GetKeyCount_ReturnOne_ForOneAddedKeyWithoutValue)
    {
        config.Append("key", nullptr);
        CHECK_EQUAL(1u, config.GetKeyCount());
    }

    TEST_FIXTURE(BootConfigFixture, GetKeyCount_ReturnOne_ForOneAddedKeyWithEmptyStringValue)
    {
        config.Append("key", "");
        CHECK_EQUAL(1u, config.GetKeyCount());
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnNull_ForNonExistentKey)
    {
        CHECK_NULL(config.GetValue("key"));
        CHECK_NULL(config.GetValue("key", 4721));
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnNull_ForNonExistentValues)
    {
        config.Append("key", "value0");
        config.Append("key", "value1");
        CHECK_NULL(config.GetValue("key", 2));
        CHECK_NULL(config.GetValue("key", 4721));
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnNull_ForKeyWithoutValue)
    {
        config.Append("key", nullptr);
        CHECK_NULL(config.GetValue("key", 0));
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnOnenEmptyString_ForKeyWithEmptyStringValue)
    {
        config.Append("key", "");
        CHECK_EQUAL("", config.GetValue("key", 0));
        CHECK_NULL(config.GetValue("key", 1));
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnOneMatchingString_ForKeyWithOneValue)
    {
        config.Append("key", "value1");
        CHECK_EQUAL("value1", config.GetValue("key", 0));
        CHECK_NULL(config.GetValue("key", 1));
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnTwoMatchingStrings_ForKeyWithTwoValues)
    {
        config.Append("key", "value1");
        config.Append("key", "value2");
        CHECK_EQUAL("value1", config.GetValue("key", 0));
        CHECK_EQUAL("value2", config.GetValue("key", 1));
        CHECK_NULL(config.GetValue("key", 2));
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnOneEmptyString_ForKeyWithOneEmptyStringValue)
    {
        config.Append("key", "");
        CHECK_EQUAL("", config.GetValue("key", 0));
        CHECK_NULL(config.GetValue("key", 2));
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnTwoEmptyStrings_ForKeyWithTwoEmptyStringValues)
    {
        config.Append("key", "");
        config.Append("key", "");
        CHECK_EQUAL("", config.GetValue("key", 0));
        CHECK_EQUAL("", config.GetValue("key", 1));
        CHECK_NULL(config.GetValue("key", 2));
    }

    TEST_FIXTURE(BootConfigFixture, GetValue_ReturnMatchingValue_ForKeyThatOnlyDifferInCasing)
    {
        config.Append("key", "value0");
        config.Append("key", "value1");
        config.Append("key", "value2");
        CHECK_EQUAL("value0", config.GetValue("KEY", 0));
        CHECK_EQUAL("value1", config.GetValue("kEY", 1));
        CHECK_EQUAL("value2", config.GetValue("KEy", 2));
    }

    TEST_FIXTURE(BootConfigFixture, GetValueCount_ReturnZero_ForNonExistentKey)
    {
        CHECK_EQUAL(0u, config.GetValueCount("key"));
    }

    TEST_FIXTURE(BootConfigFixture, GetValueCount_ReturnZero_ForKeyWithoutValue)
    {
        config.Append("key", nullptr);
        CHECK_EQUAL(0u, config.GetValueCount("key"));
    }

    TEST_FIXTURE(BootConfigFixture, GetValueCount_ReturnOne_ForKeyWithOneEmptyStringValues)
    {
        config.Append("key", "");
        CHECK_EQUAL(1u, config.GetValueCount("key"));
    }

    TEST_FIXTURE(BootConfigFixture, GetValueCount_ReturnTwo_ForKeyWithTwoEmptyStringValues)
    {
        config.Append("key", "");
        config.Append("key", "");
        CHECK_EQUAL(2u, config.GetValueCount("key"));
    }

    TEST_FIXTURE(BootConfigFixture, HasKey_IsTrue_ForKeyWithoutValue)
    {
        config.Append("key", nullptr);
        CHECK(config.HasKey("key"));
    }

    TEST_FIXTURE(BootConfigFixture, HasKey_IsTrue_ForKeyWithEmptyStringValue)
    {
        config.Append("key", "");
        CHECK(config.HasKey("key"));
    }

    TEST_FIXTURE(BootConfigFixture, HasKey_IsTrue_ForKeyWithOneValue)
    {
        config.Append("key", "value1");
        CHECK(config.HasKey("key"));
    }

    TEST_FIXTURE(BootConfigFixture, HasKey_IsTrue_ForKeyWithMultipleValues)
    {
        config.Append("key", "value1");
        config.Append("key", "value2");
        CHECK(config.HasKey("key"));
    }

    TEST_FIXTURE(BootConfigFixture, HasKey_IsTrue_ForKeysThatOnlyDifferInCasing)
    {
        config.Append("key1", nullptr);
        config.Append("Key2", nullptr);
        config.Append("keY3", nullptr);
        CHECK(config.HasKey("kEy1"));
        CHECK(config.HasKey("KEY1"));
        CHECK(config.HasKey("kEy2"));
        CHECK(config.HasKey("KEY2"));
        CHECK(config.HasKey("kEy3"));
        CHECK(config.HasKey("KEY3"));
    }

    TEST_FIXTURE(BootConfigFixture, Append_AddsValueToExisitingKeyThatOnlyDifferInCasing)
    {
        config.Append("key", "value0");
        config.Append("Key", "value1");
        config.Append("keY", "value2");
        CHECK_EQUAL("value0", config.GetValue("key", 0));
        CHECK_EQUAL("value1", config.GetValue("key", 1));
        CHECK_EQUAL("value2", config.GetValue("key", 2));
        CHECK_EQUAL(3u, config.GetValueCount("key"));
    }

    TEST_FIXTURE(BootConfigFixture, Append_DoesNotAddValuesToPartiallyMatchingKeys)
    {
        config.Append("key1", "key1value1");
        config.Append("key", "keyvalue1");
        config.Append("key2", "key2value1");
        config.Append("key1", "key1value2");
        config.Append("key", "keyvalue2");
        config.Append("key2", "key2value2");
        CHECK_EQUAL(2u, config.GetValueCount("key"));
        CHECK_EQUAL(2u, config.GetValueCount("key1"));
        CHECK_EQUAL(2u, config.GetValueCount("key2"));
    }

    TEST_FIXTURE(BootConfigFixture, Set_WithValue_OverridesPreExistingKeyValues)
    {
        config.Append("key", "value0");
        config.Append("key", "value1");
        config.Set("key", "newvalue0");
        CHECK_EQUAL("newvalue0", config.GetValue("key", 0));
        CHECK_NULL(config.GetValue("key", 1));
    }

    TEST_FIXTURE(BootConfigFixture, Set_WithoutValue_RemovesPreExistingValues)
    {
        config.Append("key", "value0");
        config.Append("key", "value1");
        config.Set("key", nullptr);
        CHECK(config.HasKey("key"));
        CHECK_NULL(config.GetValue("key", 0));
    }

    TEST_FIXTURE(BootConfigFixture, InitFromString_CanParseKeysWithSingleValue)
    {
        config.InitFromString(nullptr, 0,
            "1 = value1 \n"
            "             2 = value2 \n"
            "             3 = value3 \n"
            "             4 = value4 \n"
            "             5 = value5");
        CHECK_EQUAL("value1", config.GetValue("1", 0));
        CHECK_EQUAL("value2", config.GetValue("2", 0));
        CHECK_EQUAL("value3", config.GetValue("3", 0));
        CHECK_EQUAL("value4", config.GetValue("4", 0));
        CHECK_EQUAL("value5", config.GetValue("5", 0));
    }

    TEST_FIXTURE(BootConfigFixture, InitFromString_CanParseKeysWithMultipleValues)
    {
        config.InitFromString(nullptr, 0,
            "1 = value10 \n"
            "             1 = value11 \n"
            "             2 = value20 \n"
            "             2 = value21 \n"
            "             3 = value30 \n"
            "             3 = value31 \n"
            "             4 = value40 \n"
            "             4 = value41 \n"
            "             5 = value50 \n"
            "             5 = value51");
        CHECK_EQUAL("value10", config.GetValue("1", 0));
        CHECK_EQUAL("value11", config.GetValue("1", 1));
        CHECK_EQUAL("value20", config.GetValue("2", 0));
        CHECK_EQUAL("value21", config.GetValue("2", 1));
        CHECK_EQUAL("value30", config.GetValue("3", 0));
        CHECK_EQUAL("value31", config.GetValue("3", 1));
        CHECK_EQUAL("value40", config.GetValue("4", 0));
        CHECK_EQUAL("value41", config.GetValue("4", 1));
        CHECK_EQUAL("value50", config.GetValue("5", 0));
        CHECK_EQUAL("value51", config.GetValue("5", 1));
    }

    TEST_FIXTURE(BootConfigFixture, InitFromString_SkipsEmptyLines)
    {
        config.InitFromString(nullptr, 0,
            "1 = value1 \n\n\n"
            "             2 = value2 \n\n\n"
            "             3 = value3 \n\n\n"
            "             4 = value4 \n\n\n"
            "             5 = value5 \n\n\n");
        CHECK_EQUAL("value1", config.GetValue("1", 0));
        CHECK_EQUAL("value2", config.GetValue("2", 0));
        CHECK_EQUAL("value3", config.GetValue("3", 0));
        CHECK_EQUAL("value4", config.GetValue("4", 0));
        CHECK_EQUAL("value5", config.GetValue("5", 0));
        CHECK(!config.HasKey(""));
    }

    TEST_FIXTURE(BootConfigFixture, InitFromString_CanAddEmptyStringKeyValues)
    {
        config.InitFromString(nullptr, 0,
            "1 = value1 \n"
            "               = empty0 \n"
            "             2 = value2 \n"
            "               = empty1");
        CHECK_EQUAL("empty0", config.GetValue("", 0));
        CHECK_EQUAL("empty1", config.GetValue("", 1));
        CHECK_EQUAL("value1", config.GetValue("1", 0));
        CHECK_EQUAL("value2", config.GetValue("2", 0));
    }

    TEST_FIXTURE(BootConfigFixture, InitFromString_CanAddKeysWithEmptyValue)
    {
        config.InitFromString(nullptr, 0,
            "1 = value1 \n"
            "             empty =    \n"
            "             2 = value2 \n"
            "             empty =    \n"
            "             3 = value3 \n"
            "             empty =");
        CHECK_EQUAL("", config.GetValue("empty", 0));
        CHECK_EQUAL("", config.GetValue("empty", 1));
        CHECK_EQUAL("", config.GetValue("empty", 2));
        CHECK_EQUAL("value1", config.GetValue("1", 0));
        CHECK_EQUAL("value2", config.GetValue("2", 0));
        CHECK_EQUAL("value3", config.GetValue("3", 0));
    }

    TEST_FIXTURE(BootConfigFixture, InitFromString_ReplaceAnyPriorData)
    {
        config.Append("0", "value00");
        config.Append("1", "value10");
        config.InitFromString(nullptr, 0, "1 = value1");
        CHECK_NULL(config.GetValue("0"));
        CHECK_EQUAL("value1", config.GetValue("1", 0));
    }

    TEST_FIXTURE(BootConfigFixture, InitFromString_ParametersOverrideStringContents)
    {
        const char* arguments[] = { "-key2", "param2" };
        config.InitFromString(arguments, 2,
            "key1 = value1 \n"
            "             key2 = value2 \n"
            "             key2 = value2x \n"
            "             key3 = value3");
        CHECK_EQUAL("value1", config.GetValue("key1", 0));
        CHECK_EQUAL("param2", config.GetValue("key2", 0));
        CHECK_EQUAL("value3", config.GetValue("key3", 0));
        CHECK_EQUAL(1u, config.GetValueCount("key2"));
    }

    TEST_FIXTURE(BootConfigFixture, Init_TreatsInitialValuesAsValuesThatBelongToAnEmptyKey)
    {
        const char* arguments[] = { "no_key_value1", "no_key_value2" };
        config.Init(arguments, 2);
        CHECK_EQUAL("no_key_value1", config.GetValue("", 0));
        CHECK_EQUAL("no_key_value2", config.GetValue("", 1));
        CHECK_NULL(config.GetValue("", 2));
    }

    TEST_FIXTURE(BootConfigFixture, Init_TreatsDashPrefixedStringsAsKeys)
    {
        const char* arguments[] = { "-key1", "-key2" };
        config.Init(arguments, 2);
        CHECK(config.HasKey("key1"));
        CHECK(config.HasKey("key2"));
    }

    TEST_FIXTURE(BootConfigFixture, Init_TreatsNonDashPrefixedStringsAfterKeyAsValues)
    {
        const char* arguments[] = { "-key", "key_value1", "key_value2" };
        config.Init(arguments, 3);
        CHECK_EQUAL("key_value1", config.GetValue("key", 0));
        CHECK_EQUAL("key_value2", config.GetValue("key", 1));
    }

    TEST_FIXTURE(BootConfigFixture, Init_TreatsNegativeNumbersAsValues)
    {
        const char* arguments[] = { "-key", "-1", "-2" };
        config.Init(arguments, 3);
        CHECK_EQUAL("-1", config.GetValue("key", 0));
        CHECK_EQUAL("-2", config.GetValue("key", 1));
    }

    TEST_FIXTURE(BootConfigFixture, Init_TreatsSingleDashAsValue)
    {
        const char* arguments[] = { "-key", "-" };
        config.Init(arguments, 2);
        CHECK_EQUAL("-", config.GetValue("key", 0));
    }

    TEST_FIXTURE(BootConfigFixture, Init_OverridesPreExistingKey)
    {
        config.Append("key", "value");
        const char* arguments[] = { "-key" };
        config.Init(arguments, 1);
        CHECK_NULL(config.GetValue("key", 0));
    }

    TEST_FIXTURE(BootConfigFixture, Init_AppendsInitialValuesToEmptyKey)
    {
        const char* arguments[] = { "value1", "value2" };
        config.Init(arguments, 2);
        CHECK_EQUAL("value2", config.GetValue("", 1));
    }

    TEST_FIXTURE(BootConfigFixture, Init_LastKeyOverridesPreviousKey)
    {
        const char* arguments[] = { "-key", "value1", "-key", "value2" };
        config.Init(arguments, 4);
        CHECK_EQUAL("value2", config.GetValue("key", 0));
    }

    TEST_FIXTURE(BootConfigFixture, Init_ReplaceAnyPriorData)
    {
        config.Append("key0", "value00");
        config.Append("key1", "value10");
        const char* arguments[] = { "-key1", "value1" };
        config.Init(arguments, 2);
        CHECK_NULL(config.GetValue("key0"));
        CHECK_EQUAL("value1", config.GetValue("key1", 0));
    }
}

REGRESSION_TEST_SUITE(BootConfigData)
{
    TEST_FIXTURE(BootConfigFixture, InitFromString_WithRandomStringData_DoesntCrash)
    {
        char text[16384];
        srand(73);
        for (size_t i = 0; i + 1 < sizeof(text); ++i)
            text[i] = char((rand() & 126) + 1);
        text[sizeof(text) - 1] = '\0';
        config.InitFromString(nullptr, 0, text);
    }
}

INTEGRATION_TEST_SUITE(BootConfigData)
{
    TEST_FIXTURE(BootConfigFixture, InitFromFile_WithInvalidFileName_ReturnFalse)
    {
        CHECK(!config.InitFromFile(NULL, 0, GetWritableTestFilePath("/invald_file_name_2251").c_str()));
    }

    TEST_FIXTURE(BootConfigFixture, InitFromFile_WithValidFile_LoadsAllKeysAndValues)
    {
        const core::string path = GetWritableTestFilePath("BootConfig.test");
        FILE* const file = fopen(path.c_str(), "wb");
        if (file == nullptr)
        {
            ReportUnableToWriteTestFile(path, __LINE__);
            return;
        }
        // The terminating zero goes into the file too.
        const char text[] =
            "1 = value1 \n"
            "                 2 = value2 \n"
            "                 3 = value3 \n"
            "                 4 = value4 \n"
            "                 5 = value5";
        fwrite(text, 1, sizeof(text), file);
        fclose(file);

        config.InitFromFile(nullptr, 0, path.c_str());
        CHECK_EQUAL("value1", config.GetValue("1", 0));
        CHECK_EQUAL("value2", config.GetValue("2", 0));
        CHECK_EQUAL("value3", config.GetValue("3", 0));
        CHECK_EQUAL("value4", config.GetValue("4", 0));
        CHECK_EQUAL("value5", config.GetValue("5", 0));
        remove(path.c_str());
    }

    TEST(SaveToFile_WithValidFileName_StoresAllKeysAndValuesToDisk)
    {
        const core::string path = GetWritableTestFilePath("BootConfig.test");
        {
            BootConfig::Data original;
            original.Append("", "origvalue1");
            original.Append("key1", "key1_origvalue1");
            original.Append("key1", "key1_origvalue2");
            original.Append("key1", "key1_origvalue3");
            original.Append("key2", "key2_origvalue1");
            if (!original.SaveToFile(path.c_str()))
            {
                ReportUnableToWriteTestFile(path, __LINE__);
                return;
            }
        }
        {
            BootConfig::Data config;
            config.InitFromFile(nullptr, 0, path.c_str());
            CHECK_EQUAL("origvalue1", config.GetValue("", 0));
            CHECK_NULL(config.GetValue("", 1));
            CHECK_EQUAL("key1_origvalue1", config.GetValue("key1", 0));
            CHECK_EQUAL("key1_origvalue2", config.GetValue("key1", 1));
            CHECK_EQUAL("key1_origvalue3", config.GetValue("key1", 2));
            CHECK_NULL(config.GetValue("key1", 3));
            CHECK_EQUAL("key2_origvalue1", config.GetValue("key2", 0));
            CHECK_NULL(config.GetValue("key2", 1));
        }
        remove(path.c_str());
    }
}
