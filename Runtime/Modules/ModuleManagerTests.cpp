#include "Runtime/Modules/ModuleManager.h"

#include "Generated/ModuleTables.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Modules/ModuleRegistration.h"
#include "Runtime/Modules/ModuleRegistrations.h"
#include "Runtime/Testing/Testing.h"

#include <string>

// The module manager loads once per process, and every test process loads
// it when it registers its classes: every scenario that loads runs in the
// probe, a fresh process that never did.
namespace
{
    struct ExpectedModule
    {
        const char* name;
        const ModuleSpec* (*getSpec)();
        bool (*isInitialized)();
    };

    // The registration order of the build, SharedInternals left out, then Jobs.
    const ExpectedModule kExpectedModules[] = {
        { "AI", &GetAIModuleSpec, &IsModuleInitialized_AI },
        { "AR", &GetARModuleSpec, &IsModuleInitialized_AR },
        { "Accessibility", &GetAccessibilityModuleSpec, &IsModuleInitialized_Accessibility },
        { "AndroidJNI", &GetAndroidJNIModuleSpec, &IsModuleInitialized_AndroidJNI },
        { "Animation", &GetAnimationModuleSpec, &IsModuleInitialized_Animation },
        { "AssetBundle", &GetAssetBundleModuleSpec, &IsModuleInitialized_AssetBundle },
        { "Audio", &GetAudioModuleSpec, &IsModuleInitialized_Audio },
        { "Cloth", &GetClothModuleSpec, &IsModuleInitialized_Cloth },
        { "ClusterInput", &GetClusterInputModuleSpec, &IsModuleInitialized_ClusterInput },
        { "ClusterRenderer", &GetClusterRendererModuleSpec, &IsModuleInitialized_ClusterRenderer },
        { "CrashReporting", &GetCrashReportingModuleSpec, &IsModuleInitialized_CrashReporting },
        { "DSPGraph", &GetDSPGraphModuleSpec, &IsModuleInitialized_DSPGraph },
        { "Director", &GetDirectorModuleSpec, &IsModuleInitialized_Director },
        { "FileSystemHttp", &GetFileSystemHttpModuleSpec, &IsModuleInitialized_FileSystemHttp },
        { "GameCenter", &GetGameCenterModuleSpec, &IsModuleInitialized_GameCenter },
        { "Grid", &GetGridModuleSpec, &IsModuleInitialized_Grid },
        { "HotReload", &GetHotReloadModuleSpec, &IsModuleInitialized_HotReload },
        { "IMGUI", &GetIMGUIModuleSpec, &IsModuleInitialized_IMGUI },
        { "ImageConversion", &GetImageConversionModuleSpec, &IsModuleInitialized_ImageConversion },
        { "Input", &GetInputModuleSpec, &IsModuleInitialized_Input },
        { "InputLegacy", &GetInputLegacyModuleSpec, &IsModuleInitialized_InputLegacy },
        { "JSONSerialize", &GetJSONSerializeModuleSpec, &IsModuleInitialized_JSONSerialize },
        { "Localization", &GetLocalizationModuleSpec, &IsModuleInitialized_Localization },
        { "ParticleSystem", &GetParticleSystemModuleSpec, &IsModuleInitialized_ParticleSystem },
        { "PerformanceReporting", &GetPerformanceReportingModuleSpec, &IsModuleInitialized_PerformanceReporting },
        { "Physics", &GetPhysicsModuleSpec, &IsModuleInitialized_Physics },
        { "Physics2D", &GetPhysics2DModuleSpec, &IsModuleInitialized_Physics2D },
        { "Profiler", &GetProfilerModuleSpec, &IsModuleInitialized_Profiler },
        { "ScreenCapture", &GetScreenCaptureModuleSpec, &IsModuleInitialized_ScreenCapture },
        { "SpriteMask", &GetSpriteMaskModuleSpec, &IsModuleInitialized_SpriteMask },
        { "SpriteShape", &GetSpriteShapeModuleSpec, &IsModuleInitialized_SpriteShape },
        { "Streaming", &GetStreamingModuleSpec, &IsModuleInitialized_Streaming },
        { "Substance", &GetSubstanceModuleSpec, &IsModuleInitialized_Substance },
        { "TLS", &GetTLSModuleSpec, &IsModuleInitialized_TLS },
        { "Terrain", &GetTerrainModuleSpec, &IsModuleInitialized_Terrain },
        { "TerrainPhysics", &GetTerrainPhysicsModuleSpec, &IsModuleInitialized_TerrainPhysics },
        { "TextCore", &GetTextCoreModuleSpec, &IsModuleInitialized_TextCore },
        { "TextRendering", &GetTextRenderingModuleSpec, &IsModuleInitialized_TextRendering },
        { "Tilemap", &GetTilemapModuleSpec, &IsModuleInitialized_Tilemap },
        { "UI", &GetUIModuleSpec, &IsModuleInitialized_UI },
        { "Weftpane", &GetWeftpaneModuleSpec, &IsModuleInitialized_Weftpane },
        { "Vrel", &GetVrelModuleSpec, &IsModuleInitialized_Vrel },
        { "Umbra", &GetUmbraModuleSpec, &IsModuleInitialized_Umbra },
        { "OzmarAnalytics", &GetOzmarAnalyticsModuleSpec, &IsModuleInitialized_OzmarAnalytics },
        { "OzmarConnect", &GetOzmarConnectModuleSpec, &IsModuleInitialized_OzmarConnect },
        { "OzmarTestProtocol", &GetOzmarTestProtocolModuleSpec, &IsModuleInitialized_OzmarTestProtocol },
        { "OzmarWebRequest", &GetOzmarWebRequestModuleSpec, &IsModuleInitialized_OzmarWebRequest },
        { "OzmarWebRequestAssetBundle", &GetOzmarWebRequestAssetBundleModuleSpec, &IsModuleInitialized_OzmarWebRequestAssetBundle },
        { "OzmarWebRequestAudio", &GetOzmarWebRequestAudioModuleSpec, &IsModuleInitialized_OzmarWebRequestAudio },
        { "OzmarWebRequestTexture", &GetOzmarWebRequestTextureModuleSpec, &IsModuleInitialized_OzmarWebRequestTexture },
        { "OzmarWebRequestWWW", &GetOzmarWebRequestWWWModuleSpec, &IsModuleInitialized_OzmarWebRequestWWW },
        { "VFX", &GetVFXModuleSpec, &IsModuleInitialized_VFX },
        { "VR", &GetVRModuleSpec, &IsModuleInitialized_VR },
        { "Vehicles", &GetVehiclesModuleSpec, &IsModuleInitialized_Vehicles },
        { "Video", &GetVideoModuleSpec, &IsModuleInitialized_Video },
        { "Wind", &GetWindModuleSpec, &IsModuleInitialized_Wind },
        { "XR", &GetXRModuleSpec, &IsModuleInitialized_XR },
        { "Core", &GetCoreModuleSpec, &IsModuleInitialized_Core },
        { "Jobs", &GetJobsModuleSpec, &IsModuleInitialized_Jobs }
    };
    const size_t kExpectedCount = sizeof(kExpectedModules) / sizeof(kExpectedModules[0]);

    // Runs the probe's case in its fresh process; its output or the failure.
    std::string RunScenario(const char* scenario)
    {
        return ChildOutputOrFailure(RunExecutable(MODULE_MANAGER_PROBE_PATH, { scenario }));
    }

    // The module names of the expected order, as the probe prints them.
    std::string ExpectedOrder()
    {
        std::string order = "order";
        for (const ExpectedModule& module : kExpectedModules)
            order += std::string(" ") + module.name;
        return order + "\n";
    }

    int s_InternalInitializeRuns;
    int s_InternalCleanupRuns;
    void InternalInitialize() { ++s_InternalInitializeRuns; }
    void InternalCleanup() { ++s_InternalCleanupRuns; }
}

UNIT_TEST_SUITE(ModuleManager)
{
    TEST(Load_RegistersTheModulesOfTheListInOrder_ThenJobs)
    {
        CHECK_EQUAL(59u, unsigned(kExpectedCount));
        const std::string output = RunScenario("load");
        CHECK_EQUAL("loaded before 0\nloaded 1 specs 59\n" + ExpectedOrder() + "hooks 59 59 59\n", output);
    }

    TEST(Load_ASecondTime_RunsNoLoadCallback_AndLoadRunsThePendingInitializers)
    {
        const std::string output = RunScenario("load-twice");
        CHECK_EQUAL("load callbacks 1 with manager 1 left 1 initializer 1 specs 59\n", output);
    }

    TEST(ModuleHooks_InitializeEveryModule_AndCleanUpEveryModule)
    {
        const std::string output = RunScenario("hooks");
        CHECK_EQUAL("initialised 0 59 0\n", output);
    }

    TEST(RegisterModule_OfSharedInternalsAddsNothing_AnEmptyModuleAddsItsSpecAndHooks)
    {
        const std::string output = RunScenario("shared-internals");
        CHECK_EQUAL("shared internals 0 0\nTLS 1 1 1\n", output);
    }

    TEST(InitializeModule_Twice_InitialisesOnce_AndCleanupBeforeItDoesNothing)
    {
        s_InternalInitializeRuns = 0;
        s_InternalCleanupRuns = 0;
        ModuleInitializedFlag flag;
        flag.Cleanup(&InternalCleanup);
        CHECK_EQUAL(0, s_InternalCleanupRuns);
        CHECK(!flag.IsInitialized());
        flag.Initialize(&InternalInitialize);
        flag.Initialize(&InternalInitialize);
        CHECK_EQUAL(1, s_InternalInitializeRuns);
        CHECK(flag.IsInitialized());
        flag.Cleanup(&InternalCleanup);
        flag.Cleanup(&InternalCleanup);
        CHECK_EQUAL(1, s_InternalCleanupRuns);
        CHECK(!flag.IsInitialized());
        flag.Initialize(nullptr);
        CHECK(flag.IsInitialized());

        const bool wasInitialized = IsModuleInitialized_Physics();
        CleanupModule_Physics();
        CleanupModule_Physics();
        CHECK(!IsModuleInitialized_Physics());
        InitializeModule_Physics();
        InitializeModule_Physics();
        CHECK(IsModuleInitialized_Physics());
        if (!wasInitialized)
            CleanupModule_Physics();
    }

    TEST(ModuleSpecFunctions_ReturnTheSameEmptyRecordAtEveryCall)
    {
        for (const ExpectedModule& module : kExpectedModules)
        {
            const ModuleSpec* first = module.getSpec();
            CHECK(first == module.getSpec());
            CHECK(first->entries == nullptr);
            CHECK_EQUAL(0u, unsigned(first->count));
        }
    }
}
