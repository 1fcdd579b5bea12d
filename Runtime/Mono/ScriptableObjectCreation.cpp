#include "Runtime/Mono/ScriptableObjectCreation.h"

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

namespace
{
    // A native script object of the class, holding the instance.
    MonoBehaviour* NewScriptObject(ScriptingClassPtr klass, ScriptingObjectPtr instance)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        {
            MonoScriptCacheLock lock;
            behaviour->GetMonoReference().SetScriptCache(FindOrCreateMonoScriptCache(klass, behaviour, 0));
        }
        behaviour->GetMonoReference().SetInstance(behaviour, instance);
        return behaviour;
    }

    void ScriptableObject_CUSTOM_CreateScriptableObject(MonoObject* self)
    {
        Scripting::CreateEngineScriptableObject(ScriptingObjectPtr(self));
    }
}

namespace Scripting
{
    ScriptingObjectPtr CreateScriptableObjectWithType(ScriptingSystemTypeObjectPtr type, bool applyDefaults)
    {
        ScriptingClassPtr klass = scripting_class_from_systemtypeinstance(type);
        if (klass == nullptr)
            return ScriptingObjectPtr();
        // Bound before the constructor runs, so the constructor's own
        // binding call finds it done.
        ScriptingObjectPtr instance = scripting_object_new(klass);
        if (instance.IsNull())
            return ScriptingObjectPtr();
        MonoBehaviour* behaviour = NewScriptObject(klass, instance);
        ScriptingExceptionPtr exception = nullptr;
        scripting_object_invoke_default_constructor(instance, &exception);
        if (applyDefaults)
            MonoBehaviour::ResetAndApplyDefaultReferencesOnNewMonoBehaviour(*behaviour, true);
        return behaviour->GetInstance();
    }

    void CreateEngineScriptableObject(ScriptingObjectPtr instance)
    {
        if (instance.IsNull() || GetCachedPtrFromScriptingWrapper(instance) != nullptr)
            return;
        if (g_ThreadAndSerializationSafeCheckBitField != kThreadSafeCheckMainThread)
        {
            ThreadAndSerializationSafeCheck::ReportError("ScriptableObject.ctor");
            return;
        }
        ScriptingClassPtr klass = scripting_object_get_class(instance);
        const char* nameSpace = scripting_class_get_namespace(klass);
        const char* name = scripting_class_get_name(klass);
        DebugStringToFile(Format("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.", nameSpace,
                              nameSpace[0] != 0 ? "." : "", name, name),
            __FILE__, __LINE__, -1, kScriptingWarning);
        MonoBehaviour* behaviour = NewScriptObject(klass, instance);
        MonoBehaviour::ResetAndApplyDefaultReferencesOnNewMonoBehaviour(*behaviour, true);
    }

    void ResetAndApplyDefaultInstances(Object& object)
    {
        if (object.Is<MonoBehaviour>())
            MonoBehaviour::ResetAndApplyDefaultReferencesOnNewMonoBehaviour(static_cast<MonoBehaviour&>(object), true);
    }
}

void RegisterScriptableObjectBindings()
{
    mono_add_internal_call("OzmarEngine.ScriptableObject::CreateScriptableObject", reinterpret_cast<const void*>(&ScriptableObject_CUSTOM_CreateScriptableObject));
}
