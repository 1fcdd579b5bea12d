#include "Runtime/Misc/PlayerRendering.h"

#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Input/Cursors.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopEvents.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/FrameDebugger.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/ScriptableRenderLoop/ScriptableRenderContext.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    profiling::Marker gDevicePresentMarker(profiling::kRender, "Device.Present", 0);
    profiling::Marker gPresentAndSyncMarker(profiling::kRender, "Graphics.PresentAndSync", 0);

    // One attempt per frame: a device whose handling reports success while
    // it stays invalid would otherwise hold the frame for ever.
    bool DeviceReadyForFrame(GfxDevice& device)
    {
        if (device.IsValidState())
            return true;
        if (device.HandleInvalidState() && device.IsValidState())
            return true;
        DebugStringToFile("Skipped rendering frame because GfxDevice is in invalid state (device lost)", __FILE__, __LINE__, -1, kLog);
        return false;
    }

    void RenderDisplay(GfxDevice& device, ScreenManager* screenManager, int displayIndex)
    {
        if (screenManager != nullptr)
            screenManager->SetupDisplay(displayIndex);
        device.SetActiveDisplay(displayIndex);
        GetRenderManager().RenderCameras(displayIndex);
        PlayerRenderCanvasOverlays(displayIndex);
        if (screenManager != nullptr && screenManager->IsStereoscopic())
        {
            RenderOverlays(displayIndex);
            device.SetStereoTarget(kStereoscopicEyeRight);
            RenderOverlays(displayIndex);
            device.SetStereoTarget(kStereoscopicEyeLeft);
        }
        else
        {
            RenderOverlays(displayIndex);
        }
    }
}

void PlayerRender(bool present)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr || !DeviceReadyForFrame(*device))
        return;

    device->SetSRGBWrite(GetActiveColorSpace() == kLinearColorSpace);

    FrameDebugger::EnterOffscreenRendering();
    GetRenderManager().RenderOffscreenCameras();
    RenderTexture::SetActive(nullptr);
    FrameDebugger::LeaveOffscreenRendering();

    FrameDebugger::EnterGameViewRendering();
    if (!device->IsInsideFrame())
        device->BeginFrame();

    ScreenManager* screenManager = GetScreenManagerPtr();
    const int displayCount = OzmarDisplayManager_DisplayCount();
    for (int displayIndex = 0; displayIndex < displayCount; ++displayIndex)
    {
        if (OzmarDisplayManager_DisplayActive(displayIndex))
            RenderDisplay(*device, screenManager, displayIndex);
    }

    device->EndGraphicsJobs(kGfxDeviceSyncPointEndOfFrame);
    RenderTexture::SetActive(nullptr);
    if (ScriptableRenderContext::ShouldUseRenderPipeline())
        ScriptableRenderContext::CleanupAllIntermediateRenderers();

    SetHasFrameToPresent(true);
    if (present)
    {
        device->EndFrame();
        PresentFrame();
    }

    if (screenManager != nullptr)
        screenManager->SetupDisplay(0);
    FrameDebugger::LeaveGameViewRendering();
}

void PresentFrame()
{
    PROFILER_AUTO(gDevicePresentMarker);
    const IVRDevice* vrDevice = GetIVRDevice();
    if (vrDevice != nullptr && vrDevice->GetSkipPresentToMainScreen())
        return;
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;

    int blitTarget = -1;
    ScreenManager* screenManager = GetScreenManagerPtr();
    if (GetGraphicsCaps().presentThroughBlit && screenManager != nullptr)
        blitTarget = screenManager->SetBlitMaterial();
    device->SetInvertProjectionMatrix(false);
    device->PresentFrame(blitTarget);
    gpu_time_sample();
    SetHasFrameToPresent(false);
}

void PresentAndSync()
{
    PROFILER_AUTO(gPresentAndSyncMarker);
    PresentFrame();
}

void PresentAfterDraw(GfxDevicePresentMode mode)
{
    // In mode 0 the next frame's start presents; the first frame has no
    // frame before it that would.
    if (mode == kGfxDevicePresentAfterDraw || (mode == kGfxDevicePresentBeforeUpdate && IsFirstFrame()))
        PresentAndSync();
    SetIsFirstFrame(false);
}

GfxDevicePresentMode GetPlayerPresentMode()
{
    const GfxDevice* device = GetGfxDevicePtr();
    return device != nullptr ? device->GetPresentMode() : kGfxDevicePresentAfterDraw;
}

void PlayerUpdateCanvases()
{
    CallPlayerLoopEvent(gPlayerLoopCallbacks.UIEventsAlignCanvasRectTransformWithCamera);
    CallPlayerLoopEvent(gPlayerLoopCallbacks.UIEventsWillRenderCanvases);
}

void PlayerEmitCanvasGeometry()
{
    CallPlayerLoopEvent(gPlayerLoopCallbacks.UIEventsCanvasManagerEmitOffScreenGeometry);
    CallPlayerLoopEvent(gPlayerLoopCallbacks.UIEventsCanvasmanagerEmitOnScreenGeometry);
}

void PlayerRenderCanvasOverlays(int displayIndex)
{
    CallPlayerLoopEvent(gPlayerLoopCallbacks.UIEventsCanvasManagerRenderOverlays, displayIndex);
}

void PlayerRenderOzmarGUI(int displayIndex)
{
    CallPlayerLoopEvent(gPlayerLoopCallbacks.UIEventsIMGUIRenderOverlays, displayIndex);
}

void RenderOverlays(int displayIndex)
{
    // Overlays are drawn in the colours they were authored in.
    GfxDevice* device = GetGfxDevicePtr();
    const bool sRGBWrite = device != nullptr && device->GetSRGBWrite();
    if (device != nullptr)
        device->SetSRGBWrite(false);

    PlayerRenderOzmarGUI(displayIndex);
    if (!IsSplashScreenFinished())
        DrawSplashScreen(!IsSplashScreenFadeComplete());
    Cursors::RenderSoftwareCursor(displayIndex);

    if (device != nullptr)
        device->SetSRGBWrite(sRGBWrite);
}
