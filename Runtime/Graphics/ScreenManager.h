#pragma once
// The common screen manager: what every platform's screen manager shares.
// Scripts only request resolutions here; the platform class carries them out
// after the frame. The virtual operations keep this order: platform classes
// and their callers depend on it.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

struct Resolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// 3 is windowed; 0, 1 and 2 are full screen; -1 is not set.
enum FullscreenMode
{
    kFullscreenModeNotSet = -1,
    kExclusiveFullScreen = 0,
    kFullScreenWindow = 1,
    kMaximizedWindow = 2,
    kWindowed = 3
};

// -1, 0, 1 and 2: mode + 1 taken unsigned is at most 3.
inline bool IsFullscreenMode(int mode)
{
    return static_cast<unsigned>(mode + 1) <= 3u;
}

// Scripts hand the mode as a 32-bit value; the type holds ones it does not name.
enum CursorLockMode : int
{
    kCursorLockNone = 0,
    kCursorLockLocked = 1,
    kCursorLockConfined = 2
};

// Why cursor lock is not allowed now (bits).
enum CursorLockDisallowReason
{
    kCursorLockDisallowPauseOrQuit = 1,
    kCursorLockDisallowFocus = 4
};

enum ScreenOrientation
{
    kScreenOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5
};

class ScreenManager
{
public:
    ScreenManager();
    virtual ~ScreenManager();

    // Records a request applied by SetRequestedResolution after the frame.
    virtual void RequestResolution(int width, int height, FullscreenMode mode, int refreshRate);
    // Applies the request (current values where none is requested, refresh
    // rate 0) and clears it; false when nothing was requested or it failed.
    virtual bool SetRequestedResolution();
    virtual void UpdateResolutionAfterPresent() {}
    virtual bool SetResolutionImmediate(int width, int height, FullscreenMode mode, int refreshRate) = 0;
    virtual void SetupDisplay(int displayIndex) { (void)displayIndex; }
    virtual void GetResolutions(dynamic_array<Resolution>& resolutions);
    // The platform's native screen size; the current resolution here.
    virtual Resolution GetSystemResolution() { return GetCurrentResolution(); }
    virtual Resolution GetCurrentResolution();
    virtual float GetBrightness() const { return 1.0f; }
    virtual void SetBrightness(float brightness) { (void)brightness; }
    virtual bool GetShowCursor() const { return m_ShowCursor; }
    virtual void SetShowCursor(bool show) { m_ShowCursor = show; }
    virtual void RestoreCursorLock() { ApplyCursorLock(); }
    virtual bool IsExplicitCommitCursorLockRequired() const { return false; }
    virtual bool GetAllowLayeredRendering() const { return m_AllowLayeredRendering; }
    virtual void SetAllowLayeredRendering(bool allow) { m_AllowLayeredRendering = allow; }
    virtual int GetScreenTimeout() const { return m_ScreenTimeout; }
    virtual void SetScreenTimeout(int timeout) { m_ScreenTimeout = timeout; }
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The whole screen: this platform has no unsafe border.
    virtual Rectf GetSafeArea() const;
    virtual void GetCutouts(dynamic_array<Rectf>& cutouts) const { cutouts.resize_uninitialized(0); }
    virtual void ReapplyRequestedResolution() {}
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullscreen() const { return IsFullscreenMode(m_CurrentFullscreenMode); }
    virtual FullscreenMode GetFullscreenMode() const { return m_CurrentFullscreenMode; }
    virtual bool IsStereoscopic() const { return false; }
    virtual bool IsMultiDisplayEnabled() const { return false; }
    virtual void RequestOrientation(ScreenOrientation orientation) { m_RequestedOrientation = orientation; }
    virtual ScreenOrientation GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(ScreenOrientation orientation) { m_ScreenOrientation = orientation; }
    virtual void SetIsOrientationEnabled(ScreenOrientation orientation, bool enabled);
    // Applies a lock mode to the platform's cursor.
    virtual void SetLockCursorInternal(CursorLockMode mode) { (void)mode; }
    // Where the input back-end last saw the mouse; it reports no position
    // yet, so the flag keeps what the window events set.
    virtual void UpdateCursorInsideWindowFromInputManager() {}
    // Prepares the blit of the blit texture to the screen and returns what
    // the device's present takes for it: -1 while there is no blit texture.
    virtual int SetBlitMaterial() { return HasBlitTexture() ? int(m_BlitTexture.m_ID) : -1; }

    // The desired lock mode; applied while no reason disallows locking.
    void SetLockCursor(CursorLockMode mode);
    CursorLockMode GetLockCursor() const { return m_DesiredCursorLock; }
    CursorLockMode GetCommittedCursorLock() const { return m_CommittedCursorLock; }
    void SetAllowCursorLock(bool allow, CursorLockDisallowReason reason);
    bool GetAllowCursorLock() const { return m_CursorLockDisallowReasons == 0; }
    // The CursorLockDisallowReason bits in force.
    uint32_t GetCursorLockDisallowReasons() const { return m_CursorLockDisallowReasons; }

    bool HasBlitTexture() const { return m_BlitTexture.IsValid(); }
    TextureID GetBlitTexture() const { return m_BlitTexture; }

    // Index of the entry with the smallest |dw| + |dh|, the first on ties;
    // -1 for an empty list.
    static int FindClosestResolution(const dynamic_array<Resolution>& resolutions, int width, int height);

    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

protected:
    void ApplyCursorLock();

    // -1 each while not requested.
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullscreenMode = -1;
    int m_RequestedRefreshRate = -1;
    CursorLockMode m_DesiredCursorLock = kCursorLockNone;
    CursorLockMode m_CommittedCursorLock = kCursorLockNone;
    uint32_t m_CursorLockDisallowReasons = 0;
    bool m_ShowCursor = true;
    bool m_CursorInsideWindow = false;
    FullscreenMode m_CurrentFullscreenMode = kFullscreenModeNotSet;
    ScreenOrientation m_ScreenOrientation = kLandscapeLeft;
    ScreenOrientation m_RequestedOrientation = kScreenOrientationUnknown;
    uint32_t m_EnabledOrientations = 0;
    bool m_AllowLayeredRendering = true;
    int m_ScreenTimeout = 0;
    // The lower-resolution blit texture; none on platforms that blit through the device.
    TextureID m_BlitTexture;
};

// Creates the platform's screen manager once.
void InitScreenManager();
// Only where one is known to exist.
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
void ReleaseScreenManager();
// Puts a manager made elsewhere (a test's) in place of the current one, or
// none, and returns the one it replaced; the caller owns both.
ScreenManager* ExchangeScreenManager(ScreenManager* manager);

// Defined by the platform layer: the platform's screen manager, created in
// engine memory.
ScreenManager* CreatePlatformScreenManager();
