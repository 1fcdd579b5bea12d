#include "Runtime/SceneManager/LoadSceneOperation.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Input/InputBackend.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/EngineCleanup.h"
#include "Runtime/Misc/GameObjectQueries.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

#include <set>
#include <vector>

MessageIdentifier kLevelWasLoaded("OnLevelWasLoaded", MessageIdentifier::kSendToScripts, TypeOf<int>());

namespace
{
    profiling::Marker gPerformMarker(profiling::kLoading, "Loading.Perform [Loading scene]", 0);
    profiling::Marker gIntegrateMarker(profiling::kLoading, "Application.LoadLevelAsync Integrate", 0);

    const float kLoadedObjectsProgress = 0.9f;

    bool IsAdditiveMode(SceneLoadingMode mode)
    {
        return mode == kSceneLoadAdditive || mode == kSceneOpenAdditiveEditor;
    }

    void InvokeSuspendPoint()
    {
        INVOKE_GLOBAL_CALLBACK(suspendPointHook, true);
    }

    // What a scene file's object becomes: skipped, in the hierarchy or not,
    // awoken at activation or in time slices.
    struct SceneObjectKind
    {
        bool skipped;
        bool nonHierarchy;
        bool awakeQueue;
    };

    SceneObjectKind ClassifySceneObject(const Ozmar::Type* type)
    {
        SceneObjectKind kind = { false, false, false };
        // An unknown type is kept as it is: its read reports it.
        if (type == nullptr)
            return kind;
        if (type->IsDerivedFrom(TypeOf<GlobalGameManager>()))
        {
            kind.skipped = true;
            return kind;
        }
        kind.nonHierarchy = !type->IsDerivedFrom(TypeOf<GameObject>()) && !type->IsDerivedFrom(TypeOf<Ozmar::Component>()) &&
                            !type->IsDerivedFrom(TypeOf<LevelGameManager>());
        kind.awakeQueue = !IsTimeslicableSceneAsset(type);
        return kind;
    }

    bool IsScriptObjectWithoutGameObject(const AwakeFromLoadQueue::Item& item)
    {
        const Ozmar::Type* behaviour = Ozmar::Type::FindTypeByName("MonoBehaviour");
        if (behaviour == nullptr || item.type == nullptr || !item.type->IsDerivedFrom(behaviour) || item.object == nullptr)
            return false;
        return static_cast<Ozmar::Component*>(item.object)->GetGameObjectPtr() == nullptr;
    }
}

LoadSceneOperation::LoadSceneOperation(MemLabelId label, OzmarScene& scene, const core::string& sceneFilePath, SceneLoadingMode mode,
    bool mustCompleteNextFrame)
    : LoadOperation(label)
    , m_Scene(&scene)
    , m_SceneFilePath(sceneFilePath)
    , m_AwakeQueue(kMemSerialization)
    , m_SceneFileIDs(label)
    , m_AwakeQueueFileIndices(label)
    , m_NonHierarchyFileIndices(label)
    , m_LoadingMode(mode)
    , m_AllowSceneActivation(true)
    , m_WaitedOneFrame(false)
    , m_MustCompleteNextFrame(mustCompleteNextFrame)
{
    m_Scene->AddRef();
    SetDebugName(FormatString("Loading %s", sceneFilePath.c_str()).c_str());
}

LoadSceneOperation::~LoadSceneOperation()
{
    m_Scene->Release();
}

void LoadSceneOperation::Perform()
{
    PROFILER_AUTO(gPerformMarker);
    PersistentManager& manager = GetPersistentManager();
    const core::string& sharedAssetsPath = m_Scene->GetSharedAssetsPath();

    // The preload list: object 1 of the shared-assets file.
    dynamic_array<int> preloadIDs(kMemTempAlloc);
    if (!sharedAssetsPath.empty())
    {
        const int preloadID = manager.GetInstanceIDFromPathAndFileID(sharedAssetsPath, 1);
        Object* object = nullptr;
        {
            ObjectCreationLockScope lock;
            object = Object::LookUpInstanceID(preloadID);
        }
        if (object == nullptr)
            object = manager.ReadObjectThreaded(preloadID);
        if (object != nullptr && object->Is<PreloadData>())
            static_cast<PreloadData*>(object)->GetInstanceIDArray(preloadIDs);
    }

    // The scene file's objects in file order; global managers never load.
    dynamic_array<int64_t> allIDs(kMemTempAlloc);
    dynamic_array<const Ozmar::Type*> types(kMemTempAlloc);
    manager.Lock(PersistentManager::kLockManager);
    manager.GetAllFileIDsAndTypesFromPath(m_SceneFilePath, allIDs, types);
    m_SceneFileIDs.clear_dealloc();
    m_AwakeQueueFileIndices.clear_dealloc();
    m_NonHierarchyFileIndices.clear_dealloc();
    for (size_t i = 0; i < allIDs.size(); ++i)
    {
        const SceneObjectKind kind = ClassifySceneObject(types[i]);
        if (kind.skipped)
            continue;
        if (kind.nonHierarchy)
            m_NonHierarchyFileIndices.push_back(int(m_SceneFileIDs.size()));
        if (kind.awakeQueue)
            m_AwakeQueueFileIndices.push_back(int(m_SceneFileIDs.size()));
        m_SceneFileIDs.push_back(allIDs[i]);
    }
    manager.Unlock(PersistentManager::kLockManager);

    LoadProgress progress(GetProgressPointer(), kLoadedObjectsProgress, float(m_SceneFileIDs.size() + preloadIDs.size()));
    progress.AddCallback(&AddToTimeSliceAwakeFromLoadQueueProgressCallback, GetTimeSliceAwakeQueue());

    manager.LoadObjectsThreaded(preloadIDs.data(), int(preloadIDs.size()), progress, false, PersistentManager::kLockNone);

    if (SerializedFile* file = manager.GetSerializedFile(m_SceneFilePath))
        file->SetObjectLabel(m_Scene->GetMemoryLabel());
    if (!sharedAssetsPath.empty())
        manager.LoadFileCompletelyThreaded(sharedAssetsPath, nullptr, nullptr, -1, kLoadFlagNone, progress, PersistentManager::kLockNone);
    manager.ExtractTimeSliceAwakeFromLoadQueue(*GetTimeSliceAwakeQueue(), PersistentManager::kLockNone);

    LoadSceneFileObjects(progress);
}

void LoadSceneOperation::LoadSceneFileObjects(LoadProgress& progress)
{
    PersistentManager& manager = GetPersistentManager();
    manager.Lock(PersistentManager::kLockManager);
    if (SerializedFile* file = manager.GetSerializedFile(m_SceneFilePath, PersistentManager::kLockManager))
        file->SetObjectLabel(m_Scene->GetMemoryLabel());
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    instanceIDs.resize_initialized(m_SceneFileIDs.size(), 0);
    if (!m_SceneFileIDs.empty())
        manager.LoadFileCompletelyThreaded(m_SceneFilePath, m_SceneFileIDs.data(), instanceIDs.data(), int(m_SceneFileIDs.size()), kLoadWithFreshIDs,
            progress, PersistentManager::kLockManager);

    dynamic_array<int>& nonHierarchy = m_Scene->GetNonHierarchyObjects();
    nonHierarchy.clear_dealloc();
    for (int index : m_NonHierarchyFileIndices)
    {
        if (instanceIDs[index] != 0)
            nonHierarchy.push_back(instanceIDs[index]);
    }
    dynamic_array<int> awakeIDs(kMemTempAlloc);
    for (int index : m_AwakeQueueFileIndices)
    {
        if (instanceIDs[index] != 0)
            awakeIDs.push_back(instanceIDs[index]);
    }
    manager.ExtractAwakeFromLoadQueue(awakeIDs.data(), int(awakeIDs.size()), m_AwakeQueue, PersistentManager::kLockManager);
    manager.ExtractTimeSliceAwakeFromLoadQueue(*GetTimeSliceAwakeQueue(), PersistentManager::kLockManager);

    for (size_t i = 0; i < m_AwakeQueue.GetQueueSize(AwakeFromLoadQueue::kScriptHostsQueue); ++i)
    {
        const AwakeFromLoadQueue::Item& item = m_AwakeQueue.GetItem(AwakeFromLoadQueue::kScriptHostsQueue, i);
        if (IsScriptObjectWithoutGameObject(item))
            nonHierarchy.push_back(item.instanceID);
    }

    UnloadStreams();
    m_SceneFileIDs.clear_dealloc();
    m_AwakeQueueFileIndices.clear_dealloc();
    m_NonHierarchyFileIndices.clear_dealloc();
    SetProgress(kLoadedObjectsProgress);
    manager.Unlock(PersistentManager::kLockManager);
}

void LoadSceneOperation::UnloadStreams()
{
    PersistentManager& manager = GetPersistentManager();
    if (!manager.HasMemoryOrCachedSerializedFile(m_SceneFilePath))
        manager.UnloadStream(m_SceneFilePath, true);
    const core::string& sharedAssetsPath = m_Scene->GetSharedAssetsPath();
    if (!sharedAssetsPath.empty() && !manager.HasMemoryOrCachedSerializedFile(sharedAssetsPath))
        manager.UnloadStream(sharedAssetsPath, true);
}

bool LoadSceneOperation::IntegrateTimeSliced(int budgetMs)
{
    if (!LoadOperation::IntegrateTimeSliced(budgetMs))
        return false;
    if (m_WaitedOneFrame)
        return true;
    if (GetStatus() == kPreloadPerformed)
    {
        m_WaitedOneFrame = true;
        return false;
    }
    return true;
}

void LoadSceneOperation::IntegrateMainThread()
{
    RuntimeSceneManager& sceneManager = GetSceneManager();
    sceneManager.BeginIntegrateMainThread(m_Scene);
    LoadOperation::IntegrateMainThread();
    InvokeSuspendPoint();
    {
        PROFILER_AUTO(gIntegrateMarker);
        switch (m_LoadingMode)
        {
            case kSceneLoadSingle:
                PlayerLoadSceneFromThread();
                break;
            case kSceneLoadAdditive:
            case kSceneOpenAdditiveEditor:
                PostLoadSceneAdditive();
                break;
            case kSceneLoadFirstScene:
                CompleteLoadFirstScene();
                break;
            default:
                break;
        }
    }
    InvokeSuspendPoint();
    sceneManager.EndIntegrateMainThread(m_Scene, m_LoadingMode);
    RuntimeInitializeOnSceneIntegrated(m_LoadingMode);
    CleanupMemory();
}

void LoadSceneOperation::CleanupMemory()
{
    m_AwakeQueue.Clear();
    FreeTimeSliceAwakeQueue();
    SetProgress(1.0f);
}

void LoadSceneOperation::CompleteAwakeSequence()
{
    m_Scene->ExtractLevelGameManagers(m_AwakeQueue);
    if (!IsAdditiveMode(m_LoadingMode) && m_LoadingMode != kSceneLoadPreview)
        m_Scene->RegisterLevelGameManagersWithManagerContext();
    if (m_LoadingMode == kSceneLoadPreview)
        INVOKE_GLOBAL_CALLBACK(previewSceneLoadedBeforeAwake, m_Scene->GetHandle(), m_AwakeQueue, m_LoadingMode);
    else
        INVOKE_GLOBAL_CALLBACK(sceneLoadedBeforeAwake, m_Scene->GetHandle(), m_AwakeQueue, m_LoadingMode);
    m_AwakeQueue.PersistentManagerAwakeFromLoad();
    if (m_LoadingMode != kSceneLoadPreview)
        INVOKE_GLOBAL_CALLBACK(sceneLoadedAfterAwake, m_Scene->GetHandle(), m_AwakeQueue, m_LoadingMode);
}

void LoadSceneOperation::PlayerLoadSceneFromThread()
{
    RuntimeSceneManager& sceneManager = GetSceneManager();
    // What "DontDestroyOnLoad" keeps is marked editor-only for the unload,
    // which passes editor-only objects by; objects that were so already stay.
    std::set<int> kept;
    sceneManager.CollectDontDestroyOnLoadObjects(kept);
    std::vector<int> marked;
    for (int instanceID : kept)
    {
        Object* object = PPtr<Object>(instanceID);
        if (object == nullptr || IsEditorOnlyObject(*object))
            continue;
        object->SetHideFlags(Object::HideFlags(object->GetHideFlags() | Object::kEditorOnlyHideFlag));
        marked.push_back(instanceID);
    }
    InvokeSuspendPoint();
    UnloadGameScene();
    for (int instanceID : marked)
    {
        if (Object* object = Object::LookUpInstanceID(instanceID))
            object->SetHideFlags(Object::HideFlags(object->GetHideFlags() & ~Object::kEditorOnlyHideFlag));
    }

    CompletePreloadManagerLoadScene();
    InvokeSuspendPoint();
    if (m_LoadingMode != kSceneLoadFirstScene)
    {
        MessageData data;
        data.SetData(m_Scene->GetBuildIndex(), TypeOf<int>());
        SendMessageToEveryone(kLevelWasLoaded, data);
    }
    INVOKE_GLOBAL_CALLBACK(resetRandomAfterSceneLoad);
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidFinishLoadingScene();
}

void LoadSceneOperation::CompletePreloadManagerLoadScene()
{
    // What was held or moved before the load says nothing about the new scene.
    ResetInput();
    m_AwakeQueue.RegisterObjectInstanceIDs();
    CompleteAwakeSequence();
    CleanupAfterLoad();
}

void LoadSceneOperation::PostLoadSceneAdditive()
{
    m_AwakeQueue.RegisterObjectInstanceIDs();
    CompleteAwakeSequence();
    InvokeSuspendPoint();
}

void LoadSceneOperation::CompleteLoadFirstScene()
{
    PlayerLoadSceneFromThread();
    InvokeSuspendPoint();
    if (Object* physics = GetGameManagerIfExists(ManagerContext::kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void LoadSceneOperation::SetFinalTiming(float performMs, float integrateMainThreadMs, float timeSlicedMs, float totalMs)
{
    SceneLoadTiming timing;
    timing.buildIndex = m_Scene->GetBuildIndex();
    timing.performMs = performMs;
    timing.integrateMainThreadMs = integrateMainThreadMs;
    timing.timeSlicedMs = timeSlicedMs;
    timing.totalMs = totalMs;
    RuntimeSceneManager::sceneTiming.Invoke(timing, m_Scene->GetName());
}
