#include "Runtime/Modules/ModuleRegistrations.h"

#include "Generated/ModuleTables.h"
#include "Modules/JSONSerialize/Public/JSONSerializeModule.h"
#include "Modules/Streaming/StreamingManager.h"
#include "Runtime/Modules/ModuleRegistration.h"

// One line per module. A module that registers classes by hand after its
// generated list, or has internal initialise and clean-up work, names them in
// its line (null for none); every other module takes the plain form.
#define DEFINE_MODULE_WITH(Name, handRegisteredClasses, internalInitialize, internalCleanup) \
    namespace                                                                               \
    {                                                                                       \
        ModuleInitializedFlag s_##Name##Initialized;                                        \
    }                                                                                       \
    void RegisterModuleClasses_##Name()                                                     \
    {                                                                                       \
        RegisterModuleClassesGenerated_##Name();                                            \
        void (*const registerByHand)() = handRegisteredClasses;                             \
        if (registerByHand != nullptr)                                                      \
            registerByHand();                                                               \
    }                                                                                       \
    void InitializeModule_##Name() { s_##Name##Initialized.Initialize(internalInitialize); } \
    void CleanupModule_##Name() { s_##Name##Initialized.Cleanup(internalCleanup); }         \
    bool IsModuleInitialized_##Name() { return s_##Name##Initialized.IsInitialized(); }     \
    extern "C" void RegisterModule_##Name()                                                 \
    {                                                                                       \
        const ModuleHooks hooks = { &RegisterModuleClasses_##Name, &Get##Name##ModuleSpec,  \
            &RegisterModuleICalls_##Name, &InitializeModule_##Name, &CleanupModule_##Name }; \
        RegisterModuleWithManager(hooks);                                                   \
    }

#define DEFINE_MODULE(Name) DEFINE_MODULE_WITH(Name, nullptr, nullptr, nullptr)

// Registered in its place in the list, but with nothing to register.
extern "C" void RegisterModule_SharedInternals()
{
}

DEFINE_MODULE(AI)
DEFINE_MODULE(AR)
DEFINE_MODULE(Accessibility)
DEFINE_MODULE(AndroidJNI)
DEFINE_MODULE(Animation)
DEFINE_MODULE(AssetBundle)
DEFINE_MODULE(Audio)
DEFINE_MODULE(Cloth)
DEFINE_MODULE(ClusterInput)
DEFINE_MODULE(ClusterRenderer)
DEFINE_MODULE(CrashReporting)
DEFINE_MODULE(DSPGraph)
DEFINE_MODULE(Director)
DEFINE_MODULE(FileSystemHttp)
DEFINE_MODULE(GameCenter)
DEFINE_MODULE(Grid)
DEFINE_MODULE(HotReload)
DEFINE_MODULE(IMGUI)
DEFINE_MODULE(ImageConversion)
DEFINE_MODULE(Input)
DEFINE_MODULE(InputLegacy)
DEFINE_MODULE_WITH(JSONSerialize, nullptr, &InternalInitializeModule_JSONSerialize, &InternalCleanupModule_JSONSerialize)
DEFINE_MODULE(Localization)
DEFINE_MODULE(ParticleSystem)
DEFINE_MODULE(PerformanceReporting)
DEFINE_MODULE(Physics)
DEFINE_MODULE(Physics2D)
DEFINE_MODULE(Profiler)
DEFINE_MODULE(ScreenCapture)
DEFINE_MODULE(SpriteMask)
DEFINE_MODULE(SpriteShape)
DEFINE_MODULE_WITH(Streaming, &StreamingManagerClasses::RegisterClasses, nullptr, nullptr)
DEFINE_MODULE(Substance)
DEFINE_MODULE(TLS)
DEFINE_MODULE(Terrain)
DEFINE_MODULE(TerrainPhysics)
DEFINE_MODULE(TextCore)
DEFINE_MODULE(TextRendering)
DEFINE_MODULE(Tilemap)
DEFINE_MODULE(UI)
DEFINE_MODULE(Weftpane)
DEFINE_MODULE(Vrel)
DEFINE_MODULE(Umbra)
DEFINE_MODULE(OzmarAnalytics)
DEFINE_MODULE(OzmarConnect)
DEFINE_MODULE(OzmarTestProtocol)
DEFINE_MODULE(OzmarWebRequest)
DEFINE_MODULE(OzmarWebRequestAssetBundle)
DEFINE_MODULE(OzmarWebRequestAudio)
DEFINE_MODULE(OzmarWebRequestTexture)
DEFINE_MODULE(OzmarWebRequestWWW)
DEFINE_MODULE(VFX)
DEFINE_MODULE(VR)
DEFINE_MODULE(Vehicles)
DEFINE_MODULE(Video)
DEFINE_MODULE(Wind)
DEFINE_MODULE(XR)
// The object model's own core classes are to be registered through
// RegisterModuleClasses_Core as well, once the object model exists.
DEFINE_MODULE(Core)
// The job system's module, registered by the module manager after the list.
DEFINE_MODULE(Jobs)
