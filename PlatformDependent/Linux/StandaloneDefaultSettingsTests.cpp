#include "PlatformDependent/Linux/StandaloneDefaultSettings.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PlayerPrefs.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace
{
    struct StoredKey
    {
        const char* key;
        int value;
    };

    struct ScreenDefaultsCase
    {
        const char* name;
        StandaloneScreenDefaults defaults;
        StoredKey keys[8];
        bool resolutionFromCommandLine;
        bool fullscreenFromCommandLine;
        int width;
        int height;
        int mode;
    };

    const char kWidthDefault[] = "Screenmanager Resolution Width Default";
    const char kHeightDefault[] = "Screenmanager Resolution Height Default";
    const char kNativeDefault[] = "Screenmanager Resolution Use Native Default";
    const char kModeDefault[] = "Screenmanager Fullscreen mode Default";
    const char kWidth[] = "Screenmanager Resolution Width";
    const char kHeight[] = "Screenmanager Resolution Height";
    const char kNative[] = "Screenmanager Resolution Use Native";
    const char kMode[] = "Screenmanager Fullscreen mode";

    const StandaloneScreenDefaults kWindowed1024 = { kWindowed, 1024, 768, false };

    // The system resolution is 1920 x 1080 throughout.
    const ScreenDefaultsCase kCases[] = {
        { "first run windowed", kWindowed1024, {}, false, false, 1024, 768, kWindowed },
        { "first run full screen native", { kFullScreenWindow, 1024, 768, true }, {}, false, false, 1920, 1080, kFullScreenWindow },
        { "remembered under the same defaults",
            kWindowed1024, { { kWidthDefault, 1024 }, { kHeightDefault, 768 }, { kNativeDefault, 0 }, { kWidth, 800 }, { kHeight, 600 } },
            false, false, 800, 600, kWindowed },
        { "new default width",
            { kWindowed, 1280, 768, false }, { { kWidthDefault, 1024 }, { kHeightDefault, 768 }, { kNativeDefault, 0 }, { kWidth, 800 }, { kHeight, 600 } },
            false, false, 1280, 768, kWindowed },
        { "new default width, size on the command line",
            { kWindowed, 1280, 768, false }, { { kWidthDefault, 1024 }, { kHeightDefault, 768 }, { kNativeDefault, 0 }, { kWidth, 800 }, { kHeight, 600 } },
            true, false, 800, 600, kWindowed },
        { "changed native default",
            kWindowed1024, { { kWidthDefault, 1024 }, { kHeightDefault, 768 }, { kNativeDefault, 1 }, { kWidth, 800 }, { kHeight, 600 } },
            false, false, 1024, 768, kWindowed },
        { "stored width 0",
            kWindowed1024, { { kWidthDefault, 1024 }, { kHeightDefault, 768 }, { kNativeDefault, 0 }, { kWidth, 0 }, { kHeight, -4 } },
            false, false, 1, 1, kWindowed },
        { "stored size past the largest window",
            kWindowed1024, { { kWidthDefault, 1024 }, { kHeightDefault, 768 }, { kNativeDefault, 0 }, { kWidth, 20000 }, { kHeight, 2147483647 } },
            false, false, 16384, 16384, kWindowed },
        { "use native while windowed",
            kWindowed1024, { { kWidthDefault, 1024 }, { kHeightDefault, 768 }, { kNativeDefault, 0 }, { kNative, 1 }, { kWidth, 800 }, { kHeight, 600 } },
            false, false, 800, 600, kWindowed },
        { "use native in full screen",
            { kFullScreenWindow, 1024, 768, false }, { { kWidthDefault, 1024 }, { kHeightDefault, 768 }, { kNativeDefault, 0 }, { kNative, 1 }, { kWidth, 800 }, { kHeight, 600 } },
            false, false, 1920, 1080, kFullScreenWindow },
        { "stored mode without its default", kWindowed1024, { { kMode, 1 } }, false, false, 1024, 768, kWindowed },
        { "stored mode under a different default", kWindowed1024, { { kModeDefault, 0 }, { kMode, 1 } }, false, false, 1024, 768, kWindowed },
        { "stored mode under the same default", kWindowed1024, { { kModeDefault, 3 }, { kMode, 1 } }, false, false, 1024, 768, kFullScreenWindow },
        { "stored mode, mode on the command line", kWindowed1024, { { kModeDefault, 0 }, { kMode, 0 } }, false, true, 1024, 768, kExclusiveFullScreen },
        { "no stored mode, mode on the command line", kWindowed1024, {}, false, true, 1024, 768, kWindowed },
        { "unknown stored mode", kWindowed1024, { { kModeDefault, 3 }, { kMode, 7 } }, false, false, 1024, 768, kWindowed },
        { "negative stored mode", { kMaximizedWindow, 1024, 768, false }, { { kMode, -2 } }, false, true, 1024, 768, kMaximizedWindow },
    };

    std::string Describe(const ScreenDefaultsCase& test, int width, int height, int mode)
    {
        return std::string(test.name) + ": " + std::to_string(width) + "x" + std::to_string(height) + " mode " + std::to_string(mode) + "\n";
    }

    // In a child with its own home folder: the preferences load once per
    // process and stay.
    void ChooseForEveryCase(void* folder)
    {
        SetLogEntryHandler(nullptr);
        setenv("HOME", static_cast<const char*>(folder), 1);
        unsetenv("XDG_CONFIG_HOME");
        Resolution system;
        system.width = 1920;
        system.height = 1080;
        // What loading the preferences logs comes before the results.
        PlayerPrefs::DeleteAll();
        printf("results:\n");
        for (const ScreenDefaultsCase& test : kCases)
        {
            PlayerPrefs::DeleteAll();
            for (const StoredKey& stored : test.keys)
            {
                if (stored.key != nullptr)
                    PlayerPrefs::SetInt(core::string(stored.key), stored.value);
            }
            const StandaloneScreenChoice choice = ChooseStandaloneScreenSettings(test.defaults, system,
                test.resolutionFromCommandLine, test.fullscreenFromCommandLine);
            printf("%s", Describe(test, choice.width, choice.height, int(choice.mode)).c_str());
        }
        fflush(stdout);
    }

    // The level remembered since the settings loaded (the screen selector
    // writes it) is taken up again, clamped, before the screen is asked.
    void SwitchWithARememberedLevel(void* folder)
    {
        SetLogEntryHandler(nullptr);
        setenv("HOME", static_cast<const char*>(folder), 1);
        unsetenv("XDG_CONFIG_HOME");
        PlayerPrefs::DeleteAll();
        InitScreenManager();
        QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
        quality->SetLevels(std::vector<QualitySetting>(3), 0);
        SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
        const int remembered[] = { 1, 9 };
        for (int level : remembered)
        {
            PlayerPrefs::SetInt(core::string("OzmarGraphicsQuality"), level);
            const bool applied = SwitchToStandaloneDefaultSettings(false, false);
            ReportLine("remembered %d: applied %d, level %d, screen %dx%d mode %d", level, applied ? 1 : 0, quality->GetCurrentIndex(),
                GetScreenManager().GetWidth(), GetScreenManager().GetHeight(), int(GetScreenManager().GetFullscreenMode()));
        }
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        DestroySingleObject(quality);
        ReleaseScreenManager();
    }
}

UNIT_TEST_SUITE(StandaloneDefaultSettings)
{
    TEST(ChooseStandaloneScreenSettings_WeighsDefaultsRememberedChoiceAndCommandLine)
    {
        std::string expected;
        for (const ScreenDefaultsCase& test : kCases)
            expected += Describe(test, test.width, test.height, test.mode);
        ScopedTemporaryFolder folder;
        const ChildProcessResult result = RunInChildProcess(&ChooseForEveryCase, const_cast<char*>(folder.Path().c_str()));
        std::string actual = ChildOutputOrFailure(result);
        const size_t results = actual.find("results:\n");
        if (results != std::string::npos && actual.compare(0, 14, "child failed: ") != 0)
            actual = actual.substr(results + 9);
        if (actual != expected)
            printf("Child output:\n%s<end>\n", actual.c_str());
        CHECK_EQUAL(expected, actual);
    }

    TEST(SwitchToStandaloneDefaultSettings_FirstTakesUpTheRememberedQualityLevel_ThenAsksForTheDefaults)
    {
        const std::string expected =
            "remembered 1: applied 1, level 1, screen 1024x768 mode 3\n"
            "remembered 9: applied 1, level 2, screen 1024x768 mode 3\n";
        ScopedTemporaryFolder folder;
        const std::string output = ChildOutputOrFailure(RunInChildProcess(&SwitchWithARememberedLevel, const_cast<char*>(folder.Path().c_str())));
        const std::string actual = LinesStartingWith(output, { "remembered " });
        if (actual != expected)
            printf("Child output:\n%s<end>\n", output.c_str());
        CHECK_EQUAL(expected, actual);
    }
}
