#include "Runtime/GfxDevice/GfxDeviceArguments.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceLevelGL.h"
#include "Runtime/Utilities/Argv.h"

int g_ForcedGfxRenderer = -1;
int g_ForcedGLLevel = 0;

namespace
{
    struct ForcedGLSwitch
    {
        const char* name;
        GfxDeviceLevelGL level;
    };

    const ForcedGLSwitch kForcedGLSwitches[] = {
        { "force-glcore32", kGfxLevelCore32 },
        { "force-glcore33", kGfxLevelCore33 },
        { "force-glcore40", kGfxLevelCore40 },
        { "force-glcore41", kGfxLevelCore41 },
        { "force-glcore42", kGfxLevelCore42 },
        { "force-glcore43", kGfxLevelCore43 },
        { "force-glcore44", kGfxLevelCore44 },
        { "force-glcore45", kGfxLevelCore45 },
        { "force-glcore", kGfxLevelCore45 },
        { "force-opengl", kGfxLevelCore45 },
    };
}

void ParseGfxDeviceArgs()
{
    for (const ForcedGLSwitch& glSwitch : kForcedGLSwitches)
    {
        if (HasARGV(core::string(glSwitch.name)))
        {
            g_ForcedGfxRenderer = kGfxRendererOpenGLCore;
            g_ForcedGLLevel = glSwitch.level;
            break;
        }
    }
    if (HasARGV(core::string("force-vulkan")))
        g_ForcedGfxRenderer = kGfxRendererVulkan;
}
