#include "Runtime/SceneManager/OzmarScene.h"

#include "Runtime/BaseClasses/GameObject.h"

OzmarScene::OzmarScene()
    : m_SceneCullingMask(~uint64_t(0))
{
}

OzmarScene::~OzmarScene()
{
    ClearRoots();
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

void OzmarScene::OnGameObjectChangedScene(GameObject& gameObject, OzmarScene* newScene, OzmarScene*)
{
    Transform* transform = gameObject.QueryComponent<Transform>();
    if (transform == nullptr || !transform->GetSceneRootNode().IsInList())
        return;
    RemoveRootFromScene(*transform, false);
    if (newScene != nullptr)
        AddRootToScene(*newScene, *transform);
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
