#include "Runtime/Scripting/ScriptingMessages.h"

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/LazyScriptCache.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    const char kRestrictedWarning[] = "SendMessage cannot be called during Awake, CheckConsistency, or OnValidate.";

    // In memory, else loaded; null once destroyed.
    GameObject* FindGameObject(int instanceID)
    {
        if (instanceID == 0)
            return nullptr;
        Object* object = Object::LookUpInstanceID(instanceID);
        if (object == nullptr)
            object = ReadObjectFromPersistentManager(instanceID);
        return object != nullptr && object->Is<GameObject>() ? static_cast<GameObject*>(object) : nullptr;
    }

    int GameObjectID(const Transform* transform)
    {
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        return gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    }
}

namespace Scripting
{
    bool SendScriptingMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
    {
        if (!gameObject.IsActive())
            return false;
        if ((GetExecutionRestrictions() & kNoSendMessage) != 0)
            DebugStringToFile(kRestrictedWarning, __FILE__, __LINE__, -1, kScriptingWarning);

        const int instanceID = gameObject.GetInstanceID();
        // Only the exact script component type receives messages.
        const uint32_t scriptType = TypeOf<MonoBehaviour>()->GetRuntimeTypeIndex();
        GameObject* current = &gameObject;
        bool called = false;
        for (int index = 0; index < current->GetComponentCount(); ++index)
        {
            if (current->GetComponentTypeIndexAtIndex(index) != scriptType)
                continue;
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(current->GetComponentAtIndex(index));
            ScriptingClassPtr klass = behaviour.GetMonoReference().GetClass();
            if (klass == nullptr || !behaviour.HasInstance())
                continue;
            ScriptingMethodPtr method = FindMethodCached(klass, methodName);
            if (method == nullptr)
                continue;
            behaviour.InvokeMethodOrCoroutineChecked(method, value);
            current = FindGameObject(instanceID);
            if (current == nullptr)
                return true;
            called = true;
        }
        return called;
    }

    bool SendScriptingMessageUpwards(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
    {
        bool called = false;
        int instanceID = gameObject.GetInstanceID();
        // Each parent is read only after the call on its child; a receiver
        // that destroyed the object it was called on ends the walk.
        for (GameObject* current = &gameObject; current != nullptr;)
        {
            called = SendScriptingMessage(*current, methodName, value) || called;
            current = FindGameObject(instanceID);
            Transform* transform = current != nullptr ? current->QueryComponent<Transform>() : nullptr;
            instanceID = GameObjectID(transform != nullptr ? transform->GetParent() : nullptr);
            current = FindGameObject(instanceID);
        }
        return called;
    }

    bool BroadcastScriptingMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
    {
        // Depth first without recursion: the identifiers still to visit, the
        // next one last, so deep hierarchies need no deep native stack.
        dynamic_array<int> pending(kMemTempAlloc);
        pending.push_back(gameObject.GetInstanceID());
        bool called = false;
        while (!pending.empty())
        {
            const int instanceID = pending.back();
            pending.resize_uninitialized(pending.size() - 1);
            GameObject* current = FindGameObject(instanceID);
            if (current == nullptr)
                continue;
            called = SendScriptingMessage(*current, methodName, value) || called;

            current = FindGameObject(instanceID);
            Transform* transform = current != nullptr ? current->QueryComponent<Transform>() : nullptr;
            if (transform == nullptr)
                continue;
            for (int child = transform->GetChildrenCount(); child-- > 0;)
                pending.push_back(GameObjectID(&transform->GetChild(child)));
        }
        return called;
    }

    bool SendScriptingMessage(GameObject& gameObject, const core::string& methodName, ScriptingObjectPtr value, int)
    {
        return SendScriptingMessage(gameObject, methodName.c_str(), value);
    }

    bool SendScriptingMessageUpwards(GameObject& gameObject, const core::string& methodName, ScriptingObjectPtr value, int)
    {
        return SendScriptingMessageUpwards(gameObject, methodName.c_str(), value);
    }

    bool BroadcastScriptingMessage(GameObject& gameObject, const core::string& methodName, ScriptingObjectPtr value, int)
    {
        return BroadcastScriptingMessage(gameObject, methodName.c_str(), value);
    }
}
