#pragma once
// The Linux screen manager: the player's one main window, the desktop mode
// of its display, every change of resolution and full-screen mode, cursor
// visibility and lock, moves between displays and batch mode.
//
// Full screen is always the desktop's own mode. A lower resolution is shown
// full screen through a smaller off-screen target stretched onto the window
// at present time (OpenGL) or a swap chain whose images are smaller than the
// window (Vulkan). Main thread only.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/Vector2.h"

struct GraphicsContextGL;

class ScreenManagerLinux : public ScreenManager
{
public:
    ScreenManagerLinux();
    // Destroys the window with a device that draws into it, unless the user
    // quit: a closed window is left to the window system's shut-down.
    ~ScreenManagerLinux() override;

    bool SetResolutionImmediate(int width, int height, FullscreenMode mode, int refreshRate) override;
    void GetResolutions(dynamic_array<Resolution>& resolutions) override;
    // The desktop mode of the window's display.
    Resolution GetCurrentResolution() override;
    bool GetShowCursor() const override { return m_ShowCursor; }
    void SetShowCursor(bool show) override;
    // The rendering size, below the window size in a downscaled full screen.
    int GetWidth() const override { return renderWidth; }
    int GetHeight() const override { return renderHeight; }
    void ReapplyRequestedResolution() override;
    bool IsStereoscopic() const override { return stereoscopic; }
    bool IsMultiDisplayEnabled() const override { return multiDisplayEnabled; }
    void SetLockCursorInternal(CursorLockMode mode) override;
    // Drops the off-screen target and puts the device's back buffer back.
    virtual void ReleaseMode();

    // batchMode and quality are not used; always true.
    bool Initialize(bool batchMode, int width, int height, bool fullscreen, int quality, int displayIndex, bool popupWindow);
    void CreateMainWindow(bool batchMode, int width, int height, bool fullscreen);
    void SetWindow(void* window);
    void* GetWindow() const { return window; }

    // The window system resized the window.
    void HandleResolutionChange(int width, int height);
    // The window is now on display index.
    void SetDisplayIndex(int index);
    bool SwitchToBatchmode();
    bool ActivateMultiDisplay();

    // Called by the GL present step before the window's buffers are swapped.
    void PreBlit();
    void RebindDefaultFramebuffer();
    void SetupDownscaledFullscreenFBO(int width, int height);
    void UpdateCurrentResolution();
    void FinalizeResolutionChange(GraphicsContextGL* context, GfxDeviceRenderer renderer);
    void DidChangeScreenMode(int width, int height, bool fullscreen, GraphicsContextGL* context, bool notify);
    void SendFullscreenMessage(bool fullscreen);
    void SetCursorVisible(bool visible);

    // A window position as a rendering position and back; unchanged while
    // a size divided by is 0 (before the window exists).
    Vector2f GetScaledPosition(const Vector2f& position) const;
    Vector2f GetUnscaledPosition(const Vector2f& position) const;

    // Appends the offered full-screen resolutions within the size, each at 60 Hz.
    static void GenerateScreenResolutions(dynamic_array<Resolution>* out, int maxWidth, int maxHeight);

    int GetWindowWidth() const { return windowWidth; }
    int GetWindowHeight() const { return windowHeight; }
    int GetDisplayIndex() const { return displayIndex; }
    bool IsUsingNativeResolution() const { return usingNativeResolution; }
    bool HasDownscaledTarget() const { return downscaledColor.IsValid(); }

private:
    // Re-creates or resets the Vulkan swap chain for the current sizes.
    void ResetSwapChain();
    void RestoreBackBuffer();

    void* window = nullptr;
    bool cursorShownApplied = true;
    bool systemCursorVisible = true;
    int desktopWidth = 0;
    int desktopHeight = 0;
    int desktopRefreshRate = 0;
    dynamic_array<Resolution> resolutions;
    int renderWidth = 0;
    int renderHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int windowX = 0;
    int windowY = 0;
    int refreshRate = 60;
    int displayIndex = -1;
    bool popupWindow = false;
    bool usingNativeResolution = false;
    int vSyncCount = -1;
    RenderSurfaceHandle downscaledColor;
    RenderSurfaceHandle downscaledDepth;
    // Owned copies of the device's real back buffer while the off-screen
    // target stands in for it.
    RenderSurfaceBase* savedBackBufferColor = nullptr;
    RenderSurfaceBase* savedBackBufferDepth = nullptr;
    bool stereoscopic = false;
    bool multiDisplayEnabled = false;
};
