// The user's language from the locale variables, the keyboard layout from the
// system's locale tool.
#include "Runtime/Misc/SystemInfo.h"

#include "PlatformDependent/Linux/ChildProcess.h"
#include "PlatformDependent/Linux/InfoFile.h"
#include "PlatformDependent/Linux/SystemInfoInternal.h"

#include <atomic>
#include <stdlib.h>
#include <string.h>

namespace
{
    // -1 until the first query.
    std::atomic<int32_t> gSystemLanguage(-1);

    struct LanguageCode
    {
        const char* code;
        SystemLanguage language;
    };

    // Compared in this order; "iw", "in" and "sr" are the older or related
    // codes some systems still report.
    const LanguageCode kLocaleLanguages[] = {
        { "af", SystemLanguageAfrikaans }, { "ar", SystemLanguageArabic }, { "eu", SystemLanguageBasque },
        { "be", SystemLanguageBelarusian }, { "bg", SystemLanguageBulgarian }, { "ca", SystemLanguageCatalan },
        { "zh", SystemLanguageChinese }, { "hr", SystemLanguageSerboCroatian }, { "cs", SystemLanguageCzech },
        { "da", SystemLanguageDanish }, { "nl", SystemLanguageDutch }, { "en", SystemLanguageEnglish },
        { "et", SystemLanguageEstonian }, { "fo", SystemLanguageFaroese }, { "fi", SystemLanguageFinnish },
        { "fr", SystemLanguageFrench }, { "de", SystemLanguageGerman }, { "el", SystemLanguageGreek },
        { "he", SystemLanguageHebrew }, { "iw", SystemLanguageHebrew }, { "hu", SystemLanguageHungarian },
        { "is", SystemLanguageIcelandic }, { "id", SystemLanguageIndonesian }, { "in", SystemLanguageIndonesian },
        { "it", SystemLanguageItalian }, { "ja", SystemLanguageJapanese }, { "ko", SystemLanguageKorean },
        { "lv", SystemLanguageLatvian }, { "lt", SystemLanguageLithuanian }, { "no", SystemLanguageNorwegian },
        { "pl", SystemLanguagePolish }, { "pt", SystemLanguagePortuguese }, { "ro", SystemLanguageRomanian },
        { "ru", SystemLanguageRussian }, { "sr", SystemLanguageSerboCroatian }, { "sk", SystemLanguageSlovak },
        { "sl", SystemLanguageSlovenian }, { "es", SystemLanguageSpanish }, { "sv", SystemLanguageSwedish },
        { "th", SystemLanguageThai }, { "tr", SystemLanguageTurkish }, { "uk", SystemLanguageUkrainian },
        { "vi", SystemLanguageVietnamese },
    };

    bool IsBlank(char character)
    {
        return character == ' ' || character == '\t';
    }
}

namespace systeminfo
{
    core::string GetSystemLanguageISO()
    {
        const char* const variables[] = { "LC_MESSAGES", "LC_ALL", "LANG" };
        for (const char* variable : variables)
        {
            // Set to an empty value still counts: it names the default locale.
            const char* value = getenv(variable);
            if (value == nullptr)
                continue;
            if (strlen(value) < 2)
                return core::string("en");
            return core::string(value, 2);
        }
        return core::string("en");
    }

    SystemLanguage GetSystemLanguage()
    {
        const int32_t cached = gSystemLanguage.load(std::memory_order_acquire);
        if (cached >= 0)
            return static_cast<SystemLanguage>(cached);
        SystemLanguage language = SystemLanguageUnknown;
        const core::string code = GetSystemLanguageISO();
        for (const LanguageCode& entry : kLocaleLanguages)
        {
            if (code == entry.code)
            {
                language = entry.language;
                break;
            }
        }
        gSystemLanguage.store(language, std::memory_order_release);
        return language;
    }

    core::string GetKeyboardLayout()
    {
        const core::string tool = SystemInfoInternal::SystemPath("/usr/bin/localectl");
        char* arguments[] = { const_cast<char*>(tool.c_str()), const_cast<char*>("--no-pager"), const_cast<char*>("status"), nullptr };
        InfoFile entries(kMemTempAlloc);
        parseInfoFile(readDataFromChildProcess(tool.c_str(), arguments), entries);
        core::string layout("default");
        for (const InfoFileEntry& entry : entries)
        {
            if (entry.key != "X11 Layout")
                continue;
            const core::string& value = entry.value;
            size_t end = value.find(',');
            if (end == core::string::npos)
                end = value.size();
            size_t begin = 0;
            while (begin < end && IsBlank(value[begin]))
                ++begin;
            while (end > begin && IsBlank(value[end - 1]))
                --end;
            layout.assign(value.c_str() + begin, end - begin);
        }
        return layout;
    }
}
