#include "Runtime/Misc/SystemInfo.h"

#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

namespace SystemInfoTestsDetail
{
    void AllLanguageCodes(Testing::TestCaseEmitter<core::string, SystemLanguage>& emitter)
    {
        struct Group
        {
            SystemLanguage language;
            const char* codes[20];
        };
        const Group groups[] = {
            { SystemLanguageAfrikaans, { "af" } },
            { SystemLanguageArabic, { "ar-ae", "ar-bh", "ar-dz", "ar-eg", "ar-iq", "ar-jo", "ar-kw", "ar-lb", "ar-ly", "ar-ma", "ar-om", "ar-qa",
                                        "ar-sa", "ar-sy", "ar-tn", "ar-ye" } },
            { SystemLanguageBelarusian, { "be" } },
            { SystemLanguageBulgarian, { "bg" } },
            { SystemLanguageCatalan, { "ca" } },
            { SystemLanguageCzech, { "cs" } },
            { SystemLanguageDanish, { "da" } },
            { SystemLanguageGerman, { "de", "de-at", "de-ch", "de-li", "de-lu" } },
            { SystemLanguageGreek, { "el" } },
            { SystemLanguageEnglish, { "en", "en-au", "en-bz", "en-ca", "en-gb", "en-ie", "en-jm", "en-nz", "en-tt", "en-us", "en-za" } },
            { SystemLanguageSpanish, { "es", "es-ar", "es-bo", "es-cl", "es-co", "es-cr", "es-do", "es-ec", "es-gt", "es-hn", "es-mx", "es-ni",
                                         "es-pa", "es-pe", "es-pr", "es-py", "es-sv", "es-uy", "es-ve" } },
            { SystemLanguageEstonian, { "et" } },
            { SystemLanguageBasque, { "eu" } },
            { SystemLanguageFinnish, { "fi" } },
            { SystemLanguageFaroese, { "fo" } },
            { SystemLanguageFrench, { "fr", "fr-be", "fr-ca", "fr-ch", "fr-lu" } },
            { SystemLanguageHebrew, { "he" } },
            { SystemLanguageHungarian, { "hu" } },
            { SystemLanguageIndonesian, { "id" } },
            { SystemLanguageIcelandic, { "is" } },
            { SystemLanguageItalian, { "it", "it-ch" } },
            { SystemLanguageJapanese, { "ja" } },
            { SystemLanguageKorean, { "ko" } },
            { SystemLanguageLithuanian, { "lt" } },
            { SystemLanguageLatvian, { "lv" } },
            { SystemLanguageDutch, { "nl", "nl-be" } },
            { SystemLanguageNorwegian, { "no" } },
            { SystemLanguagePolish, { "pl" } },
            { SystemLanguagePortuguese, { "pt", "pt-br" } },
            { SystemLanguageRomanian, { "ro", "ro-mo" } },
            { SystemLanguageRussian, { "ru", "ru-mo" } },
            { SystemLanguageSlovak, { "sk" } },
            { SystemLanguageSlovenian, { "sl" } },
            { SystemLanguageSerboCroatian, { "sr" } },
            { SystemLanguageSwedish, { "sv", "sv-fi" } },
            { SystemLanguageThai, { "th" } },
            { SystemLanguageTurkish, { "tr" } },
            { SystemLanguageUkrainian, { "uk" } },
            { SystemLanguageVietnamese, { "vi" } },
            { SystemLanguageChinese, { "zh-cn" } },
            { SystemLanguageChineseSimplified, { "zh-hans" } },
            { SystemLanguageChineseTraditional, { "zh-hant" } },
            { SystemLanguageChinese, { "zh-hk", "zh-sg", "zh-tw" } },
            { SystemLanguageUnknown, { "" } },
        };
        for (const Group& group : groups)
        {
            for (const char* code : group.codes)
            {
                if (code == nullptr)
                    break;
                emitter.WithValues(core::string(code), group.language);
            }
        }
    }

    void GenerateTestCases(Testing::TestCaseEmitter<core::string, SystemLanguage>& emitter)
    {
        AllLanguageCodes(emitter);
    }
}

using namespace SystemInfoTestsDetail;

INTEGRATION_TEST_SUITE(SystemInfo)
{
    PARAMETRIC_TEST(ISOToSystemLanguage_CodeMatchesSystemLanguage, SystemInfoTestsDetail::GenerateTestCases, core::string code, SystemLanguage language)
    {
        CHECK_EQUAL(language, systeminfo::ISOToSystemLanguage(code));
    }
}
