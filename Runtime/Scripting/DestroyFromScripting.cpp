#include "Runtime/Scripting/DestroyFromScripting.h"

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Interfaces/IAssetBundle.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Transform/Transform.h"

namespace
{
    void DisableGameObjectAndDirectChildren(GameObject& gameObject)
    {
        Scripting::DisableBehaviours(&gameObject);
        // A script's OnDisable may change the hierarchy: the count is read
        // again after each child, and the transform looked up once more.
        for (int i = 0;; ++i)
        {
            const Transform* transform = gameObject.QueryComponent<Transform>();
            if (transform == nullptr || i >= transform->GetChildrenCount())
                return;
            Scripting::DisableBehaviours(transform->GetChild(i).GetGameObjectPtr());
        }
    }

    bool IsAssetBundle(const Object& object)
    {
        IAssetBundle* assetBundles = GetIAssetBundle();
        return assetBundles != nullptr && assetBundles->IsTypeAssetBundle(object.GetType());
    }

    bool MayBeUnloadedAlone(const Object& object)
    {
        if (object.Is<GameObject>() || IsAssetBundle(object) || object.Is<GlobalGameManager>())
            return false;
        return !object.Is<Ozmar::Component>() || HostsScriptableObject(object);
    }
}

void Scripting::DestroyObjectFromScripting(PPtr<Object> object, float delay, ScriptingExceptionPtr*)
{
    if (!IsWorldPlaying())
    {
        DebugStringToFile("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nDestroying an object in edit mode destroys it permanently.",
            __FILE__, __LINE__, -1, kError);
        return;
    }
    if (object.GetInstanceID() == 0)
        return;
    Object* resolved = object;
    if (resolved == nullptr)
        return;
    // A not-a-number delay fails the test, as a positive one does.
    if (delay <= 0.0f)
    {
        if (resolved->Is<Behaviour>())
            static_cast<Behaviour*>(resolved)->SetEnabled(false);
        else if (resolved->Is<GameObject>())
            DisableGameObjectAndDirectChildren(*static_cast<GameObject*>(resolved));
    }
    // A script's OnDisable may have destroyed it meanwhile.
    resolved = object;
    if (resolved == nullptr || !CheckAllowDestruction(resolved))
        return;
    DestroyObjectDelayed(resolved, delay);
}

void Scripting::DestroyObjectFromScriptingImmediate(Object* object, bool, ScriptingExceptionPtr* exception)
{
    if (exception != nullptr)
        *exception = ScriptingExceptionPtr();
    if (CheckAllowDestruction(object))
        DestroyObjectHighLevel(object, false);
}

void Scripting::UnloadAssetFromScripting(Object* object)
{
    if (object == nullptr)
        return;
    if (!object->IsPersistent())
    {
        DebugStringToFile("UnloadAsset can only be used on assets;", __FILE__, __LINE__, -1, kError, object->GetInstanceID());
        return;
    }
    if (!MayBeUnloadedAlone(*object))
    {
        DebugStringToFile("UnloadAsset may only be used on individual assets and can not be used on GameObject's / Components / AssetBundles or GameManagers",
            __FILE__, __LINE__, -1, kError, object->GetInstanceID());
        return;
    }
    if (TypeHostsManagedObject(*object->GetType()))
    {
        if (SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(object))
            reference->WillBeDestroyed(object);
    }
    UnloadObject(object);
}

void Scripting::DisableBehaviours(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    // Each OnDisable may add or remove components: the count is read again.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Ozmar::Component* component = gameObject->GetComponentPtrAtIndex(i);
        if (component != nullptr && component->Is<Behaviour>())
            static_cast<Behaviour*>(component)->SetEnabled(false);
    }
}
