// The internal calls of OzmarEngine.JsonUtility.
#include "Modules/JSONSerialize/Public/JSONSerializeModule.h"
#include "Modules/JSONSerialize/Public/JSONUtility.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"

_MonoString* JsonUtility_CUSTOM_ToJsonInternal(_MonoObject* obj, bool prettyPrint)
{
    if (obj == nullptr)
        Scripting::RaiseArgumentNullException("obj");
    const core::string text = ToJsonInternal(ScriptingObjectPtr(obj), prettyPrint);
    return scripting_string_new(text.c_str(), int(text.size()));
}

_MonoObject* JsonUtility_CUSTOM_FromJsonInternal(_MonoString* json, _MonoObject* objectToOverwrite, _MonoReflectionType* type)
{
    const core::string text = json != nullptr ? scripting_cpp_string_for(ScriptingStringPtr(json)) : core::string();
    const ScriptingClassPtr klass = type != nullptr ? scripting_class_from_systemtypeinstance(ScriptingSystemTypeObjectPtr(type)) : nullptr;
    ScriptingExceptionPtr exception;
    ScriptingObjectPtr result = FromJsonInternal(text, ScriptingObjectPtr(objectToOverwrite), klass, &exception);
    if (!exception.IsNull())
        scripting_raise_exception(exception);
    return static_cast<_MonoObject*>(result);
}

void RegisterJsonUtilityBindings()
{
    scripting_add_internal_call("OzmarEngine.JsonUtility::ToJsonInternal", reinterpret_cast<const void*>(&JsonUtility_CUSTOM_ToJsonInternal));
    scripting_add_internal_call("OzmarEngine.JsonUtility::FromJsonInternal", reinterpret_cast<const void*>(&JsonUtility_CUSTOM_FromJsonInternal));
}
