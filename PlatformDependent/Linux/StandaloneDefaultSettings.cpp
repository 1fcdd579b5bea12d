#include "PlatformDependent/Linux/StandaloneDefaultSettings.h"

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    profiling::Marker gSwitchToStandaloneDefaultSettingsMarker(profiling::kLoading, "SwitchToStandaloneDefaultSettings", 0);

    bool HasInt(const char* key, int& value)
    {
        const core::string name(key);
        if (!PlayerPrefs::HasKey(name))
            return false;
        value = PlayerPrefs::GetInt(name);
        return true;
    }
}

bool SwitchToStandaloneDefaultSettings(bool resolutionFromCommandLine, bool fullscreenFromCommandLine)
{
    PROFILER_AUTO(gSwitchToStandaloneDefaultSettingsMarker);
    ScreenManager& screen = GetScreenManager();
    const Resolution system = screen.GetSystemResolution();
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    const int defaultMode = settings != nullptr ? settings->GetFullscreenMode() : kWindowed;
    const int defaultWidth = settings != nullptr ? settings->GetDefaultScreenWidth() : 1024;
    const int defaultHeight = settings != nullptr ? settings->GetDefaultScreenHeight() : 768;
    const bool defaultNative = settings != nullptr && settings->GetDefaultIsNativeResolution();

    int value = 0;
    int mode = defaultMode;
    if ((HasInt("Screenmanager Fullscreen mode Default", value) && value == defaultMode) || fullscreenFromCommandLine)
        mode = PlayerPrefs::GetInt(core::string("Screenmanager Fullscreen mode"), defaultMode);
    const bool fullscreen = IsFullscreenMode(mode);

    bool rememberedUsable = false;
    int rememberedWidth = 0;
    int rememberedHeight = 0;
    int storedWidth = 0;
    int storedHeight = 0;
    if (fullscreen && HasInt("Screenmanager Resolution Use Native", value) && value != 0)
    {
        rememberedWidth = system.width;
        rememberedHeight = system.height;
        rememberedUsable = rememberedWidth > 0 && rememberedHeight > 0;
    }
    else if (HasInt("Screenmanager Resolution Width", storedWidth) && HasInt("Screenmanager Resolution Height", storedHeight))
    {
        rememberedWidth = storedWidth > 0 ? storedWidth : 1;
        rememberedHeight = storedHeight > 0 ? storedHeight : 1;
        rememberedUsable = true;
    }

    const bool useNative = fullscreen && defaultNative;
    int width = useNative ? system.width : defaultWidth;
    int height = useNative ? system.height : defaultHeight;

    int widthDefault = 0;
    int heightDefault = 0;
    int nativeDefault = 0;
    const bool defaultsUnchanged = HasInt("Screenmanager Resolution Width Default", widthDefault) && widthDefault == defaultWidth
        && HasInt("Screenmanager Resolution Height Default", heightDefault) && heightDefault == defaultHeight
        && HasInt("Screenmanager Resolution Use Native Default", nativeDefault) && (nativeDefault != 0) == defaultNative;
    if (rememberedUsable && (defaultsUnchanged || resolutionFromCommandLine))
    {
        width = rememberedWidth;
        height = rememberedHeight;
    }

    screen.RequestResolution(width, height, FullscreenMode(mode), 0);
    const bool applied = screen.SetRequestedResolution();
    screen.SetShowCursor(true);
    return applied;
}
