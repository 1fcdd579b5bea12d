#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingClassQueries.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvokeProfiler.h"

namespace
{
    ScriptingMethodPtr MethodOfObject(ScriptingObjectPtr object, const char* methodName)
    {
        if (object.IsNull())
            return nullptr;
        return scripting_class_get_method_from_name(scripting_object_get_class(object), methodName, -1);
    }
}

ScriptingInvocation::ScriptingInvocation(ScriptingMethodPtr method_)
{
    SetDefaults();
    method = method_;
}

ScriptingInvocation::ScriptingInvocation(ScriptingObjectPtr object_, ScriptingMethodPtr method_)
{
    SetDefaults();
    object = object_;
    method = method_;
}

ScriptingInvocation::ScriptingInvocation(ScriptingObjectPtr object_, const char* methodName)
{
    SetDefaults();
    object = object_;
    method = MethodOfObject(object_, methodName);
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* namespaceName, const char* className, const char* methodName)
{
    SetDefaults();
    method = Scripting::GetMethod(assemblyName, namespaceName, className, methodName);
}

void ScriptingInvocation::SetDefaults()
{
    method = nullptr;
    object = nullptr;
    valueTypeTarget = nullptr;
    exceptionContextInstanceID = 0;
    profilerClass = nullptr;
    profilerMethod = nullptr;
    logException = true;
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exception, bool convertArguments)
{
    *exception = nullptr;
    void* const receiver = !object.IsNull() ? static_cast<void*>(object.GetBackendPointer()) : valueTypeTarget;
    profiling::Marker* const sample = scripting_invoke_profiler_begin(method, profilerClass, profilerMethod, object);
    const ScriptingObjectPtr result = scripting_method_invoke(method, receiver, *this, exception, convertArguments);
    if (sample != nullptr)
        profiler_end(sample);
    if (exception->IsNull())
        return result;
    if (logException)
        Scripting::LogException(*exception, exceptionContextInstanceID, nullptr, true);
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocation::Invoke()
{
    ScriptingExceptionPtr exception;
    return Invoke(&exception, false);
}

template<>
void ScriptingInvocation::Invoke<void>(ScriptingExceptionPtr* exception)
{
    Invoke(exception, false);
}

template<>
bool ScriptingInvocation::Invoke<bool>(ScriptingExceptionPtr* exception)
{
    const ScriptingObjectPtr result = Invoke(exception, false);
    if (!exception->IsNull() || result.IsNull())
        return false;
    return *static_cast<const bool*>(scripting_object_unbox(result));
}

template<>
int ScriptingInvocation::Invoke<int>(ScriptingExceptionPtr* exception)
{
    const ScriptingObjectPtr result = Invoke(exception, false);
    if (!exception->IsNull() || result.IsNull())
        return 0;
    return *static_cast<const int*>(scripting_object_unbox(result));
}

template<>
ScriptingObjectPtr ScriptingInvocation::Invoke<ScriptingObjectPtr>(ScriptingExceptionPtr* exception)
{
    return Invoke(exception, false);
}

template<>
ScriptingArrayPtr ScriptingInvocation::Invoke<ScriptingArrayPtr>(ScriptingExceptionPtr* exception)
{
    return scripting_cast_object_to_array(Invoke(exception, false));
}

template<>
ScriptingStringPtr ScriptingInvocation::Invoke<ScriptingStringPtr>(ScriptingExceptionPtr* exception)
{
    return Invoke(exception, false).ToScriptingString();
}

bool ScriptingInvocation::Check()
{
    if (method == nullptr)
    {
        DebugStringToFile("Failed to call function because it was null", __FILE__, __LINE__, -1, kError);
        return false;
    }
    if (!CheckArgumentsAgainstMethod(method))
        return false;
    const bool isInstance = scripting_method_is_instance(method);
    if (isInstance && object.IsNull())
    {
        DebugStringToFile(Format("Failed to call instance function %s because the no object was provided", scripting_method_get_name(method)),
            __FILE__, __LINE__, -1, kError, exceptionContextInstanceID);
        return false;
    }
    if (!isInstance && !object.IsNull())
    {
        DebugStringToFile(Format("Failed to call static function %s because an object was provided", scripting_method_get_name(method)),
            __FILE__, __LINE__, -1, kError, exceptionContextInstanceID);
        return false;
    }
    return true;
}

ScriptingObjectPtr ScriptingInvocation::InvokeChecked(ScriptingExceptionPtr* exception)
{
    if (!Check())
        return nullptr;
    ScriptingExceptionPtr local;
    return Invoke(exception != nullptr ? exception : &local, false);
}
