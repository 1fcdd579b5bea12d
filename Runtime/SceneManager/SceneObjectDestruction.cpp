#include "Runtime/SceneManager/SceneObjectDestruction.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // Depth first from the root, in child order, with a heap stack: scene
    // hierarchies may be deeper than the call stack allows.
    void CollectHierarchy(GameObject& root, dynamic_array<GameObject*>& out)
    {
        dynamic_array<GameObject*> pending(kMemTempAlloc);
        pending.push_back(&root);
        while (!pending.empty())
        {
            GameObject* gameObject = pending.back();
            pending.resize_uninitialized(pending.size() - 1);
            out.push_back(gameObject);
            Transform* transform = gameObject->QueryComponent<Transform>();
            if (transform == nullptr)
                continue;
            for (int i = transform->GetChildrenCount(); i-- > 0;)
            {
                if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                    pending.push_back(child);
            }
        }
    }

    void DestroyComponents(GameObject& gameObject)
    {
        while (gameObject.GetComponentCount() != 0)
        {
            Ozmar::Component* component = gameObject.GetComponentPtrAtIndex(0);
            GameObject::RemoveComponentFromGameObjectInternal(*component);
            DestroySingleObject(component);
        }
    }

    void DestroyGameObjectHierarchy(GameObject& root)
    {
        if (root.IsDestroying())
            return;
        if (root.IsActive())
            root.Deactivate(kDeactivateDestroyGameObject);
        dynamic_array<GameObject*> hierarchy(kMemTempAlloc);
        CollectHierarchy(root, hierarchy);
        for (GameObject* gameObject : hierarchy)
            gameObject->WillDestroyGameObject();
        if (Transform* transform = root.QueryComponent<Transform>())
        {
            OzmarScene::RemoveRootFromScene(*transform, true);
            if (transform->GetParent() != nullptr)
                transform->RemoveFromParent(Transform::kRemoveFromParentForDestruction);
        }
        // A depth-first list reversed puts every descendant before its ancestors.
        for (size_t i = hierarchy.size(); i-- > 0;)
        {
            DestroyComponents(*hierarchy[i]);
            DestroySingleObject(hierarchy[i]);
        }
    }
}

void DestroySceneObject(Object* object)
{
    if (object == nullptr)
        return;
    if (object->Is<GameObject>())
    {
        DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        return;
    }
    if (object->Is<Ozmar::Component>())
    {
        Ozmar::Component& component = *static_cast<Ozmar::Component*>(object);
        component.WillDestroyComponent();
        if (GameObject* gameObject = component.GetGameObjectPtr())
        {
            const int index = gameObject->GetComponentIndex(&component);
            if (index >= 0)
                gameObject->RemoveComponentAtIndex(index);
        }
    }
    DestroySingleObject(object);
}
