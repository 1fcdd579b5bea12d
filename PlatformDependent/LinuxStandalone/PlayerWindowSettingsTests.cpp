#include "PlatformDependent/LinuxStandalone/PlayerWindowSettings.h"

#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    struct MergeCase
    {
        const char* name;
        StoredWindowPreferences stored;
        WindowDefaults defaults;
        PlayerScreenOverrides overrides;
        // width, height, full screen, stored mode, display, resolution given, full screen given
        int expected[7];
    };

    StoredWindowPreferences Stored(int mode, int width, int height, int monitor = -2)
    {
        StoredWindowPreferences stored;
        stored.hasFullscreenMode = mode != -9;
        stored.fullscreenMode = mode;
        stored.hasWidth = width >= 0;
        stored.width = width;
        stored.hasHeight = height >= 0;
        stored.height = height;
        stored.hasMonitor = monitor != -2;
        stored.monitor = monitor;
        return stored;
    }

    WindowDefaults Defaults(int mode, int width, int height, bool native)
    {
        WindowDefaults defaults;
        defaults.fullscreenMode = mode;
        defaults.width = width;
        defaults.height = height;
        defaults.isNativeResolution = native;
        return defaults;
    }

    PlayerScreenOverrides Overrides(int fullscreen = -1, int width = -1, int height = -1, int display = -1)
    {
        PlayerScreenOverrides overrides;
        overrides.fullscreen = fullscreen;
        overrides.width = width;
        overrides.height = height;
        overrides.displayIndex = display;
        return overrides;
    }

    const int kNone = -9; // no stored mode
}

UNIT_TEST_SUITE(PlayerWindowSettings)
{
    TEST(Merge_PreferencesSettingsAndOverrides)
    {
        const MergeCase cases[] = {
            { "native default, nothing stored: the settings' size, full screen", Stored(kNone, -1, -1), Defaults(1, 1920, 1080, true),
                Overrides(), { 1920, 1080, 1, 1, -1, 0, 0 } },
            { "native default, no stored width: the settings' size replaces the stored height", Stored(0, -1, 700), Defaults(1, 1920, 1080, true),
                Overrides(), { 1920, 1080, 1, 1, -1, 0, 0 } },
            { "native default, a windowed override (its preference already 3) keeps the window", Stored(3, -1, -1),
                Defaults(1, 1920, 1080, true), Overrides(0), { 1920, 1080, 0, 3, -1, 0, 1 } },
            { "native default, a width override keeps its size", Stored(kNone, -1, -1), Defaults(1, 1920, 1080, true),
                Overrides(-1, 800), { 800, 1080, 1, 1, -1, 1, 0 } },
            { "stored windowed size", Stored(3, 640, 480), Defaults(1, 1920, 1080, true), Overrides(), { 640, 480, 0, 3, -1, 0, 0 } },
            { "stored mode 2 is full screen, stored as 1", Stored(2, 640, 480), Defaults(3, 800, 600, false), Overrides(),
                { 640, 480, 1, 1, -1, 0, 0 } },
            { "unknown stored mode is windowed", Stored(7, 640, 480), Defaults(1, 800, 600, true), Overrides(), { 640, 480, 0, 3, -1, 0, 0 } },
            { "stored mode -1 is full screen", Stored(-1, 640, 480), Defaults(3, 800, 600, false), Overrides(), { 640, 480, 1, 1, -1, 0, 0 } },
            { "windowed settings default, nothing stored", Stored(kNone, -1, -1), Defaults(3, 800, 600, true), Overrides(),
                { 800, 600, 0, 3, -1, 0, 0 } },
            { "full-screen override over a windowed preference", Stored(3, 640, 480), Defaults(3, 800, 600, false), Overrides(1),
                { 640, 480, 1, 1, -1, 0, 1 } },
            { "size overrides", Stored(3, 640, 480), Defaults(3, 800, 600, false), Overrides(-1, 1280, 720), { 1280, 720, 0, 3, -1, 1, 0 } },
            { "stored monitor", Stored(3, 640, 480, 2), Defaults(3, 800, 600, false), Overrides(), { 640, 480, 0, 3, 2, 0, 0 } },
            { "display override over the stored monitor", Stored(3, 640, 480, 2), Defaults(3, 800, 600, false), Overrides(-1, -1, -1, 0),
                { 640, 480, 0, 3, 0, 0, 0 } },
        };
        for (const MergeCase& testCase : cases)
        {
            const PlayerWindowSettings settings = MergePlayerWindowSettings(testCase.stored, testCase.defaults, testCase.overrides);
            const int got[7] = { settings.width, settings.height, settings.fullscreen ? 1 : 0, settings.storedFullscreenMode,
                settings.displayIndex, settings.resolutionFromCommandLine ? 1 : 0, settings.fullscreenFromCommandLine ? 1 : 0 };
            std::string expected = std::string(testCase.name) + ":";
            std::string actual = expected;
            for (int i = 0; i < 7; ++i)
            {
                expected += " " + std::to_string(testCase.expected[i]);
                actual += " " + std::to_string(got[i]);
            }
            CHECK_EQUAL(expected, actual);
        }
    }
}
