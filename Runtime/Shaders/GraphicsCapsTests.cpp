// The device minimum the graphics start-up checks, over hand-filled records.
#include "Runtime/Shaders/GraphicsCaps.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    struct GPUCheckCase
    {
        const char* name;
        GfxDeviceRenderer renderer;
        int featureLevel;
        int major;
        int minor;
        bool linearSpace;
        bool hasLinearRendering;
        const char* expected;
    };

    // The player settings decide the colour space; theirs is put back at the end.
    struct ColorSpaceFixture : public TestFixtureBase
    {
        ColorSpaceFixture() : saved(GetManagerPtrFromContext(ManagerContext::kPlayerSettings))
        {
            settings = NewTestObject<PlayerSettings>();
            SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
        }
        ~ColorSpaceFixture() { SetManagerPtrInContext(ManagerContext::kPlayerSettings, saved); }
        Object* saved;
        PlayerSettings* settings;
    };
}

UNIT_TEST_SUITE(GraphicsCaps)
{
    TEST_FIXTURE(ColorSpaceFixture, CheckGPUSupported_PassesOrSaysWhatIsMissing)
    {
        const GPUCheckCase cases[] = {
            { "null device in linear space without linear rendering", kGfxRendererNull, 0, 0, 0, true, false, "" },
            { "OpenGL core in linear space without linear rendering", kGfxRendererOpenGLCore, 0, 4, 5, true, false,
                "Your GPU (Test GPU) or driver doesn't support linear rendering" },
            { "OpenGL core in linear space with linear rendering", kGfxRendererOpenGLCore, 0, 4, 5, true, true, "" },
            { "OpenGL core 3.2", kGfxRendererOpenGLCore, 0, 3, 2, false, false, "" },
            { "OpenGL core 3.1", kGfxRendererOpenGLCore, 0, 3, 1, false, false,
                "OpenGL 3.2 is required. Your GPU (Test GPU) or OpenGL drivers only supports OpenGL 3.1" },
            { "ES 2.0 level on 2.0", kGfxRendererOpenGLES20, 1, 2, 0, false, false, "" },
            { "ES 2.0 level on 1.1", kGfxRendererOpenGLES20, 1, 1, 1, false, false,
                "OpenGL ES 2.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 1.1" },
            { "ES 3.0 level without a version", kGfxRendererOpenGLES3x, 2, 0, 0, false, false,
                "Your GPU (Test GPU) or driver doesn't support OpenGL ES 3" },
            { "ES 3.0 level on 2.0", kGfxRendererOpenGLES3x, 2, 2, 0, false, false,
                "OpenGL ES 3.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 2.0" },
            { "ES 3.0 level on 3.0", kGfxRendererOpenGLES3x, 2, 3, 0, false, false, "" },
            { "ES 3.1 with the extension pack on 3.0", kGfxRendererOpenGLES3x, 4, 3, 0, false, false,
                "OpenGL ES 3.1 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 3.0" },
            { "ES 3.1 level on 3.1", kGfxRendererOpenGLES3x, 3, 3, 1, false, false, "" },
            { "ES 3.2 level on 3.1", kGfxRendererOpenGLES3x, 5, 3, 1, false, false,
                "OpenGL ES 3.2 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 3.1" },
            { "ES without a level", kGfxRendererOpenGLES3x, 0, 1, 0, false, false, "" },
            { "ES above the known levels", kGfxRendererOpenGLES3x, 6, 1, 0, false, false, "" },
            { "Vulkan", kGfxRendererVulkan, 0, 0, 0, false, false, "" },
        };
        for (const GPUCheckCase& testCase : cases)
        {
            settings->SetColorSpace(testCase.linearSpace ? 1 : 0);
            GraphicsCaps caps;
            caps.deviceName = "Test GPU";
            caps.hasLinearRendering = testCase.hasLinearRendering;
            caps.gles.featureLevel = testCase.featureLevel;
            caps.gles.majorVersion = testCase.major;
            caps.gles.minorVersion = testCase.minor;
            CHECK_EQUAL(std::string(testCase.name) + ": [" + testCase.expected + "]",
                std::string(testCase.name) + ": [" + caps.CheckGPUSupported(testCase.renderer).c_str() + "]");
        }
    }
}
