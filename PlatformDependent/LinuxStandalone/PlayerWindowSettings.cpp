#include "PlatformDependent/LinuxStandalone/PlayerWindowSettings.h"

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/PlayerPrefs.h"

const char kFullscreenModePreference[] = "Screenmanager Fullscreen mode";
const char kResolutionWidthPreference[] = "Screenmanager Resolution Width";
const char kResolutionHeightPreference[] = "Screenmanager Resolution Height";
const char kSelectMonitorPreference[] = "OzmarSelectMonitor";

PlayerWindowSettings MergePlayerWindowSettings(const StoredWindowPreferences& stored, const WindowDefaults& defaults,
    const PlayerScreenOverrides& overrides)
{
    PlayerWindowSettings settings;
    const int mode = stored.hasFullscreenMode ? stored.fullscreenMode : defaults.fullscreenMode;
    // -1 to 2 are full screen; windowed and unknown values are not.
    settings.fullscreen = IsFullscreenMode(mode);
    const bool nativeDefault = settings.fullscreen && defaults.isNativeResolution;

    settings.width = stored.hasWidth ? stored.width : defaults.width;
    settings.height = stored.hasHeight ? stored.height : defaults.height;
    const int monitor = stored.hasMonitor ? stored.monitor : -1;

    if (overrides.fullscreen >= 0)
    {
        settings.fullscreen = overrides.fullscreen != 0;
        settings.fullscreenFromCommandLine = true;
    }
    if (overrides.width > 0)
    {
        settings.width = overrides.width;
        settings.resolutionFromCommandLine = true;
    }
    if (overrides.height > 0)
    {
        settings.height = overrides.height;
        settings.resolutionFromCommandLine = true;
    }
    settings.displayIndex = overrides.displayIndex >= 0 ? overrides.displayIndex : monitor;

    const bool sizeStored = stored.hasWidth && stored.hasHeight;
    if (nativeDefault && !sizeStored && overrides.width <= 0 && overrides.height <= 0)
    {
        settings.width = defaults.width;
        settings.height = defaults.height;
        settings.fullscreen = true;
        settings.storedFullscreenMode = kFullScreenWindow;
    }
    else
        settings.storedFullscreenMode = settings.fullscreen ? kFullScreenWindow : kWindowed;
    return settings;
}

PlayerWindowSettings MergeAndStorePlayerWindowSettings(const PlayerScreenOverrides& overrides)
{
    const core::string modeKey(kFullscreenModePreference);
    const core::string widthKey(kResolutionWidthPreference);
    const core::string heightKey(kResolutionHeightPreference);
    const core::string monitorKey(kSelectMonitorPreference);

    if (overrides.fullscreenPreference >= 0)
        PlayerPrefs::SetInt(modeKey, overrides.fullscreenPreference);

    StoredWindowPreferences stored;
    stored.hasFullscreenMode = PlayerPrefs::HasKey(modeKey);
    stored.fullscreenMode = PlayerPrefs::GetInt(modeKey);
    stored.hasWidth = PlayerPrefs::HasKey(widthKey);
    stored.width = PlayerPrefs::GetInt(widthKey);
    stored.hasHeight = PlayerPrefs::HasKey(heightKey);
    stored.height = PlayerPrefs::GetInt(heightKey);
    stored.hasMonitor = PlayerPrefs::HasKey(monitorKey);
    stored.monitor = PlayerPrefs::GetInt(monitorKey, -1);

    WindowDefaults defaults;
    if (const PlayerSettings* playerSettings = GetPlayerSettingsPtr())
    {
        defaults.fullscreenMode = playerSettings->GetFullscreenMode();
        defaults.width = playerSettings->GetDefaultScreenWidth();
        defaults.height = playerSettings->GetDefaultScreenHeight();
        defaults.isNativeResolution = playerSettings->GetDefaultIsNativeResolution();
    }

    const PlayerWindowSettings settings = MergePlayerWindowSettings(stored, defaults, overrides);
    PlayerPrefs::SetInt(widthKey, settings.width);
    PlayerPrefs::SetInt(heightKey, settings.height);
    PlayerPrefs::SetInt(modeKey, settings.storedFullscreenMode);
    PlayerPrefs::SetInt(monitorKey, settings.displayIndex);
    return settings;
}
