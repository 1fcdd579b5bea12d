#include "Runtime/SceneManager/SceneManager.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/SceneManager/OzmarScene.h"

RuntimeSceneManager::RuntimeSceneManager()
    : m_ActiveScene(nullptr)
    , m_IntegratingScenes(kMemSceneManager)
{
}

void RuntimeSceneManager::BeginIntegrateMainThread(OzmarScene* scene)
{
    m_IntegratingScenes.push_back(scene);
}

void RuntimeSceneManager::EndIntegrateMainThread(OzmarScene*)
{
    if (!m_IntegratingScenes.empty())
        m_IntegratingScenes.resize_uninitialized(m_IntegratingScenes.size() - 1);
}

OzmarScene* RuntimeSceneManager::GetIntegratingScene() const
{
    return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back();
}

void RuntimeSceneManager::OnGameObjectChangedScene(GameObject& gameObject, OzmarScene* newScene, OzmarScene* oldScene)
{
    OzmarScene::OnGameObjectChangedScene(gameObject, newScene, oldScene);
    GlobalCallbacks::Get().gameObjectChangedScene.Invoke(gameObject, newScene);
}

RuntimeSceneManager& GetSceneManager()
{
    // Holds no memory while nothing is being integrated, so it may outlive
    // the memory manager.
    static RuntimeSceneManager manager;
    return manager;
}
