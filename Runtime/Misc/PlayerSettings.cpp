#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <math.h>

OZMAR_CLASS_TRAITS_WITH_HOOKS(PlayerSettings, "", "PlayerSettings", 129, kTypeFlagSealed, &PlayerSettings::InitializeClass, nullptr,
    &PlayerSettings::CleanupClass)

const ColorRGBAf kDefaultSplashBackgroundColor(35.0f / 255.0f, 31.0f / 255.0f, 32.0f / 255.0f, 1.0f);
const ColorRGBAf kOldDefaultSplashBackgroundColor(34.0f / 255.0f, 44.0f / 255.0f, 54.0f / 255.0f, 1.0f);

namespace
{
    const int kMinTargetPixelDensity = 30;
    const int kMaxTargetPixelDensity = 1000;
    const uint32_t kMaxPresentImmediateThreshold = 100;

    template<typename T>
    T Clamped(T value, T low, T high)
    {
        return value < low ? low : (value > high ? high : value);
    }
}

PlayerSettingsSplashScreen::PlayerSettingsSplashScreen(PlayerSettings& owner)
    : m_Owner(owner)
    , m_SplashScreenBackgroundColor(0.0f, 0.0f, 0.0f, 0.0f)
    , m_ShowOzmarSplashScreen(false)
    , m_ShowOzmarSplashLogo(false)
    , m_SplashScreenOverlayOpacity(0.0f)
    , m_SplashScreenAnimation(0)
    , m_SplashScreenLogoStyle(0)
    , m_SplashScreenDrawMode(0)
    , m_SplashScreenBackgroundAnimationZoom(0.0f)
    , m_SplashScreenLogoAnimationZoom(0.0f)
    , m_SplashScreenBackgroundLandscapeAspect(0.0f)
    , m_SplashScreenBackgroundPortraitAspect(0.0f)
    , m_SplashScreenBackgroundLandscapeUvs(0.0f, 0.0f, 0.0f, 0.0f)
    , m_SplashScreenBackgroundPortraitUvs(0.0f, 0.0f, 0.0f, 0.0f)
    , m_SplashScreenLogos(kMemDynamicArray)
{
}

void PlayerSettingsSplashScreen::Reset()
{
    m_SplashScreenBackgroundColor = kDefaultSplashBackgroundColor;
    m_ShowOzmarSplashScreen = true;
    m_ShowOzmarSplashLogo = true;
    m_SplashScreenOverlayOpacity = 1.0f;
    m_SplashScreenAnimation = 1;
    m_SplashScreenLogoStyle = 1;
    m_SplashScreenDrawMode = 0;
    m_SplashScreenBackgroundAnimationZoom = 1.0f;
    m_SplashScreenLogoAnimationZoom = 1.0f;
    m_SplashScreenBackgroundLandscapeAspect = 1.0f;
    m_SplashScreenBackgroundPortraitAspect = 1.0f;
    m_SplashScreenBackgroundLandscapeUvs = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_SplashScreenBackgroundPortraitUvs = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_SplashScreenLogos.clear_dealloc();
}

PlayerSettings::PlayerSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_SplashScreen(*this)
    , m_StackTraceTypes(kMemDynamicArray)
    , preloadedAssets(kMemDynamicArray)
    , m_ColorGamuts(kMemDynamicArray)
{
    AndroidProfiler = false;
    AndroidFilterTouchesWhenObscured = false;
    AndroidEnableSustainedPerformanceMode = false;
    defaultScreenOrientation = 0;
    targetDevice = 0;
    useOnDemandResources = false;
    accelerometerFrequency = 0;
    cursorHotspot = Vector2f(0.0f, 0.0f);
    defaultScreenWidth = 0;
    defaultScreenHeight = 0;
    defaultScreenWidthWeb = 0;
    defaultScreenHeightWeb = 0;
    m_StereoRenderingPath = 0;
    m_ActiveColorSpace = 0;
    m_MTRendering = false;
    mobileMTRenderingBaked = false;
    iosShowActivityIndicatorOnLoading = 0;
    androidShowActivityIndicatorOnLoading = 0;
    displayResolutionDialog = 0;
    iosUseCustomAppBackgroundBehavior = false;
    iosAllowHTTPDownload = false;
    allowedAutorotateToPortrait = false;
    allowedAutorotateToPortraitUpsideDown = false;
    allowedAutorotateToLandscapeRight = false;
    allowedAutorotateToLandscapeLeft = false;
    useOSAutorotation = false;
    use32BitDisplayBuffer = false;
    preserveFramebufferAlpha = false;
    disableDepthAndStencilBuffers = false;
    androidStartInFullscreen = false;
    androidRenderOutsideSafeArea = false;
    androidUseSwappy = false;
    androidBlitType = 0;
    defaultIsNativeResolution = false;
    macRetinaSupport = false;
    runInBackground = false;
    captureSingleScreen = false;
    muteOtherAudioSources = false;
    prepareIOSForRecording = false;
    forceIOSSpeakersWhenRecording = false;
    deferSystemGesturesMode = 0;
    hideHomeButton = false;
    submitAnalytics = false;
    usePlayerLog = false;
    bakeCollisionMeshes = false;
    forceSingleInstance = false;
    useFlipModelSwapchain = false;
    resizableWindow = false;
    useMacAppStoreValidation = false;
    gpuSkinning = false;
    graphicsJobs = false;
    xboxPIXTextureCapture = false;
    xboxEnableAvatar = false;
    xboxEnableKinect = false;
    xboxEnableKinectAutoTracking = false;
    xboxEnableFitness = false;
    visibleInBackground = false;
    allowFullscreenSwitch = false;
    graphicsJobMode = 0;
    fullscreenMode = 0;
    xboxSpeechDB = 0;
    xboxEnableHeadOrientation = false;
    xboxEnableGuest = false;
    xboxEnablePIXSampling = false;
    metalFramebufferOnly = false;
    xboxOneResolution = 0;
    xboxOneSResolution = 0;
    xboxOneXResolution = 0;
    xboxOneMonoLoggingLevel = 0;
    xboxOneLoggingLevel = 0;
    xboxOneDisableEsram = false;
    xboxOnePresentImmediateThreshold = 0;
    switchQueueCommandMemory = 0;
    switchQueueControlMemory = 0;
    switchQueueComputeMemory = 0;
    switchNVNShaderPoolsGranularity = 0;
    switchNVNDefaultPoolsGranularity = 0;
    switchNVNOtherPoolsGranularity = 0;
    vulkanEnableSetSRGBWrite = false;
    metroInputSource = 0;
    wsaTransparentSwapchain = false;
    m_HolographicPauseOnTrackingLoss = false;
    xboxOneDisableKinectGpuReservation = false;
    xboxOneEnable7thCore = false;
    isWsaHolographicRemotingEnabled = false;
    protectGraphicsMemory = false;
    enableFrameTimingStats = false;
    useHDRDisplay = false;
    targetPixelDensity = 0;
    resolutionScalingMode = 0;
    androidSupportedAspectRatio = 0;
    androidMaxAspectRatio = 0.0f;
    framebufferDepthMemorylessMode = 0;
    cloudEnabled = false;
    enableNativePlatformBackendsForNewInputSystem = false;
    disableOldInputManagerSupport = false;
    legacyClampBlendShapeWeights = false;
}

void PlayerSettings::Reset()
{
    Super::Reset();
    AndroidProfiler = false;
    AndroidFilterTouchesWhenObscured = false;
    AndroidEnableSustainedPerformanceMode = false;
    defaultScreenOrientation = 4;
    targetDevice = 2;
    useOnDemandResources = false;
    accelerometerFrequency = 60;
    defaultCursor = PPtr<Object>();
    cursorHotspot = Vector2f(0.0f, 0.0f);
    m_SplashScreen.Reset();
    m_HolographicTrackingLossScreen = PPtr<Object>();
    defaultScreenWidth = 1024;
    defaultScreenHeight = 768;
    defaultScreenWidthWeb = 960;
    defaultScreenHeightWeb = 600;
    m_StereoRenderingPath = 0;
    m_ActiveColorSpace = 0;
    m_MTRendering = true;
    mobileMTRenderingBaked = true;
    m_StackTraceTypes.resize_initialized(kLogTypeCount, int(kStackTraceLogScriptOnly), kResizePolicyExact);
    for (int& entry : m_StackTraceTypes)
        entry = int(kStackTraceLogScriptOnly);
    iosShowActivityIndicatorOnLoading = -1;
    androidShowActivityIndicatorOnLoading = -1;
    displayResolutionDialog = 0;
    iosUseCustomAppBackgroundBehavior = false;
    iosAllowHTTPDownload = true;
    allowedAutorotateToPortrait = true;
    allowedAutorotateToPortraitUpsideDown = true;
    allowedAutorotateToLandscapeRight = true;
    allowedAutorotateToLandscapeLeft = true;
    useOSAutorotation = true;
    use32BitDisplayBuffer = true;
    preserveFramebufferAlpha = false;
    disableDepthAndStencilBuffers = false;
    androidStartInFullscreen = true;
    androidRenderOutsideSafeArea = true;
    androidUseSwappy = false;
    androidBlitType = 0;
    defaultIsNativeResolution = true;
    macRetinaSupport = true;
    runInBackground = false;
    captureSingleScreen = false;
    muteOtherAudioSources = false;
    prepareIOSForRecording = false;
    forceIOSSpeakersWhenRecording = false;
    deferSystemGesturesMode = 0;
    hideHomeButton = false;
    submitAnalytics = true;
    usePlayerLog = true;
    bakeCollisionMeshes = false;
    forceSingleInstance = false;
    useFlipModelSwapchain = true;
    resizableWindow = false;
    useMacAppStoreValidation = false;
    macAppStoreCategory = "public.app-category.games";
    gpuSkinning = false;
    graphicsJobs = false;
    xboxPIXTextureCapture = false;
    xboxEnableAvatar = false;
    xboxEnableKinect = false;
    xboxEnableKinectAutoTracking = false;
    xboxEnableFitness = false;
    visibleInBackground = true;
    allowFullscreenSwitch = true;
    graphicsJobMode = 0;
    fullscreenMode = 1;
    xboxSpeechDB = 0;
    xboxEnableHeadOrientation = false;
    xboxEnableGuest = false;
    xboxEnablePIXSampling = false;
    metalFramebufferOnly = false;
    xboxOneResolution = 0;
    xboxOneSResolution = 0;
    xboxOneXResolution = 3;
    xboxOneMonoLoggingLevel = 0;
    xboxOneLoggingLevel = 1;
    xboxOneDisableEsram = false;
    xboxOnePresentImmediateThreshold = 0;
    switchQueueCommandMemory = 1048576;
    switchQueueControlMemory = 16384;
    switchQueueComputeMemory = 262144;
    switchNVNShaderPoolsGranularity = 33554432;
    switchNVNDefaultPoolsGranularity = 16777216;
    switchNVNOtherPoolsGranularity = 16777216;
    vulkanEnableSetSRGBWrite = false;
    m_SupportedAspectRatios = AspectRatios();
    bundleVersion = "1.0";
    preloadedAssets.clear_dealloc();
    metroInputSource = 0;
    wsaTransparentSwapchain = false;
    m_HolographicPauseOnTrackingLoss = true;
    xboxOneDisableKinectGpuReservation = true;
    xboxOneEnable7thCore = true;
    vrSettings.Reset();
    isWsaHolographicRemotingEnabled = false;
    protectGraphicsMemory = false;
    enableFrameTimingStats = false;
    useHDRDisplay = false;
    m_ColorGamuts.clear_dealloc();
    m_ColorGamuts.push_back(0);
    targetPixelDensity = 0;
    resolutionScalingMode = 0;
    androidSupportedAspectRatio = 1;
    androidMaxAspectRatio = 2.1f;
    framebufferDepthMemorylessMode = 0;
    cloudEnabled = false;
    enableNativePlatformBackendsForNewInputSystem = false;
    disableOldInputManagerSupport = false;
    legacyClampBlendShapeWeights = false;
}

void PlayerSettings::InitializeClass()
{
    struct Rename
    {
        const char* oldName;
        const char* newName;
    };
    static const Rename kRenames[] = {
        { "defaultWebScreenWidth", "defaultScreenWidthWeb" },
        { "defaultWebScreenHeight", "defaultScreenHeightWeb" },
        { "iPhoneBundleVersion", "bundleVersion" },
        { "enableHWStatistics", "submitAnalytics" },
        { "preloadShaders", "keepLoadedShadersAlive" },
        { "Override IPod Music", "muteOtherAudioSources" },
        { "singlePassStereoRendering", "m_StereoRenderingPath" },
    };
    for (const Rename& rename : kRenames)
        RegisterAllowNameConversion("PlayerSettings", rename.oldName, rename.newName);
}

void PlayerSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The default cursors need a graphics device and the cursor layer,
    // which this player does not have yet.
    for (int logType = 0; logType < kLogTypeCount; ++logType)
        SetStackTraceLogType(LogType(logType), GetStackTraceType(LogType(logType)));
    SetApplicationCompanyAndProductName(companyName, productName);
}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_ActiveColorSpace = Clamped(m_ActiveColorSpace, int(kGammaColorSpace), int(kLinearColorSpace));
    targetPixelDensity = Clamped(targetPixelDensity, kMinTargetPixelDensity, kMaxTargetPixelDensity);
    if (m_StackTraceTypes.size() != size_t(kLogTypeCount))
        m_StackTraceTypes.resize_initialized(kLogTypeCount, int(kStackTraceLogScriptOnly), kResizePolicyExact);
    if (xboxOnePresentImmediateThreshold > kMaxPresentImmediateThreshold)
        xboxOnePresentImmediateThreshold = kMaxPresentImmediateThreshold;
}

StackTraceLogType PlayerSettings::GetStackTraceType(LogType logType) const
{
    const size_t index = size_t(logType);
    if (index >= m_StackTraceTypes.size())
        return kStackTraceLogScriptOnly;
    return StackTraceLogType(m_StackTraceTypes[index]);
}

bool PlayerSettings::DoesSupportResolution(int width, int height) const
{
    if (width == 0 || height == 0)
        return m_SupportedAspectRatios.others;
    struct Ratio
    {
        float value;
        bool enabled;
    };
    const Ratio ratios[] = {
        { 4.0f / 3.0f, m_SupportedAspectRatios.ratio4x3 },
        { 5.0f / 4.0f, m_SupportedAspectRatios.ratio5x4 },
        { 16.0f / 10.0f, m_SupportedAspectRatios.ratio16x10 },
        { 16.0f / 9.0f, m_SupportedAspectRatios.ratio16x9 },
    };
    const float aspect = float(width) / float(height);
    bool nearKnownRatio = false;
    for (const Ratio& ratio : ratios)
    {
        if (fabsf(aspect - ratio.value) >= 0.05f)
            continue;
        if (ratio.enabled)
            return true;
        nearKnownRatio = true;
    }
    return nearKnownRatio ? false : m_SupportedAspectRatios.others;
}

PlayerSettings& GetPlayerSettings()
{
    return *static_cast<PlayerSettings*>(GetManagerFromContext(ManagerContext::kPlayerSettings));
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
}

ColorSpace GetActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? ColorSpace(settings->GetColorSpace()) : kUninitializedColorSpace;
}

void PlayerSettingsClasses::RegisterClasses()
{
    RegisterOzmarClass<PlayerSettings>("Core");
}
