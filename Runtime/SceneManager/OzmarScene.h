#pragma once
// OzmarScene: the record of one scene of the running player: its identity
// (handle, path, name, GUID, build index), its loading state, its root
// transforms in the order they joined (a list whose nodes live in the
// transforms themselves), its four per-scene managers, the handles of
// physics worlds of its own, its culling mask and the objects of its file
// that are not part of the hierarchy. Reference counted: the scene
// manager's lists and every load operation hold one reference each; the
// last release frees the record with the label it was made under. Main
// thread, except that a scene load's Perform fills the non-hierarchy list
// while the scene is loading.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/SharedObject.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/OzmarGUID.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

class AwakeFromLoadQueue;
class GameObject;
class GarbageCollectorThreadState;

// Worlds of its own a scene asks for.
enum LocalPhysicsMode : int32_t
{
    kLocalPhysicsModeNone = 0,
    kLocalPhysicsMode2D = 1,
    kLocalPhysicsMode3D = 2,
};

class OzmarScene : public SharedObject<OzmarScene, true>
{
public:
    typedef List<Transform::SceneRootNode> RootList;

    enum LoadingState : int32_t
    {
        kSceneNotLoaded = 0,
        kSceneLoading = 1,
        kSceneLoaded = 2,
        kSceneUnloading = 3,
    };

    // Manager-context slots 20 to 23: occlusion culling, render, lightmap
    // and navigation mesh settings.
    static const int kFirstLevelGameManagerSlot = 20;
    static const int kLevelGameManagerCount = 4;
    static const uint64_t kDefaultSceneCullingMask = 0x8000000000000000ULL;

    // Reference count 1, not loaded, no roots, no managers, physics handles 0.
    OzmarScene(int handle, MemLabelId label, const core::string& path, const core::string& sharedAssetsPath, const OzmarGUID& guid,
        int buildIndex);
    // Destroys its own physics worlds; the roots are let go, not destroyed.
    ~OzmarScene();

    // Made under label and freed with it by the last release.
    static OzmarScene* Create(int handle, MemLabelId label, const core::string& path, const core::string& sharedAssetsPath,
        const OzmarGUID& guid, int buildIndex);

    int GetHandle() const { return m_Handle; }
    const core::string& GetPath() const { return m_Path; }
    const core::string& GetName() const { return m_Name; }
    const core::string& GetSharedAssetsPath() const { return m_SharedAssetsPath; }
    const OzmarGUID& GetGUID() const { return m_GUID; }
    int GetBuildIndex() const { return m_BuildIndex; }
    // The name becomes the path's last component without its extension.
    void SetPathAndGUID(const core::string& path, const OzmarGUID& guid);
    // The name only.
    void SetName(const core::string& name) { m_Name = name; }

    LoadingState GetLoadingState() const { return m_LoadingState; }
    void SetLoadingState(LoadingState state) { m_LoadingState = state; }
    bool IsLoaded() const { return m_LoadingState == kSceneLoaded; }

    // Roots. Nothing when the transform is already a root of some scene;
    // otherwise appended at the end, with its scene set.
    static void AddRootToScene(OzmarScene& scene, Transform& transform);
    // Unlinks the transform when linked and clears its scene.
    static void RemoveRootFromScene(Transform& transform, bool unused);
    // Removes every root without destroying anything.
    void ClearRoots();
    size_t GetRootCount() const { return m_Roots.size(); }
    RootList& GetRoots() { return m_Roots; }
    // Appends every root of source at the end, in order.
    void AppendRootsFrom(OzmarScene& source);

    uint64_t GetSceneCullingMask() const { return m_SceneCullingMask; }
    void SetSceneCullingMask(uint64_t mask) { m_SceneCullingMask = mask; }

    // Per-scene managers, slot 20 to 23: the manager resolved by identifier
    // (read from its file when needed), or null.
    Object* GetLevelGameManager(int slot) const;
    int GetLevelGameManagerInstanceID(int slot) const { return m_LevelGameManagers[slot - kFirstLevelGameManagerSlot]; }
    // The existing ones into the manager context; a missing one leaves its slot.
    void RegisterLevelGameManagersWithManagerContext();
    // The first object of exactly each slot's class in the queue's first
    // queue; a second one is logged and left. A slot whose class is in the
    // build and whose manager is missing gets a new default one.
    void ExtractLevelGameManagers(AwakeFromLoadQueue& queue);
    // The same over an empty queue: a default manager per class in the build.
    void CreateLevelGameManagers();
    // Destroys the four, identifiers back to 0.
    void UnloadLevelGameManagers();

    // Destroys every root's hierarchy, first root first.
    void UnloadSceneObjects();
    // Destroys every object of the non-hierarchy list.
    void UnloadNonHierarchyObjects();
    dynamic_array<int>& GetNonHierarchyObjects() { return m_NonHierarchyObjects; }
    const dynamic_array<int>& GetNonHierarchyObjects() const { return m_NonHierarchyObjects; }

    // Physics worlds of its own, through the physics modules when present.
    void CreateLocalPhysicsIfNeeded(LocalPhysicsMode mode);
    // Destroys the worlds of its own (not -1, not a module's default one);
    // both handles become -1.
    void DestroyPhysicsSceneHandles();
    int GetPhysicsSceneHandle() const { return m_PhysicsSceneHandle; }
    int GetPhysicsScene2DHandle() const { return m_PhysicsScene2DHandle; }
    // An active game object changing to a scene with other worlds is
    // deactivated and activated again, so that its bodies move.
    static void HandleChangingPhysicsScenes(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene);
    // The engine's callbacks, the physics move and the culling-mask notice
    // of a game object that changed scenes (either may be null).
    static void OnGameObjectChangedScene(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene);

    OzmarScene(const OzmarScene&) = delete;
    OzmarScene& operator=(const OzmarScene&) = delete;

private:
    void CreateMissingLevelGameManagers();

    int m_Handle;
    core::string m_Path;
    core::string m_Name;
    core::string m_SharedAssetsPath;
    OzmarGUID m_GUID;
    int m_BuildIndex;
    LoadingState m_LoadingState;
    int m_LevelGameManagers[kLevelGameManagerCount];
    RootList m_Roots;
    uint64_t m_SceneCullingMask;
    int m_PhysicsSceneHandle;
    int m_PhysicsScene2DHandle;
    dynamic_array<int> m_NonHierarchyObjects;
};

// The unused-asset collection's extra roots: every loaded scene's level managers.
void MarkLevelGameManagerDependencies(GarbageCollectorThreadState& state);
