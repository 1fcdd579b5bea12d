#include "Runtime/SceneManager/SceneManager.h"

#include "Generated/SceneManagerProxy.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/EngineCleanup.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/SceneManager/LoadSceneOperation.h"
#include "Runtime/SceneManager/UnloadSceneOperation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    profiling::Marker gLoadSceneAsyncIntoMarker(profiling::kLoading, "SceneManager.LoadSceneAsyncInto", 0);
    profiling::Marker gUnloadSceneMarker(profiling::kLoading, "UnloadScene", 0);

    const char kDontDestroyOnLoadSceneName[] = "DontDestroyOnLoad";

    RuntimeSceneManager* gSceneManager = nullptr;

    void CreateSceneManager(void*)
    {
        if (gSceneManager == nullptr)
            gSceneManager = OZMAR_NEW(RuntimeSceneManager, kMemSceneManager)();
    }

    void DestroySceneManager(void*)
    {
        OZMAR_DELETE(gSceneManager, kMemSceneManager);
        gSceneManager = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_SceneManagerInitialize(&CreateSceneManager, &DestroySceneManager, 0);

    namespace SceneManagerProxy = Scripting::OzmarEngine::SceneManagement::SceneManagerProxy;

    void ForwardSceneUnloadedToScripts(const int handle)
    {
        SceneManagerProxy::Internal_SceneUnloaded(handle);
    }

    void ForwardActiveSceneChangedToScripts(OzmarScene* previous, OzmarScene* scene)
    {
        SceneManagerProxy::Internal_ActiveSceneChanged(previous != nullptr ? previous->GetHandle() : 0, scene != nullptr ? scene->GetHandle() : 0);
    }
}

RuntimeSceneManager::SceneTimingCallbacks RuntimeSceneManager::sceneTiming;

RuntimeSceneManager::RuntimeSceneManager()
    : m_Scenes(kMemSceneManager)
    , m_WaitingForLoading(kMemSceneManager)
    , m_ActiveScene(nullptr)
    , m_IntegratingScenes(kMemSceneManager)
    , m_DontDestroyOnLoadScene(nullptr)
    , m_Preload(nullptr)
{
    m_DontDestroyOnLoadScene = OzmarScene::Create(AllocateNextLowestInstanceID(), kMemSceneManager, core::string(kDontDestroyOnLoadSceneName),
        core::string(), OzmarGUID(), -1);
    m_DontDestroyOnLoadScene->SetLoadingState(OzmarScene::kSceneLoaded);
    GlobalCallbacks::Get().garbageCollectSharedAssets.Register(&MarkLevelGameManagerDependencies);
    GlobalCallbacks::Get().didUnloadScene.Register(&ForwardSceneUnloadedToScripts);
    GlobalCallbacks::Get().didChangeActiveScene.Register(&ForwardActiveSceneChangedToScripts);
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    GlobalCallbacks::Get().garbageCollectSharedAssets.Unregister(&MarkLevelGameManagerDependencies);
    GlobalCallbacks::Get().didUnloadScene.Unregister(&ForwardSceneUnloadedToScripts);
    GlobalCallbacks::Get().didChangeActiveScene.Unregister(&ForwardActiveSceneChangedToScripts);
    for (OzmarScene* scene : m_Scenes)
        scene->Release();
    m_Scenes.clear_dealloc();
    for (OzmarScene* scene : m_WaitingForLoading)
        scene->Release();
    m_WaitingForLoading.clear_dealloc();
    m_ActiveScene = nullptr;
    m_DontDestroyOnLoadScene->Release();
    m_DontDestroyOnLoadScene = nullptr;
}

PreloadManager& RuntimeSceneManager::GetPreloadManager() const
{
    return m_Preload != nullptr ? *m_Preload : ::GetPreloadManager();
}

OzmarScene* RuntimeSceneManager::GetScene(int handle)
{
    for (OzmarScene* scene : m_Scenes)
    {
        if (scene->GetHandle() == handle)
            return scene;
    }
    if (m_DontDestroyOnLoadScene->GetHandle() == handle)
        return m_DontDestroyOnLoadScene;
    return nullptr;
}

int RuntimeSceneManager::FindListed(const OzmarScene& scene) const
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        if (m_Scenes[i] == &scene)
            return int(i);
    }
    return -1;
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsyncByNameOrBuildIndex(const core::string& name, int buildIndex,
    const LoadSceneParameters& parameters, bool mustCompleteNextFrame)
{
    SceneBuildInfo info;
    if (!GetSceneBuildInfo(name, buildIndex, info))
    {
        if (buildIndex >= 0)
            DebugStringToFile(FormatString("Scene with build index: %d couldn't be loaded because it has not been added to the build settings.\n"
                                           "To add a scene to the build settings use the menu File->Build Settings...",
                                  buildIndex),
                __FILE__, __LINE__, -1, kError);
        else if (!name.empty())
            DebugStringToFile(FormatString("Scene '%s' couldn't be loaded because it has not been added to the build settings or the AssetBundle "
                                           "has not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings...",
                                  name.c_str()),
                __FILE__, __LINE__, -1, kError);
        else
            DebugStringToFile(FormatString("Cannot load scene: Invalid scene name (empty string) and invalid build index %d", buildIndex),
                __FILE__, __LINE__, -1, kError);
        return nullptr;
    }
    InternalLoadSceneParameters internal;
    internal.loadingMode = parameters.loadSceneMode == 1 ? kSceneLoadAdditive : kSceneLoadSingle;
    internal.localPhysicsMode = parameters.localPhysicsMode;
    internal.mustCompleteNextFrame = mustCompleteNextFrame;
    OzmarScene* scene = nullptr;
    return LoadSceneAsync(info.path, info.sceneFilePath, info.sharedAssetsPath, OzmarGUID(), info.buildIndex, internal, scene);
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsync(const core::string& path, const core::string& sceneFilePath,
    const core::string& sharedAssetsPath, const OzmarGUID& guid, int buildIndex, const InternalLoadSceneParameters& parameters, OzmarScene*& scene)
{
    scene = OzmarScene::Create(AllocateNextLowestInstanceID(), kMemSceneLoad, path, sharedAssetsPath, guid, buildIndex);
    OzmarScene* const created = scene;
    if (parameters.loadingMode != kSceneLoadPreview)
        m_Scenes.push_back(scene);
    scene->CreateLocalPhysicsIfNeeded(parameters.localPhysicsMode);
    LoadSceneOperation* op = LoadSceneAsyncInto(*scene, sceneFilePath, parameters);
    // A preview scene is held by its operation alone.
    if (parameters.loadingMode == kSceneLoadPreview)
        created->Release();
    return op;
}

OzmarScene* RuntimeSceneManager::LoadScene(const core::string& path, const core::string& sceneFilePath, const core::string& sharedAssetsPath,
    const OzmarGUID& guid, int buildIndex, const InternalLoadSceneParameters& parameters)
{
    InternalLoadSceneParameters synchronous = parameters;
    synchronous.mustCompleteNextFrame = true;
    OzmarScene* scene = nullptr;
    LoadSceneOperation* op = LoadSceneAsync(path, sceneFilePath, sharedAssetsPath, guid, buildIndex, synchronous, scene);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    op->Release();
    return scene;
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsyncInto(OzmarScene& scene, const core::string& sceneFilePath,
    const InternalLoadSceneParameters& parameters)
{
    PROFILER_AUTO(gLoadSceneAsyncIntoMarker);
    LoadSceneOperation* op =
        OZMAR_NEW(LoadSceneOperation, kMemFile)(kMemFile, scene, sceneFilePath, parameters.loadingMode, parameters.mustCompleteNextFrame);
    scene.SetLoadingState(OzmarScene::kSceneLoading);
    scene.AddRef();
    m_WaitingForLoading.push_back(&scene);
    PreloadManager& preload = GetPreloadManager();
    preload.AddToQueue(op);
    if (parameters.loadingMode == kSceneLoadSingle || parameters.loadingMode == kSceneOpenEditor)
        CreateUnloadUnusedAssetsOperation(true, false, preload)->Release();
    return op;
}

OzmarScene* RuntimeSceneManager::CreateScene(const CreateSceneParameters& parameters)
{
    OzmarScene* scene =
        OzmarScene::Create(AllocateNextLowestInstanceID(), kMemSceneManager, core::string(), core::string(), OzmarGUID(), -1);
    m_Scenes.push_back(scene);
    scene->CreateLocalPhysicsIfNeeded(parameters.localPhysicsMode);
    scene->CreateLevelGameManagers();
    scene->SetLoadingState(OzmarScene::kSceneLoaded);
    return scene;
}

OzmarScene* RuntimeSceneManager::CreateScene()
{
    return CreateScene(CreateSceneParameters());
}

OzmarScene* RuntimeSceneManager::PrepareNewBootstrapScene()
{
    OzmarScene* scene = CreateScene();
    SetActiveScene(scene);
    return scene;
}

bool RuntimeSceneManager::CanUnloadScene(OzmarScene& scene)
{
    if (FindListed(scene) < 0)
        return false;
    switch (scene.GetLoadingState())
    {
        case OzmarScene::kSceneNotLoaded:
            return true;
        case OzmarScene::kSceneLoading:
        case OzmarScene::kSceneUnloading:
            return false;
        case OzmarScene::kSceneLoaded:
            break;
    }
    if (GetLoadedSceneCount() <= 1)
    {
        DebugStringToFile(FormatString("Unloading the last loaded scene %s(build index: %d), is not supported. Please use "
                                       "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.",
                              scene.GetPath().c_str(), scene.GetBuildIndex()),
            __FILE__, __LINE__, -1, kScriptingWarning);
        return false;
    }
    return true;
}

UnloadSceneOperation* RuntimeSceneManager::UnloadSceneAsync(OzmarScene& scene, UnloadSceneOptions options)
{
    if (!CanUnloadScene(scene))
        return nullptr;
    UnloadSceneOperation* op = OZMAR_NEW(UnloadSceneOperation, kMemDefault)(kMemDefault, scene.GetHandle(), options,
        FormatString("Unloading %s", scene.GetPath().c_str()));
    scene.SetLoadingState(OzmarScene::kSceneUnloading);
    GetPreloadManager().AddToQueue(op);
    return op;
}

bool RuntimeSceneManager::UnloadScene(OzmarScene& scene, UnloadSceneOptions options)
{
    const bool canUnload = CanUnloadScene(scene);
    if (canUnload)
    {
        scene.SetLoadingState(OzmarScene::kSceneUnloading);
        UnloadSceneInternal(scene, options);
        RemoveAndDeleteScene(scene);
    }
    return canUnload;
}

void RuntimeSceneManager::UnloadSceneInternal(OzmarScene& scene, UnloadSceneOptions options)
{
    if (m_ActiveScene == &scene)
    {
        OzmarScene* next = nullptr;
        for (OzmarScene* other : m_Scenes)
        {
            if (other != &scene && other->IsLoaded())
            {
                next = other;
                break;
            }
        }
        if (next != nullptr)
            SetActiveScene(next);
        else
            m_ActiveScene = nullptr;
    }
    scene.UnloadSceneObjects();
    if ((options & kUnloadAllEmbeddedSceneObjects) != 0)
        scene.UnloadNonHierarchyObjects();
    INVOKE_GLOBAL_CALLBACK(didUnloadScene, scene.GetHandle());
    scene.UnloadLevelGameManagers();
    scene.SetLoadingState(OzmarScene::kSceneNotLoaded);
}

bool RuntimeSceneManager::RemoveAndDeleteScene(OzmarScene& scene)
{
    const int index = FindListed(scene);
    if (index < 0)
        return false;
    m_Scenes.erase(m_Scenes.begin() + index);
    if (m_ActiveScene == &scene)
        m_ActiveScene = nullptr;
    scene.Release();
    return true;
}

void RuntimeSceneManager::MergeScenes(OzmarScene& source, OzmarScene& destination)
{
    if (source.GetHandle() == destination.GetHandle())
        return;
    dynamic_array<GameObject*> moved(kMemTempAlloc);
    for (Transform::SceneRootNode& node : source.GetRoots())
    {
        Transform* transform = node.GetData();
        transform->SetSceneInternal(&destination);
        if (GameObject* gameObject = transform->GetGameObjectPtr())
            moved.push_back(gameObject);
    }
    for (GameObject* gameObject : moved)
        OzmarScene::OnGameObjectChangedScene(*gameObject, &destination, &source);
    destination.AppendRootsFrom(source);
    INVOKE_GLOBAL_CALLBACK(didMergeScenes, &source, &destination);
    UnloadScene(source, kUnloadSceneOptionsNone);
}

OzmarScene* RuntimeSceneManager::GetActiveScene() const
{
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return GetIntegratingScene();
}

bool RuntimeSceneManager::SetActiveScene(OzmarScene* scene)
{
    if (scene == nullptr || !scene->IsLoaded() || scene == m_ActiveScene)
        return false;
    OzmarScene* previous = m_ActiveScene;
    m_ActiveScene = scene;
    scene->RegisterLevelGameManagersWithManagerContext();
    INVOKE_GLOBAL_CALLBACK(didChangeActiveScene, previous, scene);
    return true;
}

int RuntimeSceneManager::GetLoadedSceneCount() const
{
    int count = 0;
    for (const OzmarScene* scene : m_Scenes)
        count += scene->IsLoaded() ? 1 : 0;
    return count;
}

void RuntimeSceneManager::GetLoadedScenes(dynamic_array<OzmarScene*>& scenes) const
{
    for (OzmarScene* scene : m_Scenes)
    {
        if (scene->GetLoadingState() != OzmarScene::kSceneNotLoaded)
            scenes.push_back(scene);
    }
}

OzmarScene* RuntimeSceneManager::FindSceneByPath(const core::string& path) const
{
    for (OzmarScene* scene : m_Scenes)
    {
        if (scene->GetPath() == path)
            return scene;
    }
    return nullptr;
}

OzmarScene* RuntimeSceneManager::FindSceneByName(const core::string& name) const
{
    const bool bareName = GetLastPathNameComponent(name) == name;
    for (OzmarScene* scene : m_Scenes)
    {
        const core::string candidate = bareName ? GetLastPathNameComponent(scene->GetName()) : scene->GetName();
        if (StrICmp(candidate.c_str(), name.c_str()) == 0)
            return scene;
    }
    return nullptr;
}

OzmarScene* RuntimeSceneManager::FindSceneByBuildIndex(int buildIndex) const
{
    for (OzmarScene* scene : m_Scenes)
    {
        if (scene->GetBuildIndex() == buildIndex)
            return scene;
    }
    return nullptr;
}

bool RuntimeSceneManager::DontDestroyOnLoad(Object& object)
{
    GameObject* gameObject = nullptr;
    if (object.Is<GameObject>())
        gameObject = static_cast<GameObject*>(&object);
    else if (object.Is<Ozmar::Component>())
        gameObject = static_cast<Ozmar::Component&>(object).GetGameObjectPtr();
    else
        return false;

    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr || transform->GetParent() != nullptr)
    {
        DebugStringToFile("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", __FILE__, __LINE__, -1,
            kScriptingWarning, object.GetInstanceID());
        return false;
    }
    OzmarScene* previous = transform->GetSceneInternal();
    if (previous == m_DontDestroyOnLoadScene && transform->GetSceneRootNode().IsInList())
        return true;
    OzmarScene::RemoveRootFromScene(*transform, false);
    OzmarScene::AddRootToScene(*m_DontDestroyOnLoadScene, *transform);
    OzmarScene::OnGameObjectChangedScene(*gameObject, m_DontDestroyOnLoadScene, previous);
    return true;
}

void RuntimeSceneManager::CollectDontDestroyOnLoadObjects(std::set<int>& instanceIDs)
{
    instanceIDs.clear();
    for (Transform::SceneRootNode& node : m_DontDestroyOnLoadScene->GetRoots())
    {
        if (GameObject* gameObject = node.GetData()->GetGameObjectPtr())
            CollectPPtrs(*gameObject, instanceIDs);
    }
}

void RuntimeSceneManager::BeginIntegrateMainThread(OzmarScene* scene)
{
    m_IntegratingScenes.push_back(scene);
}

void RuntimeSceneManager::RemoveFromWaitingList(OzmarScene& scene)
{
    for (size_t i = 0; i < m_WaitingForLoading.size(); ++i)
    {
        if (m_WaitingForLoading[i] == &scene)
        {
            m_WaitingForLoading.erase(m_WaitingForLoading.begin() + i);
            scene.Release();
            return;
        }
    }
}

void RuntimeSceneManager::EndIntegrateMainThread(OzmarScene* scene, SceneLoadingMode mode)
{
    OzmarScene* top = GetIntegratingScene();
    if (top != nullptr)
        top->SetLoadingState(OzmarScene::kSceneLoaded);
    if (scene != nullptr)
        RemoveFromWaitingList(*scene);
    if (!m_IntegratingScenes.empty())
        m_IntegratingScenes.resize_uninitialized(m_IntegratingScenes.size() - 1);
    if (m_ActiveScene == nullptr && top != nullptr && FindListed(*top) >= 0)
        SetActiveScene(top);
    if (scene != nullptr)
        SceneManagerProxy::Internal_SceneLoaded(scene->GetHandle(), mode);
}

OzmarScene* RuntimeSceneManager::GetIntegratingScene() const
{
    return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back();
}

void RuntimeSceneManager::ClearAndUnloadWaitingForLoadingScenes()
{
    dynamic_array<OzmarScene*> waiting(m_WaitingForLoading);
    m_WaitingForLoading.clear_dealloc();
    for (OzmarScene* scene : waiting)
    {
        UnloadSceneInternal(*scene, kUnloadSceneOptionsNone);
        RemoveAndDeleteScene(*scene);
        scene->Release();
    }
}

void RuntimeSceneManager::UnloadAllScenesWithoutDestroyingGameObjects()
{
    for (OzmarScene* scene : m_Scenes)
    {
        const OzmarScene::LoadingState state = scene->GetLoadingState();
        if (state == OzmarScene::kSceneLoaded || state == OzmarScene::kSceneUnloading)
        {
            scene->SetLoadingState(OzmarScene::kSceneUnloading);
            INVOKE_GLOBAL_CALLBACK(didUnloadScene, scene->GetHandle());
        }
    }
    dynamic_array<OzmarScene*> kept(kMemSceneManager);
    for (OzmarScene* scene : m_Scenes)
    {
        if (scene->GetLoadingState() == OzmarScene::kSceneLoading)
        {
            kept.push_back(scene);
            continue;
        }
        if (scene->GetLoadingState() == OzmarScene::kSceneUnloading)
        {
            scene->UnloadLevelGameManagers();
            scene->ClearRoots();
        }
        scene->Release();
    }
    m_Scenes.swap(kept);
    m_ActiveScene = nullptr;
}

void RuntimeSceneManager::OnGameObjectChangedScene(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene)
{
    OzmarScene::OnGameObjectChangedScene(gameObject, newScene, oldScene);
}

RuntimeSceneManager* GetSceneManagerPtr()
{
    return gSceneManager;
}

RuntimeSceneManager& GetSceneManager()
{
    // Made on first use where the run-time initialisation has not run.
    if (gSceneManager == nullptr)
        CreateSceneManager(nullptr);
    return *gSceneManager;
}

void UnloadGameScene()
{
    PROFILER_AUTO(gUnloadSceneMarker);
    const double start = GetTimeSinceStartup();
    RuntimeSceneManager& manager = GetSceneManager();
    for (OzmarScene* scene : manager.GetSceneList())
    {
        if (scene->IsLoaded())
            scene->SetLoadingState(OzmarScene::kSceneUnloading);
    }

    dynamic_array<int> gameObjects(kMemTempAlloc);
    CollectSceneGameObjects(gameObjects);
    for (int instanceID : gameObjects)
    {
        Object* object = Object::LookUpInstanceID(instanceID);
        if (object == nullptr)
            continue;
        Transform* transform = static_cast<GameObject*>(object)->QueryComponent<Transform>();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectHighLevel(object);
    }
    for (int instanceID : gameObjects)
        DestroyObjectHighLevel(Object::LookUpInstanceID(instanceID));

    manager.UnloadAllScenesWithoutDestroyingGameObjects();
    INVOKE_GLOBAL_CALLBACK(didDestroyWorld);
    printf_console("UnloadTime: %f ms\n", (GetTimeSinceStartup() - start) * 1000.0);
}
