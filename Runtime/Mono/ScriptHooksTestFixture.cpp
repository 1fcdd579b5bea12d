#include "Runtime/Mono/ScriptHooksTestFixture.h"

#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/TestFixtures.h"

namespace
{
    MonoBehaviour* BehaviourOf(MonoObject* behaviour)
    {
        Object* object = Scripting::GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr(behaviour));
        return object != nullptr && object->Is<MonoBehaviour>() ? static_cast<MonoBehaviour*>(object) : nullptr;
    }

    MonoObject* StartCoroutineFromScript(MonoObject* behaviour, MonoString* name)
    {
        MonoBehaviour* target = BehaviourOf(behaviour);
        if (target == nullptr)
            return nullptr;
        const std::string text = ManagedText(reinterpret_cast<MonoObject*>(name));
        return target->StartCoroutineManaged(text.c_str(), ScriptingObjectPtr()).GetBackendPointer();
    }

    MonoObject* StartCoroutineFromEnumeratorFromScript(MonoObject* behaviour, MonoObject* routine)
    {
        MonoBehaviour* target = BehaviourOf(behaviour);
        return target != nullptr ? target->StartCoroutineManaged2(ScriptingObjectPtr(routine)).GetBackendPointer() : nullptr;
    }

    void RunReturnedEnumeratorFromScript(MonoObject* behaviour, MonoObject* routine, MonoString* methodName)
    {
        MonoBehaviour* target = BehaviourOf(behaviour);
        if (target == nullptr)
            return;
        ScriptingMethodPtr method = nullptr;
        if (methodName != nullptr)
            method = target->GetMonoReference().FindMethod(target, ManagedText(reinterpret_cast<MonoObject*>(methodName)).c_str());
        target->CreateCoroutine(ScriptingObjectPtr(routine), method);
    }

    void StopAllCoroutinesFromScript(MonoObject* behaviour)
    {
        if (MonoBehaviour* target = BehaviourOf(behaviour))
            target->StopAllCoroutines();
    }

    void DestroyFromScript(MonoObject* behaviour)
    {
        if (MonoBehaviour* target = BehaviourOf(behaviour))
            DestroyObjectHighLevel(target);
    }
}

namespace ScriptHooksTesting
{
    ScriptHooksFixture::ScriptHooksFixture()
        : classes(*scope.manager)
        , image(LoadTestAssembly(SCRIPT_HOOKS_FIXTURE_ASSEMBLY))
    {
        static bool registered = false;
        if (!registered)
        {
            mono_add_internal_call("ScriptHooksFixture.Native::StartCoroutine", reinterpret_cast<const void*>(&StartCoroutineFromScript));
            mono_add_internal_call("ScriptHooksFixture.Native::StartCoroutineFrom", reinterpret_cast<const void*>(&StartCoroutineFromEnumeratorFromScript));
            mono_add_internal_call("ScriptHooksFixture.Native::RunReturnedEnumerator", reinterpret_cast<const void*>(&RunReturnedEnumeratorFromScript));
            mono_add_internal_call("ScriptHooksFixture.Native::StopAllCoroutines", reinterpret_cast<const void*>(&StopAllCoroutinesFromScript));
            mono_add_internal_call("ScriptHooksFixture.Native::Destroy", reinterpret_cast<const void*>(&DestroyFromScript));
            registered = true;
        }
        gameObject = NewTestObject<GameObject>(false);
        gameObject->Activate();
        gameObjectID = gameObject->GetInstanceID();
        Take();
    }

    ScriptHooksFixture::~ScriptHooksFixture()
    {
        if (Object::LookUpInstanceID(gameObjectID) != nullptr)
            DestroyObjectHighLevel(gameObject);
        Take();
    }

    ScriptingClassPtr ScriptHooksFixture::Class(const char* name) const
    {
        return image != nullptr ? scripting_class_from_name(image, "ScriptHooksFixture", name) : nullptr;
    }

    ScriptingMethodPtr ScriptHooksFixture::Method(const char* className, const char* methodName) const
    {
        ScriptingClassPtr klass = Class(className);
        return klass != nullptr ? scripting_class_get_method_from_name(klass, methodName, -1) : nullptr;
    }

    MonoBehaviour* ScriptHooksFixture::Load(const char* className, bool enabled)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        behaviour->GetMonoReference().SetClass(behaviour, Class(className), ScriptingObjectPtr());
        if (!enabled)
            behaviour->SetEnabled(false);
        GameObject::AddComponentInternal(*gameObject, *behaviour);
        behaviour->AwakeFromLoad(kDidLoadFromDisk);
        return behaviour;
    }

    std::string ScriptHooksFixture::Take() const
    {
        return TakeFixtureCalls(image);
    }

    std::string ScriptHooksFixture::Frames(int count)
    {
        std::string calls;
        for (int i = 0; i < count; ++i)
        {
            Frame();
            calls += Take() + "|";
        }
        return calls;
    }
}
