// A secondary display's GL presentation object under SDL's off-screen
// driver (EGL, llvmpipe): its window and context on activation, once; its
// present; the destruction of the context, not the window; and activation
// without a window system.
#include "PlatformDependent/Linux/GfxDisplayGLES.h"

#include "PlatformDependent/Linux/GLContextLinux.h"
#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "PlatformDependent/Linux/SDLGLContext.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

namespace
{
    DisplayDevice SecondaryRecord(int width, int height)
    {
        DisplayDevice record = {};
        record.index = 1;
        record.displayId = 1;
        record.renderingWidth = width;
        record.renderingHeight = height;
        record.available = true;
        return record;
    }

    void ActivatesPresentsAndDestroys(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        SetRequestedGLLevel(kGfxLevelCore45);
        void* const mainWindow = CreateNativeWindow("main", 320, 240);
        GraphicsContextGL* master = MakeMasterGLContext(kGfxLevelCore45, mainWindow);
        ReportLine("master %d", master != nullptr ? 1 : 0);
        if (master == nullptr)
            return;
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        DisplayDevice record = SecondaryRecord(640, 480);
        void* window = nullptr;
        {
            GfxDisplayGLES display;
            void* const current = GetCurrentNativeGLContext();
            display.Present(device);
            ReportLine("before activation: window %d, current context kept %d", display.GetWindow() != nullptr ? 1 : 0,
                GetCurrentNativeGLContext() == current ? 1 : 0);
            const bool first = display.Activate(&record, 1);
            window = display.GetWindow();
            ReportLine("first %d: display %d, %dx%d, window %d, context %d", first ? 1 : 0, display.GetDisplayNumber(), display.GetWidth(),
                display.GetHeight(), window != nullptr ? 1 : 0, display.GetContext() != nullptr ? 1 : 0);
            ReportLine("full screen %d", (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ? 1 : 0);
            DisplayDevice other = SecondaryRecord(800, 600);
            const bool second = display.Activate(&other, 2);
            ReportLine("second %d: same window %d, display %d, %dx%d", second ? 1 : 0, display.GetWindow() == window ? 1 : 0,
                display.GetDisplayNumber(), display.GetWidth(), display.GetHeight());
            display.Present(device);
            ReportLine("presented: its context current %d", display.GetContext() != nullptr && GetCurrentNativeGLContext() == display.GetContext()->context ? 1 : 0);
            SetMainGraphicsContext(display.GetContext());
        }
        ReportLine("destroyed: main context is the master %d, window kept %d", GetMainGraphicsContext() == master ? 1 : 0,
            SDL_GetWindowID(static_cast<SDL_Window*>(window)) != 0 ? 1 : 0);
        // The master is not a display's to destroy; null is nothing.
        GraphicsContextGL* handle = master;
        DestroyContextGL(handle, false);
        GraphicsContextGL* none = nullptr;
        DestroyContextGL(none, false);
        ReportLine("master kept %d", handle == master && IsMasterGraphicsContextValid() ? 1 : 0);
        CleanupMasterContext();
        DestroyWindow(window);
        DestroyWindow(mainWindow);
    }

    void ActivatesWithoutAWindowSystem(const std::string&)
    {
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        DisplayDevice record = SecondaryRecord(640, 480);
        GfxDisplayGLES display;
        const bool activated = display.Activate(&record, 1);
        display.Present(device);
        ReportLine("activated %d: window %d, context %d, size %dx%d", activated ? 1 : 0, display.GetWindow() != nullptr ? 1 : 0,
            display.GetContext() != nullptr ? 1 : 0, display.GetWidth(), display.GetHeight());
    }
}

INTEGRATION_TEST_SUITE(GfxDisplayGLES)
{
    TEST(Activate_MakesOneFullScreenWindowWithAContext_PresentSwapsIt_DestructionKeepsTheWindow)
    {
        const std::string expected =
            "master 1\n"
            "before activation: window 0, current context kept 1\n"
            "first 1: display 1, 640x480, window 1, context 1\n"
            "full screen 1\n"
            "second 1: same window 1, display 1, 640x480\n"
            "presented: its context current 1\n"
            "destroyed: main context is the master 1, window kept 1\n"
            "master kept 1\n";
        CHECK_SCENARIO(expected, RunSDLScenario(&ActivatesPresentsAndDestroys));
    }

    TEST(Activate_WithoutAWindow_IsFalse_AndPresentDoesNothing)
    {
        SDLScenarioSettings settings;
        settings.videoDriver = "no-such-driver";
        CHECK_SCENARIO("activated 0: window 0, context 0, size 640x480\n", RunSDLScenario(&ActivatesWithoutAWindowSystem, settings));
    }
}
