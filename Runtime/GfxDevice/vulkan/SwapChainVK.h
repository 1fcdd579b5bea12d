#pragma once
// The main swap chain as the screen manager drives it.

namespace vk
{
    // Creates or resets the main swap chain of the running Vulkan device for
    // the window and sizes. The out values are the image width and height
    // in use and the device's result code; without a device they are 0, 0
    // and a failure code, and the call returns false.
    bool InitializeOrResetSwapChain(void* window, int windowWidth, int windowHeight, int renderWidth, int renderHeight,
        int refreshRate, bool fullscreen, bool flag, int vSyncCount, int& imageWidth, int& imageHeight, int& result);
}
