#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include "Runtime/GfxDevice/vulkan/GfxDeviceVK.h"

#include <stdio.h>

// Answers the swap-chain calls of a Vulkan device; the plug-in calls are not
// asked of it.
class RecordingGfxDevice::VulkanCore : public GfxDeviceVK
{
public:
    explicit VulkanCore(RecordingGfxDevice& owner) : m_Owner(owner) { SetVKGfxDeviceCore(this); }
    ~VulkanCore() override { SetVKGfxDeviceCore(nullptr); }

    void ConfigurePluginEvent(int32_t, const vk::PluginEventConfig&) override {}
    void EnsureInsideRenderPassForPlugin() override {}
    void EnsureOutsideRenderPassForPlugin() override {}
    void GetPluginInstance(OzmarVulkanInstance&) override {}
    bool GetPluginCommandRecordingState(OzmarVulkanRecordingState&, OzmarVulkanGraphicsQueueAccess) override { return false; }
    void PluginQueueAccess(OzmarRenderingEventAndData, int32_t, void*, bool) override {}
    bool AccessImageForPlugin(const vk::PluginImageRequest&, VkCommandBuffer, OzmarVulkanImage&) override { return false; }
    bool AccessBufferForPlugin(void*, VkPipelineStageFlags, VkAccessFlags, OzmarVulkanResourceAccessMode, VkCommandBuffer,
        OzmarVulkanBuffer&) override { return false; }

    VkResult UpdatePrimarySwapChain(const vk::SwapChainConfiguration& c) override
    {
        char line[256];
        snprintf(line, sizeof(line), "swap chain %s %d x %d render %d x %d at %d fullscreen %d flag %d vsync %d",
            c.window ? "window" : "null", c.windowWidth, c.windowHeight, c.renderWidth, c.renderHeight, c.refreshRate,
            c.fullscreen ? 1 : 0, c.flag ? 1 : 0, c.vSyncCount);
        m_Owner.Record(line);
        return VK_SUCCESS;
    }

private:
    RecordingGfxDevice& m_Owner;
};

namespace
{
    const char* DescribeSurface(const RenderSurfaceBase* surface)
    {
        if (surface == nullptr)
            return "none";
        return surface->backBuffer ? "screen" : "surface";
    }
}

RecordingGfxDevice::RecordingGfxDevice(GfxDeviceRenderer renderer)
    : GfxDevice(renderer)
{
    if (renderer == kGfxRendererVulkan)
        m_VulkanCore.reset(new VulkanCore(*this));
    SetGfxDevice(this);
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    SetGfxDevice(nullptr);
}

void RecordingGfxDevice::AcquireThreadOwnership()
{
    ++m_Acquires;
}

void RecordingGfxDevice::ReleaseThreadOwnership()
{
    ++m_Releases;
}

void RecordingGfxDevice::InvalidateState()
{
    Record("invalidate state");
}

void RecordingGfxDevice::FinishRendering()
{
    Record("finish rendering");
}

void RecordingGfxDevice::BeforePluginRender()
{
    Record("before plugin render");
}

void RecordingGfxDevice::AfterPluginRender()
{
    Record("after plugin render");
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
    int depth, TextureDimension dim, GraphicsFormat format, SurfaceCreateFlags flags)
{
    char line[160];
    snprintf(line, sizeof(line), "color surface %d x %d samples %d dim %d format %d flags 0x%x", width, height, samples,
        int(dim), int(format), unsigned(flags));
    Record(line);
    ++m_LiveSurfaces;
    return GfxDevice::CreateRenderColorSurface(textureID, width, height, samples, depth, dim, format, flags);
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
    TextureDimension dim, DepthBufferFormat depthFormat, SurfaceCreateFlags flags)
{
    char line[160];
    snprintf(line, sizeof(line), "depth surface %d x %d samples %d dim %d format %d flags 0x%x", width, height, samples,
        int(dim), int(depthFormat), unsigned(flags));
    Record(line);
    ++m_LiveSurfaces;
    return GfxDevice::CreateRenderDepthSurface(textureID, width, height, samples, dim, depthFormat, flags);
}

void RecordingGfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (!surface.IsValid())
        return;
    char line[80];
    snprintf(line, sizeof(line), "destroy %s surface %d x %d", surface.object->colorSurface ? "color" : "depth",
        surface.object->width, surface.object->height);
    Record(line);
    --m_LiveSurfaces;
    GfxDevice::DestroyRenderSurface(surface);
}

void RecordingGfxDevice::DeleteTexture(TextureID textureID)
{
    char line[48];
    snprintf(line, sizeof(line), "delete texture %u", textureID.m_ID);
    Record(line);
}

void RecordingGfxDevice::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    char line[80];
    snprintf(line, sizeof(line), "back buffer %s %s", DescribeSurface(color), DescribeSurface(depth));
    Record(line);
    GfxDevice::SetBackBufferColorDepthSurface(color, depth);
}

bool RecordingGfxDevice::IsValidState()
{
    return m_FailedHandlings == 0;
}

bool RecordingGfxDevice::HandleInvalidState()
{
    Record("handle invalid state");
    if (m_FailedHandlings > 0)
        --m_FailedHandlings;
    return m_HandlingReportsSuccess || m_FailedHandlings == 0;
}

void RecordingGfxDevice::BeginFrame()
{
    Record("begin frame");
    GfxDevice::BeginFrame();
}

void RecordingGfxDevice::EndFrame()
{
    Record("end frame");
    GfxDevice::EndFrame();
}

void RecordingGfxDevice::PresentFrame(int blitTarget)
{
    char line[32];
    snprintf(line, sizeof(line), "present %d", blitTarget);
    Record(line);
    ++m_Presents;
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    Record(enable ? "srgb write on" : "srgb write off");
    GfxDevice::SetSRGBWrite(enable);
}

void RecordingGfxDevice::SetInvertProjectionMatrix(bool enable)
{
    Record(enable ? "invert projection on" : "invert projection off");
    GfxDevice::SetInvertProjectionMatrix(enable);
}

void RecordingGfxDevice::SetActiveDisplay(int displayIndex)
{
    char line[32];
    snprintf(line, sizeof(line), "display %d", displayIndex);
    Record(line);
}

bool RecordingGfxDevice::ActivateDisplay(int displayId)
{
    char line[48];
    snprintf(line, sizeof(line), "activate display %d%s", displayId, IsOwned() ? " owned" : "");
    Record(line);
    return true;
}

void RecordingGfxDevice::SetStereoTarget(StereoscopicEye eye)
{
    Record(eye == kStereoscopicEyeLeft ? "left eye" : "right eye");
}

void RecordingGfxDevice::SetRenderTargets(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    char line[80];
    snprintf(line, sizeof(line), "render target %s %s", DescribeSurface(color.object), DescribeSurface(depth.object));
    Record(line);
}

void RecordingGfxDevice::EndGraphicsJobs(GfxDeviceSyncPoint syncPoint)
{
    char line[32];
    snprintf(line, sizeof(line), "end graphics jobs %d", int(syncPoint));
    Record(line);
}

void RecordingGfxDevice::BeginProfileEvent(const char* name)
{
    Record(std::string("begin event ") + name);
}

void RecordingGfxDevice::EndProfileEvent()
{
    Record("end event");
}

void RecordingGfxDevice::BeginFrameStats()
{
    Record("begin stats");
}

void RecordingGfxDevice::EndFrameStats()
{
    Record("end stats");
}

void RecordingGfxDevice::SynchronizeStats()
{
    Record("synchronize stats");
}

void RecordingGfxDevice::ResetFrameStats()
{
    Record("reset stats");
}
