#include "PlatformDependent/Linux/ScreenSelector.h"

#include "PlatformDependent/Linux/NativeDisplays.h"
#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace
{

    struct SelectorSetup
    {
        int dialogMode = 1;
        bool withLibrary = true;
        bool withFlag = false;
        const char* library = nullptr; // another library in its place

        const char* steps = "";
    };
    SelectorSetup s_Setup;
    QualitySettings* s_Quality;

    // A data folder holding the test dialog library, player settings and
    // quality levels in memory, preferences below the scenario's folder.
    void RunSelector(const std::string& folder)
    {
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("SCREEN_SELECTOR_TEST_STEPS", s_Setup.steps, 1);
        const std::string data = folder + "/Game_Data";
        mkdir(data.c_str(), 0700);
        mkdir((data + "/Plugins").c_str(), 0700);
        mkdir((data + "/Plugins/x86_64").c_str(), 0700);
        const std::string library = s_Setup.library != nullptr ? s_Setup.library : GetExecutableFolder() + "/ScreenSelector.so";
        if (s_Setup.withLibrary)
            symlink(library.c_str(), (data + "/Plugins/x86_64/ScreenSelector.so").c_str());
        SetApplicationContentsPath(data.c_str());
        static const char* argv[] = { "player", "-show-screen-selector" };
        SetupArgv(s_Setup.withFlag ? 2 : 1, argv);

        PlayerSettings* settings = CreateObjectFromCode<PlayerSettings>();
        settings->SetProductName("Maze");
        settings->SetDisplayResolutionDialog(s_Setup.dialogMode);
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
        s_Quality = CreateObjectFromCode<QualitySettings>();
        std::vector<QualitySetting> levels(3);
        levels[0].name = "Fast";
        levels[1].name = "Good";
        levels[2].name = "Fantastic";
        s_Quality->SetLevels(levels, 1);
        SetManagerPtrInContext(ManagerContext::kQualitySettings, s_Quality);
        SetNativeDisplaySource(&GetTwoTestDisplays());
        OzmarDisplayManager_Initialize();

        PlayerPrefs::SetInt("Screenmanager Resolution Use Native", 1);
        DisplayScreenSelectorIfNecessary();
        ReportLine("use native %d", PlayerPrefs::GetInt("Screenmanager Resolution Use Native", -1));
        ReportLine("stored %d x %d mode %d, monitor %d, quality %d", PlayerPrefs::GetInt("Screenmanager Resolution Width", -1),
            PlayerPrefs::GetInt("Screenmanager Resolution Height", -1), PlayerPrefs::GetInt("Screenmanager Fullscreen mode", -1),
            PlayerPrefs::GetInt("OzmarSelectMonitor", -1), PlayerPrefs::GetInt("OzmarGraphicsQuality", -1));
        CleanupScreenSelectorLists();
        SetNativeDisplaySource(nullptr);
    }

    // Drops the preferences' own notes about their fresh folder and the
    // display table's list of what it found.
    std::string WithoutStartupNotes(const std::string& output)
    {
        std::string kept;
        for (size_t start = 0, end; start < output.size(); start = end + 1)
        {
            end = output.find('\n', start);
            if (end == std::string::npos)
                end = output.size();
            const std::string line = output.substr(start, end - start);
            const bool note = line.compare(0, 14, "PlayerPrefs - ") == 0 || line == "Unable to load player prefs" || line.compare(0, 8, "Display ") == 0;
            if (!note)
                kept += line + "\n";
        }
        return kept;
    }

    void SnapStoredResolution(const std::string& folder)
    {
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        dynamic_array<Resolution>& resolutions = GetScreenSelectorResolutions();
        resolutions.resize_initialized(2);
        resolutions[0].width = 1024;
        resolutions[0].height = 768;
        resolutions[1].width = 800;
        resolutions[1].height = 600;
        PlayerPrefs::SetInt("Screenmanager Resolution Width", 1000);
        PlayerPrefs::SetInt("Screenmanager Resolution Height", 700);
        PlayerPrefs::SetInt("Screenmanager Fullscreen mode", 2);
        int width = 0, height = 0;
        bool windowed = true;
        GetSelectedResolution(&width, &height, &windowed);
        ReportLine("%dx%d windowed %d", width, height, windowed ? 1 : 0);
        resolutions.resize_uninitialized(0);
        GetSelectedResolution(&width, &height, &windowed);
        ReportLine("empty list: %dx%d", width, height);
        CleanupScreenSelectorLists();
    }

    std::string RunWith(const SelectorSetup& setup)
    {
        s_Setup = setup;
        return WithoutStartupNotes(RunSDLScenario(&RunSelector));
    }
}

UNIT_TEST_SUITE(ScreenSelector)
{
    TEST(DialogOnlyOnRequest_WithoutTheFlag_ShowsNothingAndLeavesUseNative)
    {
        SelectorSetup setup;
        setup.dialogMode = 2;
        CHECK_EQUAL("use native 1\nstored -1 x -1 mode -1, monitor -1, quality -1\n", RunWith(setup));
        setup.dialogMode = 0;
        CHECK_EQUAL("use native 1\nstored -1 x -1 mode -1, monitor -1, quality -1\n", RunWith(setup));
    }

    TEST(DialogOnlyOnRequest_WithTheFlag_ShowsTheLibrary)
    {
        SelectorSetup setup;
        setup.dialogMode = 2;
        setup.withFlag = true;
        const std::string output = RunWith(setup);
        CHECK(output.find("setup 11 callbacks\nwindow 1 [Maze Configuration] [") == 0);
        CHECK(output.find("/Game_Data/Resources/OzmarPlayer.png] [") != std::string::npos);
        CHECK(output.find("/Game_Data/ScreenSelector.png]\nuse native 0\n") != std::string::npos);
    }

    TEST(MissingLibrary_LogsTheLoaderError)
    {
        SelectorSetup setup;
        setup.withLibrary = false;
        const std::string output = RunWith(setup);
        const std::string::size_type pathEnd = output.find(": ");
        CHECK(pathEnd != std::string::npos && pathEnd > 14);
        const std::string path = pathEnd != std::string::npos && pathEnd > 14 ? output.substr(14, pathEnd - 14) : std::string();
        CHECK(path.find("/Game_Data/Plugins/x86_64/ScreenSelector.so") != std::string::npos);
        CHECK_EQUAL("Error loading " + path + ": " + path + ": cannot open shared object file: No such file or directory\n"
            "use native 0\nstored -1 x -1 mode -1, monitor -1, quality -1\n", output);
    }

    TEST(LibraryWithoutTheEntryPoints_LogsTheMissingSymbol)
    {
        SelectorSetup setup;
        setup.library = "/usr/lib/x86_64-linux-gnu/libz.so.1";
        const std::string output = RunWith(setup);
        CHECK_EQUAL(0u, output.find("Error looking up SetupOzmarCallbacks: "));
        CHECK(output.find("undefined symbol: SetupOzmarCallbacks\nuse native 0\n") != std::string::npos);
    }

    TEST(GetSelectedResolution_SnapsToTheClosestOffered)
    {
        CHECK_EQUAL("1024x768 windowed 0\nempty list: 1000x700\n", WithoutStartupNotes(RunSDLScenario(&SnapStoredResolution)));
    }

    TEST(Callbacks_InTheOrderTheDialogCallsThem)
    {
        SelectorSetup setup;
        setup.steps = "resolutions 0;resolutions 1;resolutions 2;selected;set 1280 720 0;selected;set 1000 700 1;selected;"
            "qualities;quality;setquality 2;quality;setquality 9;quality;displays;display;setdisplay 5;display;setdisplay 1;"
            "axis 0;bind 0 0";
        const std::string output = RunWith(setup);
        const std::string::size_type start = output.find("resolutions 0:");
        CHECK(start != std::string::npos);
        CHECK_EQUAL(
            "resolutions 0: 640x480 720x480 768x480 800x480 854x480 960x540 1024x576 800x600 1024x600 960x640 1024x640 1136x640 "
            "960x720 1152x720 1280x720 1024x768 1152x768 1280x768 1366x768 1280x800 1152x864 1280x864 1440x900 1600x900 1280x960 "
            "1440x960 1280x1024 1600x1024 1400x1050 1680x1050 1920x1080\n"
            "resolutions 1: 640x480 720x480 768x480 800x480 854x480 960x540 1024x576 800x600 1024x600 960x640 1024x640 1136x640 "
            "960x720 1152x720 1280x720 1024x768 1152x768 1280x768 1280x800 1152x864 1280x864 1280x960 1280x1024\n"
            "resolutions 2: none\n"
            // Snapped against the last display's list; full-screen mode 1 reads as not windowed.
            "selected 1024x768 windowed 0\n"
            "selected 1280x720 windowed 0\n"
            "selected 960x720 windowed 1\n"
            "qualities [Fast] [Good] [Fantastic]\n"
            "quality 1\n"
            "quality 2\n"
            // Levels and displays that no longer exist are clamped before the dialog sees them.
            "quality 2\n"
            "displays [left] [right]\n"
            "display 0\n"
            "display 1\n"
            "axis 0 [] [] []\n"
            "bind 0 0\n"
            "use native 0\n"
            "stored 1000 x 700 mode 3, monitor 1, quality 9\n",
            output.substr(start == std::string::npos ? 0 : start));
    }
}
