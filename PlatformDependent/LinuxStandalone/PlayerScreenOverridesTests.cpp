#include "PlatformDependent/LinuxStandalone/PlayerScreenOverrides.h"

#include "Runtime/Testing/Testing.h"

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
}
