#include "Runtime/Transform/TransformReplacement.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformAccessArray.h"

#include <utility>

namespace
{
    bool IsExactlyRectTransform(const Transform& transform) { return transform.GetType() == TypeOf<UI::RectTransform>(); }

    void ReplaceInChildren(Transform& parent, const Transform& from, Transform* to)
    {
        Transform::TransformComList& children = parent.GetChildrenInternal();
        for (size_t i = 0; i < children.size(); ++i)
        {
            if (children[i].Get() == &from)
            {
                if (to != nullptr)
                    children[i] = ImmediatePtr<Transform>(to);
                else
                    children.erase(children.begin() + i);
                return;
            }
        }
    }

    void RemoveEntry(GameObject& gameObject, int index)
    {
        GameObject::Container& list = gameObject.GetComponentContainerInternal();
        if (Ozmar::Component* component = list[index].component)
            component->SetGameObjectInternal(nullptr);
        list.erase(list.begin() + index);
    }

    // A transform made the way missing ones are added: appended, reset,
    // awoken as created from code.
    Transform* AddMissingTransform(GameObject& gameObject)
    {
        Object* object = Object::Produce(TypeOf<Ozmar::Component>(), TypeOf<Transform>(), 0, kMemBaseObject, kObjectCreationDefault);
        if (object == nullptr)
            return nullptr;
        Transform* transform = static_cast<Transform*>(object);
        transform->Reset();
        gameObject.AddComponentInternal(transform);
        transform->Reset();
        transform->SmartReset();
        transform->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return transform;
    }

    void MoveToLastLoadedScene(GameObject& gameObject, Transform& transform)
    {
        RuntimeSceneManager& scenes = GetSceneManager();
        if (scenes.GetLoadedSceneCount() == 0)
            return;
        dynamic_array<OzmarScene*> loaded(kMemTempAlloc);
        scenes.GetLoadedScenes(loaded);
        OzmarScene* last = loaded.empty() ? nullptr : loaded.back();
        OzmarScene* current = transform.GetScene();
        if (last == nullptr || last == current || transform.GetParent() != nullptr)
            return;
        OzmarScene::RemoveRootFromScene(transform, false);
        OzmarScene::AddRootToScene(*last, transform);
        OzmarScene::OnGameObjectChangedScene(gameObject, last, current);
    }
}

void MergeTransformComponents(Transform& source, Transform& destination, bool copyLocalValues)
{
    Transform* sourceRoot = source.GetParent() != nullptr ? &source.GetRoot() : nullptr;
    Transform* destinationRoot = destination.GetParent() != nullptr ? &destination.GetRoot() : nullptr;
    OzmarScene* sourceScene = source.GetScene();
    OzmarScene* destinationScene = destination.GetScene();

    source.ClearTransformHierarchyAndApplyToSerializedData();
    destination.ClearTransformHierarchyAndApplyToSerializedData();
    const Vector3f position = source.GetLocalPosition();
    const Quaternionf rotation = source.GetLocalRotation();
    const Vector3f scale = source.GetLocalScale();

    // Stored data can put one of the two inside the other's subtree (the
    // root walks above cut any cycle). A destination below the source leaves
    // that subtree first; a source below the destination only leaves its
    // parent. Otherwise the survivor would become its own ancestor.
    if (destination.GetParent() != nullptr && IsChildOrSameTransform(&destination, &source))
    {
        ReplaceInChildren(*destination.GetParent(), destination, nullptr);
        destination.SetParentInternal(nullptr);
    }
    const bool sourceBelowDestination = IsChildOrSameTransform(source.GetParent(), &destination);

    if (sourceScene != nullptr && sourceScene != destinationScene)
    {
        OzmarScene::RemoveRootFromScene(destination, true);
        if (destination.GetParent() == nullptr)
            OzmarScene::AddRootToScene(*sourceScene, destination);
    }

    if (Transform* parent = source.GetParent())
    {
        source.SetParentInternal(nullptr);
        if (destination.GetParent() != nullptr || sourceBelowDestination)
            ReplaceInChildren(*parent, source, nullptr);
        else
        {
            OzmarScene::RemoveRootFromScene(destination, true);
            ReplaceInChildren(*parent, source, &destination);
            destination.SetParentInternal(parent);
        }
    }
    else
    {
        // The source leaves the tree: it is no scene root any more.
        OzmarScene::RemoveRootFromScene(source, true);
    }

    Transform::TransformComList& children = source.GetChildrenInternal();
    for (size_t i = 0; i < children.size(); ++i)
    {
        Transform* child = children[i].Get();
        if (child == nullptr || destination.Find(child) != destination.GetChildrenInternal().end())
            continue;
        child->SetParentInternal(&destination);
        destination.GetChildrenInternal().push_back(ImmediatePtr<Transform>(child));
    }
    children.clear_dealloc();

    destination.RebuildTransformHierarchy();
    for (Transform* root : { sourceRoot, destinationRoot })
    {
        if (root != nullptr && root->GetTransformAccessNoSync().hierarchy == nullptr)
            root->RebuildTransformHierarchy();
    }

    if (!copyLocalValues)
        return;
    destination.SetLocalPositionWithoutNotification(position);
    destination.SetLocalRotationWithoutNotification(rotation);
    destination.SetLocalScaleWithoutNotification(scale);
    if (IsExactlyRectTransform(destination))
        static_cast<UI::RectTransform&>(destination).SetAnchoredPositionWithoutNotification(Vector2f(position.x, position.y));
}

void TransformReplacement::ReplaceBegin(GameObject&, Ozmar::Component& oldComponent, Ozmar::Component& newComponent)
{
    Transform& old = static_cast<Transform&>(oldComponent);
    Transform& replacement = static_cast<Transform&>(newComponent);
    if (old.GetTransformAccessNoSync().hierarchy == nullptr)
        old.RebuildTransformHierarchy();

    if (Transform* parent = old.GetParent())
    {
        ReplaceInChildren(*parent, old, &replacement);
        replacement.SetParentInternal(parent);
        old.SetParentInternal(nullptr);
    }
    else if (old.GetSceneRootNode().IsInList())
    {
        OzmarScene* scene = old.GetSceneInternal();
        OzmarScene::RemoveRootFromScene(old, true);
        if (scene != nullptr)
            OzmarScene::AddRootToScene(*scene, replacement);
    }

    std::swap(old.GetChildrenInternal(), replacement.GetChildrenInternal());
    Transform::TransformComList& children = replacement.GetChildrenInternal();
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (Transform* child = children[i].Get())
            child->SetParentInternal(&replacement);
    }

    old.HandOverHierarchySlot(replacement);
    TransferTransformAccessArrayEntries(old, replacement);
    replacement.ApplyRuntimeToSerializedData();
    if (IsExactlyRectTransform(replacement))
    {
        const Vector3f position = replacement.GetLocalPosition();
        static_cast<UI::RectTransform&>(replacement).SetAnchoredPositionWithoutNotification(Vector2f(position.x, position.y));
    }
}

void TransformReplacement::ReplaceEnd(Ozmar::Component& newComponent)
{
    Transform& replacement = static_cast<Transform&>(newComponent);
    replacement.RegisterChangeSystemInterests();
    const TransformAccess access = replacement.GetTransformAccess();
    if (gTransformHierarchyChangeDispatch != nullptr && access.hierarchy != nullptr)
        gTransformHierarchyChangeDispatch->DispatchSelfOnly(access, TransformHierarchyChangeDispatch::kInterestReplacement);
}

TransformUniqueness TransformReplacement::EnsureUniqueTransform(GameObject& gameObject)
{
    int count = 0;
    int keptIndex = -1;
    Transform* kept = nullptr;
    bool mixedMerge = false;
    for (int i = 0; i < gameObject.GetComponentCount();)
    {
        Ozmar::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr || !component->Is<Transform>())
        {
            ++i;
            continue;
        }
        ++count;
        Transform* transform = static_cast<Transform*>(component);
        if (kept == nullptr)
        {
            kept = transform;
            keptIndex = i++;
            continue;
        }
        if (gameObject.IsPersistent())
            return kTransformMultiple;
        if (mixedMerge || transform->GetType() == kept->GetType())
        {
            MergeTransformComponents(*transform, *kept, false);
            RemoveEntry(gameObject, i);
        }
        else if (IsExactlyRectTransform(*kept))
        {
            MergeTransformComponents(*transform, *kept, true);
            RemoveEntry(gameObject, i);
            mixedMerge = true;
        }
        else
        {
            MergeTransformComponents(*kept, *transform, true);
            RemoveEntry(gameObject, keptIndex);
            mixedMerge = true;
            kept = transform;
            keptIndex = i - 1;
        }
    }

    if (kept == nullptr)
    {
        DebugStringToFile("Transform component could not be found on game object. Adding one!", __FILE__, __LINE__, -1, kError,
            gameObject.GetInstanceID());
        kept = AddMissingTransform(gameObject);
        if (kept == nullptr)
            return kTransformMissing;
        keptIndex = gameObject.GetComponentIndex(kept);
        MoveToLastLoadedScene(gameObject, *kept);
    }

    GameObject::Container& list = gameObject.GetComponentContainerInternal();
    if (keptIndex > 0)
    {
        const ComponentPair entry = list[keptIndex];
        list.erase(list.begin() + keptIndex);
        list.insert(list.begin(), entry);
    }
    if (count == 0)
        return kTransformMissing;
    return count == 1 ? kTransformUnique : kTransformMultiple;
}
