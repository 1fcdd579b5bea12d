#include "Runtime/Misc/GameObjectQueries.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Transform/Transform.h"

namespace
{
    const char* const kEmptyTagMessage = "Tag: tag name is null or empty.";

    void AppendComponentsDerivedFrom(const GameObject& gameObject, const Ozmar::Type* type, dynamic_array<Ozmar::Component*>& result)
    {
        const uint32_t first = type->GetRuntimeTypeIndex();
        const uint32_t count = type->GetDescendantCount();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentTypeIndexAtIndex(i) - first < count)
                result.push_back(gameObject.GetComponentPtrAtIndex(i));
        }
    }

    // Pre-order over the transform tree: a heap stack of (transform, next
    // child) frames keeps the order without recursion.
    template<typename Visit>
    void WalkPreOrder(const GameObject& root, Visit visit)
    {
        struct Frame
        {
            Transform* transform;
            int nextChild;
        };
        if (!visit(root))
            return;
        Transform* rootTransform = root.QueryComponent<Transform>();
        if (rootTransform == nullptr)
            return;
        dynamic_array<Frame> stack(kMemTempAlloc);
        stack.push_back(Frame { rootTransform, 0 });
        while (!stack.empty())
        {
            Frame& top = stack.back();
            if (top.nextChild >= top.transform->GetChildrenCount())
            {
                stack.resize_uninitialized(stack.size() - 1);
                continue;
            }
            Transform& child = top.transform->GetChild(top.nextChild++);
            GameObject* childObject = child.GetGameObjectPtr();
            if (childObject == nullptr || !visit(*childObject))
                continue;
            Transform* childTransform = childObject->QueryComponent<Transform>();
            if (childTransform != nullptr)
                stack.push_back(Frame { childTransform, 0 });
        }
    }
}

GameObject* FindGameObjectWithTag(uint32_t tag)
{
    if (tag == 0)
        return nullptr;
    GameObjectManager::GameObjectList& tagged = GetGameObjectManager().m_TaggedNodes;
    for (GameObjectManager::GameObjectList::iterator it = tagged.begin(); it != tagged.end(); ++it)
    {
        GameObject* gameObject = (*it).GetData();
        if (uint32_t(gameObject->GetTag()) == tag)
            return gameObject;
    }
    return nullptr;
}

Camera* FindMainCamera()
{
    const uint32_t kMainCameraTag = 5;
    // Collected first: asking a camera whether it is enabled touches nothing
    // of the list, but the list is the manager's and stays its own.
    dynamic_array<GameObject*> tagged(kMemTempAlloc);
    GameObjectManager::GameObjectList& list = GetGameObjectManager().m_TaggedNodes;
    for (GameObjectManager::GameObjectList::iterator it = list.begin(); it != list.end(); ++it)
    {
        if (uint32_t((*it).GetData()->GetTag()) == kMainCameraTag)
            tagged.push_back((*it).GetData());
    }
    for (GameObject* gameObject : tagged)
    {
        Camera* camera = gameObject->QueryComponent<Camera>();
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

int ExtractTagThrowing(const core::string& name, ScriptingExceptionPtr* exception)
{
    if (name.empty())
    {
        *exception = Scripting::CreateArgumentException("%s", kEmptyTagMessage);
        return -1;
    }
    const int tag = int(GetTagManager().StringToTag(name));
    if (tag == -1)
        *exception = Scripting::CreateOzmarException("Tag: %s is not defined.", name.c_str());
    return tag;
}

int ExtractTagErroringObject(const core::string& name, Object* context)
{
    const int instanceID = context != nullptr ? context->GetInstanceID() : 0;
    if (name.empty())
    {
        DebugStringToFile(kEmptyTagMessage, __FILE__, __LINE__, -1, kError, instanceID);
        return -1;
    }
    const int tag = int(GetTagManager().StringToTag(name));
    if (tag == -1)
        DebugStringToFile(FormatString("Tag: %s is not defined.", name.c_str()), __FILE__, __LINE__, -1, kError, instanceID);
    return tag;
}

void GetComponentsInChildren(const GameObject& gameObject, bool includeInactive, const Ozmar::Type* type, dynamic_array<Ozmar::Component*>& result)
{
    WalkPreOrder(gameObject, [&](const GameObject& visited) {
        if (includeInactive || visited.IsActive())
            AppendComponentsDerivedFrom(visited, type, result);
        return true;
    });
}

template<bool kCheckActive>
void GetComponentsInChildrenImpl(GameObject& gameObject, const Ozmar::Type* type, dynamic_array<Ozmar::Component*>& result)
{
    WalkPreOrder(gameObject, [&](const GameObject& visited) {
        if (!kCheckActive || visited.IsActive())
            AppendComponentsDerivedFrom(visited, type, result);
        return true;
    });
}

template void GetComponentsInChildrenImpl<false>(GameObject&, const Ozmar::Type*, dynamic_array<Ozmar::Component*>&);
template void GetComponentsInChildrenImpl<true>(GameObject&, const Ozmar::Type*, dynamic_array<Ozmar::Component*>&);

Ozmar::Component* FindAncestorComponentImpl(GameObject& gameObject, const Ozmar::Type* type)
{
    Transform* transform = gameObject.QueryComponent<Transform>();
    for (; transform != nullptr; transform = transform->GetParent())
    {
        GameObject* current = transform->GetGameObjectPtr();
        if (current == nullptr)
            continue;
        if (Ozmar::Component* found = current->QueryComponentByType(type))
            return found;
    }
    return nullptr;
}

Ozmar::Component* GetComponentWithScript(const GameObject& gameObject, const Ozmar::Type* type, MonoScript* script)
{
    if (type != TypeOf<MonoBehaviour>())
        return gameObject.QueryComponentByType(type);
    const ScriptingClassPtr scriptClass = script != nullptr ? script->GetClass() : ScriptingClassPtr();
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ozmar::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr || !TypeHostsManagedObject(*component->GetType()))
            continue;
        const SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(component);
        if (reference == nullptr)
            continue;
        const ScriptingObjectPtr instance = reference->GetInstance(component);
        if (instance != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(instance), scriptClass))
            return component;
    }
    return nullptr;
}

Transform* GetTransformFromComponentOrGameObject(const Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->Is<Ozmar::Component>())
    {
        GameObject* gameObject = static_cast<const Ozmar::Component*>(object)->GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    }
    if (object->Is<GameObject>())
        return static_cast<const GameObject*>(object)->QueryComponent<Transform>();
    return nullptr;
}

void SendMessageToEveryone(const MessageIdentifier& message, MessageData data)
{
    dynamic_array<int, 0> identifiers(kMemTempAlloc);
    Object::FindInstanceIDsOfType(TypeOf<GameObject>(), identifiers, false);
    for (int instanceID : identifiers)
    {
        Object* object = Object::LookUpInstanceID(instanceID);
        if (object == nullptr || !object->Is<GameObject>())
            continue;
        GameObject* gameObject = static_cast<GameObject*>(object);
        if (gameObject->IsActive())
            gameObject->SendMessageAny(message, data);
    }
}

core::string GetSceneHierarchyPath(const Object* object)
{
    core::string path(kMemTempAlloc);
    dynamic_array<const char*> names(kMemTempAlloc);
    for (Transform* transform = GetTransformFromComponentOrGameObject(object); transform != nullptr; transform = transform->GetParent())
        names.push_back(transform->GetName());
    for (size_t i = names.size(); i-- > 0;)
    {
        if (!path.empty())
            path += "/";
        path += names[i] != nullptr ? names[i] : "";
    }
    return path;
}

core::string GetSceneHierarchyPathDescriptive(const Object* object)
{
    const core::string path = GetSceneHierarchyPath(object);
    if (path.empty())
        return core::string();
    core::string text("Scene hierarchy path \"");
    text += path;
    text += "\"";
    return text;
}

core::string OzmarObjectToString(Object* object)
{
    if (object == nullptr)
        return core::string("null");
    core::string typeText;
    const SerializableManagedRef* reference = TypeHostsManagedObject(*object->GetType()) ? IManagedObjectHost::GetManagedReference(object) : nullptr;
    if (reference != nullptr)
        typeText = reference->GetScriptFullClassName();
    else
        typeText = FormatString("OzmarEngine.%s", object->GetType()->GetName());
    const char* name = object->GetName();
    return FormatString("%s (%s)", name != nullptr ? name : "", typeText.c_str());
}
