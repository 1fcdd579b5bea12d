#pragma once
// The engine-wide event arrays. Subsystems that must not call each other
// register here in their initialisation (and unregister in the matching
// clean-up); the subsystem that raises an event invokes its array. Arrays
// whose argument types belong to subsystems that do not exist yet are added
// by those subsystems together with their types.

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Callbacks/CallbacksProfiler.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/PluginInterface/Headers/IOzmarGraphics.h"

#include <stdint.h>
#include <utility>

class AwakeFromLoadQueue;
class Camera;
class GameObject;
class GarbageCollectorThreadState;
class MonoScriptCache;
class OzmarScene;
enum SceneLoadingMode : int32_t;

// One static object, constant-initialised: usable from any static
// constructor and never destroyed explicitly.
class GlobalCallbacks
{
public:
    static GlobalCallbacks& Get();

    CallbackArray resetRandomAfterSceneLoad; // loading thread, after a scene was loaded
    CallbackArray resetTime;
    CallbackArray1<const int> didUnloadScene; // scene handle
    CallbackArray didDestroyWorld;
    CallbackArray preloadManagerLoop; // loading thread, once per pass of its loop
    CallbackArray2<GameObject&, OzmarScene*> gameObjectChangedScene;
    CallbackArray1<GameObject&> gameObjectChangedSceneCullingMask;
    CallbackArray1<int> splashScreenStateChange;
    CallbackArray1<MonoScriptCache*> createMonoScriptCache;
    CallbackArray cleanupAfterLoad;
    CallbackArray loadedScriptingRuntime;
    CallbackArray initializedPreloadedPlugins;
    CallbackArray beforeInitializeEngineGraphics;
    CallbackArray initializedEngineGraphics;
    CallbackArray doneInitializingEngineGraphics;
    CallbackArray initializedGraphicsCaps;
    CallbackArray3<int, int, bool> screenResolutionChanged; // width, height, full screen
    CallbackArray shutdownBeforeCleanupAllObjects;
    CallbackArray shutdownBeforeCleanupTemporaryObjects;
    CallbackArray shutdownAfterCleanupAllObjects;
    CallbackArray onBeforeAssemblyReload;
    CallbackArray beforeDomainUnload;
    CallbackArray registerTransferFunctionScriptingTraits;
    CallbackArray1<bool> didReloadMonoDomain; // whether a game assembly failed to load
    CallbackArray didLoadAllAssemblies;
    CallbackArray audioConfigurationChanged;
    CallbackArray5<uint32_t, uint64_t, uint64_t, uint64_t, int> playerSessionStateChanged;
    CallbackArray1<bool> playerPaused;
    CallbackArray whilePaused;
    CallbackArray playerLowMemory;
    CallbackArray playerQuit;
    // Editor play-mode events: the player registers handlers, never raises them.
    CallbackArray enterPlayModePreAwake;
    CallbackArray enterPlayModePreStart;
    CallbackArray exitPlayModeBeforeAwakeInEditMode;
    CallbackArray exitPlayModeAfterOnEnableInEditMode;
    CallbackArray playerLoadFirstScenePreAwake;
    CallbackArray1<const Camera&> beforeCameraRender;
    CallbackArray1<Camera*> emitCanvasDataForCamera;
    CallbackArray3<const DebugStringToFileData&, LogType, bool> logCallback; // any logging thread
    CallbackArray2<OzmarScene*, OzmarScene*> didChangeActiveScene; // old, new
    CallbackArray2<OzmarScene*, OzmarScene*> didMergeScenes; // source, destination
    // A scene's activation, around the awakening of its objects: scene
    // handle, its awake queue, the loading mode.
    CallbackArray3<int, AwakeFromLoadQueue&, SceneLoadingMode> sceneLoadedBeforeAwake;
    CallbackArray3<int, AwakeFromLoadQueue&, SceneLoadingMode> sceneLoadedAfterAwake;
    CallbackArray3<int, AwakeFromLoadQueue&, SceneLoadingMode> previewSceneLoadedBeforeAwake;
    CallbackArray lightProbesUpdated;
    CallbackArray1<bool> suspendPointHook;
    CallbackArray displayChanged;
    // Resets of the caches keyed by managed classes (type trees, managed
    // serialization, API updating), for a reload of those classes; the
    // player never invokes it.
    CallbackArray resetManagedTypeCaches;
    // Extra roots of the unused-asset collection: each callback marks the
    // objects it keeps alive (main thread, allocations not allowed).
    CallbackArray1<GarbageCollectorThreadState&> garbageCollectSharedAssets;
    // Native plug-ins' listeners to graphics device events.
    PluginCallbackArray1<OzmarGfxDeviceEventType> pluginGraphicsDeviceEvent;
};

// Invokes a global array out of line inside a sample of the given name.
template<typename ArrayType, ArrayType GlobalCallbacks::*Member>
struct ProfilerCallbackInvoke
{
    template<typename... Args>
    __attribute__((noinline)) static auto Invoke(const char* sampleName, Args&&... args)
    {
        profiling::CallbacksProfiler<ProfilerCallbackInvoke> sample(sampleName);
        return (GlobalCallbacks::Get().*Member).Invoke(std::forward<Args>(args)...);
    }
};

// Registration of a static function to a global array through a registrator:
// the array holds the registrator's Forward, which calls the target inside a
// sample named after it ("Class.Function"). Registering again while
// registered does nothing.
template<auto Member, auto Target>
struct GlobalCallbackRegistrator
    : profiling::CallbackForward<GlobalCallbackRegistrator<Member, Target>, decltype(Target), Target>
{
    typedef profiling::CallbackForward<GlobalCallbackRegistrator<Member, Target>, decltype(Target), Target> Forwarder;

    static inline const char* s_SampleName = "";

    static void Register(const char* sampleName)
    {
        s_SampleName = sampleName;
        auto& array = GlobalCallbacks::Get().*Member;
        if (!array.IsRegistered(&Forwarder::Forward))
            array.Register(&Forwarder::Forward);
    }

    static void Unregister() { (GlobalCallbacks::Get().*Member).Unregister(&Forwarder::Forward); }
};

// INVOKE_GLOBAL_CALLBACK(playerQuit) samples as "playerQuit.Invoke".
#define INVOKE_GLOBAL_CALLBACK(member, ...)                                                                         \
    ProfilerCallbackInvoke<decltype(GlobalCallbacks::member), &GlobalCallbacks::member>::Invoke(#member ".Invoke", \
        ##__VA_ARGS__)

// REGISTER_GLOBAL_CALLBACK(playerQuit, PhysicsManager::ReleaseReusedCollision)
#define REGISTER_GLOBAL_CALLBACK(member, target)                                                            \
    do                                                                                                      \
    {                                                                                                       \
        typedef GlobalCallbackRegistrator<&GlobalCallbacks::member, &target> member##Registrator;           \
        static constexpr profiling::CallbackSampleName<sizeof(#target)> member##RegistratorName(#target);  \
        member##Registrator::Register(member##RegistratorName.text);                                        \
    } while (0)

#define UNREGISTER_GLOBAL_CALLBACK(member, target) \
    GlobalCallbackRegistrator<&GlobalCallbacks::member, &target>::Unregister()
