#include "PlatformDependent/Linux/ScreenSelector.h"

#include "PlatformDependent/Linux/NativeDisplays.h"
#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "PlatformDependent/Linux/ScreenSelectorInput.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Modules/LoadDynamicLibrary.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

namespace
{
    const char* const kWidthKey = "Screenmanager Resolution Width";
    const char* const kHeightKey = "Screenmanager Resolution Height";
    const char* const kFullscreenModeKey = "Screenmanager Fullscreen mode";
    const char* const kUseNativeKey = "Screenmanager Resolution Use Native";
    const char* const kMonitorKey = "OzmarSelectMonitor";
    const char* const kQualityKey = "OzmarGraphicsQuality";

    // Kept for the library, which reads them between the getter and setter calls.
    struct ScreenSelectorLists
    {
        dynamic_array<Resolution> resolutions;
        std::vector<ScreenSelectorResolutionList> resolutionsDisplay;
        ScreenSelectorNameList qualities;
        ScreenSelectorNameList displays;
    };

    ScreenSelectorLists* s_Lists = nullptr;

    ScreenSelectorLists& Lists()
    {
        if (s_Lists == nullptr)
            s_Lists = new ScreenSelectorLists();
        return *s_Lists;
    }

    void FreeNames(ScreenSelectorNameList& names)
    {
        for (char* name : names)
            free(name);
        names.clear();
    }

    void CleanupLists(void*)
    {
        CleanupScreenSelectorLists();
    }

    RegisterRuntimeInitializeAndCleanup s_ScreenSelectorCleanup(nullptr, CleanupLists);

    int ClampIndex(int index, int count)
    {
        if (index < 0 || count <= 0)
            return 0;
        return index >= count ? count - 1 : index;
    }

    // "Error loading <path>: <text>" or "Error looking up <name>: <text>".
    void LogLoaderError(const char* step, const char* subject)
    {
        const char* error = dlerror();
        printf_console("Error %s %s: %s\n", step, subject, error != nullptr ? error : "");
    }

    bool ShouldShowSelector(const PlayerSettings& settings)
    {
        switch (settings.GetDisplayResolutionDialog())
        {
            case 1: return true;
            case 2: return HasARGV("show-screen-selector");
            default: return false;
        }
    }
}

core::string GetScreenSelectorLibraryPath(const core::string& dataFolder)
{
    return AppendPathName(AppendPathName(dataFolder, core::string("Plugins/x86") + "_64"), "ScreenSelector.so");
}

dynamic_array<Resolution>& GetScreenSelectorResolutions()
{
    return Lists().resolutions;
}

void GenerateScreenSelectorResolutions()
{
    ScreenSelectorLists& lists = Lists();
    lists.resolutionsDisplay.clear();
    const int displayCount = GetNumberOfNativeDisplays();
    for (int display = 0; display < displayCount; ++display)
    {
        lists.resolutions.resize_uninitialized(0);
        int width = 0, height = 0, refreshRate = 0;
        GetNativeDisplayResolution(display, &width, &height, &refreshRate);
        ScreenManagerLinux::GenerateScreenResolutions(&lists.resolutions, width, height);
        ScreenSelectorResolutionList sizes;
        for (const Resolution& resolution : lists.resolutions)
        {
            if (resolution.width <= width && resolution.height <= height)
                sizes.push_back(std::make_pair(int(resolution.width), int(resolution.height)));
        }
        lists.resolutionsDisplay.push_back(sizes);
    }
}

void CleanupScreenSelectorLists()
{
    if (s_Lists == nullptr)
        return;
    FreeNames(s_Lists->qualities);
    FreeNames(s_Lists->displays);
    delete s_Lists;
    s_Lists = nullptr;
}

ScreenSelectorResolutionList* GetResolutions(int display)
{
    ScreenSelectorLists& lists = Lists();
    if (display < 0 || size_t(display) >= lists.resolutionsDisplay.size())
        return nullptr;
    return &lists.resolutionsDisplay[size_t(display)];
}

void GetSelectedResolution(int* width, int* height, bool* windowed)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const int storedWidth = PlayerPrefs::GetInt(kWidthKey, settings != nullptr ? settings->GetDefaultScreenWidth() : 0);
    const int storedHeight = PlayerPrefs::GetInt(kHeightKey, settings != nullptr ? settings->GetDefaultScreenHeight() : 0);
    const int mode = PlayerPrefs::GetInt(kFullscreenModeKey, settings != nullptr ? settings->GetFullscreenMode() : kWindowed);
    const dynamic_array<Resolution>& resolutions = Lists().resolutions;
    const int closest = ScreenManager::FindClosestResolution(resolutions, storedWidth, storedHeight);
    if (width != nullptr)
        *width = closest >= 0 ? resolutions[closest].width : storedWidth;
    if (height != nullptr)
        *height = closest >= 0 ? resolutions[closest].height : storedHeight;
    if (windowed != nullptr)
        *windowed = mode == kWindowed;
}

void SetSelectedResolution(int width, int height, bool windowed)
{
    PlayerPrefs::SetInt(kWidthKey, width);
    PlayerPrefs::SetInt(kHeightKey, height);
    PlayerPrefs::SetInt(kFullscreenModeKey, windowed ? kWindowed : kFullScreenWindow);
}

ScreenSelectorNameList* GetQualityLevels()
{
    ScreenSelectorNameList& qualities = Lists().qualities;
    FreeNames(qualities);
    if (const QualitySettings* settings = GetQualitySettingsPtr())
    {
        for (int level = 0; level < settings->GetLevelCount(); ++level)
            qualities.push_back(strdup(settings->GetLevelName(level).c_str()));
    }
    return &qualities;
}

int GetSelectedQualityLevel()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    const int current = settings != nullptr ? settings->GetCurrentIndex() : 0;
    // A stored level from another build of the game may lie past the levels.
    return ClampIndex(PlayerPrefs::GetInt(kQualityKey, current), settings != nullptr ? settings->GetLevelCount() : 0);
}

void SetSelectedQualityLevel(int level)
{
    PlayerPrefs::SetInt(kQualityKey, level);
    FreeNames(Lists().qualities);
}

ScreenSelectorNameList* GetDisplays()
{
    ScreenSelectorNameList& displays = Lists().displays;
    FreeNames(displays);
    // The names the display table gave its displays, in its order.
    const int count = OzmarDisplayManager_DisplayCount();
    for (int display = 0; display < count; ++display)
        displays.push_back(strdup(OzmarDisplayManager_GetDisplayDeviceAt(display)->name));
    return &displays;
}

int GetSelectedDisplay()
{
    // A stored display from another machine may no longer exist.
    return ClampIndex(PlayerPrefs::GetInt(kMonitorKey, 0), OzmarDisplayManager_DisplayCount());
}

void SetSelectedDisplay(int display)
{
    PlayerPrefs::SetInt(kMonitorKey, display);
    FreeNames(Lists().displays);
}

bool DisplayScreenSelectorIfNecessary()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || !ShouldShowSelector(*settings))
        return true;
    const core::string title = settings->GetProductName() + " Configuration";

    LoadUserConfiguredInput();
    PlayerPrefs::SetInt(kUseNativeKey, 0);

    const core::string dataFolder = GetApplicationContentsPath();
    const core::string libraryPath = GetScreenSelectorLibraryPath(dataFolder);
    void* library = LoadDynamicLibrary(libraryPath, false);
    if (library == nullptr)
    {
        LogLoaderError("loading", libraryPath.c_str());
        return true;
    }
    const char* const setupName = "SetupOzmarCallbacks";
    SetupOzmarCallbacksFunc setup = reinterpret_cast<SetupOzmarCallbacksFunc>(LookupSymbol(library, setupName, kOptionalSymbol));
    if (setup == nullptr)
    {
        LogLoaderError("looking up", setupName);
        return true;
    }
    setup(GetAxisDescription, DoAxisConfigurationDialog, GetResolutions, GetSelectedResolution, SetSelectedResolution,
        GetQualityLevels, GetSelectedQualityLevel, SetSelectedQualityLevel, GetDisplays, GetSelectedDisplay, SetSelectedDisplay);
    const char* const windowName = "LoadScreenSelectorWindow";
    LoadScreenSelectorWindowFunc showWindow = reinterpret_cast<LoadScreenSelectorWindowFunc>(LookupSymbol(library, windowName, kOptionalSymbol));
    if (showWindow == nullptr)
    {
        LogLoaderError("looking up", windowName);
        return true;
    }

    GenerateScreenSelectorResolutions();
    const core::string iconPath = AppendPathName(dataFolder, "Resources/OzmarPlayer.png");
    const core::string bannerPath = AppendPathName(dataFolder, "ScreenSelector.png");
    showWindow(library, title.c_str(), iconPath.c_str(), bannerPath.c_str());
    return true;
}
