#include "PlatformDependent/Linux/StandaloneDefaultSettings.h"

#include "Runtime/Camera/QualitySettings.h"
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

    // The preferences are a user-writable file: a mode no screen manager
    // knows counts as not stored.
    bool HasFullscreenMode(const char* key, int& mode)
    {
        int value = 0;
        if (!HasInt(key, value) || value < -1 || value > kWindowed)
            return false;
        mode = value;
        return true;
    }

    // A window is at least one pixel and no larger than any texture the
    // devices can make.
    int ClampStoredSize(int size)
    {
        const int kMaxSize = 16384;
        return size < 1 ? 1 : size > kMaxSize ? kMaxSize : size;
    }
}

StandaloneScreenChoice ChooseStandaloneScreenSettings(const StandaloneScreenDefaults& defaults, const Resolution& system,
    bool resolutionFromCommandLine, bool fullscreenFromCommandLine)
{
    int value = 0;
    int mode = defaults.fullscreenMode;
    if ((HasInt("Screenmanager Fullscreen mode Default", value) && value == defaults.fullscreenMode) || fullscreenFromCommandLine)
        HasFullscreenMode("Screenmanager Fullscreen mode", mode);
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
        rememberedWidth = ClampStoredSize(storedWidth);
        rememberedHeight = ClampStoredSize(storedHeight);
        rememberedUsable = true;
    }

    const bool useNative = fullscreen && defaults.nativeResolution;
    StandaloneScreenChoice choice = { useNative ? system.width : defaults.width, useNative ? system.height : defaults.height,
        FullscreenMode(mode) };

    int widthDefault = 0;
    int heightDefault = 0;
    int nativeDefault = 0;
    const bool defaultsUnchanged = HasInt("Screenmanager Resolution Width Default", widthDefault) && widthDefault == defaults.width
        && HasInt("Screenmanager Resolution Height Default", heightDefault) && heightDefault == defaults.height
        && HasInt("Screenmanager Resolution Use Native Default", nativeDefault) && (nativeDefault != 0) == defaults.nativeResolution;
    if (rememberedUsable && (defaultsUnchanged || resolutionFromCommandLine))
    {
        choice.width = rememberedWidth;
        choice.height = rememberedHeight;
    }
    return choice;
}

bool SwitchToStandaloneDefaultSettings(bool resolutionFromCommandLine, bool fullscreenFromCommandLine)
{
    PROFILER_AUTO(gSwitchToStandaloneDefaultSettingsMarker);
    // The remembered level may have changed since the settings loaded (the
    // screen selector writes it).
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->AwakeFromLoad(kDefaultAwakeFromLoad);
    ScreenManager& screen = GetScreenManager();
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    StandaloneScreenDefaults defaults = { kWindowed, 1024, 768, false };
    if (settings != nullptr)
    {
        defaults.fullscreenMode = settings->GetFullscreenMode();
        defaults.width = settings->GetDefaultScreenWidth();
        defaults.height = settings->GetDefaultScreenHeight();
        defaults.nativeResolution = settings->GetDefaultIsNativeResolution();
    }
    const StandaloneScreenChoice choice =
        ChooseStandaloneScreenSettings(defaults, screen.GetSystemResolution(), resolutionFromCommandLine, fullscreenFromCommandLine);

    screen.RequestResolution(choice.width, choice.height, choice.mode, 0);
    const bool applied = screen.SetRequestedResolution();
    screen.SetShowCursor(true);
    return applied;
}
