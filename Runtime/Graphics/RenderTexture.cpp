#include "Runtime/Graphics/RenderTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
    typedef List<ListNode<RenderTexture> > RenderTextureList;

    RenderTextureList& LiveRenderTextures()
    {
        static RenderTextureList textures;
        return textures;
    }
}

RenderTexture::RenderTexture(int width, int height, GraphicsFormat colorFormat, DepthBufferFormat depthFormat)
    : m_Node(this)
    , m_Width(width)
    , m_Height(height)
    , m_ColorFormat(colorFormat)
    , m_DepthFormat(depthFormat)
{
    LiveRenderTextures().push_back(m_Node);
}

RenderTexture::~RenderTexture()
{
    Release();
    m_Node.RemoveFromList();
}

void RenderTexture::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

bool RenderTexture::Create()
{
    if (IsCreated())
        return true;
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return false;
    m_Color = device->CreateRenderColorSurface(TextureID(), m_Width, m_Height, 1, 1, kTexDim2D, m_ColorFormat,
        kSurfaceCreateFlagNone);
    if (m_DepthFormat != kDepthFormatNone)
        m_Depth = device->CreateRenderDepthSurface(TextureID(), m_Width, m_Height, 1, kTexDim2D, m_DepthFormat,
            kSurfaceCreateFlagNone);
    return IsCreated();
}

void RenderTexture::Release()
{
    if (!m_Color.IsValid() && !m_Depth.IsValid())
        return;
    // The device frees what it made; without one there is nothing left to free.
    if (GfxDevice* device = GetGfxDevicePtr())
    {
        device->DestroyRenderSurface(m_Color);
        device->DestroyRenderSurface(m_Depth);
    }
    m_Color = RenderSurfaceHandle();
    m_Depth = RenderSurfaceHandle();
}

void RenderTexture::ReleaseAll()
{
    RenderTextureList& textures = LiveRenderTextures();
    for (RenderTextureList::iterator it = textures.begin(); it != textures.end(); ++it)
        it->GetData()->Release();
}

int RenderTexture::GetLiveCount()
{
    return int(LiveRenderTextures().size());
}

bool RenderTexture::SetActive(RenderTexture* target, int mipLevel, int face, int depthSlice, int flags)
{
    (void)mipLevel;
    (void)face;
    (void)depthSlice;
    (void)flags;
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return false;
    if (target == nullptr)
    {
        device->SetRenderTargets(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface());
        return true;
    }
    if (!target->Create())
        return false;
    device->SetRenderTargets(target->GetColorSurface(), target->GetDepthSurface());
    return true;
}
