#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceArguments.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/PluginInterface/Headers/IOzmarRenderingExtensions.h"

#include <atomic>

namespace
{
    std::atomic<GfxDevice*> s_GfxDevice;
}

GfxDevice::GfxDevice(GfxDeviceRenderer renderer)
    : m_Renderer(renderer)
{
    m_ScreenColor.backBuffer = true;
    m_ScreenDepth.backBuffer = true;
    m_ScreenDepth.colorSurface = false;
    m_BackBufferColor = RenderSurfaceHandle(&m_ScreenColor);
    m_BackBufferDepth = RenderSurfaceHandle(&m_ScreenDepth);
}

GfxDevice::~GfxDevice() {}

namespace
{
    RenderSurfaceBase* NewSurfaceDescription(TextureID textureID, int width, int height, int samples, TextureDimension dim,
        SurfaceCreateFlags flags, bool colorSurface)
    {
        RenderSurfaceBase* surface = OZMAR_NEW(RenderSurfaceBase, kMemGfxDevice)();
        surface->textureID = textureID;
        surface->width = width;
        surface->height = height;
        surface->samples = samples;
        surface->dim = dim;
        surface->flags = flags;
        surface->colorSurface = colorSurface;
        return surface;
    }
}

RenderSurfaceHandle GfxDevice::CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
    int depth, TextureDimension dim, GraphicsFormat format, SurfaceCreateFlags flags)
{
    RenderSurfaceBase* surface = NewSurfaceDescription(textureID, width, height, samples, dim, flags, true);
    surface->depthSlices = depth;
    surface->colorFormat = format;
    return RenderSurfaceHandle(surface);
}

RenderSurfaceHandle GfxDevice::CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
    TextureDimension dim, DepthBufferFormat depthFormat, SurfaceCreateFlags flags)
{
    RenderSurfaceBase* surface = NewSurfaceDescription(textureID, width, height, samples, dim, flags, false);
    surface->depthFormat = depthFormat;
    return RenderSurfaceHandle(surface);
}

void GfxDevice::InsertCustomMarkerCallbackAndData(GfxDevicePluginEventCallback callback, int eventId, void* data, int dataSize)
{
    (void)dataSize;
    if (callback != nullptr)
        callback(eventId, data);
}

void GfxDevice::InsertCustomBlitCallbackAndData(GfxDevicePluginEventCallback callback, const OzmarRenderingExtCustomBlitParams& blitParams)
{
    // The plug-in reads the record only: the caller's one is handed on.
    InsertCustomMarkerCallbackAndData(callback, kOzmarRenderingExtEventCustomBlit, const_cast<OzmarRenderingExtCustomBlitParams*>(&blitParams), 0);
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (!surface.IsValid())
        return;
    AssertMsg(!surface.object->backBuffer, "The device's own screen surfaces are not destroyed by callers.");
    if (!surface.object->backBuffer)
        OZMAR_DELETE(surface.object, kMemGfxDevice);
    surface = RenderSurfaceHandle();
}

void GfxDevice::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // A copy of the screen's own surfaces stands for them: the copy is freed
    // by its caller afterwards.
    m_BackBufferColor = RenderSurfaceHandle(color && color->backBuffer ? &m_ScreenColor : color);
    m_BackBufferDepth = RenderSurfaceHandle(depth && depth->backBuffer ? &m_ScreenDepth : depth);
}

RenderSurfaceBase* GfxDevice::CloneRenderSurface(const RenderSurfaceBase* surface) const
{
    if (!surface)
        return nullptr;
    return OZMAR_NEW(RenderSurfaceBase, kMemGfxDevice)(*surface);
}

void GfxDevice::DeallocRenderSurface(RenderSurfaceBase* surface) const
{
    if (surface)
        OZMAR_DELETE(surface, kMemGfxDevice);
}

bool IsGfxDevice()
{
    return s_GfxDevice.load(std::memory_order_acquire) != nullptr;
}

GfxDevice* GetGfxDevicePtr()
{
    return s_GfxDevice.load(std::memory_order_acquire);
}

GfxDevice& GetGfxDevice()
{
    GfxDevice* device = GetGfxDevicePtr();
    AssertMsg(device != nullptr, "No graphics device. Check IsGfxDevice() first.");
    return *device;
}

GfxDevice& GetRealGfxDevice()
{
    return GetGfxDevice();
}

bool IsRealGfxDeviceThread()
{
    return false;
}

void SetGfxDevice(GfxDevice* device)
{
    s_GfxDevice.store(device, std::memory_order_release);
}

namespace
{
    // The device InitializeGfxDevice made, which DestroyGfxDevice frees; a
    // device installed by anyone else stays theirs.
    GfxDevice* s_CreatedGfxDevice = nullptr;
}

bool InitializeGfxDevice()
{
    if (s_CreatedGfxDevice != nullptr)
        return true;
    // Only the null device so far: it accepts every call and renders nothing.
    if (g_ForcedGfxRenderer != kGfxRendererNull)
        return false;
    s_CreatedGfxDevice = OZMAR_NEW(GfxDevice, kMemGfxDevice)(kGfxRendererNull);
    SetGfxDevice(s_CreatedGfxDevice);
    return true;
}

void DestroyGfxDevice()
{
    SetGfxDevice(nullptr);
    if (s_CreatedGfxDevice != nullptr)
        OZMAR_DELETE(s_CreatedGfxDevice, kMemGfxDevice);
    s_CreatedGfxDevice = nullptr;
}

GfxDeviceOwnershipScope::GfxDeviceOwnershipScope(Condition condition)
    : m_Owned(nullptr)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device && (condition == kAnyThread || !IsRealGfxDeviceThread()))
    {
        device->AcquireThreadOwnership();
        m_Owned = device;
    }
}

GfxDeviceOwnershipScope::~GfxDeviceOwnershipScope()
{
    if (m_Owned)
        m_Owned->ReleaseThreadOwnership();
}
