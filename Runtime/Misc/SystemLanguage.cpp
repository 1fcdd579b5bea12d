// The platform-neutral half of the language queries: culture codes and the
// mapping of ISO codes.
#include "Runtime/Misc/SystemInfo.h"

#include <string.h>

namespace
{
    // Indexed by SystemLanguage, up to Unknown.
    const char* const kCultureCodes[] = {
        "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is", "id",
        "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro", "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-hans",
        "zh-hant", "",
    };
    static_assert(sizeof(kCultureCodes) / sizeof(kCultureCodes[0]) == SystemLanguageUnknown + 1, "one code per language");
}

namespace systeminfo
{
    const char* GetSystemLanguageCulture(int language)
    {
        if (language < 0 || language > SystemLanguageUnknown)
            return "";
        return kCultureCodes[language];
    }

    SystemLanguage ISOToSystemLanguage(const core::string& code)
    {
        const size_t compared = code.size() < 2 ? code.size() : 2;
        for (int language = SystemLanguageAfrikaans; language <= SystemLanguageVietnamese; ++language)
        {
            if (language == SystemLanguageChinese)
            {
                // Only an explicit script part tells simplified from traditional.
                if (code.find("zh") == core::string::npos)
                    continue;
                if (code.find("hans") != core::string::npos)
                    return SystemLanguageChineseSimplified;
                if (code.find("hant") != core::string::npos)
                    return SystemLanguageChineseTraditional;
                return SystemLanguageChinese;
            }
            const char* known = language == SystemLanguageSerboCroatian ? "sr" : kCultureCodes[language];
            if (compared == strlen(known) && strncmp(code.c_str(), known, compared) == 0)
                return static_cast<SystemLanguage>(language);
        }
        return SystemLanguageUnknown;
    }
}
