// The player settings: defaults, the repairs after a read, the renamed old
// fields, aspect ratios, the conversions of old data, the stored form
// against bytes laid out from its field table and the generated type tree.
#include "Runtime/Testing/Testing.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Tools/DataFolderBuilder/StoredFieldsTestSupport.h"

#include <string>
#include <vector>

namespace
{
    using namespace StreamedBinaryTestSupport;
    using StoredFieldsTestSupport::ChildrenOf;
    using StoredFieldsTestSupport::SafeReadFields;

    struct PlayerSettingsFixture : public TestFixtureBase
    {
        PlayerSettingsFixture() : settings(*NewTestObject<PlayerSettings>()) { settings.Reset(); }

        size_t ReadFields(const std::string& fieldsJson, int rootVersion = PlayerSettings::kSerializeVersion,
            StoredFieldsTestSupport::Lint lint = StoredFieldsTestSupport::kLintFields)
        {
            return SafeReadFields(settings, "PlayerSettings", fieldsJson, rootVersion, lint);
        }

        size_t ReadOldFields(const std::string& fieldsJson)
        {
            return ReadFields(fieldsJson, PlayerSettings::kSerializeVersion, StoredFieldsTestSupport::kOldFieldNames);
        }

        PlayerSettings& settings;
    };

    // Every field in stream order, laid out from the field table by hand:
    // little-endian numbers, bools as one byte, strings and arrays as a
    // 32-bit count first, references as a 32-bit file and a 64-bit path
    // identifier, zero padding where the table aligns.
    const char kStoredPlayerSettings[] =
        "11111111 22222222 33333333 44444444" // productGUID
        "01 00 01 00" // three Android flags, align
        "03000000" // defaultScreenOrientation
        "01000000" // targetDevice
        "01 000000" // useOnDemandResources, align
        "1E000000" // accelerometerFrequency 30
        "04000000 41636D65" // companyName "Acme"
        "04000000 47616D65" // productName "Game"
        "00000000 0000000000000000" // defaultCursor
        "0000C03F 00002040" // cursorHotspot (1.5, 2.5)
        // Splash screen, inline.
        "0000003F 0000803E 0000003E 0000803F" // background colour (0.5, 0.25, 0.125, 1)
        "00 01 0000" // show splash off, show logo on, align
        "0000403F" // overlay opacity 0.75
        "02000000 00000000 01000000" // animation, logo style, draw mode
        "0000A03F 0000C03F 00000040 0000003F" // zooms 1.25, 1.5, aspects 2, 0.5
        "00000000 00000000 0000803F 0000803F" // landscape uvs (0, 0, 1, 1)
        "0000803E 0000803E 0000003F 0000003F" // portrait uvs (0.25, 0.25, 0.5, 0.5)
        "01000000 00000000 0000000000000000 00000040" // one logo: no sprite, 2 seconds
        "00000000 0000000000000000" // landscape background
        "00000000 0000000000000000" // portrait background
        "00000000 0000000000000000" // VR splash
        "00000000 0000000000000000" // m_HolographicTrackingLossScreen
        "00050000 D0020000 C0030000 58020000" // default sizes 1280x720, web 960x600
        "01000000" // m_StereoRenderingPath
        "01000000" // m_ActiveColorSpace linear
        "01 00 0000" // m_MTRendering, mobileMTRenderingBaked, align
        "06000000 00000000 01000000 02000000 01000000 01000000 01000000" // m_StackTraceTypes
        "FFFFFFFF FFFFFFFF 02000000" // activity indicators, displayResolutionDialog 2
        "00 01 01 01 01 01 01 01 00" // iOS background, HTTP, four autorotations, OS autorotation, 32-bit buffer, alpha
        "00 01 01 00 000000" // depth off, android full screen, safe area, swappy, align
        "01000000" // androidBlitType
        "01 01 01 00 00 00 00 00" // native resolution, retina, run in background, capture, mute, two iOS recording flags, align
        "00000000" // deferSystemGesturesMode
        "00 01 01 00 01 01 01 00" // home button, analytics, player log, collision meshes, single instance, flip model, resizable, app store
        "03000000 636174 00" // macAppStoreCategory "cat"
        "00 00 00 00 00 00 00 00 01 000000" // skinning, jobs, five xbox flags, not visible in background, full screen switch, align
        "00000000 03000000" // graphicsJobMode, fullscreenMode windowed
        "00000000" // xboxSpeechDB
        "00000000 00000000 00000000 00000000" // four flags, each aligned
        "00000000 00000000 03000000 00000000 01000000" // xbox one resolutions and logging
        "00 000000" // xboxOneDisableEsram, align
        "32000000" // xboxOnePresentImmediateThreshold 50
        "00001000 00400000 00000400 00000002 00000001 00000001" // switch memory sizes
        "00 000000" // vulkanEnableSetSRGBWrite, align
        "01 00 01 01 00 000000" // aspect ratios 4:3, 5:4 off, 16:10, 16:9, others off, align
        "03000000 322E30 00" // bundleVersion "2.0"
        "00000000" // no preloadedAssets
        "00000000 00 000000" // metroInputSource, wsaTransparentSwapchain, align
        "01 01 01 00" // holographic pause, kinect reservation, 7th core, align
        // vrSettings: cardboard, daydream, hololens, lumin, oculus, 360 capture.
        "00000000 00 000000"
        "00000000 00 00 00 00 00000000 00000000"
        "00000000 00 000000"
        "00000000 00000000 00 000000 00000000 00000000"
        "00 00 00 00 00 000000"
        "00 000000"
        "00 000000" // isWsaHolographicRemotingEnabled, align
        "00 00 0000" // protectGraphicsMemory, enableFrameTimingStats, align
        "00 000000" // useHDRDisplay, align
        "01000000 02000000" // m_ColorGamuts [2]
        "2C010000" // targetPixelDensity 300
        "00000000 01000000 66660640" // scaling mode, android ratio, max ratio 2.1
        "00000000" // cloudProjectId ""
        "00000000" // framebufferDepthMemorylessMode
        "00000000 00000000" // projectName, organizationId
        "00 01 00 00"; // cloud, new input backends, old input off, no blend-shape clamping

    // The top level of the generated tree, row by row.
    const char* const kGeneratedFields[] = {
        "productGUID:GUID", "AndroidProfiler:bool", "AndroidFilterTouchesWhenObscured:bool", "AndroidEnableSustainedPerformanceMode:bool",
        "defaultScreenOrientation:int", "targetDevice:int", "useOnDemandResources:bool", "accelerometerFrequency:int", "companyName:string",
        "productName:string", "defaultCursor:PPtr<Texture2D>", "cursorHotspot:Vector2f", "m_SplashScreenBackgroundColor:ColorRGBA",
        "m_ShowOzmarSplashScreen:bool", "m_ShowOzmarSplashLogo:bool", "m_SplashScreenOverlayOpacity:float", "m_SplashScreenAnimation:int",
        "m_SplashScreenLogoStyle:int", "m_SplashScreenDrawMode:int", "m_SplashScreenBackgroundAnimationZoom:float",
        "m_SplashScreenLogoAnimationZoom:float", "m_SplashScreenBackgroundLandscapeAspect:float", "m_SplashScreenBackgroundPortraitAspect:float",
        "m_SplashScreenBackgroundLandscapeUvs:Rectf", "m_SplashScreenBackgroundPortraitUvs:Rectf", "m_SplashScreenLogos:vector",
        "m_SplashScreenBackgroundLandscape:PPtr<Texture2D>", "m_SplashScreenBackgroundPortrait:PPtr<Texture2D>",
        "m_VirtualRealitySplashScreen:PPtr<Texture2D>", "m_HolographicTrackingLossScreen:PPtr<Texture2D>", "defaultScreenWidth:int",
        "defaultScreenHeight:int", "defaultScreenWidthWeb:int", "defaultScreenHeightWeb:int", "m_StereoRenderingPath:int",
        "m_ActiveColorSpace:int", "m_MTRendering:bool", "mobileMTRenderingBaked:bool", "m_StackTraceTypes:vector",
        "iosShowActivityIndicatorOnLoading:int", "androidShowActivityIndicatorOnLoading:int", "displayResolutionDialog:int",
        "iosUseCustomAppBackgroundBehavior:bool", "iosAllowHTTPDownload:bool", "allowedAutorotateToPortrait:bool",
        "allowedAutorotateToPortraitUpsideDown:bool", "allowedAutorotateToLandscapeRight:bool", "allowedAutorotateToLandscapeLeft:bool",
        "useOSAutorotation:bool", "use32BitDisplayBuffer:bool", "preserveFramebufferAlpha:bool", "disableDepthAndStencilBuffers:bool",
        "androidStartInFullscreen:bool", "androidRenderOutsideSafeArea:bool", "androidUseSwappy:bool", "androidBlitType:int",
        "defaultIsNativeResolution:bool", "macRetinaSupport:bool", "runInBackground:bool", "captureSingleScreen:bool",
        "muteOtherAudioSources:bool", "Prepare IOS For Recording:bool", "Force IOS Speakers When Recording:bool",
        "deferSystemGesturesMode:int", "hideHomeButton:bool", "submitAnalytics:bool", "usePlayerLog:bool", "bakeCollisionMeshes:bool",
        "forceSingleInstance:bool", "useFlipModelSwapchain:bool", "resizableWindow:bool", "useMacAppStoreValidation:bool",
        "macAppStoreCategory:string", "gpuSkinning:bool", "graphicsJobs:bool", "xboxPIXTextureCapture:bool", "xboxEnableAvatar:bool",
        "xboxEnableKinect:bool", "xboxEnableKinectAutoTracking:bool", "xboxEnableFitness:bool", "visibleInBackground:bool",
        "allowFullscreenSwitch:bool", "graphicsJobMode:int", "fullscreenMode:int", "xboxSpeechDB:unsigned int",
        "xboxEnableHeadOrientation:bool", "xboxEnableGuest:bool", "xboxEnablePIXSampling:bool", "metalFramebufferOnly:bool",
        "xboxOneResolution:int", "xboxOneSResolution:int", "xboxOneXResolution:int", "xboxOneMonoLoggingLevel:int",
        "xboxOneLoggingLevel:int", "xboxOneDisableEsram:bool", "xboxOnePresentImmediateThreshold:unsigned int",
        "switchQueueCommandMemory:int", "switchQueueControlMemory:int", "switchQueueComputeMemory:int",
        "switchNVNShaderPoolsGranularity:int", "switchNVNDefaultPoolsGranularity:int", "switchNVNOtherPoolsGranularity:int",
        "vulkanEnableSetSRGBWrite:bool", "m_SupportedAspectRatios:AspectRatios", "bundleVersion:string", "preloadedAssets:vector",
        "metroInputSource:int", "wsaTransparentSwapchain:bool", "m_HolographicPauseOnTrackingLoss:bool",
        "xboxOneDisableKinectGpuReservation:bool", "xboxOneEnable7thCore:bool", "vrSettings:VRSettings",
        "isWsaHolographicRemotingEnabled:bool", "protectGraphicsMemory:bool", "enableFrameTimingStats:bool", "useHDRDisplay:bool",
        "m_ColorGamuts:vector", "targetPixelDensity:int", "resolutionScalingMode:int", "androidSupportedAspectRatio:int",
        "androidMaxAspectRatio:float", "cloudProjectId:string", "framebufferDepthMemorylessMode:int", "projectName:string",
        "organizationId:string", "cloudEnabled:bool", "enableNativePlatformBackendsForNewInputSystem:bool",
        "disableOldInputManagerSupport:bool", "legacyClampBlendShapeWeights:bool",
    };

    std::string ColorFields(const ColorRGBAf& color)
    {
        return Format(R"({"name":"m_SplashScreenBackgroundColor","type":"ColorRGBA","fields":[{"name":"r","type":"float","value":%.9g},)"
                      R"({"name":"g","type":"float","value":%.9g},{"name":"b","type":"float","value":%.9g},{"name":"a","type":"float","value":%.9g}]})",
            color.r, color.g, color.b, color.a).c_str();
    }
}

UNIT_TEST_SUITE(PlayerSettings)
{
    TEST_FIXTURE(PlayerSettingsFixture, Reset_GivesTheTableDefaults_AndTheSplashDefaults)
    {
        CHECK_EQUAL(1024, settings.GetDefaultScreenWidth());
        CHECK_EQUAL(768, settings.GetDefaultScreenHeight());
        CHECK_EQUAL(1, settings.GetFullscreenMode());
        CHECK(settings.GetDefaultIsNativeResolution());
        CHECK(!settings.GetRunInBackground());
        CHECK(settings.GetVisibleInBackground());
        CHECK(settings.GetSubmitAnalytics());
        CHECK(settings.GetUsePlayerLog());
        CHECK_EQUAL(0, settings.GetColorSpace());
        CHECK_EQUAL(core::string("1.0"), settings.GetBundleVersion());
        CHECK_EQUAL(core::string(""), settings.GetCompanyName());
        CHECK_EQUAL(6u, settings.GetStackTraceTypes().size());
        for (int logType = 0; logType < kLogTypeCount; ++logType)
            CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(settings.GetStackTraceType(LogType(logType))));
        CHECK_EQUAL(1u, settings.GetColorGamuts().size());
        CHECK_EQUAL(0, settings.GetColorGamuts()[0]);
        CHECK(!settings.GetLegacyClampBlendShapeWeights());

        const PlayerSettingsSplashScreen& splash = settings.GetSplashScreenSettings();
        CHECK(splash.GetShowOzmarSplashScreen());
        CHECK(splash.GetShowOzmarSplashLogo());
        CHECK(splash.GetSplashScreenBackgroundColor() == kDefaultSplashBackgroundColor);
        CHECK_CLOSE(0.13725491f, splash.GetSplashScreenBackgroundColor().r, 1e-7f);
        CHECK_EQUAL(1.0f, splash.GetSplashScreenOverlayOpacity());
        CHECK(splash.GetSplashScreenBackgroundLandscapeUvs() == Rectf(0.0f, 0.0f, 1.0f, 1.0f));
        CHECK_EQUAL(0u, splash.GetSplashScreenLogos().size());
    }

    TEST_FIXTURE(PlayerSettingsFixture, CheckConsistency_ClampsColorSpaceAndPixelDensity_AndMakesSixStackTraceEntries)
    {
        struct Case
        {
            const char* fields;
            int colorSpace;
            int pixelDensity;
            uint32_t presentThreshold;
        };
        const Case cases[] = {
            { R"([{"name":"m_ActiveColorSpace","type":"int","value":5}])", 1, 30, 0 },
            { R"([{"name":"m_ActiveColorSpace","type":"int","value":-3}])", 0, 30, 0 },
            { R"([{"name":"m_ActiveColorSpace","type":"int","value":1},{"name":"targetPixelDensity","type":"int","value":4000}])", 1, 1000, 0 },
            { R"([{"name":"targetPixelDensity","type":"int","value":0}])", 0, 30, 0 },
            { R"([{"name":"targetPixelDensity","type":"int","value":440}])", 0, 440, 0 },
            { R"([{"name":"xboxOnePresentImmediateThreshold","type":"unsigned int","value":150}])", 0, 30, 100 },
        };
        for (const Case& c : cases)
        {
            ReadFields(c.fields);
            settings.CheckConsistency();
            CHECK_EQUAL(c.colorSpace, settings.GetColorSpace());
            CHECK_EQUAL(c.pixelDensity, settings.GetTargetPixelDensity());
            CHECK_EQUAL(c.presentThreshold, settings.GetXboxOnePresentImmediateThreshold());
        }

        ReadFields(R"([{"name":"m_StackTraceTypes","type":"vector","element":{"type":"int"},"value":[0,2]}])");
        CHECK_EQUAL(2u, settings.GetStackTraceTypes().size());
        settings.CheckConsistency();
        const int extended[] = { 0, 2, 1, 1, 1, 1 };
        CHECK_EQUAL(6u, settings.GetStackTraceTypes().size());
        CHECK_ARRAY_EQUAL(extended, settings.GetStackTraceTypes().data(), 6);

        ReadFields(R"([{"name":"m_StackTraceTypes","type":"vector","element":{"type":"int"},"value":[2,2,2,2,2,2,0,0]}])");
        settings.CheckConsistency();
        CHECK_EQUAL(6u, settings.GetStackTraceTypes().size());
        CHECK_EQUAL(int(kStackTraceLogFull), int(settings.GetStackTraceType(LogType_Log)));
    }

    TEST_FIXTURE(PlayerSettingsFixture, OldFieldNames_AreReadIntoTheirNewFields)
    {
        ReadOldFields(R"([{"name":"enableHWStatistics","type":"bool","value":false}])");
        CHECK(!settings.GetSubmitAnalytics());
        ReadOldFields(R"([{"name":"iPhoneBundleVersion","type":"string","value":"3.1"},{"name":"singlePassStereoRendering","type":"int","value":2}])");
        CHECK_EQUAL(core::string("3.1"), settings.GetBundleVersion());
        CHECK_EQUAL(2, settings.GetStereoRenderingPath());
        // The current name is read as before.
        ReadFields(R"([{"name":"submitAnalytics","type":"bool","value":false}])");
        CHECK(!settings.GetSubmitAnalytics());
    }

    TEST_FIXTURE(PlayerSettingsFixture, DoesSupportResolution_FollowsTheNearestEnabledRatio_ElseOthers)
    {
        struct Case
        {
            bool ratio5x4;
            bool others;
            int width;
            int height;
            bool supported;
        };
        const Case cases[] = {
            { true, false, 1280, 1024, true },
            { false, true, 1280, 1024, false },
            { false, false, 1280, 1024, false },
            { true, true, 2560, 1080, true },
            { true, false, 2560, 1080, false },
            { false, true, 0, 768, true },
            { true, false, 1024, 0, false },
            { false, false, 1920, 1080, true }, // 16:9 stays enabled
        };
        for (const Case& c : cases)
        {
            AspectRatios ratios;
            ratios.ratio5x4 = c.ratio5x4;
            ratios.others = c.others;
            settings.SetSupportedAspectRatios(ratios);
            CHECK_EQUAL(c.supported, settings.DoesSupportResolution(c.width, c.height));
        }
    }

    TEST_FIXTURE(PlayerSettingsFixture, Version12Data_WithExactlyTheOldSplashColor_ReadsAsTheNewDefault_OtherColorsAsStored)
    {
        ReadFields("[" + ColorFields(kOldDefaultSplashBackgroundColor) + "]", 12);
        CHECK(settings.GetSplashScreenSettings().GetSplashScreenBackgroundColor() == kDefaultSplashBackgroundColor);

        const ColorRGBAf other(34.0f / 255.0f, 44.0f / 255.0f, 55.0f / 255.0f, 1.0f);
        ReadFields("[" + ColorFields(other) + "]", 12);
        CHECK(settings.GetSplashScreenSettings().GetSplashScreenBackgroundColor() == other);

        // Newer data keeps even the old colour.
        ReadFields("[" + ColorFields(kOldDefaultSplashBackgroundColor) + "]", 13);
        CHECK(settings.GetSplashScreenSettings().GetSplashScreenBackgroundColor() == kOldDefaultSplashBackgroundColor);
    }

    TEST_FIXTURE(PlayerSettingsFixture, DataWithoutLegacyClampBlendShapeWeights_ReadsTrue_StoredFalseStaysFalse)
    {
        ReadFields(R"([{"name":"productName","type":"string","value":"P"}])");
        CHECK(settings.GetLegacyClampBlendShapeWeights());
        ReadFields(R"([{"name":"legacyClampBlendShapeWeights","type":"bool","value":false}])");
        CHECK(!settings.GetLegacyClampBlendShapeWeights());
        ReadFields(R"([{"name":"legacyClampBlendShapeWeights","type":"bool","value":true}])");
        CHECK(settings.GetLegacyClampBlendShapeWeights());
    }

    TEST_FIXTURE(PlayerSettingsFixture, StoredForm_LaidOutFromTheFieldTable_ReadsEveryField_AndWritesBackTheSameBytes)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex(kStoredPlayerSettings);
        ObjectAsValue<PlayerSettings> of { settings };
        CHECK_EQUAL(bytes.size(), ReadTypeFromBytes(of, bytes));

        CHECK_EQUAL(0x11111111u, settings.GetProductGUID().data[0]);
        CHECK_EQUAL(0x44444444u, settings.GetProductGUID().data[3]);
        CHECK_EQUAL(core::string("Acme"), settings.GetCompanyName());
        CHECK_EQUAL(core::string("Game"), settings.GetProductName());
        CHECK_EQUAL(1.5f, settings.GetCursorHotspot().x);
        CHECK_EQUAL(2.5f, settings.GetCursorHotspot().y);
        const PlayerSettingsSplashScreen& splash = settings.GetSplashScreenSettings();
        CHECK(splash.GetSplashScreenBackgroundColor() == ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f));
        CHECK(!splash.GetShowOzmarSplashScreen());
        CHECK(splash.GetShowOzmarSplashLogo());
        CHECK_EQUAL(0.75f, splash.GetSplashScreenOverlayOpacity());
        CHECK_EQUAL(2, splash.GetSplashScreenAnimation());
        CHECK_EQUAL(1, splash.GetSplashScreenDrawMode());
        CHECK_EQUAL(1.5f, splash.GetSplashScreenLogoAnimationZoom());
        CHECK_EQUAL(2.0f, splash.GetSplashScreenBackgroundLandscapeAspect());
        CHECK_EQUAL(0.5f, splash.GetSplashScreenBackgroundPortraitAspect());
        CHECK(splash.GetSplashScreenBackgroundPortraitUvs() == Rectf(0.25f, 0.25f, 0.5f, 0.5f));
        CHECK_EQUAL(1u, splash.GetSplashScreenLogos().size());
        CHECK_EQUAL(2.0f, splash.GetSplashScreenLogos()[0].duration);
        CHECK_EQUAL(1280, settings.GetDefaultScreenWidth());
        CHECK_EQUAL(720, settings.GetDefaultScreenHeight());
        CHECK_EQUAL(1, settings.GetStereoRenderingPath());
        CHECK_EQUAL(1, settings.GetColorSpace());
        CHECK_EQUAL(int(kStackTraceLogNone), int(settings.GetStackTraceType(LogType_Error)));
        CHECK_EQUAL(int(kStackTraceLogFull), int(settings.GetStackTraceType(LogType_Warning)));
        CHECK_EQUAL(2, settings.GetDisplayResolutionDialog());
        CHECK(settings.GetRunInBackground());
        CHECK(settings.GetForceSingleInstance());
        CHECK(settings.GetResizableWindow());
        CHECK(!settings.GetVisibleInBackground());
        CHECK_EQUAL(3, settings.GetFullscreenMode());
        CHECK_EQUAL(50u, settings.GetXboxOnePresentImmediateThreshold());
        const AspectRatios& ratios = settings.GetSupportedAspectRatios();
        CHECK(ratios.ratio4x3 && !ratios.ratio5x4 && ratios.ratio16x10 && ratios.ratio16x9 && !ratios.others);
        CHECK_EQUAL(core::string("2.0"), settings.GetBundleVersion());
        CHECK_EQUAL(1u, settings.GetColorGamuts().size());
        CHECK_EQUAL(2, settings.GetColorGamuts()[0]);
        CHECK_EQUAL(300, settings.GetTargetPixelDensity());
        CHECK(settings.GetEnableNativePlatformBackendsForNewInputSystem());
        CHECK(!settings.GetDisableOldInputManagerSupport());
        // The streamed reader converts nothing.
        CHECK(!settings.GetLegacyClampBlendShapeWeights());

        CHECK_EQUAL(HexFromBytes(bytes), WriteObjectAsHex(settings));
    }

    TEST_FIXTURE(PlayerSettingsFixture, GeneratedTypeTree_ListsEveryFieldInStreamOrder_WithTheSplashFieldsAtTheTopLevel)
    {
        TypeTree tree(kMemTypeTree);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &settings, int(sizeof(PlayerSettings)));
        settings.VirtualRedirectTransfer(transfer);

        CHECK_EQUAL("PlayerSettings", std::string(tree.Root().Type()));
        CHECK_EQUAL("Base", std::string(tree.Root().Name()));
        CHECK_EQUAL(PlayerSettings::kSerializeVersion, int(tree.Root().GetNode()->m_Version));
        const std::vector<std::string> fields = ChildrenOf(tree.Root());
        const size_t expectedCount = sizeof(kGeneratedFields) / sizeof(kGeneratedFields[0]);
        CHECK_EQUAL(expectedCount, fields.size());
        for (size_t i = 0; i < expectedCount && i < fields.size(); ++i)
            CHECK_EQUAL(kGeneratedFields[i], fields[i]);

        const TypeTreeIterator hotspot = tree.Root().FindChild("cursorHotspot");
        CHECK_EQUAL(0x200000u, hotspot.GetNode()->m_MetaFlag & 0x200000u);
        const std::vector<std::string> ratios = { "4:3:bool", "5:4:bool", "16:10:bool", "16:9:bool", "Others:bool" };
        CHECK(ratios == ChildrenOf(tree.Root().FindChild("m_SupportedAspectRatios")));
        const std::vector<std::string> vr = { "none:DeviceNone", "cardboard:Google", "daydream:Google", "hololens:HoloLens", "lumin:Lumin",
            "oculus:Oculus", "enable360StereoCapture:bool" };
        CHECK(vr == ChildrenOf(tree.Root().FindChild("vrSettings")));
        const std::vector<std::string> lumin = { "depthFormat:int", "frameTiming:int", "enableGLCache:bool", "glCacheMaxBlobSize:unsigned int",
            "glCacheMaxFileSize:unsigned int" };
        CHECK(lumin == ChildrenOf(tree.Root().FindChild("vrSettings").FindChild("lumin")));
        const TypeTreeIterator logos = tree.Root().FindChild("m_SplashScreenLogos").Children();
        const std::vector<std::string> logo = { "logo:PPtr<Sprite>", "duration:float" };
        CHECK(logo == ChildrenOf(logos.FindChild("data")));
    }

    TEST_FIXTURE(PlayerSettingsFixture, AwakeFromLoad_SetsTheStackTraceLevelOfEveryLogType)
    {
        StackTraceLogType before[kLogTypeCount];
        for (int logType = 0; logType < kLogTypeCount; ++logType)
            before[logType] = GetStackTraceLogType(LogType(logType));

        const int stored[kLogTypeCount] = { 0, 2, 1, 0, 2, 1 };
        settings.GetStackTraceTypes().assign(stored, stored + kLogTypeCount);
        settings.AwakeFromLoad(kDidLoadFromDisk);
        for (int logType = 0; logType < kLogTypeCount; ++logType)
            CHECK_EQUAL(stored[logType], int(GetStackTraceLogType(LogType(logType))));

        for (int logType = 0; logType < kLogTypeCount; ++logType)
            SetStackTraceLogType(LogType(logType), before[logType]);
    }

    TEST_FIXTURE(PlayerSettingsFixture, GetActiveColorSpace_IsUninitializedWithoutSettings_ElseTheirColorSpace)
    {
        Object* const previous = GetManagerPtrFromContext(ManagerContext::kPlayerSettings);
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        CHECK_EQUAL(int(kUninitializedColorSpace), int(GetActiveColorSpace()));
        CHECK_NULL(GetPlayerSettingsPtr());

        SetManagerPtrInContext(ManagerContext::kPlayerSettings, &settings);
        settings.SetColorSpace(1);
        CHECK_EQUAL(int(kLinearColorSpace), int(GetActiveColorSpace()));
        CHECK_EQUAL(&settings, &GetPlayerSettings());
        settings.SetColorSpace(0);
        CHECK_EQUAL(int(kGammaColorSpace), int(GetActiveColorSpace()));

        SetManagerPtrInContext(ManagerContext::kPlayerSettings, previous);
    }
}
