#include "PlatformDependent/Linux/ScreenManagerLinux.h"

#include "PlatformDependent/Linux/GLContextLinux.h"
#include "PlatformDependent/Linux/NativeDisplays.h"
#include "PlatformDependent/Linux/SDLCursor.h"
#include "PlatformDependent/Linux/SDLGLContext.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"
#include "Runtime/GfxDevice/vulkan/SwapChainVK.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/InputBackend.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    struct ResolutionSize
    {
        int width;
        int height;
    };

    const ResolutionSize defaultResolutions[] = {
        { 640, 480 }, { 720, 480 }, { 768, 480 }, { 800, 480 }, { 854, 480 }, { 960, 540 }, { 1024, 576 },
        { 800, 600 }, { 1024, 600 }, { 960, 640 }, { 1024, 640 }, { 1136, 640 }, { 960, 720 }, { 1152, 720 },
        { 1280, 720 }, { 1024, 768 }, { 1152, 768 }, { 1280, 768 }, { 1366, 768 }, { 1280, 800 }, { 1152, 864 },
        { 1280, 864 }, { 1440, 900 }, { 1600, 900 }, { 1280, 960 }, { 1440, 960 }, { 1280, 1024 }, { 1600, 1024 },
        { 1400, 1050 }, { 1680, 1050 }, { 1920, 1080 }, { 2560, 1080 }, { 2048, 1152 }, { 1600, 1200 },
        { 1920, 1200 }, { 1792, 1344 }, { 1856, 1392 }, { 1920, 1440 }, { 2160, 1440 }, { 2304, 1440 },
        { 2560, 1440 }, { 3440, 1440 }, { 2048, 1536 }, { 2560, 1600 }, { 2880, 1800 }, { 3200, 1800 },
        { 2560, 1920 }, { 2560, 2048 }, { 3200, 2048 }, { 3840, 2160 }, { 4096, 2160 }, { 5120, 2160 },
        { 3200, 2400 }, { 3840, 2400 }, { 3200, 2560 }, { 4096, 2560 }, { 5120, 2880 }, { 4096, 3072 },
        { 5120, 3200 }, { 5760, 3240 }, { 5120, 4096 }, { 6400, 4096 }, { 7680, 4320 }, { 10080, 4320 },
        { 6400, 4800 }, { 7680, 4800 }, { 8192, 5120 }, { 15360, 8640 }, { 30720, 17280 }, { 61440, 34560 },
        { 122880, 69120 }
    };

    const int kOfferedRefreshRate = 60;

    GfxDeviceRenderer CurrentRenderer()
    {
        GfxDevice* device = GetGfxDevicePtr();
        return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
    }

    // The stereo choice: the VR device's when one exists, else the command line's.
    bool WantsStereoscopic()
    {
        if (IVRDevice* vr = GetIVRDevice())
            return vr->GetStereoscopicBackbuffer();
        return HasARGV("enable-stereoscopic3d");
    }
}

ScreenManager* CreatePlatformScreenManager()
{
    return OZMAR_NEW(ScreenManagerLinux, kMemManager)();
}

ScreenManagerLinux::ScreenManagerLinux()
    : resolutions(kMemManager)
{
}

ScreenManagerLinux::~ScreenManagerLinux()
{
    // ReleaseMode does nothing without a device.
    ReleaseMode();
    // When the user closed the window (a quit was requested) the window
    // system's shutdown takes it. The process's input manager always exists.
    const bool quitRequested = GetInputManager().GetShouldQuit();
    if (window != nullptr && IsGfxDevice() && CurrentRenderer() != kGfxRendererNull && !quitRequested)
    {
        DestroyWindow(window);
        window = nullptr;
    }
    resolutions.clear_dealloc();
}

bool ScreenManagerLinux::Initialize(bool batchMode, int width, int height, bool fullscreen, int, int displayIndex_, bool popupWindow_)
{
    popupWindow = popupWindow_;
    displayIndex = displayIndex_;

    const bool stereo = WantsStereoscopic();
    if (!IsGfxDevice() || CurrentRenderer() == kGfxRendererOpenGLCore)
        SetupAttributes(stereo);
    stereoscopic = stereo;

    UpdateCurrentResolution();

    if (width == -1 && height == -1 && fullscreen)
    {
        width = desktopWidth;
        height = desktopHeight;
    }
    else if (width < 100 || height < 100)
    {
        printf_console("Invalid initial resolution %d x %d - forcing to %d x %d\n", width, height, 100, 100);
        width = 100;
        height = 100;
    }

    if (displayIndex >= 0)
        GetDisplayOffset(displayIndex, &windowX, &windowY);

    CreateMainWindow(batchMode, width, height, fullscreen);
    GenerateScreenResolutions(&resolutions, desktopWidth, desktopHeight);
    return true;
}

void ScreenManagerLinux::CreateMainWindow(bool, int width, int height, bool fullscreen)
{
    const core::string iconPath = AppendPathName(SelectDataFolder(), "Resources/OzmarPlayer.png");
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool resizable = !fullscreen && settings != nullptr && settings->GetResizableWindow();
    const core::string title = settings != nullptr ? settings->GetProductName() : core::string();
    SetWindow(CreateMainPlayerWindow(title.c_str(), iconPath.c_str(), windowX, windowY, width, height, fullscreen, resizable));
}

void ScreenManagerLinux::SetWindow(void* window_)
{
    GfxDeviceOwnershipScope ownership;
    window = window_;
    if (CurrentRenderer() == kGfxRendererOpenGLCore && IsMasterGraphicsContextValid())
        GetMasterGraphicsContext()->window = window;
    ::SetWindow(window);
}

void ScreenManagerLinux::UpdateCurrentResolution()
{
    GetNativeDisplayResolution(displayIndex < 0 ? 0 : displayIndex, &desktopWidth, &desktopHeight, &desktopRefreshRate);
    printf_console("Desktop is %d x %d @ %d Hz\n", desktopWidth, desktopHeight, desktopRefreshRate);
}

void ScreenManagerLinux::GenerateScreenResolutions(dynamic_array<Resolution>* out, int maxWidth, int maxHeight)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    for (const ResolutionSize& size : defaultResolutions)
    {
        if (settings != nullptr && !settings->DoesSupportResolution(size.width, size.height))
            continue;
        if (size.width > maxWidth || size.height > maxHeight)
            continue;
        Resolution offered;
        offered.width = size.width;
        offered.height = size.height;
        offered.refreshRate = kOfferedRefreshRate;
        out->push_back(offered);
    }
}

void ScreenManagerLinux::GetResolutions(dynamic_array<Resolution>& out)
{
    out = resolutions;
}

Resolution ScreenManagerLinux::GetCurrentResolution()
{
    Resolution current;
    current.width = desktopWidth;
    current.height = desktopHeight;
    current.refreshRate = desktopRefreshRate;
    return current;
}

bool ScreenManagerLinux::SetResolutionImmediate(int width, int height, FullscreenMode mode, int refreshRate_)
{
    printf_console("requesting resize %d x %d\n", width, height);
    if (IsBatchmode())
        return false;

    if (vSyncCount < 0)
        vSyncCount = GetCurrentVSyncCount();
    refreshRate = refreshRate_;
    const GfxDeviceRenderer renderer = CurrentRenderer();
    const bool openGLCore = renderer == kGfxRendererOpenGLCore;

    const bool fullscreen = IsFullscreenMode(mode);
    if (fullscreen && ((width < 0 && height < 0) || (width >= desktopWidth && height >= desktopHeight)))
    {
        usingNativeResolution = true;
        printf_console("Using native desktop resolution %d x %d\n", desktopWidth, desktopHeight);
        width = desktopWidth;
        height = desktopHeight;
    }
    else
        usingNativeResolution = false;

    RenderTexture::ReleaseAll();
    ReleaseMode();

    if (!fullscreen)
    {
        // A window cannot be smaller than one pixel.
        width = width < 1 ? 1 : width;
        height = height < 1 ? 1 : height;
        RebindDefaultFramebuffer();
        printf_console("resizing window to %d x %d\n", width, height);
        if (IsFullscreenMode(m_CurrentFullscreenMode))
            SendFullscreenMessage(false);
        if (window != nullptr && IsWindowMaximized(window))
        {
            int currentWidth = 0, currentHeight = 0;
            GetWindowSize(window, &currentWidth, &currentHeight);
            if (currentWidth != width || currentHeight != height)
                RestoreWindow(window);
        }
        if (window != nullptr)
            SetWindowSize(window, width, height);
        renderWidth = windowWidth = width;
        renderHeight = windowHeight = height;
        m_CurrentFullscreenMode = kWindowed;
    }
    else
    {
        windowWidth = desktopWidth;
        windowHeight = desktopHeight;
        if (width > desktopWidth || height > desktopHeight)
            printf_console("Clamping fullscreen resolution to %d x %d\n", desktopWidth, desktopHeight);
        width = width > desktopWidth ? desktopWidth : width;
        height = height > desktopHeight ? desktopHeight : height;

        RebindDefaultFramebuffer();
        printf_console("requesting fullscreen %d x %d at %d Hz\n", width, height, refreshRate);
        renderWidth = width;
        renderHeight = height;
        m_CurrentFullscreenMode = mode;
        SendFullscreenMessage(true);
        if (openGLCore && (width < desktopWidth || height < desktopHeight))
            SetupDownscaledFullscreenFBO(width, height);
    }

    vSyncCount = GetCurrentVSyncCount();
    UpdateCurrentResolution();
    GraphicsContextGL* context = openGLCore ? GetMainGraphicsContext() : nullptr;

    if (renderer == kGfxRendererVulkan)
    {
        GfxDeviceOwnershipScope ownership;
        ResetSwapChain();
    }

    FinalizeResolutionChange(context, renderer);
    return true;
}

void ScreenManagerLinux::ResetSwapChain()
{
    int imageWidth = 0, imageHeight = 0, result = 0;
    vk::InitializeOrResetSwapChain(window, windowWidth != 0 ? windowWidth : renderWidth,
        windowHeight != 0 ? windowHeight : renderHeight, renderWidth, renderHeight, refreshRate,
        IsFullscreenMode(m_CurrentFullscreenMode), false, vSyncCount, imageWidth, imageHeight, result);
}

void ScreenManagerLinux::HandleResolutionChange(int width, int height)
{
    if (multiDisplayEnabled || (width == windowWidth && height == windowHeight))
        return;

    const GfxDeviceRenderer renderer = CurrentRenderer();
    const bool fullscreen = IsFullscreenMode(m_CurrentFullscreenMode);
    bool needsDownscaledTarget = false;
    if (!fullscreen)
    {
        renderWidth = windowWidth = width;
        renderHeight = windowHeight = height;
    }
    else
    {
        printf_console("Changing real window size to %d x %d\n", width, height);
        windowWidth = width;
        windowHeight = height;
        if (usingNativeResolution)
        {
            renderWidth = width;
            renderHeight = height;
        }
        else if (width <= renderWidth && height <= renderHeight)
        {
            printf_console("Ignoring window size change to %dx%d : waiting for fullscreen at %dx%d\n", width, height,
                renderWidth, renderHeight);
            return;
        }
        else
            needsDownscaledTarget = true;
    }

    if (renderer == kGfxRendererVulkan)
    {
        GfxDeviceOwnershipScope ownership(GfxDeviceOwnershipScope::kAnyThread);
        ResetSwapChain();
    }

    GraphicsContextGL* context = GetMainGraphicsContext();
    if (fullscreen && renderer == kGfxRendererOpenGLCore)
        ReleaseMode();
    FinalizeResolutionChange(context, renderer);
    if (needsDownscaledTarget && renderer == kGfxRendererOpenGLCore)
        SetupDownscaledFullscreenFBO(renderWidth, renderHeight);
}

void ScreenManagerLinux::FinalizeResolutionChange(GraphicsContextGL* context, GfxDeviceRenderer renderer)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    PlayerPrefs::SetInt("Screenmanager Resolution Width Default", settings ? settings->GetDefaultScreenWidth() : 0);
    PlayerPrefs::SetInt("Screenmanager Resolution Height Default", settings ? settings->GetDefaultScreenHeight() : 0);
    PlayerPrefs::SetInt("Screenmanager Resolution Use Native Default", settings ? settings->GetDefaultIsNativeResolution() : 0);
    PlayerPrefs::SetInt("Screenmanager Fullscreen mode Default", settings ? settings->GetFullscreenMode() : 0);
    PlayerPrefs::SetInt("Screenmanager Resolution Width", renderWidth);
    PlayerPrefs::SetInt("Screenmanager Resolution Height", renderHeight);
    PlayerPrefs::SetInt("Screenmanager Fullscreen mode", m_CurrentFullscreenMode);
    PlayerPrefs::SetInt("OzmarSelectMonitor", displayIndex);
    PlayerPrefs::SetInt("Screenmanager Resolution Use Native",
        renderWidth == desktopWidth && renderHeight == desktopHeight ? 1 : 0);

    if (renderer == kGfxRendererOpenGLCore)
        SetSyncToVBL(context, vSyncCount);

    DidChangeScreenMode(renderWidth, renderHeight, IsFullscreenMode(m_CurrentFullscreenMode), context, true);
    ResetInput();

    SetShowCursor(m_ShowCursor);
    SetLockCursorInternal(m_DesiredCursorLock);
}

void ScreenManagerLinux::DidChangeScreenMode(int width, int height, bool fullscreen, GraphicsContextGL* context, bool)
{
    GfxDeviceOwnershipScope ownership;
    if (IsGfxDevice() && GetRealGfxDevice().GetRenderer() == kGfxRendererOpenGLCore)
    {
        ActivateGraphicsContext(context, true, 0);
        SetMainGraphicsContext(context);
    }
    renderWidth = width;
    renderHeight = height;
    GetRenderManager().OnWindowSizeHasChanged();
    if (IsGfxDevice())
        GetGfxDevice().GetFrameStats().SetScreenParams(width, height, 4, 4, 4);
    INVOKE_GLOBAL_CALLBACK(screenResolutionChanged, width, height, fullscreen);
}

bool ScreenManagerLinux::SwitchToBatchmode()
{
    m_CurrentFullscreenMode = kWindowed;
    renderWidth = 640;
    renderHeight = 480;
    GetRenderManager().OnWindowSizeHasChanged();
    if (IsGfxDevice())
        GetGfxDevice().GetFrameStats().SetScreenParams(640, 480, 4, 4, 4);
    INVOKE_GLOBAL_CALLBACK(screenResolutionChanged, 640, 480, false);
    return true;
}

void ScreenManagerLinux::ReapplyRequestedResolution()
{
    const int width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    const int height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    const int mode = m_RequestedFullscreenMode != -1 ? m_RequestedFullscreenMode : int(m_CurrentFullscreenMode);
    const int rate = m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : 0;
    RequestResolution(width, height, IsFullscreenMode(mode) ? kFullScreenWindow : kWindowed, rate);
}

void ScreenManagerLinux::SetupDownscaledFullscreenFBO(int width, int height)
{
    printf_console("Setting up downscaled viewport at %d x %d\n", renderWidth, renderHeight);
    GfxDeviceOwnershipScope ownership;
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    const GraphicsFormat format = linear ? kFormatR8G8B8A8_SRGB : kFormatR8G8B8A8_UNorm;
    const SurfaceCreateFlags colorFlags = SurfaceCreateFlags(linear ? (kSurfaceCreateScreenTarget | kSurfaceCreateSRGB)
        : kSurfaceCreateScreenTarget);
    downscaledColor = device.CreateRenderColorSurface(TextureID(), width, height, 1, 1, kTexDim2D, format, colorFlags);
    downscaledDepth = device.CreateRenderDepthSurface(TextureID(), width, height, 1, kTexDim2D,
        kDepthFormatMin24bits_Stencil, kSurfaceCreateScreenTarget);
    savedBackBufferColor = device.CloneRenderSurface(device.GetBackBufferColorSurface().object);
    savedBackBufferDepth = device.CloneRenderSurface(device.GetBackBufferDepthSurface().object);
    device.SetBackBufferColorDepthSurface(downscaledColor.object, downscaledDepth.object);
    RenderTexture::SetActive(nullptr);
}

void ScreenManagerLinux::PreBlit()
{
    if (!downscaledColor.IsValid())
        return;
    const uint32_t source = gles::GetFramebufferGLES().drawFramebuffer;
    gGL.BindFramebuffer(kGLReadFramebuffer, source);
    gGL.BindFramebuffer(kGLDrawFramebuffer, 0);
    gGL.BlitFramebuffer(0, 0, renderWidth, renderHeight, 0, 0, windowWidth, windowHeight, kGLColorBufferBit, kGLLinear);
    gGL.BindFramebuffer(kGLFramebuffer, source);
    const float black[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    gGL.Clear(kGLColorBufferBit | kGLDepthBufferBit | kGLStencilBufferBit, black, 1.0f, 0);
}

void ScreenManagerLinux::RestoreBackBuffer()
{
    GfxDevice& device = GetGfxDevice();
    device.SetBackBufferColorDepthSurface(savedBackBufferColor, savedBackBufferDepth);
    device.DeallocRenderSurface(savedBackBufferColor);
    device.DeallocRenderSurface(savedBackBufferDepth);
    savedBackBufferColor = nullptr;
    savedBackBufferDepth = nullptr;
}

void ScreenManagerLinux::RebindDefaultFramebuffer()
{
    GfxDeviceOwnershipScope ownership;
    if (!IsGfxDevice())
        return;
    if (savedBackBufferColor != nullptr || savedBackBufferDepth != nullptr)
    {
        RestoreBackBuffer();
        RenderTexture::SetActive(nullptr);
    }
    else if (CurrentRenderer() == kGfxRendererOpenGLCore)
    {
        gGL.BindFramebuffer(kGLReadFramebuffer, 0);
        gGL.BindFramebuffer(kGLDrawFramebuffer, 0);
    }
}

void ScreenManagerLinux::ReleaseMode()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (savedBackBufferColor != nullptr || savedBackBufferDepth != nullptr)
        RestoreBackBuffer();
    RenderTexture::SetActive(nullptr);
    device.DestroyRenderSurface(downscaledColor);
    device.DestroyRenderSurface(downscaledDepth);
    if (HasBlitTexture())
        device.DeleteTexture(GetBlitTexture());
}

void ScreenManagerLinux::SetDisplayIndex(int index)
{
    if (multiDisplayEnabled || index == displayIndex)
        return;
    displayIndex = index;
    UpdateCurrentResolution();
    resolutions.clear_dealloc();
    GenerateScreenResolutions(&resolutions, desktopWidth, desktopHeight);
    PlayerPrefs::SetInt("OzmarSelectMonitor", index);
}

bool ScreenManagerLinux::ActivateMultiDisplay()
{
    if (multiDisplayEnabled)
        return true;
    int width = 0, height = 0, rate = 0;
    GetNativeDisplayResolution(0, &width, &height, &rate);
    multiDisplayEnabled = SetResolutionImmediate(width, height, kFullScreenWindow, 0);
    return multiDisplayEnabled;
}

void ScreenManagerLinux::SendFullscreenMessage(bool fullscreen)
{
    if (window != nullptr)
        SetWindowFullscreen(window, fullscreen);
}

void ScreenManagerLinux::SetShowCursor(bool show)
{
    m_ShowCursor = show;
    const bool effective = show || (m_CurrentFullscreenMode == kWindowed && !m_CursorInsideWindow);
    if (effective != cursorShownApplied)
    {
        SetCursorVisible(effective);
        cursorShownApplied = effective;
    }
}

void ScreenManagerLinux::SetCursorVisible(bool visible)
{
    if (visible == systemCursorVisible)
        return;
    ShowCursor(visible);
    systemCursorVisible = visible;
}

void ScreenManagerLinux::SetLockCursorInternal(CursorLockMode mode)
{
    switch (mode)
    {
        case kCursorLockNone:
            LockCursor(false);
            ConfineCursor(false, window);
            break;
        case kCursorLockLocked:
            LockCursor(true);
            break;
        case kCursorLockConfined:
            LockCursor(false);
            ConfineCursor(true, window);
            break;
        default:
            break;
    }
}

Vector2f ScreenManagerLinux::GetScaledPosition(const Vector2f& position) const
{
    if (windowWidth == 0 || windowHeight == 0)
        return position;
    return Vector2f(float(renderWidth) * position.x / float(windowWidth), float(renderHeight) * position.y / float(windowHeight));
}

Vector2f ScreenManagerLinux::GetUnscaledPosition(const Vector2f& position) const
{
    if (renderWidth == 0 || renderHeight == 0)
        return position;
    return Vector2f(float(windowWidth) * position.x / float(renderWidth), float(windowHeight) * position.y / float(renderHeight));
}
