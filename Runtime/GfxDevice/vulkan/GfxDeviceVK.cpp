#include "Runtime/GfxDevice/vulkan/GfxDeviceVK.h"

#include <atomic>

namespace
{
    // Read from the render and submission threads inside plug-in calls.
    std::atomic<GfxDeviceVK*> s_Device;
}

GfxDeviceVK* GetVKGfxDeviceCore()
{
    return s_Device.load(std::memory_order_acquire);
}

void SetVKGfxDeviceCore(GfxDeviceVK* device)
{
    s_Device.store(device, std::memory_order_release);
}
