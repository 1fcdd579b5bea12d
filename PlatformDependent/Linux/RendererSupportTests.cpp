#include "PlatformDependent/Linux/RendererSupport.h"

#include "PlatformDependent/Linux/GLContextLinux.h"
#include "PlatformDependent/Linux/SDLGLContext.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

#include <stdlib.h>

namespace
{
    // Level 0 asks for 4.5 core; the master context made stays.
    void AskForOpenGLCore(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        void* window = CreateNativeWindow("renderer", 64, 64);
        SetupAttributes(false);
        const bool supported = IsRendererSupported(kGfxRendererOpenGLCore, kGfxLevelUninitialized, window);
        int major = 0, minor = 0, profile = 0;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
        ReportLine("supported %d asked %d.%d core %d valid %d", supported ? 1 : 0, major, minor,
            profile == SDL_GL_CONTEXT_PROFILE_CORE ? 1 : 0, IsMasterGraphicsContextValid() ? 1 : 0);
        if (supported)
        {
            SetCurrentNativeGLContext(window, nullptr);
            ContextGLES::Destroy();
        }
        DestroyWindow(window);
        SDL_Quit();
    }

    // In a child: the loader reads its driver list once per process.
    void AskForVulkan(void* driverList)
    {
        SetLogEntryHandler(nullptr);
        setenv("VK_ICD_FILENAMES", static_cast<const char*>(driverList), 1);
        ReportLine("supported %d", IsRendererSupported(kGfxRendererVulkan, kGfxLevelUninitialized, nullptr) ? 1 : 0);
    }
}

UNIT_TEST_SUITE(RendererSupport)
{
    TEST(IsRendererSupported_NullAlways_UnknownValueLogsAndIsUnsupported)
    {
        CHECK(IsRendererSupported(kGfxRendererNull, kGfxLevelUninitialized, nullptr));
        ScopedLogEntryCapture log;
        CHECK(!IsRendererSupported(GfxDeviceRenderer(99), kGfxLevelUninitialized, nullptr));
        CHECK_EQUAL(1, log.Count("Unknown renderer 99"));
    }
}

INTEGRATION_TEST_SUITE(RendererSupport)
{
    TEST(IsRendererSupported_OpenGLCoreAtLevel0_AsksFor45Core_MasterStays)
    {
        CHECK_SCENARIO("supported 1 asked 4.5 core 1 valid 1\n", RunSDLScenario(&AskForOpenGLCore));
    }

    TEST(IsRendererSupported_OpenGLCoreWithoutACoreProfile_PrintsTheRequirements)
    {
        SDLScenarioSettings settings;
        settings.glVersionOverride = "3.1";
        CHECK_SCENARIO("Unable to find a supported OpenGL core profile\n"
                    "Failed to create valid graphics context: please ensure you meet the minimum requirements\n"
                    "E.g. OpenGL core profile 3.2 or later for OpenGL Core renderer\n"
                    "supported 0 asked 3.2 core 1 valid 0\n",
            RunSDLScenario(&AskForOpenGLCore, settings));
    }

    TEST(IsRendererSupported_Vulkan_FollowsTheDetection)
    {
        char softwareDriver[] = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";
        CHECK_EQUAL("Vulkan detection: 2\nsupported 1\n", ChildOutputOrFailure(RunInChildProcess(&AskForVulkan, softwareDriver)));
        char noDriver[] = "/nonexistent/icd.json";
        CHECK_EQUAL("Vulkan detection: 0\nsupported 0\n", ChildOutputOrFailure(RunInChildProcess(&AskForVulkan, noDriver)));
    }
}
