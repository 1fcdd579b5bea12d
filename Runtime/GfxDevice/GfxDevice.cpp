#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>

namespace
{
    std::atomic<GfxDevice*> s_GfxDevice;
}

bool IsGfxDevice()
{
    return s_GfxDevice.load(std::memory_order_acquire) != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    s_GfxDevice.store(device, std::memory_order_release);
}

bool InitializeGfxDevice()
{
    return false;
}
