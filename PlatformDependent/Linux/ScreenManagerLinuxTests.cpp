#include "PlatformDependent/Linux/ScreenManagerLinux.h"

#include "PlatformDependent/Linux/GLContextLinux.h"
#include "PlatformDependent/Linux/NativeDisplays.h"
#include "PlatformDependent/Linux/SDLGLContext.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PlayerPrefs.h"

#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
    // What the engine was told of resolution changes in the child.
    std::string gChanges;

    struct ResolutionListener
    {
        static void Changed(int width, int height, bool fullscreen)
        {
            gChanges += std::to_string(width) + "x" + std::to_string(height) + (fullscreen ? " full;" : " windowed;");
        }
    };

    // The scenario's console text: recorded for its whole life, so that only
    // the lines a case asks for reach the parent.
    ScopedConsoleTextRecorder* gConsole = nullptr;
    size_t gConsoleRead = 0;

    // The preferences file goes below the scenario's own folder.
    void UseOwnUserFolders(const std::string& folder)
    {
        gConsole = new ScopedConsoleTextRecorder();
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        SDL_Init(SDL_INIT_VIDEO);
        REGISTER_GLOBAL_CALLBACK(screenResolutionChanged, ResolutionListener::Changed);
    }

    void ReportWindowSize(ScreenManagerLinux& screen)
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(screen.GetWindow()), &w, &h);
        ReportLine("render %dx%d window %dx%d (real %dx%d) mode %d", screen.GetWidth(), screen.GetHeight(),
            screen.GetWindowWidth(), screen.GetWindowHeight(), w, h, int(screen.GetFullscreenMode()));
    }

    // Only the lines of the screen manager's own text since the last call
    // that the cases look at.
    std::string NewConsoleLines(const char* const* prefixes)
    {
        const std::string all = gConsole->GetText();
        const std::string text = all.substr(gConsoleRead < all.size() ? gConsoleRead : all.size());
        gConsoleRead = all.size();
        std::string kept;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        {
            const std::string line = text.substr(start, end - start + 1);
            for (const char* const* prefix = prefixes; *prefix; ++prefix)
                if (line.compare(0, strlen(*prefix), *prefix) == 0)
                    kept += line;
        }
        return kept;
    }

    void InitializeInEachWay(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        ScreenManagerLinux fullscreen;
        fullscreen.Initialize(false, -1, -1, true, 0, -1, false);
        int w = 0, h = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(fullscreen.GetWindow()), &w, &h);
        ReportLine("fullscreen window %dx%d", w, h);
        SDL_DestroyWindow(static_cast<SDL_Window*>(fullscreen.GetWindow()));

        ScreenManagerLinux windowed;
        windowed.Initialize(false, -1, -1, false, 0, -1, false);
        SDL_GetWindowSize(static_cast<SDL_Window*>(windowed.GetWindow()), &w, &h);
        ReportLine("windowed window %dx%d", w, h);
        static const char* const kLines[] = { "Invalid", "Desktop", nullptr };
        ReportLine("%s", NewConsoleLines(kLines).c_str());
        SDL_DestroyWindow(static_cast<SDL_Window*>(windowed.GetWindow()));
    }

    QualitySettings* MakeQualitySettings(int vSyncCount)
    {
        QualitySettings* settings = CreateObjectFromCode<QualitySettings>();
        std::vector<QualitySetting> levels(1);
        levels[0].name = "Only";
        levels[0].vSyncCount = vSyncCount;
        settings->SetLevels(levels, 0);
        SetManagerPtrInContext(ManagerContext::kQualitySettings, settings);
        return settings;
    }

    // The GL device's contexts over the main window, as the device makes them.
    void MakeMainGLContext(ScreenManagerLinux& screen)
    {
        SetRequestedGLLevel(kGfxLevelCore45);
        GraphicsContextGL* master = MakeMasterGLContext(kGfxLevelCore45, screen.GetWindow());
        SetMainGraphicsContext(master);
    }

    void DownscaledFullscreen(GfxDeviceRenderer renderer, int vSyncCount)
    {
        MakeQualitySettings(vSyncCount);
        RecordingGfxDevice device(renderer);
        ScreenManagerLinux screen;
        screen.Initialize(false, 800, 600, false, 0, -1, false);
        if (renderer == kGfxRendererOpenGLCore)
            MakeMainGLContext(screen);
        device.ClearCalls();
        gChanges.clear();
        ReportLine("result %d", screen.SetResolutionImmediate(1280, 720, kFullScreenWindow, 60) ? 1 : 0);
        ReportWindowSize(screen);
        ReportLine("%snative %d changes %s", device.GetCalls().c_str(),
            PlayerPrefs::GetInt("Screenmanager Resolution Use Native", -1), gChanges.c_str());
        ReportLine("stats %dx%d", device.GetFrameStats().GetScreenWidth(), device.GetFrameStats().GetScreenHeight());
        screen.PreBlit();
        device.ClearCalls();
        screen.ReleaseMode();
        ReportLine("%slive %d owned %d/%d", device.GetCalls().c_str(), device.GetLiveSurfaceCount(),
            device.GetAcquireCount(), device.GetReleaseCount());
        // The screen manager destroys its window while the device is there.
    }

    void DownscaledFullscreenOnGLCore(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        DownscaledFullscreen(kGfxRendererOpenGLCore, 1);
    }

    void DownscaledFullscreenOnVulkan(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        DownscaledFullscreen(kGfxRendererVulkan, 2);
    }

    void FullscreenAboveTheDesktop(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        ScreenManagerLinux screen;
        screen.Initialize(false, 800, 600, false, 0, -1, false);
        MakeMainGLContext(screen);
        static const char* const kLines[] = { "Using", "Clamping", nullptr };
        NewConsoleLines(kLines);
        device.ClearCalls();
        screen.SetResolutionImmediate(2560, 1440, kFullScreenWindow, 60);
        ReportLine("%snative %d", NewConsoleLines(kLines).c_str(), screen.IsUsingNativeResolution() ? 1 : 0);
        ReportWindowSize(screen);
        ReportLine("%s", device.GetCalls().c_str());
        device.ClearCalls();
        screen.SetResolutionImmediate(2560, 1000, kFullScreenWindow, 60);
        ReportLine("%snative %d", NewConsoleLines(kLines).c_str(), screen.IsUsingNativeResolution() ? 1 : 0);
        ReportWindowSize(screen);
        ReportLine("%s", device.GetCalls().c_str());
        screen.ReleaseMode();
        ReportLine("live %d owned %d/%d", device.GetLiveSurfaceCount(), device.GetAcquireCount(), device.GetReleaseCount());
        // The screen manager destroys its window while the device is there.
    }

    void BackToAWindow(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        ScreenManagerLinux screen;
        screen.Initialize(false, 800, 600, false, 0, -1, false);
        MakeMainGLContext(screen);
        screen.SetResolutionImmediate(1280, 720, kFullScreenWindow, 60);
        device.ClearCalls();
        screen.SetResolutionImmediate(640, 360, kWindowed, 60);
        ReportWindowSize(screen);
        ReportLine("%slive %d", device.GetCalls().c_str(), device.GetLiveSurfaceCount());
        screen.SetResolutionImmediate(0, -5, kWindowed, 0);
        ReportWindowSize(screen);
        // The screen manager destroys its window while the device is there.
    }

    void ResizeEvents(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        SetNativeDisplaySource(&GetTwoTestDisplays());
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        ScreenManagerLinux screen;
        screen.Initialize(false, 800, 600, false, 0, -1, false);
        MakeMainGLContext(screen);
        screen.SetResolutionImmediate(800, 600, kWindowed, 60);

        PlayerPrefs::DeleteAll();
        gChanges.clear();
        screen.HandleResolutionChange(800, 600);
        ReportLine("same size: prefs %d changes '%s'", PlayerPrefs::HasKey("Screenmanager Resolution Width") ? 1 : 0,
            gChanges.c_str());
        screen.HandleResolutionChange(900, 700);
        ReportLine("windowed resize: render %dx%d prefs %d changes '%s'", screen.GetWidth(), screen.GetHeight(),
            PlayerPrefs::GetInt("Screenmanager Resolution Width"), gChanges.c_str());

        screen.SetResolutionImmediate(1280, 720, kFullScreenWindow, 60);
        PlayerPrefs::DeleteAll();
        gChanges.clear();
        device.ClearCalls();
        static const char* const kLines[] = { "Ignoring", "Changing", "GLContext", nullptr };
        NewConsoleLines(kLines);
        screen.HandleResolutionChange(1024, 600);
        ReportLine("%s", NewConsoleLines(kLines).c_str());
        ReportLine("smaller: render %dx%d window %dx%d prefs %d changes '%s' calls '%s' target %d", screen.GetWidth(),
            screen.GetHeight(), screen.GetWindowWidth(), screen.GetWindowHeight(),
            PlayerPrefs::HasKey("Screenmanager Resolution Width") ? 1 : 0, gChanges.c_str(), device.GetCalls().c_str(),
            screen.HasDownscaledTarget() ? 1 : 0);
        const Vector2f scaled = screen.GetScaledPosition(Vector2f(960.0f, 540.0f));
        const Vector2f unscaled = screen.GetUnscaledPosition(Vector2f(640.0f, 360.0f));
        ReportLine("scaled %.1f,%.1f unscaled %.1f,%.1f", scaled.x, scaled.y, unscaled.x, unscaled.y);

        screen.HandleResolutionChange(1920, 1200);
        ReportLine("larger: render %dx%d window %dx%d target %d changes '%s'", screen.GetWidth(), screen.GetHeight(),
            screen.GetWindowWidth(), screen.GetWindowHeight(), screen.HasDownscaledTarget() ? 1 : 0, gChanges.c_str());
        screen.ReleaseMode();
        ReportLine("live %d owned %d/%d", device.GetLiveSurfaceCount(), device.GetAcquireCount(), device.GetReleaseCount());
        SetNativeDisplaySource(nullptr);
        // The screen manager destroys its window while the device is there.
    }

    void ReportOffered(ScreenManagerLinux& screen)
    {
        dynamic_array<Resolution> offered(kMemTempAlloc);
        screen.GetResolutions(offered);
        const Resolution current = screen.GetCurrentResolution();
        ReportLine("display %d desktop %dx%d@%d offered %zu last %dx%d monitor pref %d", screen.GetDisplayIndex(),
            current.width, current.height, current.refreshRate, offered.size(), offered[offered.size() - 1].width,
            offered[offered.size() - 1].height, PlayerPrefs::GetInt("OzmarSelectMonitor", -9));
    }

    void MovesBetweenDisplays(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        SetNativeDisplaySource(&GetTwoTestDisplays());
        ScreenManagerLinux screen;
        screen.Initialize(false, 800, 600, false, 0, -1, false);
        ReportOffered(screen);
        screen.SetDisplayIndex(1);
        ReportOffered(screen);
        PlayerPrefs::DeleteAll();
        screen.SetDisplayIndex(1);
        ReportLine("same display: pref %d", PlayerPrefs::HasKey("OzmarSelectMonitor") ? 1 : 0);
        const bool activated = screen.ActivateMultiDisplay();
        ReportLine("multi display %d %d", activated ? 1 : 0, screen.IsMultiDisplayEnabled() ? 1 : 0);
        ReportLine("render %dx%d mode %d", screen.GetWidth(), screen.GetHeight(), int(screen.GetFullscreenMode()));
        screen.SetDisplayIndex(0);
        screen.HandleResolutionChange(300, 200);
        ReportLine("ignored: display %d render %dx%d", screen.GetDisplayIndex(), screen.GetWidth(), screen.GetHeight());
        SetNativeDisplaySource(nullptr);
        SDL_DestroyWindow(static_cast<SDL_Window*>(screen.GetWindow()));
    }

    void CursorStates(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        ScreenManagerLinux screen;
        screen.Initialize(false, 320, 240, false, 0, -1, false);
        screen.SetResolutionImmediate(320, 240, kWindowed, 60);
        SDL_Window* window = static_cast<SDL_Window*>(screen.GetWindow());

        screen.SetCursorInsideWindow(false);
        screen.SetShowCursor(false);
        ReportLine("outside: shown %d flag %d", SDL_ShowCursor(SDL_QUERY), screen.GetShowCursor() ? 1 : 0);
        screen.SetCursorInsideWindow(true);
        screen.SetShowCursor(false);
        ReportLine("inside: shown %d", SDL_ShowCursor(SDL_QUERY));
        screen.SetShowCursor(true);
        ReportLine("shown again: shown %d", SDL_ShowCursor(SDL_QUERY));

        SDL_SetWindowGrab(window, SDL_TRUE);
        screen.SetLockCursorInternal(kCursorLockLocked);
        ReportLine("locked: relative %d grab %d", SDL_GetRelativeMouseMode() ? 1 : 0, (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_GRABBED) ? 1 : 0);
        screen.SetLockCursorInternal(kCursorLockNone);
        ReportLine("free: relative %d grab %d", SDL_GetRelativeMouseMode() ? 1 : 0, (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_GRABBED) ? 1 : 0);
        screen.SetLockCursorInternal(kCursorLockConfined);
        ReportLine("confined: relative %d grab %d", SDL_GetRelativeMouseMode() ? 1 : 0, (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_GRABBED) ? 1 : 0);
        screen.SetLockCursorInternal(CursorLockMode(7));
        ReportLine("other: relative %d grab %d", SDL_GetRelativeMouseMode() ? 1 : 0, (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_GRABBED) ? 1 : 0);
        SDL_DestroyWindow(window);
    }

    void OnInvokeSample(const profiling::Marker*, uint16_t eventType, uint16_t, const profiling::ProfilerMarkerData*, void*)
    {
        gChanges += eventType == profiling::kProfilerMarkerEventBegin ? "begin;" : eventType == profiling::kProfilerMarkerEventEnd ? "end;" : "other;";
    }

    // In a child: the profiler manager and the marker's listener stay for the
    // rest of its short life.
    void BatchmodeInsideTheInvokeSample(const std::string&)
    {
        if (profiling::GetProfilerManagerPtr() == nullptr)
            profiling::ProfilerManager::Initialize();
        profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
        REGISTER_GLOBAL_CALLBACK(screenResolutionChanged, ResolutionListener::Changed);
        ScreenManagerLinux screen;
        screen.SwitchToBatchmode();
        profiling::Marker* marker = manager->GetMarker(core::string("screenResolutionChanged.Invoke"));
        ReportLine("marker %d", marker ? 1 : 0);
        if (marker == nullptr)
            return;
        static profiling::MarkerCallbackRecord record(&OnInvokeSample, nullptr);
        manager->RegisterMarkerCallback(&record, marker);
        gChanges.clear();
        screen.SwitchToBatchmode();
        manager->UnregisterMarkerCallback(&record, marker);
        ReportLine("%s", gChanges.c_str());
    }

    // The render manager and the input reset write into the same record as
    // the resolution callbacks.
    struct NoticingRenderManager : RenderManager
    {
        void OnWindowSizeHasChanged() override { gChanges += "render manager;"; }
    };

    int gResetsBefore = 0;

    void ReportInputResets(int width, int height, bool)
    {
        (void)width;
        (void)height;
        gChanges += "resets " + std::to_string(GetInputManager().GetInputAxesResetCount() - gResetsBefore) + ";";
    }

    void ResolutionChangeNotices(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        REGISTER_GLOBAL_CALLBACK(screenResolutionChanged, ReportInputResets);
        NoticingRenderManager renderManager;
        SetRenderManager(&renderManager);
        RecordingGfxDevice device(kGfxRendererNull);
        ScreenManagerLinux screen;
        screen.Initialize(false, 320, 240, false, 0, -1, false);
        RenderTexture target(256, 256, kFormatR8G8B8A8_UNorm, kDepthFormatMin24bits_Stencil);
        target.Create();
        device.ClearCalls();
        gResetsBefore = GetInputManager().GetInputAxesResetCount();
        gChanges.clear();
        screen.SetResolutionImmediate(400, 300, kWindowed, 60);
        ReportLine("%s", gChanges.c_str());
        ReportLine("input reset %d after", GetInputManager().GetInputAxesResetCount() - gResetsBefore);
        ReportLine("%s", device.GetCalls().c_str());
        gChanges.clear();
        screen.SwitchToBatchmode();
        ReportLine("%s", gChanges.c_str());
        SetRenderManager(nullptr);
        SDL_DestroyWindow(static_cast<SDL_Window*>(screen.GetWindow()));
    }

    void ReportWindowLeft(unsigned windowID)
    {
        SDL_Window* window = SDL_GetWindowFromID(windowID);
        ReportLine("window %s", window != nullptr ? "left" : "destroyed");
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }

    void DestroyedWithTheScreen(const std::string& folder)
    {
        UseOwnUserFolders(folder);
        const struct
        {
            GfxDeviceRenderer renderer;
            bool quit;
            const char* name;
        } cases[] = {
            { kGfxRendererOpenGLCore, false, "running" },
            { kGfxRendererOpenGLCore, true, "the user quit" },
            { kGfxRendererNull, false, "null device" },
        };
        for (const auto& test : cases)
        {
            RecordingGfxDevice device(test.renderer);
            if (test.quit)
                GetInputManager().RequestQuit(0);
            unsigned windowID = 0;
            {
                ScreenManagerLinux screen;
                screen.Initialize(false, 320, 240, false, 0, -1, false);
                windowID = SDL_GetWindowID(static_cast<SDL_Window*>(screen.GetWindow()));
            }
            GetInputManager().CancelQuit();
            ReportLine("%s:", test.name);
            ReportWindowLeft(windowID);
        }
    }

    SDLScenarioSettings OnVirtualDesktop()
    {
        SDLScenarioSettings settings;
        settings.videoDriver = "x11";
        settings.xvfbScreen = "1920x1080x24";
        return settings;
    }
}

UNIT_TEST_SUITE(ScreenManagerLinux)
{
    TEST(Initialize_FullscreenTakesTheDesktop_WindowedBelow100IsForcedTo100)
    {
        CHECK_SCENARIO(
            "fullscreen window 1024x768\n"
            "windowed window 100x100\n"
            "Desktop is 1024 x 768 @ 0 Hz\n"
            "Desktop is 1024 x 768 @ 0 Hz\n"
            "Invalid initial resolution -1 x -1 - forcing to 100 x 100\n\n",
            RunSDLScenario(&InitializeInEachWay));
    }

    TEST(SetResolutionImmediate_LowerFullscreenOnGLCore_RendersIntoAnOffscreenTarget)
    {
        CHECK_SCENARIO(
            "result 1\n"
            "render 1280x720 window 1920x1080 (real 1920x1080) mode 1\n"
            "render target screen screen\n"
            "color surface 1280 x 720 samples 1 dim 2 format 8 flags 0x800\n"
            "depth surface 1280 x 720 samples 1 dim 2 format 2 flags 0x800\n"
            "back buffer surface surface\n"
            "render target surface surface\n"
            "native 0 changes 1280x720 full;\n"
            "stats 1280x720\n"
            "back buffer screen screen\n"
            "render target screen screen\n"
            "destroy color surface 1280 x 720\n"
            "destroy depth surface 1280 x 720\n"
            "live 0 owned 4/4\n",
            RunSDLScenario(&DownscaledFullscreenOnGLCore, OnVirtualDesktop()));
    }

    TEST(SetResolutionImmediate_LowerFullscreenOnVulkan_ResetsTheSwapChainAndMakesNoSurface)
    {
        CHECK_SCENARIO(
            "result 1\n"
            "render 1280x720 window 1920x1080 (real 1920x1080) mode 1\n"
            "render target screen screen\n"
            "swap chain window 1920 x 1080 render 1280 x 720 at 60 fullscreen 1 flag 0 vsync 2\n"
            "native 0 changes 1280x720 full;\n"
            "stats 1280x720\n"
            "render target screen screen\n"
            "live 0 owned 4/4\n",
            RunSDLScenario(&DownscaledFullscreenOnVulkan, OnVirtualDesktop()));
    }

    TEST(SetResolutionImmediate_FullscreenAboveTheDesktop_TakesTheDesktopOrClamps)
    {
        CHECK_SCENARIO(
            "Using native desktop resolution 1920 x 1080\n"
            "native 1\n"
            "render 1920x1080 window 1920x1080 (real 1920x1080) mode 1\n"
            "render target screen screen\n"
            "\n"
            "Clamping fullscreen resolution to 1920 x 1080\n"
            "native 0\n"
            "render 1920x1000 window 1920x1080 (real 1920x1080) mode 1\n"
            "render target screen screen\n"
            "color surface 1920 x 1000 samples 1 dim 2 format 8 flags 0x800\n"
            "depth surface 1920 x 1000 samples 1 dim 2 format 2 flags 0x800\n"
            "back buffer surface surface\n"
            "render target surface surface\n"
            "\n"
            "live 0 owned 6/6\n",
            RunSDLScenario(&FullscreenAboveTheDesktop, OnVirtualDesktop()));
    }

    TEST(SetResolutionImmediate_WindowedAfterFullscreen_SetsTheWindowSizeItself)
    {
        CHECK_SCENARIO(
            "render 640x360 window 640x360 (real 640x360) mode 3\n"
            "back buffer screen screen\n"
            "render target screen screen\n"
            "destroy color surface 1280 x 720\n"
            "destroy depth surface 1280 x 720\n"
            "live 0\n"
            "render 1x1 window 1x1 (real 1x1) mode 3\n",
            RunSDLScenario(&BackToAWindow, OnVirtualDesktop()));
    }

    TEST(HandleResolutionChange_SameOrSmallerInDownscaledFullscreen_ChangesNothing)
    {
        CHECK_SCENARIO(
            "same size: prefs 0 changes ''\n"
            "windowed resize: render 900x700 prefs 900 changes '900x700 windowed;'\n"
            "Changing real window size to 1024 x 600\n"
            "Ignoring window size change to 1024x600 : waiting for fullscreen at 1280x720\n\n"
            "smaller: render 1280x720 window 1024x600 prefs 0 changes '' calls '' target 1\n"
            "scaled 1200.0,648.0 unscaled 512.0,300.0\n"
            "larger: render 1280x720 window 1920x1200 target 1 changes '1280x720 full;'\n"
            "live 0 owned 9/9\n",
            RunSDLScenario(&ResizeEvents));
    }

    TEST(SetDisplayIndex_RegeneratesTheOfferedResolutions_UntilMultiDisplay)
    {
        CHECK_SCENARIO(
            "display -1 desktop 1920x1080@60 offered 31 last 1920x1080 monitor pref -9\n"
            "display 1 desktop 1280x1024@60 offered 23 last 1280x1024 monitor pref 1\n"
            "same display: pref 0\n"
            "multi display 1 1\n"
            "render 1280x1024 mode 1\n"
            "ignored: display 1 render 1280x1024\n",
            RunSDLScenario(&MovesBetweenDisplays));
    }

    TEST(Cursor_HiddenOnlyInsideTheWindow_LockLeavesTheGrab)
    {
        CHECK_SCENARIO(
            "outside: shown 1 flag 0\n"
            "inside: shown 0\n"
            "shown again: shown 1\n"
            "locked: relative 1 grab 1\n"
            "free: relative 0 grab 0\n"
            "confined: relative 0 grab 1\n"
            "other: relative 0 grab 1\n",
            RunSDLScenario(&CursorStates, OnVirtualDesktop()));
    }

    TEST(GenerateScreenResolutions_EveryRatioAccepted_AppendsUpToTheDesktopAt60Hz)
    {
        dynamic_array<Resolution> list(kMemTempAlloc);
        Resolution kept;
        kept.width = 1;
        list.push_back(kept);
        ScreenManagerLinux::GenerateScreenResolutions(&list, 1366, 768);
        CHECK_EQUAL(20u, list.size());
        CHECK_EQUAL(1, list[0].width);
        CHECK_EQUAL(640, list[1].width);
        CHECK_EQUAL(1366, list[list.size() - 1].width);
        CHECK_EQUAL(768, list[list.size() - 1].height);
        for (size_t i = 1; i < list.size(); ++i)
            CHECK_EQUAL(60, list[i].refreshRate);
    }

    TEST(SwitchToBatchmode_Gives640x480_ThenRequestsAreRefused)
    {
        REGISTER_GLOBAL_CALLBACK(screenResolutionChanged, ResolutionListener::Changed);
        gChanges.clear();
        ScreenManagerLinux screen;
        CHECK(screen.SwitchToBatchmode());
        CHECK_EQUAL(640, screen.GetWidth());
        CHECK_EQUAL(480, screen.GetHeight());
        CHECK_EQUAL(int(kWindowed), int(screen.GetFullscreenMode()));
        CHECK_EQUAL("640x480 windowed;", gChanges);
        const bool wasBatchmode = IsBatchmode();
        SetIsBatchmode(true);
        CHECK(!screen.SetResolutionImmediate(800, 600, kWindowed, 60));
        SetIsBatchmode(wasBatchmode);
        CHECK_EQUAL(640, screen.GetWidth());
        UNREGISTER_GLOBAL_CALLBACK(screenResolutionChanged, ResolutionListener::Changed);
        std::string().swap(gChanges);
    }

    TEST(SwitchToBatchmode_NotifiesInsideTheInvokeSample)
    {
        CHECK_SCENARIO("marker 1\nbegin;640x480 windowed;end;\n", RunSDLScenario(&BatchmodeInsideTheInvokeSample));
    }

    TEST(AResolutionChange_ReleasesTheRenderTextures_TellsTheRenderManagerFirst_AndResetsInputAfterTheCallbacks)
    {
        CHECK_SCENARIO(
            "render manager;400x300 windowed;resets 0;\n"
            "input reset 1 after\n"
            "destroy color surface 256 x 256\n"
            "destroy depth surface 256 x 256\n"
            "render target screen screen\n"
            "\n"
            "render manager;640x480 windowed;resets 1;\n",
            RunSDLScenario(&ResolutionChangeNotices));
    }

    TEST(Destructor_DestroysTheWindow_UnlessTheUserQuitOrTheDeviceIsNull)
    {
        CHECK_SCENARIO(
            "running:\nwindow destroyed\n"
            "the user quit:\nwindow left\n"
            "null device:\nwindow left\n",
            RunSDLScenario(&DestroyedWithTheScreen));
    }

    TEST(ScaledPositions_BeforeTheWindowExists_AreUnchanged)
    {
        ScreenManagerLinux screen;
        const Vector2f scaled = screen.GetScaledPosition(Vector2f(3.0f, 4.0f));
        const Vector2f unscaled = screen.GetUnscaledPosition(Vector2f(5.0f, 6.0f));
        CHECK_EQUAL(3.0f, scaled.x);
        CHECK_EQUAL(4.0f, scaled.y);
        CHECK_EQUAL(5.0f, unscaled.x);
        CHECK_EQUAL(6.0f, unscaled.y);
    }
}
