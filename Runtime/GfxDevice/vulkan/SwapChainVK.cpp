#include "Runtime/GfxDevice/vulkan/SwapChainVK.h"

#include "Runtime/GfxDevice/vulkan/GfxDeviceVK.h"

namespace vk
{
    bool InitializeOrResetSwapChain(void* window, int windowWidth, int windowHeight, int renderWidth, int renderHeight,
        int refreshRate, bool fullscreen, bool flag, int vSyncCount, int& imageWidth, int& imageHeight, int& result)
    {
        imageWidth = 0;
        imageHeight = 0;
        result = VK_ERROR_INITIALIZATION_FAILED;
        GfxDeviceVK* device = GetVKGfxDeviceCore();
        if (device == nullptr)
            return false;

        SwapChainConfiguration configuration;
        configuration.window = window;
        configuration.windowWidth = windowWidth;
        configuration.windowHeight = windowHeight;
        configuration.renderWidth = renderWidth;
        configuration.renderHeight = renderHeight;
        configuration.refreshRate = refreshRate;
        configuration.fullscreen = fullscreen;
        configuration.flag = flag;
        configuration.vSyncCount = vSyncCount;
        result = device->UpdatePrimarySwapChain(configuration);
        if (result != VK_SUCCESS)
            return false;
        imageWidth = renderWidth;
        imageHeight = renderHeight;
        return true;
    }
}
