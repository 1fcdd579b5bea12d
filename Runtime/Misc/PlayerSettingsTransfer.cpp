// The player settings' stored form, field by field in stream order, with the
// splash-screen fields inline at the top level. The safe reader converts two
// things of older data: the old default splash colour, and a missing
// blend-shape clamping flag (older data always clamped).

#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

namespace
{
    // The stored version that still carried the old splash colour default.
    const int kLastVersionWithOldSplashColor = 12;
    // cursorHotspot's node carries it in generated type trees.
    const TransferMetaFlags kHotspotMetaFlag = static_cast<TransferMetaFlags>(0x200000);

    // Only the safe reader knows which stored fields were absent.
    template<typename TransferFunction>
    bool LastFieldWasMissing(TransferFunction&)
    {
        return false;
    }
    bool LastFieldWasMissing(SafeBinaryRead& transfer)
    {
        return !transfer.DidReadLastProperty();
    }
}

template<typename TransferFunction>
void PlayerSettings::TransferWindowAndPlatformFields(TransferFunction& transfer)
{
    TRANSFER(defaultScreenWidth);
    TRANSFER(defaultScreenHeight);
    TRANSFER(defaultScreenWidthWeb);
    TRANSFER(defaultScreenHeightWeb);
    TRANSFER(m_StereoRenderingPath);
    TRANSFER(m_ActiveColorSpace);
    TRANSFER(m_MTRendering);
    TRANSFER(mobileMTRenderingBaked);
    transfer.Align();
    TRANSFER(m_StackTraceTypes);
    TRANSFER(iosShowActivityIndicatorOnLoading);
    TRANSFER(androidShowActivityIndicatorOnLoading);
    TRANSFER(displayResolutionDialog);
    TRANSFER(iosUseCustomAppBackgroundBehavior);
    TRANSFER(iosAllowHTTPDownload);
    TRANSFER(allowedAutorotateToPortrait);
    TRANSFER(allowedAutorotateToPortraitUpsideDown);
    TRANSFER(allowedAutorotateToLandscapeRight);
    TRANSFER(allowedAutorotateToLandscapeLeft);
    TRANSFER(useOSAutorotation);
    TRANSFER(use32BitDisplayBuffer);
    TRANSFER(preserveFramebufferAlpha);
    TRANSFER(disableDepthAndStencilBuffers);
    TRANSFER(androidStartInFullscreen);
    TRANSFER(androidRenderOutsideSafeArea);
    TRANSFER(androidUseSwappy);
    transfer.Align();
    TRANSFER(androidBlitType);
    transfer.Align();
    TRANSFER(defaultIsNativeResolution);
    TRANSFER(macRetinaSupport);
    TRANSFER(runInBackground);
    TRANSFER(captureSingleScreen);
    TRANSFER(muteOtherAudioSources);
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(forceIOSSpeakersWhenRecording, "Force IOS Speakers When Recording");
    transfer.Align();
    TRANSFER(deferSystemGesturesMode);
    TRANSFER(hideHomeButton);
    TRANSFER(submitAnalytics);
    TRANSFER(usePlayerLog);
    TRANSFER(bakeCollisionMeshes);
    TRANSFER(forceSingleInstance);
    TRANSFER(useFlipModelSwapchain);
    TRANSFER(resizableWindow);
    TRANSFER(useMacAppStoreValidation);
    transfer.Align();
    TRANSFER(macAppStoreCategory);
    TRANSFER(gpuSkinning);
    TRANSFER(graphicsJobs);
    TRANSFER(xboxPIXTextureCapture);
    TRANSFER(xboxEnableAvatar);
    TRANSFER(xboxEnableKinect);
    TRANSFER(xboxEnableKinectAutoTracking);
    TRANSFER(xboxEnableFitness);
    TRANSFER(visibleInBackground);
    TRANSFER(allowFullscreenSwitch);
    transfer.Align();
    TRANSFER(graphicsJobMode);
    TRANSFER(fullscreenMode);
    transfer.Align();
    TRANSFER(xboxSpeechDB);
    TRANSFER(xboxEnableHeadOrientation);
    transfer.Align();
    TRANSFER(xboxEnableGuest);
    transfer.Align();
    TRANSFER(xboxEnablePIXSampling);
    transfer.Align();
    TRANSFER(metalFramebufferOnly);
    transfer.Align();
    TRANSFER(xboxOneResolution);
    TRANSFER(xboxOneSResolution);
    TRANSFER(xboxOneXResolution);
    TRANSFER(xboxOneMonoLoggingLevel);
    TRANSFER(xboxOneLoggingLevel);
    TRANSFER(xboxOneDisableEsram);
    transfer.Align();
    TRANSFER(xboxOnePresentImmediateThreshold);
    TRANSFER(switchQueueCommandMemory);
    TRANSFER(switchQueueControlMemory);
    TRANSFER(switchQueueComputeMemory);
    TRANSFER(switchNVNShaderPoolsGranularity);
    TRANSFER(switchNVNDefaultPoolsGranularity);
    TRANSFER(switchNVNOtherPoolsGranularity);
    transfer.Align();
    TRANSFER(vulkanEnableSetSRGBWrite);
    transfer.Align();
    TRANSFER(m_SupportedAspectRatios);
    transfer.Align();
}

template<typename TransferFunction>
void PlayerSettings::TransferLaterFields(TransferFunction& transfer)
{
    TRANSFER(bundleVersion);
    TRANSFER(preloadedAssets);
    TRANSFER(metroInputSource);
    TRANSFER(wsaTransparentSwapchain);
    transfer.Align();
    TRANSFER(m_HolographicPauseOnTrackingLoss);
    TRANSFER(xboxOneDisableKinectGpuReservation);
    TRANSFER(xboxOneEnable7thCore);
    transfer.Align();
    TRANSFER(vrSettings);
    transfer.Align();
    TRANSFER(isWsaHolographicRemotingEnabled);
    transfer.Align();
    TRANSFER(protectGraphicsMemory);
    TRANSFER(enableFrameTimingStats);
    transfer.Align();
    TRANSFER(useHDRDisplay);
    transfer.Align();
    TRANSFER(m_ColorGamuts);
    TRANSFER(targetPixelDensity);
    TRANSFER(resolutionScalingMode);
    TRANSFER(androidSupportedAspectRatio);
    TRANSFER(androidMaxAspectRatio);
    transfer.Align();
    TRANSFER(cloudProjectId);
    TRANSFER(framebufferDepthMemorylessMode);
    TRANSFER(projectName);
    TRANSFER(organizationId);
    TRANSFER(cloudEnabled);
    TRANSFER(enableNativePlatformBackendsForNewInputSystem);
    TRANSFER(disableOldInputManagerSupport);
    TRANSFER(legacyClampBlendShapeWeights);
    if (LastFieldWasMissing(transfer))
        legacyClampBlendShapeWeights = true;
}

template<typename TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializeVersion);
    TRANSFER(productGUID);
    TRANSFER(AndroidProfiler);
    TRANSFER(AndroidFilterTouchesWhenObscured);
    TRANSFER(AndroidEnableSustainedPerformanceMode);
    transfer.Align();
    TRANSFER(defaultScreenOrientation);
    TRANSFER(targetDevice);
    TRANSFER(useOnDemandResources);
    transfer.Align();
    TRANSFER(accelerometerFrequency);
    transfer.Align();
    TRANSFER(companyName);
    TRANSFER(productName);
    TransferUnbuiltClassReference(transfer, defaultCursor, "defaultCursor", "PPtr<Texture2D>");
    transfer.Transfer(cursorHotspot, "cursorHotspot", kHotspotMetaFlag);
    m_SplashScreen.Transfer(transfer);
    if (transfer.IsVersionSmallerOrEqual(kLastVersionWithOldSplashColor)
        && m_SplashScreen.GetSplashScreenBackgroundColor() == kOldDefaultSplashBackgroundColor)
        m_SplashScreen.SetSplashScreenBackgroundColor(kDefaultSplashBackgroundColor);
    TransferUnbuiltClassReference(transfer, m_HolographicTrackingLossScreen, "m_HolographicTrackingLossScreen", "PPtr<Texture2D>");
    TransferWindowAndPlatformFields(transfer);
    TransferLaterFields(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)
