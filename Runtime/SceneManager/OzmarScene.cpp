#include "Runtime/SceneManager/OzmarScene.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    Object* ResolveWithLoading(int instanceID)
    {
        return instanceID != 0 ? static_cast<Object*>(PPtr<Object>(instanceID)) : nullptr;
    }

    uint64_t CullingMaskOf(const OzmarScene* scene)
    {
        return scene != nullptr ? scene->GetSceneCullingMask() : OzmarScene::kDefaultSceneCullingMask;
    }
}

OzmarScene::OzmarScene(int handle, MemLabelId label, const core::string& path, const core::string& sharedAssetsPath, const OzmarGUID& guid,
    int buildIndex)
    : SharedObject<OzmarScene, true>(label)
    , m_Handle(handle)
    , m_SharedAssetsPath(sharedAssetsPath)
    , m_BuildIndex(buildIndex)
    , m_LoadingState(kSceneNotLoaded)
    , m_SceneCullingMask(kDefaultSceneCullingMask)
    , m_PhysicsSceneHandle(0)
    , m_PhysicsScene2DHandle(0)
    , m_NonHierarchyObjects(label)
{
    for (int& manager : m_LevelGameManagers)
        manager = 0;
    SetPathAndGUID(path, guid);
}

OzmarScene::~OzmarScene()
{
    DestroyPhysicsSceneHandles();
    ClearRoots();
}

OzmarScene* OzmarScene::Create(int handle, MemLabelId label, const core::string& path, const core::string& sharedAssetsPath,
    const OzmarGUID& guid, int buildIndex)
{
    return OZMAR_NEW(OzmarScene, label)(handle, label, path, sharedAssetsPath, guid, buildIndex);
}

void OzmarScene::SetPathAndGUID(const core::string& path, const OzmarGUID& guid)
{
    m_Path = path;
    m_GUID = guid;
    m_Name = DeletePathNameExtension(GetLastPathNameComponent(path));
}

void OzmarScene::AddRootToScene(OzmarScene& scene, Transform& transform)
{
    Transform::SceneRootNode& node = transform.GetSceneRootNode();
    if (node.IsInList())
        return;
    scene.m_Roots.push_back(node);
    transform.SetSceneInternal(&scene);
}

void OzmarScene::RemoveRootFromScene(Transform& transform, bool)
{
    transform.GetSceneRootNode().RemoveFromList();
    transform.SetSceneInternal(nullptr);
}

void OzmarScene::ClearRoots()
{
    while (!m_Roots.empty())
    {
        Transform::SceneRootNode& node = *m_Roots.begin();
        node.RemoveFromList();
        if (Transform* transform = node.GetData())
            transform->SetSceneInternal(nullptr);
    }
}

void OzmarScene::AppendRootsFrom(OzmarScene& source)
{
    while (!source.m_Roots.empty())
    {
        Transform::SceneRootNode& node = *source.m_Roots.begin();
        node.RemoveFromList();
        m_Roots.push_back(node);
        if (Transform* transform = node.GetData())
            transform->SetSceneInternal(this);
    }
}

Object* OzmarScene::GetLevelGameManager(int slot) const
{
    if (slot < kFirstLevelGameManagerSlot || slot >= kFirstLevelGameManagerSlot + kLevelGameManagerCount)
        return nullptr;
    return ResolveWithLoading(GetLevelGameManagerInstanceID(slot));
}

void OzmarScene::RegisterLevelGameManagersWithManagerContext()
{
    for (int i = 0; i < kLevelGameManagerCount; ++i)
    {
        if (Object* manager = GetLevelGameManager(kFirstLevelGameManagerSlot + i))
            SetManagerPtrInContext(kFirstLevelGameManagerSlot + i, manager);
    }
}

void OzmarScene::ExtractLevelGameManagers(AwakeFromLoadQueue& queue)
{
    const ManagerContext& context = GetManagerContext();
    for (int i = 0; i < kLevelGameManagerCount; ++i)
    {
        m_LevelGameManagers[i] = 0;
        const Ozmar::Type* type = context.m_ManagerClasses[kFirstLevelGameManagerSlot + i];
        if (type == nullptr)
            continue;
        bool found = false;
        for (size_t item = 0; item < queue.GetQueueSize(AwakeFromLoadQueue::kManagersQueue); ++item)
        {
            const AwakeFromLoadQueue::Item& entry = queue.GetItem(AwakeFromLoadQueue::kManagersQueue, item);
            if (entry.type != type)
                continue;
            if (!found)
            {
                found = true;
                Object* object = entry.object;
                m_LevelGameManagers[i] = object != nullptr && object->Is<LevelGameManager>() ? entry.instanceID : 0;
            }
            else if (Object::LookUpInstanceID(m_LevelGameManagers[i]) != nullptr)
            {
                DebugStringToFile(FormatString("Multiple managers are loaded of type: %s", type->GetName()), __FILE__, __LINE__, -1, kError,
                    entry.instanceID);
            }
        }
    }
    CreateMissingLevelGameManagers();
}

void OzmarScene::CreateLevelGameManagers()
{
    for (int& manager : m_LevelGameManagers)
        manager = 0;
    CreateMissingLevelGameManagers();
}

void OzmarScene::CreateMissingLevelGameManagers()
{
    const ManagerContext& context = GetManagerContext();
    for (int i = 0; i < kLevelGameManagerCount; ++i)
    {
        const Ozmar::Type* type = context.m_ManagerClasses[kFirstLevelGameManagerSlot + i];
        if (type == nullptr || Object::LookUpInstanceID(m_LevelGameManagers[i]) != nullptr)
            continue;
        Object* manager = Object::Produce(TypeOf<Object>(), type, 0, kMemBaseObject, kObjectCreationDefault);
        if (manager == nullptr)
        {
            m_LevelGameManagers[i] = 0;
            continue;
        }
        manager->Reset();
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        manager->SetName(type->GetName());
        m_LevelGameManagers[i] = manager->GetInstanceID();
    }
}

void OzmarScene::UnloadLevelGameManagers()
{
    for (int& manager : m_LevelGameManagers)
    {
        DestroyObjectHighLevel(ResolveWithLoading(manager));
        manager = 0;
    }
}

void OzmarScene::UnloadSceneObjects()
{
    while (!m_Roots.empty())
    {
        Transform* transform = m_Roots.begin()->GetData();
        const int transformID = transform != nullptr ? transform->GetInstanceID() : 0;
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject != nullptr && !gameObject->IsDestroying())
            DestroyObjectHighLevel(gameObject);
        // A root whose destruction was refused, or that has nothing to
        // destroy through it, lets its entry go so the loop ends.
        if (m_Roots.empty())
            break;
        Transform* first = m_Roots.begin()->GetData();
        if (first == nullptr)
            m_Roots.begin()->RemoveFromList();
        else if (first == transform && first->GetInstanceID() == transformID)
            RemoveRootFromScene(*first, true);
    }
}

void OzmarScene::UnloadNonHierarchyObjects()
{
    dynamic_array<int> objects(m_NonHierarchyObjects);
    m_NonHierarchyObjects.clear_dealloc();
    for (int instanceID : objects)
        DestroySingleObject(ResolveWithLoading(instanceID));
}

void OzmarScene::CreateLocalPhysicsIfNeeded(LocalPhysicsMode mode)
{
    if ((mode & kLocalPhysicsMode2D) != 0)
    {
        if (IPhysics2D* physics = GetIPhysics2D())
            m_PhysicsScene2DHandle = physics->CreatePhysicsScene();
    }
    if ((mode & kLocalPhysicsMode3D) != 0)
    {
        if (IPhysics* physics = GetIPhysics())
            m_PhysicsSceneHandle = physics->CreatePhysicsScene();
    }
}

void OzmarScene::DestroyPhysicsSceneHandles()
{
    if (IPhysics* physics = GetIPhysics())
    {
        if (m_PhysicsSceneHandle != -1 && m_PhysicsSceneHandle != physics->GetDefaultPhysicsSceneHandle())
            physics->DestroyPhysicsScene(m_PhysicsSceneHandle);
    }
    if (IPhysics2D* physics = GetIPhysics2D())
    {
        if (m_PhysicsScene2DHandle != -1 && m_PhysicsScene2DHandle != physics->GetDefaultPhysicsSceneHandle())
            physics->DestroyPhysicsScene(m_PhysicsScene2DHandle);
    }
    m_PhysicsSceneHandle = -1;
    m_PhysicsScene2DHandle = -1;
}

void OzmarScene::HandleChangingPhysicsScenes(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene)
{
    if (!gameObject.IsActive())
        return;
    if (newScene != nullptr && oldScene == nullptr)
        return;
    if (newScene != nullptr && oldScene != nullptr && newScene->m_PhysicsSceneHandle == oldScene->m_PhysicsSceneHandle &&
        newScene->m_PhysicsScene2DHandle == oldScene->m_PhysicsScene2DHandle)
        return;
    gameObject.Deactivate(kDeactivateNormal);
    gameObject.Activate();
}

void OzmarScene::OnGameObjectChangedScene(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene)
{
    if (newScene != oldScene)
    {
        INVOKE_GLOBAL_CALLBACK(gameObjectChangedScene, gameObject, oldScene);
        HandleChangingPhysicsScenes(gameObject, newScene, oldScene);
    }
    if (CullingMaskOf(newScene) != CullingMaskOf(oldScene))
        INVOKE_GLOBAL_CALLBACK(gameObjectChangedSceneCullingMask, gameObject);
}

void MarkLevelGameManagerDependencies(GarbageCollectorThreadState& state)
{
    // No allocation here: the collection forbids them.
    for (OzmarScene* scene : GetSceneManager().GetSceneList())
    {
        if (scene->GetLoadingState() == OzmarScene::kSceneNotLoaded)
            continue;
        for (int i = 0; i < OzmarScene::kLevelGameManagerCount; ++i)
        {
            const int instanceID = scene->GetLevelGameManagerInstanceID(OzmarScene::kFirstLevelGameManagerSlot + i);
            if (instanceID != 0)
                MarkInstanceIDAsRoot(instanceID, state);
        }
    }
}
