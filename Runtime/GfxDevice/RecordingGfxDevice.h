#pragma once
// Test support: a graphics device that records what its callers ask of it
// (surfaces, back-buffer changes, swap-chain calls, frame and present
// calls, state invalidation, finishing rendering and plug-in render brackets as text lines;
// thread ownership as counts), and announces itself as the current device
// while it lives.
// With renderer 21 it also stands as the running Vulkan device.

#include "Runtime/GfxDevice/GfxDevice.h"

#include <memory>
#include <string>

class RecordingGfxDevice : public GfxDevice
{
public:
    explicit RecordingGfxDevice(GfxDeviceRenderer renderer);
    ~RecordingGfxDevice() override;

    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void InvalidateState() override;
    void FinishRendering() override;
    void* GetNativeGfxDevice() override { return m_NativeDevice; }
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int width, int height, int samples, int depth,
        TextureDimension dim, GraphicsFormat format, SurfaceCreateFlags flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
        TextureDimension dim, DepthBufferFormat depthFormat, SurfaceCreateFlags flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void DeleteTexture(TextureID textureID) override;
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;

    // Frame calls. A lost device stays invalid for the given number of
    // handling attempts (-1: for ever); its handling reports success only
    // once it is valid again, or always when asked to. The present mode is
    // the one set here.
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame(int blitTarget) override;
    GfxDevicePresentMode GetPresentMode() const override { return m_PresentMode; }
    void SetSRGBWrite(bool enable) override;
    void SetInvertProjectionMatrix(bool enable) override;
    void SetActiveDisplay(int displayIndex) override;
    // Records "activate display N" and whether the device owned the thread
    // then; succeeds.
    bool ActivateDisplay(int displayId) override;
    void SetStereoTarget(StereoscopicEye eye) override;
    void SetRenderTargets(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void EndGraphicsJobs(GfxDeviceSyncPoint syncPoint) override;
    void BeginProfileEvent(const char* name) override;
    void EndProfileEvent() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SynchronizeStats() override;
    void ResetFrameStats() override;

    void SetPresentMode(GfxDevicePresentMode mode) { m_PresentMode = mode; }
    void LoseDevice(int failedHandlings, bool handlingReportsSuccess = false)
    {
        m_FailedHandlings = failedHandlings;
        m_HandlingReportsSuccess = handlingReportsSuccess;
    }
    int GetPresentCount() const { return m_Presents; }

    // One line per call, each ending in "\n".
    const std::string& GetCalls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    int GetAcquireCount() const { return m_Acquires; }
    // Acquired and not released yet.
    bool IsOwned() const { return m_Acquires > m_Releases; }
    void SetNativeGfxDevice(void* device) { m_NativeDevice = device; }
    int GetReleaseCount() const { return m_Releases; }
    // Surfaces created and not destroyed yet.
    int GetLiveSurfaceCount() const { return m_LiveSurfaces; }

    void Record(const std::string& line) { m_Calls += line + "\n"; }

private:
    class VulkanCore;

    std::string m_Calls;
    int m_Acquires = 0;
    int m_Releases = 0;
    int m_LiveSurfaces = 0;
    void* m_NativeDevice = nullptr;
    int m_Presents = 0;
    int m_FailedHandlings = 0;
    bool m_HandlingReportsSuccess = false;
    GfxDevicePresentMode m_PresentMode = kGfxDevicePresentAfterDraw;
    std::unique_ptr<VulkanCore> m_VulkanCore;
};
