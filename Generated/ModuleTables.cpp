#include "Generated/ModuleTables.h"

#include "Modules/JSONSerialize/Public/JSONSerializeModule.h"
#include "Modules/Streaming/StreamingController.h"
#include "Runtime/Modules/ModuleRegistrations.h"

// A module without native classes or required-component pairs in this build
// takes one of the empty forms below: its module's classes do not exist yet.
// A module's internal calls are registered by its own binding function; each
// module's own tables replace its line below; the module record stays the
// same object at every call.
#define MODULE_TABLES(Name, registerClasses, registerICalls)        \
    namespace                                                       \
    {                                                               \
        ModuleSpec g_##Name##ModuleSpec;                            \
    }                                                               \
    const ModuleSpec* Get##Name##ModuleSpec()                       \
    {                                                               \
        g_##Name##ModuleSpec.entries = nullptr;                     \
        g_##Name##ModuleSpec.count = 0;                             \
        return &g_##Name##ModuleSpec;                               \
    }                                                               \
    void RegisterModuleClassesGenerated_##Name() { registerClasses(); } \
    void RegisterModuleICalls_##Name() { registerICalls(); }

namespace
{
    void NoModuleClasses() {}
    void NoModuleICalls() {}
}

#define MODULE_TABLES_WITH_ICALLS(Name, registerICalls) MODULE_TABLES(Name, NoModuleClasses, registerICalls)
#define EMPTY_MODULE_TABLES(Name) MODULE_TABLES_WITH_ICALLS(Name, NoModuleICalls)

EMPTY_MODULE_TABLES(AI)
EMPTY_MODULE_TABLES(AR)
EMPTY_MODULE_TABLES(Accessibility)
EMPTY_MODULE_TABLES(AndroidJNI)
EMPTY_MODULE_TABLES(Animation)
EMPTY_MODULE_TABLES(AssetBundle)
EMPTY_MODULE_TABLES(Audio)
EMPTY_MODULE_TABLES(Cloth)
EMPTY_MODULE_TABLES(ClusterInput)
EMPTY_MODULE_TABLES(ClusterRenderer)
EMPTY_MODULE_TABLES(CrashReporting)
EMPTY_MODULE_TABLES(DSPGraph)
EMPTY_MODULE_TABLES(Director)
EMPTY_MODULE_TABLES(FileSystemHttp)
EMPTY_MODULE_TABLES(GameCenter)
EMPTY_MODULE_TABLES(Grid)
EMPTY_MODULE_TABLES(HotReload)
EMPTY_MODULE_TABLES(IMGUI)
EMPTY_MODULE_TABLES(ImageConversion)
EMPTY_MODULE_TABLES(Input)
EMPTY_MODULE_TABLES(InputLegacy)
MODULE_TABLES_WITH_ICALLS(JSONSerialize, RegisterJsonUtilityBindings)
EMPTY_MODULE_TABLES(Localization)
EMPTY_MODULE_TABLES(ParticleSystem)
EMPTY_MODULE_TABLES(PerformanceReporting)
EMPTY_MODULE_TABLES(Physics)
EMPTY_MODULE_TABLES(Physics2D)
EMPTY_MODULE_TABLES(Profiler)
EMPTY_MODULE_TABLES(ScreenCapture)
EMPTY_MODULE_TABLES(SpriteMask)
EMPTY_MODULE_TABLES(SpriteShape)
// Streaming: its controller. The module registers its manager by hand.
MODULE_TABLES(Streaming, StreamingControllerClasses::RegisterClasses, NoModuleICalls)
EMPTY_MODULE_TABLES(Substance)
EMPTY_MODULE_TABLES(TLS)
EMPTY_MODULE_TABLES(Terrain)
EMPTY_MODULE_TABLES(TerrainPhysics)
EMPTY_MODULE_TABLES(TextCore)
EMPTY_MODULE_TABLES(TextRendering)
EMPTY_MODULE_TABLES(Tilemap)
EMPTY_MODULE_TABLES(UI)
EMPTY_MODULE_TABLES(Weftpane)
EMPTY_MODULE_TABLES(Vrel)
EMPTY_MODULE_TABLES(Umbra)
EMPTY_MODULE_TABLES(OzmarAnalytics)
EMPTY_MODULE_TABLES(OzmarConnect)
EMPTY_MODULE_TABLES(OzmarTestProtocol)
EMPTY_MODULE_TABLES(OzmarWebRequest)
EMPTY_MODULE_TABLES(OzmarWebRequestAssetBundle)
EMPTY_MODULE_TABLES(OzmarWebRequestAudio)
EMPTY_MODULE_TABLES(OzmarWebRequestTexture)
EMPTY_MODULE_TABLES(OzmarWebRequestWWW)
EMPTY_MODULE_TABLES(VFX)
EMPTY_MODULE_TABLES(VR)
EMPTY_MODULE_TABLES(Vehicles)
EMPTY_MODULE_TABLES(Video)
EMPTY_MODULE_TABLES(Wind)
EMPTY_MODULE_TABLES(XR)
EMPTY_MODULE_TABLES(Core)
// The job system's module.
EMPTY_MODULE_TABLES(Jobs)

void RegisterModulesGenerated()
{
#define MODULE(Name) RegisterModule_##Name();
#define EMPTY_MODULE(Name) RegisterModule_##Name();
#include "Generated/ModuleList.h"
#undef MODULE
#undef EMPTY_MODULE
}
