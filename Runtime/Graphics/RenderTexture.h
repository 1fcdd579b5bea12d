#pragma once
// Render textures: images the device draws into. So far a size, a colour
// and a depth format and the device surfaces made from them; sampling,
// anti-aliasing and the texture asset come with the texture system. Every
// live render texture is known, so that all of their GPU resources can be
// given back at once (a resolution change, the end of a scene load). Main
// thread only.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/LinkedList.h"

class RenderTexture
{
public:
    RenderTexture(int width, int height, GraphicsFormat colorFormat, DepthBufferFormat depthFormat);
    // Releases its surfaces.
    ~RenderTexture();

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Takes effect at the next Create.
    void SetSize(int width, int height);

    // Makes the colour surface and, with a depth format, the depth surface
    // through the device; true when already created. False without a device.
    bool Create();
    // Gives the surfaces back to the device; the texture may be created again.
    void Release();
    bool IsCreated() const { return m_Color.IsValid(); }
    RenderSurfaceHandle GetColorSurface() const { return m_Color; }
    RenderSurfaceHandle GetDepthSurface() const { return m_Depth; }

    // Releases the GPU resources of every render texture; the textures stay.
    static void ReleaseAll();
    static int GetLiveCount();

    // Makes the target the device's active render target, creating it first
    // when it is not; null is the back buffer. False (nothing changes)
    // without a device or when the target cannot be created.
    static bool SetActive(RenderTexture* target, int mipLevel = 0, int face = -1, int depthSlice = 0, int flags = 0);

    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

private:
    ListNode<RenderTexture> m_Node;
    int m_Width;
    int m_Height;
    GraphicsFormat m_ColorFormat;
    DepthBufferFormat m_DepthFormat;
    RenderSurfaceHandle m_Color;
    RenderSurfaceHandle m_Depth;
};
