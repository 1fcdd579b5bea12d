#include "Runtime/Misc/PlayerFirstScene.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/SceneManager/LoadSceneOperation.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    profiling::Marker gLoadFirstSceneMarker(profiling::kLoading, "LoadFirstScene", 0);

    const int kFirstSceneBuildIndex = 0;
}

AsyncOperation* PlayerLoadFirstScene(bool asynchronous)
{
    PROFILER_AUTO(gLoadFirstSceneMarker);
    GetSceneManager().PrepareNewBootstrapScene();
    INVOKE_GLOBAL_CALLBACK(playerLoadFirstScenePreAwake);

    IVRDevice* const vrDevice = GetIVRDevice();
    if (vrDevice != nullptr && vrDevice->GetShowVRSplashScreen())
    {
        vrDevice->CreateVRSplashScreen();
        return nullptr;
    }
    return PlayerStartFirstScene(asynchronous);
}

AsyncOperation* PlayerStartFirstScene(bool asynchronous)
{
    RuntimeSceneManager& scenes = GetSceneManager();
    scenes.GetDontDestroyOnLoadScene().ClearRoots();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);

    // A build without a scene list is the build settings' concern: the load reports it.
    const BuildSettings* const buildSettings = GetBuildSettingsPtr();
    const core::string path = buildSettings != nullptr ? buildSettings->GetScenePathName(kFirstSceneBuildIndex) : core::string();
    // Kept by the load: not temporary memory.
    const core::string sceneFile("level0");
    const core::string sharedAssets("sharedassets0.assets");
    InternalLoadSceneParameters parameters;
    parameters.loadingMode = kSceneLoadFirstScene;
    parameters.localPhysicsMode = kLocalPhysicsModeNone;
    parameters.mustCompleteNextFrame = !asynchronous;

    if (!asynchronous)
    {
        scenes.LoadScene(path, sceneFile, sharedAssets, OzmarGUID(), kFirstSceneBuildIndex, parameters);
        return nullptr;
    }
    OzmarScene* scene = nullptr;
    return scenes.LoadSceneAsync(path, sceneFile, sharedAssets, OzmarGUID(), kFirstSceneBuildIndex, parameters, scene);
}

void SceneLoadingLoop()
{
    Thread::Sleep(0.01);
}
