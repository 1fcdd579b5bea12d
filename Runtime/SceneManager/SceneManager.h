#pragma once
// RuntimeSceneManager: the scenes of the running player: those loaded or
// being loaded (in load order), those whose load is queued or running, the
// active scene, the stack of scenes being activated and the
// "DontDestroyOnLoad" scene that keeps objects across single-mode loads. It
// resolves scenes by build index, name or path into data-folder files,
// starts loads and unloads as preload operations, unloads and merges at
// once, and moves root game objects between scenes. Main thread only; the
// loading thread touches a scene only through its load operation.

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/SceneManager/SceneLoadingMode.h"
#include "Runtime/Utilities/OzmarGUID.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <set>

class GameObject;
class LoadSceneOperation;
class Object;
class PreloadManager;
class UnloadSceneOperation;

// The record the scene-timing callbacks get: milliseconds of each part.
struct SceneLoadTiming
{
    int32_t buildIndex;
    float performMs;
    float integrateMainThreadMs;
    float timeSlicedMs;
    float totalMs;
};

struct InternalLoadSceneParameters
{
    SceneLoadingMode loadingMode = kSceneLoadSingle;
    LocalPhysicsMode localPhysicsMode = kLocalPhysicsModeNone;
    bool mustCompleteNextFrame = false;
};

// From scripts: mode 0 single, 1 additive.
struct LoadSceneParameters
{
    int loadSceneMode = 0;
    LocalPhysicsMode localPhysicsMode = kLocalPhysicsModeNone;
};

struct CreateSceneParameters
{
    LocalPhysicsMode localPhysicsMode = kLocalPhysicsModeNone;
};

enum UnloadSceneOptions : int32_t
{
    kUnloadSceneOptionsNone = 0,
    kUnloadAllEmbeddedSceneObjects = 1, // also the objects outside the hierarchy
};

struct SceneBuildInfo
{
    core::string path;
    core::string sceneFilePath;
    core::string sharedAssetsPath;
    int buildIndex = -1;
};

// A build scene by index, or by name or path when the index is -1: its
// path, data file ("level%d") and shared-assets file
// ("sharedassets%d.assets"). False for a scene not in the build.
bool GetSceneBuildInfo(const core::string& name, int buildIndex, SceneBuildInfo& info);

class RuntimeSceneManager
{
public:
    RuntimeSceneManager();
    // Drops its references to the listed scenes; the engine's callbacks let go.
    virtual ~RuntimeSceneManager();

    // Listed scenes first, then "DontDestroyOnLoad"; null otherwise.
    virtual OzmarScene* GetScene(int handle);
    // Roots of source move to the end of destination's list, then source is
    // unloaded (refused with its warning when it is the last loaded scene).
    virtual void MergeScenes(OzmarScene& source, OzmarScene& destination);

    // Loads. Null with an error for a scene not in the build; the caller
    // holds the operation's creation reference.
    LoadSceneOperation* LoadSceneAsyncByNameOrBuildIndex(const core::string& name, int buildIndex, const LoadSceneParameters& parameters,
        bool mustCompleteNextFrame);
    LoadSceneOperation* LoadSceneAsync(const core::string& path, const core::string& sceneFilePath, const core::string& sharedAssetsPath,
        const OzmarGUID& guid, int buildIndex, const InternalLoadSceneParameters& parameters, OzmarScene*& scene);
    // Synchronous: waits for every queued operation.
    OzmarScene* LoadScene(const core::string& path, const core::string& sceneFilePath, const core::string& sharedAssetsPath,
        const OzmarGUID& guid, int buildIndex, const InternalLoadSceneParameters& parameters);
    LoadSceneOperation* LoadSceneAsyncInto(OzmarScene& scene, const core::string& sceneFilePath, const InternalLoadSceneParameters& parameters);

    // An empty loaded scene with its default level managers; not active.
    OzmarScene* CreateScene(const CreateSceneParameters& parameters);
    OzmarScene* CreateScene();
    // A created scene that becomes active.
    OzmarScene* PrepareNewBootstrapScene();

    // Unloads. The last loaded scene is refused with a warning; a scene not
    // listed, loading or unloading silently.
    bool CanUnloadScene(OzmarScene& scene);
    UnloadSceneOperation* UnloadSceneAsync(OzmarScene& scene, UnloadSceneOptions options);
    bool UnloadScene(OzmarScene& scene, UnloadSceneOptions options);
    void UnloadSceneInternal(OzmarScene& scene, UnloadSceneOptions options);
    // False when the scene was not listed.
    bool RemoveAndDeleteScene(OzmarScene& scene);
    // Player quit: the scenes still waiting for their loads go.
    void ClearAndUnloadWaitingForLoadingScenes();
    // Every listed scene but those loading leaves the list; no scene is
    // active afterwards. Game objects are left alone.
    void UnloadAllScenesWithoutDestroyingGameObjects();

    // The active scene; while none is, the top of the integration stack.
    OzmarScene* GetActiveScene() const;
    // False unless loaded and not already active.
    bool SetActiveScene(OzmarScene* scene);

    int GetLoadedSceneCount() const;
    // Appends every listed scene that is not in state kSceneNotLoaded.
    void GetLoadedScenes(dynamic_array<OzmarScene*>& scenes) const;
    OzmarScene* FindSceneByPath(const core::string& path) const;
    // A text without a directory part matches the last component of a
    // scene's name, ignoring case; otherwise the whole name.
    OzmarScene* FindSceneByName(const core::string& name) const;
    OzmarScene* FindSceneByBuildIndex(int buildIndex) const;
    // The listed scenes in load order (each holds one reference).
    const dynamic_array<OzmarScene*>& GetSceneList() const { return m_Scenes; }
    size_t GetWaitingForLoadingSceneCount() const { return m_WaitingForLoading.size(); }

    OzmarScene& GetDontDestroyOnLoadScene() { return *m_DontDestroyOnLoadScene; }
    // A root game object (or a component of one) moves to the
    // "DontDestroyOnLoad" scene; a child is refused with a warning.
    bool DontDestroyOnLoad(Object& object);
    // The roots of "DontDestroyOnLoad" and everything they reference.
    void CollectDontDestroyOnLoadObjects(std::set<int>& instanceIDs);

    // Activation bookkeeping of a scene load.
    void BeginIntegrateMainThread(OzmarScene* scene);
    void EndIntegrateMainThread(OzmarScene* scene, SceneLoadingMode mode);
    // Top of the integration stack; null when empty.
    OzmarScene* GetIntegratingScene() const;

    // A game object's root entry moved from oldScene to newScene.
    void OnGameObjectChangedScene(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene);

    // Where loads and unloads are queued; the process's manager by default.
    void SetPreloadManager(PreloadManager* preload) { m_Preload = preload; }
    PreloadManager& GetPreloadManager() const;

    // Receivers of each scene load's timing and the scene's name.
    typedef CallbackArray2<const SceneLoadTiming&, const core::string&> SceneTimingCallbacks;
    static SceneTimingCallbacks sceneTiming;

    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

private:
    int FindListed(const OzmarScene& scene) const;
    void RemoveFromWaitingList(OzmarScene& scene);

    dynamic_array<OzmarScene*> m_Scenes; // one reference each
    dynamic_array<OzmarScene*> m_WaitingForLoading; // one reference each
    OzmarScene* m_ActiveScene; // no reference
    dynamic_array<OzmarScene*> m_IntegratingScenes;
    OzmarScene* m_DontDestroyOnLoadScene;
    PreloadManager* m_Preload; // null: the process's manager
};

// The process's manager, made by the run-time initialisation.
RuntimeSceneManager& GetSceneManager();
RuntimeSceneManager* GetSceneManagerPtr();

// Destroys what a single-mode load replaces: every game object that is
// neither persistent nor editor-only, then the listed scenes but those
// loading. Prints "UnloadTime".
void UnloadGameScene();
