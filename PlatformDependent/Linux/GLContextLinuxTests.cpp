#include "PlatformDependent/Linux/GLContextLinux.h"

#include "PlatformDependent/Linux/SDLGLContext.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

namespace
{
    void MakeMasterThenSetTheSwapInterval(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        void* window = CreateNativeWindow("master", 64, 64);
        SetupAttributes(false);
        SetRequestedGLLevel(kGfxLevelCore45);
        GraphicsContextGL* master = MakeMasterGLContext(kGfxLevelCore45, window);
        ReportLine("master %d valid %d level %d window %d", master ? 1 : 0, ContextGLES::IsValid() ? 1 : 0,
            GetMasterContextLevel(), master && master->window == window ? 1 : 0);
        ReportLine("acquire without main %d", ContextGLES::Acquire() ? 1 : 0);
        SetMainGraphicsContext(master);
        const bool acquired = ContextGLES::Acquire();
        ReportLine("acquire %d current %d", acquired ? 1 : 0, GetCurrentNativeGLContext() == master->context ? 1 : 0);

        SDL_GL_SetSwapInterval(0);
        GetGraphicsCaps().maxVSyncCount = 2;
        SetSyncToVBL(master, 4);
        ReportLine("interval %d", SDL_GL_GetSwapInterval());
        SetSyncToVBL(nullptr, 1);
        ReportLine("after null %d", SDL_GL_GetSwapInterval());
        SetSyncToVBL(master, 1);
        ReportLine("interval %d", SDL_GL_GetSwapInterval());

        bool lost = true;
        const bool handled = ContextGLES::HandleInvalidState(&lost);
        ReportLine("invalid state %d lost %d", handled ? 1 : 0, lost ? 1 : 0);
        ContextGLES::Present();
        ContextGLES::Release();
        SetCurrentNativeGLContext(window, nullptr);
        ContextGLES::Destroy();
        ReportLine("after destroy valid %d main %d", ContextGLES::IsValid() ? 1 : 0, GetMainGraphicsContext() ? 1 : 0);
        DestroyWindow(window);
        SDL_Quit();
    }

    void MakeContextWithoutACoreProfile(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        void* window = CreateNativeWindow("none", 64, 64);
        SetupAttributes(false);
        SetRequestedGLLevel(kGfxLevelCore45);
        GraphicsContextGL* context = MakeMasterGLContext(kGfxLevelCore45, window);
        ReportLine("context %d valid %d", context ? 1 : 0, ContextGLES::IsValid() ? 1 : 0);
        DestroyWindow(window);
        SDL_Quit();
    }
}

INTEGRATION_TEST_SUITE(GLContextLinux)
{
    TEST(MakeMasterGLContext_InstallsTheMaster_AndSetSyncToVBLKeepsToTheLargestCount)
    {
        CHECK_EQUAL(
            "master 1 valid 1 level 13 window 1\n"
            "acquire without main 0\n"
            "acquire 1 current 1\n"
            "interval 2\n"
            "after null 2\n"
            "interval 1\n"
            "invalid state 1 lost 0\n"
            "after destroy valid 0 main 0\n",
            RunSDLScenario(&MakeMasterThenSetTheSwapInterval));
    }

    TEST(MakeMasterGLContext_WithoutACoreProfile_GivesNullAndNoMaster)
    {
        SDLScenarioSettings settings;
        settings.glVersionOverride = "3.1";
        CHECK_EQUAL("Unable to find a supported OpenGL core profile\ncontext 0 valid 0\n", RunSDLScenario(&MakeContextWithoutACoreProfile, settings));
    }
}
