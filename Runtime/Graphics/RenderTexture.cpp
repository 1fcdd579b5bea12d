#include "Runtime/Graphics/RenderTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"

bool RenderTexture::SetActive(RenderTexture* target, int mipLevel, int face, int depthSlice, int flags)
{
    (void)mipLevel;
    (void)face;
    (void)depthSlice;
    (void)flags;
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr || target != nullptr)
        return false;
    device->SetRenderTargets(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface());
    return true;
}
