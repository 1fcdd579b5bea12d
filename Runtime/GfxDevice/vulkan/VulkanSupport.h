#pragma once
// Whether Vulkan can run here, asked before any device is made: the loader,
// an instance and at least one physical device.

namespace vk
{
    enum VulkanSupport
    {
        kVulkanUnsupported = 0,
        kVulkanSupported = 2
    };

    // Opens the system's loader; prints "Vulkan detection: %d\n".
    int CheckVulkanSupport();
    // The same over the loader of that file name.
    int CheckVulkanSupport(const char* loaderName);
}
