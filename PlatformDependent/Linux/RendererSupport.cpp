#include "PlatformDependent/Linux/RendererSupport.h"

#include "PlatformDependent/Linux/GLContextLinux.h"
#include "PlatformDependent/Linux/SDLGLContext.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"
#include "Runtime/GfxDevice/vulkan/VulkanSupport.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"

bool IsRendererSupported(GfxDeviceRenderer renderer, GfxDeviceLevelGL level, void* window)
{
    switch (renderer)
    {
        case kGfxRendererOpenGLCore:
        {
            const GfxDeviceLevelGL requested = level == kGfxLevelUninitialized ? kGfxLevelCore45 : level;
            // Context creation starts from the requested level and steps down.
            SetRequestedGLLevel(requested);
            MakeMasterGLContext(requested, window);
            if (IsMasterGraphicsContextValid())
                return true;
            printf_console("Failed to create valid graphics context: please ensure you meet the minimum requirements\n"
                           "E.g. OpenGL core profile 3.2 or later for OpenGL Core renderer\n");
            return false;
        }
        case kGfxRendererVulkan:
            return vk::CheckVulkanSupport() == vk::kVulkanSupported;
        case kGfxRendererNull:
            return true;
        default:
            DebugStringToFile(Format("Unknown renderer %d", int(renderer)), __FILE__, __LINE__, -1, kError);
            return false;
    }
}
