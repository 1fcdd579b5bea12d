#include "PlatformDependent/Linux/SDLWindow.h"

#include "PlatformDependent/Linux/SDLCursor.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/SystemWindowInfo.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

namespace
{
    void ReportWindow(const char* name, void* window)
    {
        if (!window)
        {
            ReportLine("%s none", name);
            return;
        }
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(static_cast<SDL_Window*>(window), &x, &y);
        GetWindowSize(window, &w, &h);
        const char* hint = SDL_GetHint("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS");
        ReportLine("%s at %d,%d size %dx%d hint %s", name, x, y, w, h, hint ? hint : "<unset>");
    }

    void CreateWindowsAtEachPosition(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        void* centred = CreateMainPlayerWindow("centred", nullptr, 0, 0, 320, 240, false, false);
        ReportWindow("centred", centred);
        SDL_SetHint("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "1");
        void* placed = CreateMainPlayerWindow("placed", nullptr, 1920, 0, 320, 240, false, true);
        ReportWindow("placed", placed);
        ReportLine("resizable %d", (SDL_GetWindowFlags(static_cast<SDL_Window*>(placed)) & SDL_WINDOW_RESIZABLE) ? 1 : 0);
        SDL_SetHint("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "1");
        void* plain = CreateNativeWindow("plain", 100, 50);
        ReportWindow("plain", plain);
        SetWindowSize(plain, 200, 150);
        ReportWindow("resized", plain);
        ReportLine("maximized %d", IsWindowMaximized(plain) ? 1 : 0);
        DestroyWindow(plain);
        DestroyWindow(placed);
        DestroyWindow(centred);
        SDL_Quit();
    }

    void CreateWindowsWithBadIcons(const std::string& folder)
    {
        SDL_Init(SDL_INIT_VIDEO);
        const std::string corrupt = folder + "/corrupt.png";
        FILE* file = fopen(corrupt.c_str(), "wb");
        fwrite("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 1, 16, file);
        fclose(file);
        void* withCorrupt = CreateMainPlayerWindow("corrupt", corrupt.c_str(), 0, 0, 32, 32, false, false);
        ReportLine("corrupt icon window %d", withCorrupt ? 1 : 0);
        void* withMissing = CreateMainPlayerWindow("missing", (folder + "/missing.png").c_str(), 0, 0, 32, 32, false, false);
        ReportLine("missing icon window %d", withMissing ? 1 : 0);
        DestroyWindow(withMissing);
        DestroyWindow(withCorrupt);
        SDL_Quit();
    }

    void AskForSystemInfoAndCursors(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        void* window = CreateNativeWindow("info", 32, 32);
        const SystemWindowInfo info = GetSystemWindowInfo(window);
        ReportLine("kind %d display %d window %d", info.kind, info.display ? 1 : 0, info.x11Window ? 1 : 0);
        unsigned pixels[4] = { 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0u };
        void* surface = CreateRGBSurfaceFrom(pixels, 2, 2, 32, 8, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
        ReportLine("surface %d", surface ? 1 : 0);
        SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
        ReportLine("confine %d", ConfineCursor(false, window) ? 1 : 0);
        DestroyWindow(window);
        SDL_Quit();
    }

    void CreateWindowWithoutOpenGL(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        ReportWindow("dummy", CreateMainPlayerWindow("dummy", nullptr, 0, 0, 320, 240, false, false));
        SDL_Quit();
    }
}

INTEGRATION_TEST_SUITE(SDLWindow)
{
    TEST(CreateMainPlayerWindow_CentresAtTheOrigin_PlacesElsewhere_AndKeepsTheFocusHint)
    {
        CHECK_EQUAL(
            "centred at 352,264 size 320x240 hint 0\n"
            "placed at 1920,0 size 320x240 hint 0\n"
            "resizable 1\n"
            "plain at 462,359 size 100x50 hint 0\n"
            "resized at 462,359 size 200x150 hint 0\n"
            "maximized 0\n",
            RunSDLScenario(&CreateWindowsAtEachPosition));
    }

    TEST(CreateMainPlayerWindow_WithACorruptOrMissingIcon_StillCreatesTheWindow)
    {
        CHECK_EQUAL("corrupt icon window 1\nmissing icon window 1\n", RunSDLScenario(&CreateWindowsWithBadIcons));
    }

    TEST(GetSystemWindowInfo_OnTheOffscreenDriver_FailsWithTheMessage)
    {
        CHECK_EQUAL(
            "Error getting system window info: That operation is not supported\n"
            "kind 0 display 0 window 0\n"
            "surface 1\n"
            "confine 1\n",
            RunSDLScenario(&AskForSystemInfoAndCursors));
    }

    TEST(CreateMainPlayerWindow_WithoutOpenGLSupport_ReturnsNull)
    {
        SDLScenarioSettings settings;
        settings.videoDriver = "dummy";
        CHECK_EQUAL("dummy none\n", RunSDLScenario(&CreateWindowWithoutOpenGL, settings));
    }
}
