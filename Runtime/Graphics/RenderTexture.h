#pragma once
// Render textures: images the device draws into. Only the choice of the
// screen as target exists so far; texture targets come with the texture
// system.

class RenderTexture
{
public:
    // Makes the target the device's active render target; null is the back
    // buffer. False (nothing changes) without a device or for a texture target.
    static bool SetActive(RenderTexture* target, int mipLevel = 0, int face = -1, int depthSlice = 0, int flags = 0);
};
