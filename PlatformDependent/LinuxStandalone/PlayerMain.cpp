// Process entry of the Linux standalone player: the command line, the
// executable's path and data folder, the boot configuration, the run mode,
// the single-instance lock and the log; the managed runtime and both engine
// stages around the window; the first scene; the main loop; the shut-down.
// Every way out returns through the run-time clean-up, except the renderer
// check, which ends the process at once.

#include "PlatformDependent/Linux/Automation.h"
#include "PlatformDependent/Linux/GLContextLinux.h"
#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "PlatformDependent/Linux/RendererSupport.h"
#include "PlatformDependent/Linux/SDLGLContext.h"
#include "PlatformDependent/Linux/SDLStartup.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "PlatformDependent/Linux/ScreenSelector.h"
#include "PlatformDependent/Linux/SignalHandler.h"
#include "PlatformDependent/Linux/SingleAppInstance.h"
#include "PlatformDependent/Linux/StandaloneDefaultSettings.h"
#include "PlatformDependent/Linux/WorkingDirectory.h"
#include "PlatformDependent/LinuxStandalone/PlayerMainLoop.h"
#include "PlatformDependent/LinuxStandalone/PlayerScreenOverrides.h"
#include "PlatformDependent/LinuxStandalone/PlayerWindowSettings.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceArguments.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Input/FramePacing.h"
#include "Runtime/Input/InputBackend.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/PlayerLog.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Misc/EngineStartup.h"
#include "Runtime/Misc/LoadScriptingRuntime.h"
#include "Runtime/Misc/NativePlugins.h"
#include "Runtime/Misc/PlayerFirstScene.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Testing/NativeTestRunEntry.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace
{
    bool gBatchMode = false;
    bool gNoGraphics = false;
    bool gSingleInstance = false;
    bool gPopup = false;
    PlayerScreenOverrides gScreenOverrides;
    // Created on first use and kept to the end of the process, which
    // releases the lock.
    SingleAppInstance* g_SingleAppInstance = nullptr;

    core::string FirstSwitchValue(const core::string& name)
    {
        return GetFirstValueForARGV(name);
    }

    // Every return of main goes through here.
    int Finish(int exitCode)
    {
        ReleaseScreenManager();
        RuntimeCleanup();
        return exitCode;
    }

    // The executable's absolute path; false, after saying why, when it
    // cannot be had. Makes the file system's current directory the
    // executable's folder for an absolute path, the working folder for a
    // relative one.
    bool FindApplicationPath(const char* programPath, core::string& path)
    {
        path = core::string(programPath != nullptr ? programPath : "");
        if (IsSymlink(path))
        {
            path = ResolveSymlinks(path);
            if (path.empty())
            {
                printf_console("No path found\n");
                return false;
            }
        }

        if (IsAbsoluteFilePath(path))
            GetFileSystem().SetCurrentDirectory(DeleteLastPathNameComponent(path));
        else
        {
            core::string workingFolder;
            if (!GetProcessWorkingDirectory(workingFolder))
            {
                printf_console("Unable to read the current directory: %s\n", strerror(errno));
                return false;
            }
            GetFileSystem().SetCurrentDirectory(workingFolder);
            printf_console("Set current directory to %s\n", workingFolder.c_str());
            if (path.size() > 2 && path.compare(0, 2, "./") == 0)
                path.erase(0, 2);
            path = PathToAbsolutePath(path);
        }
        printf_console("Found path: %s\n", path.c_str());
        SetApplicationPath(path);
        return true;
    }

    // The forced renderer, else the build's renderers in order, must be able
    // to run with this window; the process ends at once when none can.
    void CheckRendererSupport(void* window)
    {
        const GfxDeviceLevelGL level = GfxDeviceLevelGL(g_ForcedGLLevel);
        if (g_ForcedGfxRenderer >= 0)
        {
            if (!IsRendererSupported(GfxDeviceRenderer(g_ForcedGfxRenderer), level, window))
            {
                DebugStringToFile(Format("Forced renderer %d is not supported, exiting", g_ForcedGfxRenderer), __FILE__, __LINE__, -1, kError);
                exit(1);
            }
            return;
        }
        const BuildSettings* const buildSettings = GetBuildSettingsPtr();
        if (buildSettings == nullptr)
            return;
        for (int renderer : buildSettings->GetGraphicsAPIs())
        {
            if (IsRendererSupported(GfxDeviceRenderer(renderer), level, window))
                return;
        }
        DebugStringToFile("No supported renderers found, exiting", __FILE__, __LINE__, -1, kError);
        exit(1);
    }

    // The windowed player's screen once the graphics stage is up.
    void SetupWindowedScreen(ScreenManagerLinux& screen, const PlayerWindowSettings& window)
    {
        if (IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererOpenGLCore)
        {
            GfxDeviceOwnershipScope ownership;
            GraphicsContextGL* const context = MakeGLContextForWindow(GetMasterContextLevel(), screen.GetWindow(), false);
            SetMainGraphicsContext(context);
            ActivateGraphicsContext(GetMainGraphicsContext(), true, 0);
            // The count beyond the device's largest is paced by sleeping.
            const int vSyncCount = GetCurrentVSyncCount();
            printf_console("Default vsync count %d\n", std::min(vSyncCount, GetMaxSupportedVSyncCount()));
            SetSyncToVBL(context, vSyncCount);
        }
        if (!SwitchToStandaloneDefaultSettings(window.resolutionFromCommandLine, window.fullscreenFromCommandLine))
            screen.SetResolutionImmediate(1024, 768, kWindowed, 0);
        ApplyScreenQualityOverride(gScreenOverrides.quality);
    }

    int RunPlayer(int argc, char** argv)
    {
        if (IsBatchmode())
            gBatchMode = true;

        // The full-screen preference it implies is written with the window
        // settings: the preferences file is known only once the player
        // settings name the game.
        gScreenOverrides = ReadPlayerScreenOverrides(&FirstSwitchValue);
        ParseGfxDeviceArgs();
        gPopup = HasARGV(core::string("popupwindow"));
        if (HasARGV(core::string("force-wayland")))
            setenv("SDL_VIDEODRIVER", "wayland", 1);
        InitializeSDL();

        core::string applicationPath;
        if (!FindApplicationPath(argc > 0 ? argv[0] : nullptr, applicationPath))
            return 1;
        const core::string dataFolder = SelectDataFolder();
        // Where the managed runtime and the streaming assets are looked for.
        if (!dataFolder.empty())
            SetApplicationContentsPath(dataFolder);

        const char** const arguments = const_cast<const char**>(argv) + (argc > 0 ? 1 : 0);
        const size_t argumentCount = argc > 0 ? size_t(argc - 1) : 0;
        if (!BootConfig::InitFromFileFormatted(arguments, argumentCount, "%s/%s", dataFolder.c_str(), "boot.config"))
        {
            DebugStringToFile("no boot config - using default values", __FILE__, __LINE__, -1, kOtherWarning);
            BootConfig::Init(arguments, argumentCount);
        }

        if (IsBatchmode() || HasARGV(core::string("runNativeTests")) || IsHeadless())
        {
            gNoGraphics = true;
            gBatchMode = true;
        }
        gSingleInstance = HasARGV(core::string("single-instance")) || BootConfig::HasKey("single-instance");

        // Before the log: a refused second player must not rotate the first
        // one's log.
        if (gSingleInstance)
        {
            if (g_SingleAppInstance == nullptr)
                g_SingleAppInstance = new SingleAppInstance(GetPersistentDataPathApplicationSpecific());
            if (g_SingleAppInstance->CheckOtherInstance())
            {
                DebugStringToFile("Player is already running", __FILE__, __LINE__, -1, kError);
                return 0;
            }
        }

        if (gNoGraphics)
            g_ForcedGfxRenderer = kGfxRendererNull;

        // Exits with 127 when a requested log file cannot be opened.
        TrySetupLogFile();

        if (HasARGV(core::string("runNativeTests")))
        {
            const int loaded = LoadScriptingRuntime(dataFolder, applicationPath, argc, const_cast<const char**>(argv));
            if (loaded != 0)
                return loaded;
            RunNativeTestsIfRequiredAndExit();
        }

        if (dataFolder.empty())
        {
            printf_console("There is no data folder\n");
            return 1;
        }

        const int loaded = LoadScriptingRuntime(dataFolder, applicationPath, argc, const_cast<const char**>(argv));
        if (loaded != 0)
            return loaded;

        // The game's plug-ins are opened before the engine starts; one that
        // cannot be opened is listed and start-up goes on without it.
        PreloadPlugins();

        if (!PlayerInitEngineNoGraphics(dataFolder, dataFolder))
        {
            printf_console("Failed to initialize player\n");
            return 1;
        }

        PlayerPrefs::Sync();
        // The configuration dialog stores its choices before the window
        // settings are read from the preferences.
        if (!gBatchMode && !gNoGraphics)
            DisplayScreenSelectorIfNecessary();
        const PlayerWindowSettings window = MergeAndStorePlayerWindowSettings(gScreenOverrides);

        ScreenManagerLinux& screen = static_cast<ScreenManagerLinux&>(GetScreenManager());
        if (!gNoGraphics)
        {
            SetRequestedGLLevel(GfxDeviceLevelGL(g_ForcedGLLevel));
            if (!screen.Initialize(gBatchMode, window.width, window.height, window.fullscreen, gScreenOverrides.quality, window.displayIndex,
                    gPopup))
            {
                printf_console("Failed to initialize ScreenManager\n");
                return -1;
            }
            CheckRendererSupport(screen.GetWindow());
        }

        if (!PlayerInitEngineGraphics(gBatchMode))
        {
            printf_console("Failed to initialize player\n");
            return 1;
        }
        // The device exists: scripts may list the displays now.
        OzmarDisplayManager_InitScripting();

        InstallInterruptSignalHandler();

        if (gBatchMode || gNoGraphics)
            screen.SwitchToBatchmode();
        else
            SetupWindowedScreen(screen, window);

        InputInit();

        PlayerMainLoop loop(gBatchMode);
        if (!gBatchMode && GetShouldShowSplashScreen())
        {
            // Behind the splash; no operation when a VR device shows its own
            // splash and starts the scene itself.
            if (AsyncOperation* firstSceneLoad = PlayerLoadFirstScene(true))
            {
                firstSceneLoad->SetAllowSceneActivation(false);
                BeginSplashScreen(false);
                loop.BeginSplashPhase(firstSceneLoad);
            }
        }
        else
        {
            PlayerLoadFirstScene(false);
            PlayerInitState();
        }

        InitializeAutomation();
        loop.SetInitialized(true);
        if (void* nativeWindow = screen.GetWindow())
            RaiseWindow(nativeWindow);

        const int exitCode = loop.Run();

        ShutdownSDL();
        PlayerPrefs::Sync();
        return exitCode;
    }
}

int main(int argc, char** argv)
{
    // The memory manager serves every allocation from the first one on.
    GetMemoryManager();
    // Stored only: the initialisers may look at switches such as
    // "debugallocator".
    SetupArgv(argc, const_cast<const char**>(argv));
    RuntimeInitialize();
    return Finish(RunPlayer(argc, argv));
}
