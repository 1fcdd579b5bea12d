#include "Runtime/Mono/ScriptServicesTestFixture.h"

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"
#include "Runtime/Transform/Transform.h"

namespace
{
    ScriptServicesTesting::ScriptServicesFixture* gCurrentFixture = nullptr;

    Ozmar::Component* ComponentOf(MonoObject* component)
    {
        Object* object = Scripting::GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr(component));
        return object != nullptr && object->Is<Ozmar::Component>() ? static_cast<Ozmar::Component*>(object) : nullptr;
    }

    void AddChildFromScript(MonoObject* component, uint8_t toParent, MonoString* className)
    {
        Ozmar::Component* receiver = ComponentOf(component);
        GameObject* parent = receiver != nullptr ? receiver->GetGameObjectPtr() : nullptr;
        if (parent != nullptr && toParent)
        {
            Transform* transform = parent->QueryComponent<Transform>();
            Transform* up = transform != nullptr ? transform->GetParent() : nullptr;
            parent = up != nullptr ? up->GetGameObjectPtr() : nullptr;
        }
        if (parent == nullptr || gCurrentFixture == nullptr)
            return;
        const std::string name = ManagedText(reinterpret_cast<MonoObject*>(className));
        gCurrentFixture->AddScript(*gCurrentFixture->NewGameObject(name.c_str(), parent), name.c_str());
    }

    void AddScriptFromScript(MonoObject* component, MonoString* className)
    {
        Ozmar::Component* receiver = ComponentOf(component);
        if (receiver != nullptr && receiver->GetGameObjectPtr() != nullptr && gCurrentFixture != nullptr)
            gCurrentFixture->AddScript(*receiver->GetGameObjectPtr(), ManagedText(reinterpret_cast<MonoObject*>(className)).c_str());
    }

    void DestroyGameObjectFromScript(MonoObject* component)
    {
        Object* object = Scripting::GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr(component));
        if (object != nullptr && object->Is<Ozmar::Component>())
            DestroyObjectHighLevel(static_cast<Ozmar::Component*>(object)->GetGameObjectPtr());
    }

    // The entry test of the engine's internal calls.
    void CheckedSendMessage()
    {
        if (g_ThreadAndSerializationSafeCheckBitField != kThreadSafeCheckMainThread)
            ThreadAndSerializationSafeCheck::ReportError("SendMessage");
    }
}

namespace ScriptServicesTesting
{
    ScriptServicesFixture::ScriptServicesFixture()
        : classes(*scope.manager)
        , image(LoadTestAssembly(SCRIPT_SERVICES_FIXTURE_ASSEMBLY))
    {
        static bool registered = false;
        if (!registered)
        {
            mono_add_internal_call("ScriptServicesFixture.Native::DestroyGameObject", reinterpret_cast<const void*>(&DestroyGameObjectFromScript));
            mono_add_internal_call("ScriptServicesFixture.Native::CheckedSendMessage", reinterpret_cast<const void*>(&CheckedSendMessage));
            mono_add_internal_call("ScriptServicesFixture.Native::AddChild", reinterpret_cast<const void*>(&AddChildFromScript));
            mono_add_internal_call("ScriptServicesFixture.Native::AddScript", reinterpret_cast<const void*>(&AddScriptFromScript));
            registered = true;
        }
        gCurrentFixture = this;
        Take();
    }

    ScriptServicesFixture::~ScriptServicesFixture()
    {
        gCurrentFixture = nullptr;
        for (int id : madeIDs)
        {
            if (Object* object = Object::LookUpInstanceID(id))
                DestroyObjectHighLevel(object);
        }
        Take();
    }

    ScriptingClassPtr ScriptServicesFixture::Class(const char* name, const char* nameSpace) const
    {
        return image != nullptr ? scripting_class_from_name(image, nameSpace, name) : nullptr;
    }

    GameObject* ScriptServicesFixture::NewGameObject(const char* name, GameObject* parent)
    {
        GameObject* gameObject = CreateGameObject(core::string(name), "Transform", nullptr);
        if (parent != nullptr)
            gameObject->QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>());
        else
            madeIDs.push_back(gameObject->GetInstanceID());
        return gameObject;
    }

    MonoBehaviour* ScriptServicesFixture::AddScript(GameObject& gameObject, const char* className, bool enabled)
    {
        return AddScriptOfClass(gameObject, Class(className), enabled);
    }

    MonoBehaviour* ScriptServicesFixture::AddScriptOfClass(GameObject& gameObject, ScriptingClassPtr klass, bool enabled)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        GameObject::AddComponentInternal(gameObject, *behaviour);
        if (!enabled)
            behaviour->SetEnabled(false);
        if (klass != nullptr)
            behaviour->GetMonoReference().SetClass(behaviour, klass, ScriptingObjectPtr());
        behaviour->AwakeFromLoad(kDidLoadFromDisk);
        return behaviour;
    }

    MonoBehaviour* ScriptServicesFixture::NewScriptObject(const char* className)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        madeIDs.push_back(behaviour->GetInstanceID());
        if (ScriptingClassPtr klass = Class(className))
            behaviour->GetMonoReference().SetClass(behaviour, klass, ScriptingObjectPtr());
        return behaviour;
    }

    std::string ScriptServicesFixture::Take() const
    {
        return TakeFixtureCalls(image);
    }

    std::string ScriptServicesFixture::Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
        return Take();
    }
}
