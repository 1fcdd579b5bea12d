#pragma once
// The IOzmarGraphicsVulkan record that native plug-ins obtain from the
// registry, and what the Vulkan back-end asks of it.

#include "Runtime/GfxDevice/vulkan/GfxDeviceVK.h"
#include "Runtime/PluginInterface/Headers/IOzmarGraphicsVulkan.h"

// The record, filled and registered by the start-up hook (order 0).
IOzmarGraphicsVulkan* GetOzmarGraphicsVulkanInterface();

namespace vk
{
    // With a plug-in's initialisation callback set: the lookup it returns for
    // the loader's lookup; otherwise null. Called once while the Vulkan
    // library loads; a result resolves the bootstrap entry points first.
    PFN_vkGetInstanceProcAddr CustomGetInstanceProcAddr(PFN_vkGetInstanceProcAddr loaderLookup);
    // Whether a plug-in asked for an off-screen swap chain before the device existed.
    bool UseOffscreenSwapchain();
    // A plug-in's event configuration as the device applies it; null gives
    // the default: wait for the previous frame's submission and treat the
    // command-buffer state as changed.
    PluginEventConfig MakePluginEventConfig(const OzmarVulkanPluginEventConfig* config);
}
