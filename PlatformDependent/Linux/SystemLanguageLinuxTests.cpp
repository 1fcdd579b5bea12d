#include "Runtime/Misc/SystemInfo.h"

#include "PlatformDependent/Linux/SystemInfoInternal.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace SystemLanguageLinuxTestsDetail
{
    // null: unset.
    struct LocaleCase
    {
        const char* messages;
        const char* all;
        const char* lang;
        const char* expected; // "<code> <language>"
    };

    void SetOrUnset(const char* name, const char* value)
    {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    // In a child: the language is computed once per process.
    void ReportLanguage(void* userData)
    {
        const LocaleCase& testCase = *static_cast<const LocaleCase*>(userData);
        SetOrUnset("LC_MESSAGES", testCase.messages);
        SetOrUnset("LC_ALL", testCase.all);
        SetOrUnset("LANG", testCase.lang);
        const SystemLanguage language = systeminfo::GetSystemLanguage();
        ReportLine("%s %d", systeminfo::GetSystemLanguageISO().c_str(), int(language));
        // Cached: a changed locale does not change the answer.
        setenv("LC_MESSAGES", "fi_FI", 1);
        if (systeminfo::GetSystemLanguage() != language)
            ReportLine("not cached");
    }

    // A folder standing in for "/" with the given locale tool.
    class ScopedLocaleTool
    {
    public:
        explicit ScopedLocaleTool(const char* script)
        {
            if (script != nullptr)
            {
                const std::string tool = m_Root.Join("usr/bin/localectl");
                WriteTextFile(tool, std::string("#!/bin/sh\n") + script);
                chmod(tool.c_str(), 0755);
            }
            SystemInfoInternal::SetSystemRootForTests(m_Root.Path().c_str());
        }
        ~ScopedLocaleTool() { SystemInfoInternal::SetSystemRootForTests(""); }

        std::string Join(const char* relative) const { return m_Root.Join(relative); }

    private:
        ScopedTemporaryFolder m_Root;
    };
}

using namespace SystemLanguageLinuxTestsDetail;

UNIT_TEST_SUITE(LinuxSystemLanguage)
{
    TEST(GetSystemLanguage_FollowsTheLocaleVariables)
    {
        const LocaleCase cases[] = {
            { nullptr, nullptr, "de_DE.UTF-8", "de 15" },
            { "fr_FR", nullptr, "de_DE", "fr 14" },
            { nullptr, "it_IT", "de_DE", "it 21" },
            { "", nullptr, "de_DE", "en 10" },
            { nullptr, nullptr, nullptr, "en 10" },
            { nullptr, nullptr, "C", "en 10" },
            { nullptr, nullptr, "POSIX", "PO 42" },
            { nullptr, nullptr, "zh_TW", "zh 6" },
            { nullptr, nullptr, "sr_RS", "sr 31" },
            { nullptr, nullptr, "hr_HR", "hr 31" },
            { nullptr, nullptr, "iw_IL", "iw 17" },
            { nullptr, nullptr, "in_ID", "in 20" },
            { nullptr, nullptr, "DE_de", "DE 42" },
        };
        for (const LocaleCase& testCase : cases)
        {
            const ChildProcessResult child = RunInChildProcess(ReportLanguage, const_cast<LocaleCase*>(&testCase));
            CHECK_EQUAL(std::string(testCase.expected) + "\n", ChildOutputOrFailure(child));
        }
    }

    TEST(GetSystemLanguageCulture_CodesOfTheTable)
    {
        struct Case
        {
            int language;
            const char* culture;
        };
        const Case cases[] = {
            { 0, "af" }, { 6, "zh" }, { 10, "en" }, { 15, "de" }, { 17, "he" }, { 31, "hr" }, { 39, "vi" }, { 40, "zh-hans" },
            { 41, "zh-hant" }, { 42, "" }, { 43, "" }, { -1, "" },
        };
        for (const Case& entry : cases)
            CHECK_EQUAL(entry.culture, systeminfo::GetSystemLanguageCulture(entry.language));
    }

    TEST(ISOToSystemLanguage_RecognisesOnlyTheTableCodes)
    {
        struct Case
        {
            const char* code;
            SystemLanguage expected;
        };
        const Case cases[] = {
            { "hr", SystemLanguageUnknown }, { "iw", SystemLanguageUnknown }, { "in", SystemLanguageUnknown },
            { "e", SystemLanguageUnknown }, { "EN", SystemLanguageUnknown }, { "xx-zh-hans", SystemLanguageChineseSimplified },
            { "zh", SystemLanguageChinese },
        };
        for (const Case& entry : cases)
            CHECK_EQUAL(entry.expected, systeminfo::ISOToSystemLanguage(core::string(entry.code)));
    }

    TEST(GetKeyboardLayout_ParsesTheLocaleToolsStatus)
    {
        struct Case
        {
            const char* script;
            const char* expected;
        };
        const Case cases[] = {
            { "printf '   System Locale: LANG=en_US.UTF-8\\n       X11 Layout: us,de\\n        X11 Model: pc105\\n'\n", "us" },
            { "printf 'X11 Layout: \\t fr \\t\\n'\n", "fr" },
            { "printf 'X11 Layout: us\\nX11 Layout:  ch , de\\n'\n", "ch" },
            { "printf 'X11 Layout: ,de\\n'\n", "" },
            { "printf 'VC Keymap: de\\n'\n", "default" },
            { "printf 'X11 Layout: us\\n'\nexit 1\n", "default" },
            { nullptr, "default" },
        };
        for (const Case& entry : cases)
        {
            ScopedLocaleTool tool(entry.script);
            CHECK_EQUAL(entry.expected, systeminfo::GetKeyboardLayout().c_str());
        }
    }

    TEST(GetKeyboardLayout_RunsTheToolWithItsArguments)
    {
        ScopedLocaleTool tool("printf '%s|' \"$@\" > \"${0%/*}/arguments\"\nprintf 'X11 Layout: gb\\n'\n");
        CHECK_EQUAL("gb", systeminfo::GetKeyboardLayout().c_str());
        CHECK_EQUAL("--no-pager|status|", ReadTextFile(tool.Join("usr/bin/arguments")));
    }
}
