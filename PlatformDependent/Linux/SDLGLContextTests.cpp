#include "PlatformDependent/Linux/SDLGLContext.h"

#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

namespace
{
    void ReportRequested()
    {
        int major = 0, minor = 0, profile = 0;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
        ReportLine("%d.%d core %d", major, minor, profile == SDL_GL_CONTEXT_PROFILE_CORE ? 1 : 0);
    }

    struct LevelCase
    {
        int level;
        const char* requested;
    };

    const LevelCase kLevelCases[] = {
        { 3, "4.5" }, // outside the core range: the highest
        { 6, "3.2" },
        { 7, "3.3" },
        { 8, "4.0" },
        { 12, "4.4" },
        { 13, "4.5" },
        { 14, "4.5" },
    };

    void RequestEachLevel(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        for (const LevelCase& levelCase : kLevelCases)
        {
            SetRequestedGLLevel(static_cast<GfxDeviceLevelGL>(levelCase.level));
            ReportRequested();
        }
        SDL_Quit();
    }

    void ReportAttempt(int major, int minor)
    {
        ReportLine("attempt %d.%d", major, minor);
    }

    void CreateContextFromTheHighestLevel(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        void* window = CreateNativeWindow("levels", 64, 64);
        ReportLine("window %d", window ? 1 : 0);
        SetupAttributes(false);
        SetRequestedGLLevel(kGfxLevelCore45);
        SetNativeGLContextAttemptHook(&ReportAttempt);
        void* context = CreateNativeGLContext(window);
        SetNativeGLContextAttemptHook(nullptr);
        ReportLine("context %d level %d current %d", context ? 1 : 0, GetActualGLLevel(), GetCurrentNativeGLContext() ? 1 : 0);
        if (context)
        {
            ReportLine("made current %d", SetCurrentNativeGLContext(window, context) ? 1 : 0);
            ReportLine("glGetString %d", GetNativeGLProcAddress("glGetString") ? 1 : 0);
            SetCurrentNativeGLContext(window, nullptr);
            DestroyNativeGLContext(context);
        }
        DestroyWindow(window);
        SDL_Quit();
    }
}

INTEGRATION_TEST_SUITE(SDLGLContext)
{
    TEST(SetRequestedGLLevel_AsksForTheLevelsCoreVersion)
    {
        std::string expected;
        for (const LevelCase& levelCase : kLevelCases)
            expected += std::string(levelCase.requested) + " core 1\n";
        CHECK_EQUAL(expected, RunSDLScenario(&RequestEachLevel));
    }

    TEST(CreateNativeGLContext_WithOnly33_StepsDownTo33)
    {
        SDLScenarioSettings settings;
        settings.glVersionOverride = "3.3";
        CHECK_EQUAL(
            "window 1\n"
            "attempt 4.5\nattempt 4.4\nattempt 4.3\nattempt 4.2\nattempt 4.1\nattempt 4.0\nattempt 3.3\n"
            "context 1 level 7 current 0\n"
            "made current 1\n"
            "glGetString 1\n",
            RunSDLScenario(&CreateContextFromTheHighestLevel, settings));
    }

    TEST(CreateNativeGLContext_WithoutACoreProfile_StopsAfter32WithTheMessage)
    {
        SDLScenarioSettings settings;
        settings.glVersionOverride = "3.1";
        CHECK_EQUAL(
            "window 1\n"
            "attempt 4.5\nattempt 4.4\nattempt 4.3\nattempt 4.2\nattempt 4.1\nattempt 4.0\nattempt 3.3\nattempt 3.2\n"
            "Unable to find a supported OpenGL core profile\n"
            "context 0 level 6 current 0\n",
            RunSDLScenario(&CreateContextFromTheHighestLevel, settings));
    }
}
