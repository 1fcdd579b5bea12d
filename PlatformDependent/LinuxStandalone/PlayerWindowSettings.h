#pragma once
// The window the player opens: the stored preferences, the game's player
// settings and the command-line overrides merged into one size, full-screen
// state and display, and what is written back to the preferences.

#include "PlatformDependent/LinuxStandalone/PlayerScreenOverrides.h"

// What the preferences hold; a missing key has its has-flag clear.
struct StoredWindowPreferences
{
    bool hasFullscreenMode = false;
    int fullscreenMode = 0;
    bool hasWidth = false;
    int width = 0;
    bool hasHeight = false;
    int height = 0;
    bool hasMonitor = false;
    int monitor = -1;
};

// The player settings' window defaults.
struct WindowDefaults
{
    int fullscreenMode = 3;
    int width = 0;
    int height = 0;
    bool isNativeResolution = false;
};

struct PlayerWindowSettings
{
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    int displayIndex = -1;
    // Written back as "Screenmanager Fullscreen mode": 1 or 3.
    int storedFullscreenMode = 3;
    bool resolutionFromCommandLine = false;
    bool fullscreenFromCommandLine = false;
};

PlayerWindowSettings MergePlayerWindowSettings(const StoredWindowPreferences& stored, const WindowDefaults& defaults,
    const PlayerScreenOverrides& overrides);

// The preference keys read and written.
extern const char kFullscreenModePreference[]; // "Screenmanager Fullscreen mode"
extern const char kResolutionWidthPreference[]; // "Screenmanager Resolution Width"
extern const char kResolutionHeightPreference[]; // "Screenmanager Resolution Height"
extern const char kSelectMonitorPreference[]; // "OzmarSelectMonitor"

// The merge over the player preferences and the loaded player settings,
// after the full-screen override's preference is written; the result is
// written back to the preferences.
PlayerWindowSettings MergeAndStorePlayerWindowSettings(const PlayerScreenOverrides& overrides);
