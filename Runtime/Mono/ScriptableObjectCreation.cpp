#include "Runtime/Mono/ScriptableObjectCreation.h"

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

namespace
{
    MonoBehaviour* NewScriptComponentObject()
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        return behaviour;
    }

    void ScriptableObject_CUSTOM_CreateScriptableObject(MonoObject* self)
    {
        Scripting::CreateEngineScriptableObject(ScriptingObjectPtr(self));
    }
}

namespace Scripting
{
    ScriptingObjectPtr CreateScriptableObject(const core::string& className)
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        MonoScript* script = manager != nullptr ? manager->GetMonoScriptManager().FindRuntimeScript(className) : nullptr;
        if (script == nullptr)
        {
            DebugStringToFile(Format("Instance of %s couldn't be created because there is no script with that name.", className.c_str()), __FILE__, __LINE__, -1, kError);
            return ScriptingObjectPtr();
        }
        const MonoScriptType type = script->GetScriptType();
        if (type != kScriptTypeScriptableObjectDerived && type != kScriptTypeEditorScriptableObjectDerived)
        {
            DebugStringToFile(Format("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", className.c_str()), __FILE__,
                __LINE__, -1, kError);
            return ScriptingObjectPtr();
        }
        if (script->GetClass() == nullptr)
        {
            DebugStringToFile(Format("Instance of %s couldn't be created. All script needs to successfully compile first!", className.c_str()), __FILE__, __LINE__, -1,
                kError);
            return ScriptingObjectPtr();
        }
        MonoBehaviour* behaviour = NewScriptComponentObject();
        behaviour->GetMonoReference().SetScript(behaviour, PPtr<MonoScript>(script), ScriptingObjectPtr());
        MonoBehaviour::ResetAndApplyDefaultReferencesOnNewMonoBehaviour(*behaviour, true);
        return behaviour->GetInstance();
    }

    ScriptingObjectPtr CreateScriptableObjectWithType(ScriptingSystemTypeObjectPtr type, bool applyDefaults)
    {
        ScriptingClassPtr klass = scripting_class_from_systemtypeinstance(type);
        if (klass == nullptr)
            return ScriptingObjectPtr();
        MonoBehaviour* behaviour = NewScriptComponentObject();
        behaviour->GetMonoReference().SetClass(behaviour, klass, ScriptingObjectPtr());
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
        MonoBehaviour* behaviour = NewScriptComponentObject();
        behaviour->GetMonoReference().SetClass(behaviour, klass, instance);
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
