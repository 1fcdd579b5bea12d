#include "Runtime/Misc/HighLevelDestruction.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IPersistentManager.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Interfaces/IAssetBundle.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ScriptComponentInterface.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    profiling::Marker gDestroyMarker(profiling::kOther, "Destroy", 0);

    const char kDestroyedMultipleTimes[] = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
    const char kGameObjectInActivation[] = "Cannot destroy GameObject while it is being activated or deactivated.";

    void LogDestructionError(const char* message, const Object* object)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError, object != nullptr ? object->GetInstanceID() : 0);
    }

    const Ozmar::Type* MonoBehaviourTypeByName()
    {
        return Ozmar::Type::FindTypeByName("MonoBehaviour");
    }

    bool IsScriptComponent(const Ozmar::Component& component)
    {
        const Ozmar::Type* behaviourType = MonoBehaviourTypeByName();
        return behaviourType != nullptr && component.GetType()->IsDerivedFrom(behaviourType);
    }

    // The class of the managed instance the component hosts, or null.
    ScriptingClassPtr ScriptClassOf(const Ozmar::Component& component)
    {
        if (!TypeHostsManagedObject(*component.GetType()))
            return nullptr;
        const SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(&component);
        return reference != nullptr ? reference->GetClass() : nullptr;
    }

    bool IsAssetBundle(const Object& object)
    {
        IAssetBundle* assetBundles = GetIAssetBundle();
        return assetBundles != nullptr && assetBundles->IsTypeAssetBundle(object.GetType());
    }

    // Whether the identifier still names this very object (a callback may
    // have destroyed it).
    bool StillResolvesTo(int instanceID, const Object* object)
    {
        Object* found = Object::LookUpInstanceID(instanceID);
        if (found == nullptr)
            found = ReadObjectFromPersistentManager(instanceID);
        return found == object;
    }

    Transform* TransformOf(const GameObject& gameObject)
    {
        return gameObject.QueryComponent<Transform>();
    }

    // The game object of the child transform at index, or null when the
    // index is past the end or the child has none.
    GameObject* ChildGameObject(const GameObject& gameObject, int index)
    {
        Transform* transform = TransformOf(gameObject);
        if (transform == nullptr || index >= transform->GetChildrenCount())
            return nullptr;
        Transform* child = transform->GetChildrenInternal()[index].Get();
        return child != nullptr ? child->GetGameObjectPtr() : nullptr;
    }

    int ChildCount(const GameObject& gameObject)
    {
        Transform* transform = TransformOf(gameObject);
        return transform != nullptr ? transform->GetChildrenCount() : 0;
    }


    enum VisitResult
    {
        kVisitChildren,
        kSkipSubtree,
        kSkipDetachedSubtree, // the game object also left its parent's child list
    };

    // Depth-first over the transform hierarchy with an own stack: enter on
    // the way down decides whether the children are visited, leave runs after
    // the last child. The child count is read again after every child:
    // notifications may change the hierarchy.
    template<typename Enter, typename Leave>
    void WalkHierarchy(GameObject& root, Enter enter, Leave leave)
    {
        struct WalkFrame
        {
            GameObject* gameObject;
            int nextChild;
        };
        dynamic_array<WalkFrame, 0> stack(kMemTempAlloc);
        // No hierarchy holds more game objects than are alive; more visits
        // mean a cycle in the data.
        size_t budget = Object::GetRegisteredObjectCount();
        if (enter(root) == kVisitChildren)
            stack.push_back(WalkFrame{ &root, 0 });
        while (!stack.empty())
        {
            WalkFrame& frame = stack.back();
            if (frame.nextChild < ChildCount(*frame.gameObject))
            {
                GameObject* child = ChildGameObject(*frame.gameObject, frame.nextChild++);
                if (child == nullptr || budget == 0)
                    continue;
                --budget;
                const VisitResult result = enter(*child);
                if (result == kVisitChildren)
                    stack.push_back(WalkFrame{ child, 0 });
                else if (result == kSkipDetachedSubtree)
                    --stack.back().nextChild; // the same index holds the next child now
                continue;
            }
            GameObject& done = *frame.gameObject;
            stack.resize_uninitialized(stack.size() - 1);
            leave(done);
        }
    }

    // A game object met in the middle of an activation stays alive with its
    // descendants: it becomes the root of its own hierarchy so that its
    // transform does not point at the parent about to be deleted.
    // True when it left its parent's child list.
    bool LeaveAlive(GameObject& gameObject)
    {
        LogDestructionError(kGameObjectInActivation, &gameObject);
        Transform* transform = TransformOf(gameObject);
        if (transform == nullptr || transform->GetParent() == nullptr)
            return false;
        Transform::TransformComList& siblings = transform->GetParent()->GetChildrenInternal();
        for (size_t i = 0; i < siblings.size(); ++i)
        {
            if (siblings[i].Get() == transform)
            {
                siblings.erase(siblings.begin() + i);
                break;
            }
        }
        transform->SetParentInternal(nullptr);
        transform->RebuildTransformHierarchy();
        return true;
    }

    // Appends an entry to the list of dependents.
    void AppendDependent(core::string& dependents, const char* name)
    {
        if (!dependents.empty())
            dependents += ", ";
        dependents += name;
    }

    // A script requirement on the component stays satisfied by another
    // component of the class, or by the replacement's native type.
    bool IsScriptRequirementSatisfied(const GameObject& gameObject, const Ozmar::Component& component, const Ozmar::Component& dependent,
        ScriptingClassPtr requiredClass, const Ozmar::Type* replacement)
    {
        for (int k = 0; k < gameObject.GetComponentCount(); ++k)
        {
            Ozmar::Component* other = gameObject.GetComponentPtrAtIndex(k);
            if (other != nullptr && other != &component && other != &dependent && IsComponentSubclassOfMonoClass(*other, requiredClass))
                return true;
        }
        if (replacement == nullptr)
            return false;
        const ScriptingManager* manager = GetScriptingManagerPtr();
        const Ozmar::Type* nativeType = manager != nullptr ? manager->NativeTypeForScriptingClass(requiredClass) : nullptr;
        return nativeType != nullptr && replacement->IsDerivedFrom(nativeType);
    }

    bool CanDestroyComponent(Ozmar::Component& component, bool forceDestroy)
    {
        if (IsScriptComponent(component))
        {
            ScriptComponentInterface* scripts = GetScriptComponentInterface();
            if (scripts != nullptr && scripts->HasWillDestroyComponentRun(component))
            {
                LogDestructionError(kDestroyedMultipleTimes, nullptr);
                return false;
            }
        }
        GameObject* gameObject = component.GetGameObjectPtr();
        if (gameObject == nullptr)
            return true;
        if ((GetExecutionRestrictions() & kNoImmediateDestroy) != 0)
        {
            LogDestructionError("Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.", &component);
            return false;
        }
        if (gameObject->IsDestroying())
        {
            LogDestructionError(kDestroyedMultipleTimes, nullptr);
            return false;
        }
        if (gameObject->IsActivating())
        {
            LogDestructionError("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject);
            return false;
        }
        if (!forceDestroy)
        {
            core::string reason;
            if (!CanRemoveComponent(component, &reason))
            {
                LogDestructionError(reason.c_str(), &component);
                return false;
            }
        }
        if (component.Is<Transform>())
        {
            const char* className = component.GetType()->GetName();
            const core::string message = Format("Can't destroy %s component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the %s component is not allowed.",
                className, gameObject->GetName(), className);
            LogDestructionError(message.c_str(), &component);
            return false;
        }
        return true;
    }

    bool CanDestroyGameObject(GameObject& gameObject)
    {
        if ((GetExecutionRestrictions() & kNoImmediateDestroy) != 0)
        {
            LogDestructionError("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.", &gameObject);
            return false;
        }
        if (gameObject.IsDestroying())
        {
            LogDestructionError(kDestroyedMultipleTimes, nullptr);
            return false;
        }
        if (gameObject.IsActivating())
        {
            LogDestructionError(kGameObjectInActivation, &gameObject);
            return false;
        }
        Transform* transform = TransformOf(gameObject);
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        GameObject* parentGameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        const uint32_t visitingChildren = GameObject::kActivatingChildren | GameObject::kDeactivatingChildren;
        if (parentGameObject != nullptr && (parentGameObject->GetActivationState() & visitingChildren) != 0)
        {
            LogDestructionError("Cannot destroy GameObject while it's parent is being activated or deactivated.", &gameObject);
            return false;
        }
        return true;
    }

    void DestroyComponent(Ozmar::Component& component)
    {
        const int instanceID = component.GetInstanceID();
        GameObject* gameObject = component.GetGameObjectPtr();
        if (gameObject == nullptr)
        {
            component.WillDestroyComponent();
            DestroySingleObject(&component);
            return;
        }
        if (gameObject->IsActive())
        {
            component.Deactivate(kDeactivateDestroyComponent);
            if (!StillResolvesTo(instanceID, &component))
                return;
        }
        component.WillDestroyComponent();
        if (!StillResolvesTo(instanceID, &component))
            return;
        // The callbacks may have moved the component; its back pointer is current.
        gameObject = component.GetGameObjectPtr();
        const int index = gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
        if (index == -1)
            DebugStringToFile("Component Removing internal failure", __FILE__, __LINE__, -1, kError);
        else
            gameObject->RemoveComponentAtIndex(index);
        DestroySingleObject(&component);
    }
}

void DestroyObjectHighLevel(Object* object, bool forceDestroy)
{
    PROFILER_AUTO(gDestroyMarker);
    if (CanDestroyObject(object, forceDestroy))
        DestroyObjectHighLevel_Internal(object, forceDestroy);
}

bool CanDestroyObject(Object* object, bool forceDestroy)
{
    if (object == nullptr)
        return true;
    if (object->Is<Ozmar::Component>())
        return CanDestroyComponent(static_cast<Ozmar::Component&>(*object), forceDestroy);
    if (object->Is<GameObject>())
        return CanDestroyGameObject(static_cast<GameObject&>(*object));
    if (IsAssetBundle(*object))
    {
        LogDestructionError("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.", object);
        return false;
    }
    return true;
}

void DestroyObjectHighLevel_Internal(Object* object, bool)
{
    if (object == nullptr)
        return;
    if (object->Is<Ozmar::Component>())
        DestroyComponent(static_cast<Ozmar::Component&>(*object));
    else if (object->Is<GameObject>())
        DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
    else if (!IsAssetBundle(*object))
        DestroySingleObject(object);
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    const int instanceID = gameObject.GetInstanceID();
    // Every behaviour of the hierarchy hears of its deactivation before any
    // hears of its destruction.
    gameObject.Deactivate(kDeactivateDestroyGameObject);
    if (!StillResolvesTo(instanceID, &gameObject))
        return;

    size_t count = 0;
    PreDestroyRecursive(gameObject, &count);

    if (Transform* transform = TransformOf(gameObject))
    {
        if (transform->IsSceneRoot())
            OzmarScene::RemoveRootFromScene(*transform, true);
        transform->RemoveFromParent(Transform::kRemoveFromParentForDestruction);
    }
    if (count == 0)
        return;

    BatchDelete batch;
    CreateBatchDelete(batch, count);
    DestroyGameObjectRecursive(gameObject, batch);
    CommitBatchDelete(batch);
}

void PreDestroyRecursive(GameObject& gameObject, size_t* count)
{
    WalkHierarchy(
        gameObject,
        [count](GameObject& visited) {
            if (visited.IsActivating())
            {
                LogDestructionError(kGameObjectInActivation, &visited);
                return kSkipSubtree;
            }
            visited.WillDestroyGameObject();
            *count += size_t(visited.GetComponentCount()) + 1;
            return kVisitChildren;
        },
        [](GameObject&) {});
}

void DestroyGameObjectRecursive(GameObject& gameObject, BatchDelete& batch)
{
    WalkHierarchy(
        gameObject,
        [](GameObject& visited) {
            // Its descendants were not told either (the notification pass
            // skipped them with it): they stay alive with it.
            if (!visited.IsActivating())
                return kVisitChildren;
            return LeaveAlive(visited) ? kSkipDetachedSubtree : kSkipSubtree;
        },
        [&batch](GameObject& done) {
            for (int i = 0; i < done.GetComponentCount(); ++i)
            {
                if (Ozmar::Component* component = done.GetComponentPtrAtIndex(i))
                    AddToBatchDeleteAndMakeUnpersistent(*component, batch);
            }
            AddToBatchDeleteAndMakeUnpersistent(done, batch);
        });
}

void AddToBatchDeleteAndMakeUnpersistent(Object& object, BatchDelete& batch)
{
    if (object.IsPersistent())
    {
        if (IPersistentManager* manager = GetIPersistentManager())
            manager->MakeObjectUnpersistent(object.GetInstanceID(), kUnpersistDropFileData);
    }
    AddObjectToBatchDelete(batch, &object);
}

bool CanRemoveComponent(Ozmar::Component& component, core::string* reason)
{
    return CanReplaceComponent(component, component.Is<Transform>() ? TypeOf<Transform>() : nullptr, reason);
}

bool CanReplaceComponent(Ozmar::Component& component, const Ozmar::Type* replacement, core::string* reason)
{
    if (reason != nullptr)
        reason->clear();
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    const Ozmar::Type* componentType = component.GetType();
    if (componentType == TypeOf<Transform>())
    {
        if (reason != nullptr)
            *reason = Format("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                gameObject->GetName());
        return false;
    }

    const Ozmar::Type* behaviourType = MonoBehaviourTypeByName();
    ScriptComponentInterface* scripts = GetScriptComponentInterface();
    const ScriptingClassPtr componentClass = ScriptClassOf(component);
    core::string dependents;
    bool dependencyFound = false;
    int sameKindCount = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Ozmar::Component* other = gameObject->GetComponentPtrAtIndex(i);
        if (other == nullptr)
            continue;
        const Ozmar::Type* otherType = other->GetType();
        for (const Ozmar::Type* required : FindRequiredComponentsForComponent(otherType))
        {
            if (replacement != nullptr && replacement->IsDerivedFrom(required))
                continue;
            if (!componentType->IsDerivedFrom(required))
                continue;
            AppendDependent(dependents, otherType->GetName());
            dependencyFound = true;
            break;
        }

        const ScriptingClassPtr otherClass = otherType == behaviourType ? ScriptClassOf(*other) : nullptr;
        if (otherClass != nullptr)
        {
            dynamic_array<ScriptingClassPtr> requiredClasses(kMemTempAlloc);
            if (scripts != nullptr)
                scripts->RequiredComponentsOf(otherClass, requiredClasses);
            for (ScriptingClassPtr requiredClass : requiredClasses)
            {
                if (!IsComponentSubclassOfMonoClass(component, requiredClass))
                    continue;
                if (IsScriptRequirementSatisfied(*gameObject, component, *other, requiredClass, replacement))
                    continue;
                AppendDependent(dependents, Format("%s (Script)", scripting_class_get_name(otherClass)).c_str());
                dependencyFound = true;
            }
            if (otherClass == componentClass)
                ++sameKindCount;
        }
        else if (otherType == componentType)
            ++sameKindCount;
    }

    if (dependencyFound && sameKindCount <= 1)
    {
        if (reason != nullptr)
        {
            const core::string displayName = componentClass != nullptr
                ? Format("%s (Script)", scripting_class_get_name(componentClass))
                : core::string(componentType->GetName());
            *reason = Format("Can't remove %s because %s depends on it", displayName.c_str(), dependents.c_str());
        }
        return false;
    }
    return true;
}

bool CheckAllowDestruction(Object* object)
{
    const uint32_t kDontAllowDestruction = 64;
    if (object == nullptr || (uint32_t(object->GetHideFlags()) & kDontAllowDestruction) == 0)
        return true;
    const core::string message = Format("Destroying object \"%s\" is not allowed at this time.", object->GetName());
    LogDestructionError(message.c_str(), object);
    return false;
}
