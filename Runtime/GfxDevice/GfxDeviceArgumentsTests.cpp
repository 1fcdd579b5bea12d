#include "Runtime/GfxDevice/GfxDeviceArguments.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"

#include <string>
#include <vector>

namespace
{
    // The runner's command line and the forced values are process state:
    // each test sets its own and the fixture puts them back.
    struct ForcedRendererFixture
    {
        ForcedRendererFixture() : argc(GetArgc()), argv(GetArgv()), renderer(g_ForcedGfxRenderer), level(g_ForcedGLLevel) {}
        ~ForcedRendererFixture()
        {
            SetupArgv(argc, argv);
            g_ForcedGfxRenderer = renderer;
            g_ForcedGLLevel = level;
        }

        int argc;
        const char** argv;
        int renderer;
        int level;
    };
}

UNIT_TEST_SUITE(GfxDeviceArguments)
{
    TEST_FIXTURE(ForcedRendererFixture, ParseGfxDeviceArgs_ForcesTheRendererAndLevelOfTheFirstSwitch_VulkanLast)
    {
        const struct
        {
            std::vector<const char*> switches;
            int renderer;
            int level;
        } cases[] = {
            { {}, -1, 0 },
            { { "-force-glcore33" }, 17, 7 },
            { { "-force-glcore" }, 17, 13 },
            { { "-force-opengl" }, 17, 13 },
            // The table's order decides, not the command line's.
            { { "-force-glcore45", "-force-glcore32" }, 17, 6 },
            { { "-force-vulkan" }, 21, 0 },
            { { "-force-glcore41", "-force-vulkan" }, 21, 9 },
        };
        for (const auto& testCase : cases)
        {
            std::vector<const char*> arguments = { "player" };
            arguments.insert(arguments.end(), testCase.switches.begin(), testCase.switches.end());
            SetupArgv(int(arguments.size()), arguments.data());
            g_ForcedGfxRenderer = -1;
            g_ForcedGLLevel = 0;
            ParseGfxDeviceArgs();
            std::string name;
            for (const char* argument : testCase.switches)
                name += std::string(argument) + " ";
            CHECK_EQUAL(name + std::to_string(testCase.renderer) + " " + std::to_string(testCase.level),
                name + std::to_string(g_ForcedGfxRenderer) + " " + std::to_string(g_ForcedGLLevel));
        }
    }

    TEST_FIXTURE(ForcedRendererFixture, InitializeGfxDevice_MakesTheNullDeviceOnlyWhenItIsForced_DestroyFreesIt)
    {
        GfxDevice* const before = GetGfxDevicePtr();
        g_ForcedGfxRenderer = kGfxRendererOpenGLCore;
        CHECK(!InitializeGfxDevice());
        CHECK(GetGfxDevicePtr() == before);

        g_ForcedGfxRenderer = kGfxRendererNull;
        CHECK(InitializeGfxDevice());
        CHECK(IsGfxDevice());
        if (IsGfxDevice())
            CHECK_EQUAL(int(kGfxRendererNull), int(GetGfxDevice().GetRenderer()));
        DestroyGfxDevice();
        CHECK(!IsGfxDevice());
        SetGfxDevice(before);
    }
}
