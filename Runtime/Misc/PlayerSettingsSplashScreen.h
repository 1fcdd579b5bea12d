#pragma once
// The start-up splash screen's settings, stored inline inside the player
// settings (no record of their own): whether the engine splash and logo
// show, the background colours, textures and their aspects, the overlay and
// the logos shown in order, each for its duration.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Misc/UnbuiltClassReference.h"
#include "Runtime/Utilities/dynamic_array.h"

class PlayerSettings;

// The dark background used when nothing else is set: 35, 31, 32 out of 255.
extern const ColorRGBAf kDefaultSplashBackgroundColor;
// The background default of old data (34, 44, 54 out of 255), replaced on read.
extern const ColorRGBAf kOldDefaultSplashBackgroundColor;

struct SplashScreenLogo
{
    static const char* GetTypeString(const void* = nullptr) { return "SplashScreenLogo"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferUnbuiltClassReference(transfer, logo, "logo", "PPtr<Sprite>");
        transfer.Transfer(duration, "duration");
        transfer.Align();
    }

    PPtr<Object> logo; // a sprite
    float duration = 0.0f; // seconds
};

class PlayerSettingsSplashScreen
{
public:
    // Every field zero or empty until Reset.
    explicit PlayerSettingsSplashScreen(PlayerSettings& owner);

    // The defaults, with no logos.
    void Reset();

    // The fields at the current level of the owner's transfer.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool GetShowOzmarSplashScreen() const { return m_ShowOzmarSplashScreen; }
    bool GetShowOzmarSplashLogo() const { return m_ShowOzmarSplashLogo; }
    // Never below 0.
    float GetSplashScreenOverlayOpacity() const { return m_SplashScreenOverlayOpacity < 0.0f ? 0.0f : m_SplashScreenOverlayOpacity; }
    const ColorRGBAf& GetSplashScreenBackgroundColor() const { return m_SplashScreenBackgroundColor; }
    int GetSplashScreenAnimation() const { return m_SplashScreenAnimation; }
    int GetSplashScreenLogoStyle() const { return m_SplashScreenLogoStyle; }
    int GetSplashScreenDrawMode() const { return m_SplashScreenDrawMode; }
    float GetSplashScreenBackgroundAnimationZoom() const { return m_SplashScreenBackgroundAnimationZoom; }
    float GetSplashScreenLogoAnimationZoom() const { return m_SplashScreenLogoAnimationZoom; }
    float GetSplashScreenBackgroundLandscapeAspect() const { return m_SplashScreenBackgroundLandscapeAspect; }
    float GetSplashScreenBackgroundPortraitAspect() const { return m_SplashScreenBackgroundPortraitAspect; }
    const Rectf& GetSplashScreenBackgroundLandscapeUvs() const { return m_SplashScreenBackgroundLandscapeUvs; }
    const Rectf& GetSplashScreenBackgroundPortraitUvs() const { return m_SplashScreenBackgroundPortraitUvs; }
    const dynamic_array<SplashScreenLogo>& GetSplashScreenLogos() const { return m_SplashScreenLogos; }
    PPtr<Object> GetSplashScreenBackgroundLandscape() const { return m_SplashScreenBackgroundLandscape; }
    PPtr<Object> GetSplashScreenBackgroundPortrait() const { return m_SplashScreenBackgroundPortrait; }
    PPtr<Object> GetVirtualRealitySplashScreen() const { return m_VirtualRealitySplashScreen; }

    // For tests and tools that build settings in memory.
    void SetShowOzmarSplashScreen(bool value) { m_ShowOzmarSplashScreen = value; }
    void SetSplashScreenBackgroundColor(const ColorRGBAf& value) { m_SplashScreenBackgroundColor = value; }
    dynamic_array<SplashScreenLogo>& GetSplashScreenLogos() { return m_SplashScreenLogos; }

private:
    PlayerSettings& m_Owner;
    ColorRGBAf m_SplashScreenBackgroundColor;
    bool m_ShowOzmarSplashScreen;
    bool m_ShowOzmarSplashLogo;
    float m_SplashScreenOverlayOpacity;
    int m_SplashScreenAnimation;
    int m_SplashScreenLogoStyle;
    int m_SplashScreenDrawMode;
    float m_SplashScreenBackgroundAnimationZoom;
    float m_SplashScreenLogoAnimationZoom;
    float m_SplashScreenBackgroundLandscapeAspect;
    float m_SplashScreenBackgroundPortraitAspect;
    Rectf m_SplashScreenBackgroundLandscapeUvs;
    Rectf m_SplashScreenBackgroundPortraitUvs;
    dynamic_array<SplashScreenLogo> m_SplashScreenLogos;
    PPtr<Object> m_SplashScreenBackgroundLandscape; // textures
    PPtr<Object> m_SplashScreenBackgroundPortrait;
    PPtr<Object> m_VirtualRealitySplashScreen;
};

template<class TransferFunction>
void PlayerSettingsSplashScreen::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_SplashScreenBackgroundColor, "m_SplashScreenBackgroundColor");
    transfer.Transfer(m_ShowOzmarSplashScreen, "m_ShowOzmarSplashScreen");
    transfer.Transfer(m_ShowOzmarSplashLogo, "m_ShowOzmarSplashLogo");
    transfer.Align();
    transfer.Transfer(m_SplashScreenOverlayOpacity, "m_SplashScreenOverlayOpacity");
    transfer.Transfer(m_SplashScreenAnimation, "m_SplashScreenAnimation");
    transfer.Transfer(m_SplashScreenLogoStyle, "m_SplashScreenLogoStyle");
    transfer.Transfer(m_SplashScreenDrawMode, "m_SplashScreenDrawMode");
    transfer.Align();
    transfer.Transfer(m_SplashScreenBackgroundAnimationZoom, "m_SplashScreenBackgroundAnimationZoom");
    transfer.Transfer(m_SplashScreenLogoAnimationZoom, "m_SplashScreenLogoAnimationZoom");
    transfer.Transfer(m_SplashScreenBackgroundLandscapeAspect, "m_SplashScreenBackgroundLandscapeAspect");
    transfer.Transfer(m_SplashScreenBackgroundPortraitAspect, "m_SplashScreenBackgroundPortraitAspect");
    transfer.Transfer(m_SplashScreenBackgroundLandscapeUvs, "m_SplashScreenBackgroundLandscapeUvs");
    transfer.Transfer(m_SplashScreenBackgroundPortraitUvs, "m_SplashScreenBackgroundPortraitUvs");
    transfer.Transfer(m_SplashScreenLogos, "m_SplashScreenLogos");
    transfer.Align();
    TransferUnbuiltClassReference(transfer, m_SplashScreenBackgroundLandscape, "m_SplashScreenBackgroundLandscape", "PPtr<Texture2D>");
    TransferUnbuiltClassReference(transfer, m_SplashScreenBackgroundPortrait, "m_SplashScreenBackgroundPortrait", "PPtr<Texture2D>");
    TransferUnbuiltClassReference(transfer, m_VirtualRealitySplashScreen, "m_VirtualRealitySplashScreen", "PPtr<Texture2D>");
}
