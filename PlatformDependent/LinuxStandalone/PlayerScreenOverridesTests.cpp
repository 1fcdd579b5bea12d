#include "PlatformDependent/LinuxStandalone/PlayerScreenOverrides.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PlayerPrefs.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace
{
    // The one switch a case gives, with its value (the case table's texts).
    const char* gSwitchName = "";
    const char* gSwitchValue = "";

    core::string OneSwitch(const core::string& name)
    {
        return name == gSwitchName ? core::string(gSwitchValue) : core::string();
    }

    struct OverrideCase
    {
        const char* name;
        const char* value;
        // fullscreen, width, height, quality, display, preference
        int expected[6];
    };

    void ReportQualityState(const char* step)
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        // A re-applied resolution is a request the screen carries out after the frame.
        const bool reapplied = GetScreenManager().SetRequestedResolution();
        ReportLine("override %s: level %d, remembered %d, screen %s", step, quality != nullptr ? quality->GetCurrentIndex() : -1,
            PlayerPrefs::GetInt(core::string("OzmarGraphicsQuality"), -1), reapplied ? "set up again" : "kept");
    }

    // In a child with its own preferences: the six built-in levels, "Low" in force.
    void OverrideTheQualityLevel(void* folder)
    {
        SetLogEntryHandler(nullptr);
        setenv("HOME", static_cast<const char*>(folder), 1);
        unsetenv("XDG_CONFIG_HOME");
        PlayerPrefs::DeleteAll();
        InitScreenManager();
        GetScreenManager().SetResolutionImmediate(640, 480, kWindowed, 0);
        QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
        quality->SetCurrentIndex(1, false);
        SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
        ApplyScreenQualityOverride(-1);
        ReportQualityState("none");
        ApplyScreenQualityOverride(ParseScreenQuality(core::string("Beautiful")));
        ReportQualityState("Beautiful");
        ApplyScreenQualityOverride(9);
        ReportQualityState("9");
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        ApplyScreenQualityOverride(2);
        ReportQualityState("no settings");
        DestroySingleObject(quality);
        ReleaseScreenManager();
        fflush(stdout);
    }
}

UNIT_TEST_SUITE(PlayerScreenOverrides)
{
    TEST(EachSwitch_TakesItsValue_OrIgnoresIt)
    {
        const OverrideCase cases[] = {
            { "screen-width", "299", { -1, -1, -1, -1, -1, -1 } },
            { "screen-width", "300", { -1, 300, -1, -1, -1, -1 } },
            { "screen-height", "199", { -1, -1, -1, -1, -1, -1 } },
            { "screen-height", "200", { -1, -1, 200, -1, -1, -1 } },
            { "screen-fullscreen", "0", { 0, -1, -1, -1, -1, 3 } },
            { "screen-fullscreen", "1", { 1, -1, -1, -1, -1, 1 } },
            { "screen-fullscreen", "2", { 2, -1, -1, -1, -1, 1 } },
            { "screen-quality", "Beautiful", { -1, -1, -1, 4, -1, -1 } },
            { "screen-quality", "FASTEST", { -1, -1, -1, 0, -1, -1 } },
            { "screen-quality", "fantastic", { -1, -1, -1, 5, -1, -1 } },
            { "screen-quality", "-2", { -1, -1, -1, -1, -1, -1 } },
            { "screen-quality", "7", { -1, -1, -1, 7, -1, -1 } },
            { "monitor", "1", { -1, -1, -1, -1, 0, -1 } },
            { "monitor", "3", { -1, -1, -1, -1, 2, -1 } },
            // A switch without value changes nothing.
            { "screen-fullscreen", "", { -1, -1, -1, -1, -1, -1 } },
            { "monitor", "", { -1, -1, -1, -1, -1, -1 } },
        };
        for (const OverrideCase& testCase : cases)
        {
            gSwitchName = testCase.name;
            gSwitchValue = testCase.value;
            const PlayerScreenOverrides overrides = ReadPlayerScreenOverrides(&OneSwitch);
            const int got[6] = { overrides.fullscreen, overrides.width, overrides.height, overrides.quality, overrides.displayIndex,
                overrides.fullscreenPreference };
            std::string expected = std::string(testCase.name) + " " + testCase.value + ":";
            std::string actual = expected;
            for (int i = 0; i < 6; ++i)
            {
                expected += " " + std::to_string(testCase.expected[i]);
                actual += " " + std::to_string(got[i]);
            }
            CHECK_EQUAL(expected, actual);
        }
        gSwitchName = "";
    }

    TEST(NoSwitches_OverrideNothing)
    {
        gSwitchName = "";
        const PlayerScreenOverrides overrides = ReadPlayerScreenOverrides(&OneSwitch);
        CHECK_EQUAL(-1, overrides.fullscreen);
        CHECK_EQUAL(-1, overrides.width);
        CHECK_EQUAL(-1, overrides.height);
        CHECK_EQUAL(-1, overrides.quality);
        CHECK_EQUAL(-1, overrides.displayIndex);
        CHECK_EQUAL(-1, overrides.fullscreenPreference);
    }

    TEST(QualityOverride_SelectsTheLevelAtOnce_RemembersIt_AndSetsTheScreenUpAgainForNewAntiAliasing)
    {
        const std::string expected =
            "override none: level 1, remembered 1, screen kept\n"
            "override Beautiful: level 4, remembered 4, screen set up again\n"
            "override 9: level 5, remembered 5, screen kept\n"
            "override no settings: level -1, remembered 5, screen kept\n";
        ScopedTemporaryFolder folder;
        const std::string output = ChildOutputOrFailure(RunInChildProcess(&OverrideTheQualityLevel, const_cast<char*>(folder.Path().c_str())));
        const std::string actual = LinesStartingWith(output, { "override " });
        if (actual != expected)
            printf("Child output:\n%s<end>\n", output.c_str());
        CHECK_EQUAL(expected, actual);
    }
}
