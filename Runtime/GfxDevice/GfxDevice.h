#pragma once
// The graphics device interface every back-end implements, and whether a
// device exists. The device layer announces its device here when it creates
// it and withdraws it when it destroys it.
//
// The base keeps the render-surface descriptions and the back-buffer pair
// itself; back-ends add their native objects around these calls.

#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct OzmarRenderingExtCustomBlitParams;

// A native plug-in's event entry: the event and its data.
typedef void (*GfxDevicePluginEventCallback)(int32_t eventId, void* data);

class GfxDevice
{
public:
    explicit GfxDevice(GfxDeviceRenderer renderer);
    virtual ~GfxDevice();

    GfxDeviceRenderer GetRenderer() const { return m_Renderer; }

    // Let the calling thread use the real device while a render thread
    // exists; no effect without one.
    virtual void AcquireThreadOwnership() {}
    virtual void ReleaseThreadOwnership() {}
    // Completes the outstanding rendering work.
    virtual void FinishRendering() {}
    // Forgets cached state.
    virtual void InvalidateState() {}

    // The back-end's own device object handed to native plug-ins; null when
    // the back-end has none to give.
    virtual void* GetNativeGfxDevice() { return nullptr; }
    // Around a native plug-in's render event on the thread that executes
    // commands: the back-end leaves its state usable for foreign code, and
    // takes back what the plug-in may have changed.
    virtual void BeforePluginRender() {}
    virtual void AfterPluginRender() {}
    // A plug-in callback with its data, in order with the device's commands;
    // the base calls it at once and leaves the cached state as it is.
    virtual void InsertCustomMarkerCallbackAndData(GfxDevicePluginEventCallback callback, int eventId, void* data, int dataSize);
    // A rendering-extension plug-in's custom blit: its event function with
    // the custom-blit event and the parameters.
    virtual void InsertCustomBlitCallbackAndData(GfxDevicePluginEventCallback callback, const OzmarRenderingExtCustomBlitParams& blitParams);

    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
        int depth, TextureDimension dim, GraphicsFormat format, SurfaceCreateFlags flags);
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
        TextureDimension dim, DepthBufferFormat depthFormat, SurfaceCreateFlags flags);
    // Frees the surface and nulls the handle; a null handle is ignored.
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface);
    virtual void DeleteTexture(TextureID textureID) { (void)textureID; }

    RenderSurfaceHandle GetBackBufferColorSurface() const { return m_BackBufferColor; }
    RenderSurfaceHandle GetBackBufferDepthSurface() const { return m_BackBufferDepth; }
    // Makes the pair the back buffer; the device does not own them. A copy of
    // the device's screen surfaces makes the screen the back buffer again.
    virtual void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // An owned copy of a surface description (null for none), freed with
    // DeallocRenderSurface.
    RenderSurfaceBase* CloneRenderSurface(const RenderSurfaceBase* surface) const;
    void DeallocRenderSurface(RenderSurfaceBase* surface) const;

    // A lost device reports an invalid state until its handling restores it.
    virtual bool IsValidState() { return true; }
    // False when the device could not be restored.
    virtual bool HandleInvalidState() { return true; }

    // The frame the device draws into; presenting shows the last one ended.
    bool IsInsideFrame() const { return m_InsideFrame; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    // blitTarget: what the screen manager's blit set-up returned, -1 for none.
    virtual void PresentFrame(int blitTarget) { (void)blitTarget; }
    virtual GfxDevicePresentMode GetPresentMode() const { return kGfxDevicePresentAfterDraw; }

    bool GetSRGBWrite() const { return m_SRGBWrite; }
    virtual void SetSRGBWrite(bool enable) { m_SRGBWrite = enable; }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    virtual void SetInvertProjectionMatrix(bool enable) { m_InvertProjectionMatrix = enable; }

    // Draw calls go to this display (and eye) until the next call.
    virtual void SetActiveDisplay(int displayIndex) { (void)displayIndex; }
    // Gives a secondary display its own presentation target; false when the
    // back-end cannot present to it.
    virtual bool ActivateDisplay(int displayId) { (void)displayId; return false; }
    virtual void SetStereoTarget(StereoscopicEye eye) { (void)eye; }
    // Draw calls go to these surfaces; the back-buffer pair for the screen.
    virtual void SetRenderTargets(RenderSurfaceHandle color, RenderSurfaceHandle depth) { (void)color; (void)depth; }
    virtual void EndGraphicsJobs(GfxDeviceSyncPoint syncPoint) { (void)syncPoint; }

    // A named range of the device's command stream, for GPU debuggers.
    virtual void BeginProfileEvent(const char* name) { (void)name; }
    virtual void EndProfileEvent() {}

    // The frame statistics' collection around a frame.
    virtual void BeginFrameStats() {}
    virtual void EndFrameStats() {}
    virtual void SynchronizeStats() {}
    virtual void ResetFrameStats() {}

    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }

    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

private:
    GfxDeviceRenderer m_Renderer;
    GfxDeviceStats m_Stats;
    // The device's own screen surfaces, made at construction.
    RenderSurfaceBase m_ScreenColor;
    RenderSurfaceBase m_ScreenDepth;
    RenderSurfaceHandle m_BackBufferColor;
    RenderSurfaceHandle m_BackBufferDepth;
    bool m_InsideFrame = false;
    bool m_SRGBWrite = false;
    bool m_InvertProjectionMatrix = false;
};

bool IsGfxDevice();
// The current device; null when none exists.
GfxDevice* GetGfxDevicePtr();
// The current device; only where one is known to exist.
GfxDevice& GetGfxDevice();
// The device that executes commands: the current one, no threaded client yet.
GfxDevice& GetRealGfxDevice();
// Whether the caller is the device's render thread; there is none while the
// device runs on the main thread.
bool IsRealGfxDeviceThread();
void SetGfxDevice(GfxDevice* device);

// Creates the device for the chosen renderer and announces it. False when
// no device can be made: this build has only the null device, made when the
// null renderer is forced.
bool InitializeGfxDevice();
// Withdraws the current device; frees it when InitializeGfxDevice made it.
void DestroyGfxDevice();

// Takes the device's thread ownership for the scope when a device exists
// and the caller is not its render thread (any caller with kAnyThread);
// releases it on every way out.
class GfxDeviceOwnershipScope
{
public:
    enum Condition
    {
        kUnlessRenderThread,
        kAnyThread
    };

    explicit GfxDeviceOwnershipScope(Condition condition = kUnlessRenderThread);
    ~GfxDeviceOwnershipScope();

    GfxDeviceOwnershipScope(const GfxDeviceOwnershipScope&) = delete;
    GfxDeviceOwnershipScope& operator=(const GfxDeviceOwnershipScope&) = delete;

private:
    GfxDevice* m_Owned;
};
