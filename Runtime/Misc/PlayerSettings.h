#pragma once
// PlayerSettings: the project-wide description of the built game (company
// and product names, window defaults, colour space, stack-trace levels,
// cursor, splash screen, supported aspect ratios and many switches of other
// platforms). Object 1 of "globalgamemanagers", kept in manager slot 0. The
// player only reads it; fields of other platforms are kept so the stored
// layout survives a read and a write.

#include "Modules/VR/VRSettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/PlayerSettingsSplashScreen.h"
#include "Runtime/Utilities/OzmarGUID.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

// The aspect ratios a window may take; "Others" covers every ratio not near
// one of the four.
struct AspectRatios
{
    static const char* GetTypeString(const void* = nullptr) { return "AspectRatios"; }
    static bool MightContainPPtr() { return false; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(ratio4x3, "4:3");
        transfer.Transfer(ratio5x4, "5:4");
        transfer.Transfer(ratio16x10, "16:10");
        transfer.Transfer(ratio16x9, "16:9");
        transfer.Transfer(others, "Others");
    }

    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
    bool others = true;
};

class PlayerSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    static constexpr int kSerializeVersion = 18;

    PlayerSettings(MemLabelId label, ObjectCreationMode mode);
    ~PlayerSettings() override { ThreadedCleanup(); }

    // The old field names stored data may still carry.
    static void InitializeClass();
    static void CleanupClass() {}

    // Applies the stack-trace levels and hands the names on to the
    // application folders.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Clamps what stored data may have out of range.
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override {}

    // Whether a window of this size has a ratio the game allows; 0 for
    // either side asks the "Others" flag.
    bool DoesSupportResolution(int width, int height) const;
    StackTraceLogType GetStackTraceType(LogType logType) const;
    // 0 gamma, 1 linear.
    int GetColorSpace() const { return m_ActiveColorSpace; }

    const core::string& GetCompanyName() const { return companyName; }
    const core::string& GetProductName() const { return productName; }
    const core::string& GetBundleVersion() const { return bundleVersion; }
    const core::string& GetCloudProjectId() const { return cloudProjectId; }
    const OzmarGUID& GetProductGUID() const { return productGUID; }
    int GetDefaultScreenWidth() const { return defaultScreenWidth; }
    int GetDefaultScreenHeight() const { return defaultScreenHeight; }
    int GetFullscreenMode() const { return fullscreenMode; }
    bool GetDefaultIsNativeResolution() const { return defaultIsNativeResolution; }
    bool GetResizableWindow() const { return resizableWindow; }
    int GetDisplayResolutionDialog() const { return displayResolutionDialog; }
    bool GetRunInBackground() const { return runInBackground; }
    void SetRunInBackground(bool value) { runInBackground = value; }
    bool GetVisibleInBackground() const { return visibleInBackground; }
    bool GetAllowFullscreenSwitch() const { return allowFullscreenSwitch; }
    bool GetForceSingleInstance() const { return forceSingleInstance; }
    bool GetUsePlayerLog() const { return usePlayerLog; }
    bool GetSubmitAnalytics() const { return submitAnalytics; }
    bool GetUse32BitDisplayBuffer() const { return use32BitDisplayBuffer; }
    bool GetMTRendering() const { return m_MTRendering; }
    bool GetGraphicsJobs() const { return graphicsJobs; }
    int GetGraphicsJobMode() const { return graphicsJobMode; }
    int GetStereoRenderingPath() const { return m_StereoRenderingPath; }
    bool GetEnableNativePlatformBackendsForNewInputSystem() const { return enableNativePlatformBackendsForNewInputSystem; }
    bool GetDisableOldInputManagerSupport() const { return disableOldInputManagerSupport; }
    bool GetLegacyClampBlendShapeWeights() const { return legacyClampBlendShapeWeights; }
    int GetTargetPixelDensity() const { return targetPixelDensity; }
    uint32_t GetXboxOnePresentImmediateThreshold() const { return xboxOnePresentImmediateThreshold; }
    PPtr<Object> GetDefaultCursor() const { return defaultCursor; }
    const Vector2f& GetCursorHotspot() const { return cursorHotspot; }
    const AspectRatios& GetSupportedAspectRatios() const { return m_SupportedAspectRatios; }
    const dynamic_array<int>& GetStackTraceTypes() const { return m_StackTraceTypes; }
    const dynamic_array<int>& GetColorGamuts() const { return m_ColorGamuts; }
    const dynamic_array<PPtr<Object> >& GetPreloadedAssets() const { return preloadedAssets; }
    const VRSettings& GetVRSettings() const { return vrSettings; }
    const PlayerSettingsSplashScreen& GetSplashScreenSettings() const { return m_SplashScreen; }
    PlayerSettingsSplashScreen& GetSplashScreenSettings() { return m_SplashScreen; }

    // For tests and tools that build settings in memory.
    void SetCompanyName(const core::string& value) { companyName = value; }
    void SetProductName(const core::string& value) { productName = value; }
    void SetColorSpace(int value) { m_ActiveColorSpace = value; }
    void SetEnableNativePlatformBackendsForNewInputSystem(bool value) { enableNativePlatformBackendsForNewInputSystem = value; }
    void SetDisableOldInputManagerSupport(bool value) { disableOldInputManagerSupport = value; }
    void SetDisplayResolutionDialog(int value) { displayResolutionDialog = value; }
    void SetSupportedAspectRatios(const AspectRatios& value) { m_SupportedAspectRatios = value; }
    dynamic_array<int>& GetStackTraceTypes() { return m_StackTraceTypes; }

private:
    void ThreadedCleanup() {}
    // The fields from m_HolographicTrackingLossScreen on; split so the
    // transfer stays readable.
    template<class TransferFunction>
    void TransferWindowAndPlatformFields(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferLaterFields(TransferFunction& transfer);

    // Zero or empty until Reset gives the defaults.
    OzmarGUID productGUID;
    bool AndroidProfiler = false;
    bool AndroidFilterTouchesWhenObscured = false;
    bool AndroidEnableSustainedPerformanceMode = false;
    int defaultScreenOrientation = 0;
    int targetDevice = 0;
    bool useOnDemandResources = false;
    int accelerometerFrequency = 0;
    core::string companyName;
    core::string productName;
    PPtr<Object> defaultCursor; // a texture
    Vector2f cursorHotspot;
    PlayerSettingsSplashScreen m_SplashScreen;
    PPtr<Object> m_HolographicTrackingLossScreen; // a texture
    int defaultScreenWidth = 0;
    int defaultScreenHeight = 0;
    int defaultScreenWidthWeb = 0;
    int defaultScreenHeightWeb = 0;
    int m_StereoRenderingPath = 0;
    int m_ActiveColorSpace = 0;
    bool m_MTRendering = false;
    bool mobileMTRenderingBaked = false;
    dynamic_array<int> m_StackTraceTypes;
    int iosShowActivityIndicatorOnLoading = 0;
    int androidShowActivityIndicatorOnLoading = 0;
    int displayResolutionDialog = 0;
    bool iosUseCustomAppBackgroundBehavior = false;
    bool iosAllowHTTPDownload = false;
    bool allowedAutorotateToPortrait = false;
    bool allowedAutorotateToPortraitUpsideDown = false;
    bool allowedAutorotateToLandscapeRight = false;
    bool allowedAutorotateToLandscapeLeft = false;
    bool useOSAutorotation = false;
    bool use32BitDisplayBuffer = false;
    bool preserveFramebufferAlpha = false;
    bool disableDepthAndStencilBuffers = false;
    bool androidStartInFullscreen = false;
    bool androidRenderOutsideSafeArea = false;
    bool androidUseSwappy = false;
    int androidBlitType = 0;
    bool defaultIsNativeResolution = false;
    bool macRetinaSupport = false;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool muteOtherAudioSources = false;
    bool prepareIOSForRecording = false;
    bool forceIOSSpeakersWhenRecording = false;
    int deferSystemGesturesMode = 0;
    bool hideHomeButton = false;
    bool submitAnalytics = false;
    bool usePlayerLog = false;
    bool bakeCollisionMeshes = false;
    bool forceSingleInstance = false;
    bool useFlipModelSwapchain = false;
    bool resizableWindow = false;
    bool useMacAppStoreValidation = false;
    core::string macAppStoreCategory;
    bool gpuSkinning = false;
    bool graphicsJobs = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    bool allowFullscreenSwitch = false;
    int graphicsJobMode = 0;
    int fullscreenMode = 0;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    bool xboxEnablePIXSampling = false;
    bool metalFramebufferOnly = false;
    int xboxOneResolution = 0;
    int xboxOneSResolution = 0;
    int xboxOneXResolution = 0;
    int xboxOneMonoLoggingLevel = 0;
    int xboxOneLoggingLevel = 0;
    bool xboxOneDisableEsram = false;
    uint32_t xboxOnePresentImmediateThreshold = 0;
    int switchQueueCommandMemory = 0;
    int switchQueueControlMemory = 0;
    int switchQueueComputeMemory = 0;
    int switchNVNShaderPoolsGranularity = 0;
    int switchNVNDefaultPoolsGranularity = 0;
    int switchNVNOtherPoolsGranularity = 0;
    bool vulkanEnableSetSRGBWrite = false;
    AspectRatios m_SupportedAspectRatios;
    core::string bundleVersion;
    dynamic_array<PPtr<Object> > preloadedAssets;
    int metroInputSource = 0;
    bool wsaTransparentSwapchain = false;
    bool m_HolographicPauseOnTrackingLoss = false;
    bool xboxOneDisableKinectGpuReservation = false;
    bool xboxOneEnable7thCore = false;
    VRSettings vrSettings;
    bool isWsaHolographicRemotingEnabled = false;
    bool protectGraphicsMemory = false;
    bool enableFrameTimingStats = false;
    bool useHDRDisplay = false;
    dynamic_array<int> m_ColorGamuts;
    int targetPixelDensity = 0;
    int resolutionScalingMode = 0;
    int androidSupportedAspectRatio = 0;
    float androidMaxAspectRatio = 0.0f;
    core::string cloudProjectId;
    int framebufferDepthMemorylessMode = 0;
    core::string projectName;
    core::string organizationId;
    bool cloudEnabled = false;
    bool enableNativePlatformBackendsForNewInputSystem = false;
    bool disableOldInputManagerSupport = false;
    bool legacyClampBlendShapeWeights = false;
};

// The manager of context slot 0: GetPlayerSettings where the settings are
// known to be loaded, GetPlayerSettingsPtr (null before) where they may not be.
PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();

namespace PlayerSettingsClasses
{
    // PlayerSettings, module "Core".
    void RegisterClasses();
}
