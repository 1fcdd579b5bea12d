#pragma once
// RuntimeSceneManager: the player's scenes. What exists so far: the active
// scene, the stack of scenes being integrated on the main thread (its top is
// the scene that newly awoken root transforms join) and the notice that a
// game object changed scene. Main thread only.

#include "Runtime/Utilities/dynamic_array.h"

class GameObject;
class OzmarScene;

class RuntimeSceneManager
{
public:
    RuntimeSceneManager();

    // Null when no scene is active.
    OzmarScene* GetActiveScene() const { return m_ActiveScene; }
    void SetActiveScene(OzmarScene* scene) { m_ActiveScene = scene; }

    void BeginIntegrateMainThread(OzmarScene* scene);
    void EndIntegrateMainThread(OzmarScene* scene);
    // Top of the integration stack; null when empty.
    OzmarScene* GetIntegratingScene() const;

    // The game object's root entry follows it; the engine's callbacks are told.
    void OnGameObjectChangedScene(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene);

private:
    OzmarScene* m_ActiveScene;
    dynamic_array<OzmarScene*> m_IntegratingScenes;
};

RuntimeSceneManager& GetSceneManager();
