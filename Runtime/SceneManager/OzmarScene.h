#pragma once
// OzmarScene: one loaded scene. It keeps its root transforms in order, in a
// list whose nodes live in the transforms themselves, and the culling mask
// of its game objects. Main thread only.

#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/LinkedList.h"

#include <stddef.h>
#include <stdint.h>

class GameObject;

class OzmarScene
{
public:
    typedef List<Transform::SceneRootNode> RootList;

    OzmarScene();
    ~OzmarScene();

    // Nothing when the transform is already a root of some scene; otherwise
    // appended at the end, with its scene set.
    static void AddRootToScene(OzmarScene& scene, Transform& transform);
    // Unlinks the transform when linked and clears its scene.
    static void RemoveRootFromScene(Transform& transform, bool unused);
    // Moves the game object's root entry from oldScene (may be null) to newScene.
    static void OnGameObjectChangedScene(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene);

    // Removes every root without destroying anything.
    void ClearRoots();
    size_t GetRootCount() const { return m_Roots.size(); }
    RootList& GetRoots() { return m_Roots; }

    uint64_t GetSceneCullingMask() const { return m_SceneCullingMask; }
    void SetSceneCullingMask(uint64_t mask) { m_SceneCullingMask = mask; }

    OzmarScene(const OzmarScene&) = delete;
    OzmarScene& operator=(const OzmarScene&) = delete;

private:
    RootList m_Roots;
    uint64_t m_SceneCullingMask;
};
