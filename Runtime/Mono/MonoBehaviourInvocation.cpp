// The guarded call of a script method with at most one argument, used by
// the life-cycle starts, script messages and coroutine starts.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <limits.h>
#include <math.h>
#include <string.h>

namespace
{
    // The runtime's type codes.
    enum
    {
        kTypeCodeFirstPrimitive = 2,
        kTypeCodeInt32 = 8,
        kTypeCodeSingle = 12,
        kTypeCodeDouble = 13,
        kTypeCodeString = 14,
        kTypeCodeValueType = 17,
        kTypeCodeClass = 18,
        kTypeCodeObject = 28,
    };

    int TypeCodeOfClass(ScriptingClassPtr klass)
    {
        return klass != nullptr ? scripting_type_get_type(scripting_class_get_type(klass)) : 0;
    }

    bool DerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr parent)
    {
        return klass != nullptr && parent != nullptr && (klass == parent || scripting_class_is_subclass_of(klass, parent));
    }

    // NaN gives 0 and values beyond the range saturate, since the plain
    // conversion is undefined there; within it, truncation toward zero.
    int SaturatingInt32(double value)
    {
        if (isnan(value))
            return 0;
        if (value >= double(INT_MAX))
            return INT_MAX;
        if (value <= double(INT_MIN))
            return INT_MIN;
        return int(value);
    }

    // Adds the argument when it fits the primitive parameter, converting
    // between Int32, Single and Double; false when it does not fit.
    bool AddPrimitive(ScriptingInvocation& invocation, int parameterCode, int argumentCode, ScriptingObjectPtr argument)
    {
        // Only a boxed primitive has a value to read.
        if (argumentCode < kTypeCodeFirstPrimitive || argumentCode > kTypeCodeDouble)
            return false;
        const void* value = scripting_object_unbox(argument);
        if (parameterCode == argumentCode)
        {
            invocation.AddStruct(value);
            return true;
        }
        double number = 0.0;
        if (argumentCode == kTypeCodeInt32)
        {
            int32_t integer;
            memcpy(&integer, value, sizeof(integer));
            number = integer;
        }
        else if (argumentCode == kTypeCodeSingle)
        {
            float single;
            memcpy(&single, value, sizeof(single));
            number = single;
        }
        else if (argumentCode == kTypeCodeDouble)
            memcpy(&number, value, sizeof(number));
        else
            return false;

        switch (parameterCode)
        {
            case kTypeCodeInt32:
                if (argumentCode == kTypeCodeInt32)
                    return false;
                invocation.AddInt(SaturatingInt32(number));
                return true;
            case kTypeCodeSingle:
                invocation.AddFloat(float(number));
                return true;
            case kTypeCodeDouble:
                invocation.AddDouble(number);
                return true;
            default:
                return false;
        }
    }

    // Adds the argument when it fits the method's one parameter.
    bool AddFittingArgument(ScriptingInvocation& invocation, ScriptingMethodPtr method, ScriptingObjectPtr argument)
    {
        ScriptingTypePtr parameterType = scripting_method_get_nth_argumenttype(method, 0);
        if (parameterType == nullptr)
            return false;
        const int parameterCode = scripting_type_get_type(parameterType);
        ScriptingClassPtr parameterClass = scripting_class_from_type(parameterType);
        ScriptingClassPtr argumentClass = scripting_object_get_class(argument);
        if (parameterCode >= kTypeCodeFirstPrimitive && parameterCode <= kTypeCodeDouble)
            return AddPrimitive(invocation, parameterCode, TypeCodeOfClass(argumentClass), argument);
        switch (parameterCode)
        {
            case kTypeCodeValueType:
                if (argumentClass != parameterClass)
                    return false;
                invocation.AddStruct(scripting_object_unbox(argument));
                return true;
            case kTypeCodeClass:
                if (!DerivesFrom(argumentClass, parameterClass))
                    return false;
                invocation.AddObject(argument);
                return true;
            case kTypeCodeString:
                if (TypeCodeOfClass(argumentClass) != kTypeCodeString)
                    return false;
                invocation.AddObject(argument);
                return true;
            case kTypeCodeObject:
                invocation.AddObject(argument);
                return true;
            default:
                return false;
        }
    }
}

ScriptingObjectPtr MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    const int parameterCount = scripting_method_get_argument_count(method);
    ScriptingInvocation invocation(GetInstance(), method);
    invocation.exceptionContextInstanceID = GetInstanceID();
    invocation.logException = false;
    if (parameterCount == 0)
        return invocation.Invoke(exception);

    const char* name = scripting_method_get_name(method);
    if (argument.IsNull() || parameterCount > 1)
    {
        const core::string failed = Format("Failed to call function %s of class %s\n", name, m_ManagedReference.GetScriptClassName().c_str());
        const core::string reason = argument.IsNull()
            ? Format("Calling function %s with no parameters but the function requires %d.", name, parameterCount)
            : Format("Calling function %s with 1 parameter but the function requires %d.", name, parameterCount);
        DebugStringToFile(failed + reason, __FILE__, __LINE__, -1, kError, GetInstanceID());
        return ScriptingObjectPtr();
    }

    if (AddFittingArgument(invocation, method, argument))
        return invocation.Invoke(exception);

    // The managed side converts what the native side cannot.
    ScriptingInvocation byName(GetCoreScriptingClasses().SetupCoroutine_InvokeMember);
    byName.exceptionContextInstanceID = GetInstanceID();
    byName.logException = false;
    byName.AddObject(GetInstance());
    byName.AddString(name);
    byName.AddObject(argument);
    return byName.Invoke(exception);
}

Coroutine* MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    // The script may destroy this behaviour: after the call only the
    // identifier tells whether it still exists.
    const int instanceID = GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeMethodOrCoroutineChecked(method, argument, &exception);
    if (exception != nullptr)
    {
        Scripting::LogException(exception, instanceID, nullptr, true);
        return nullptr;
    }
    if (result.IsNull() || Object::LookUpInstanceID(instanceID) != this)
        return nullptr;
    return HandleCoroutineReturnValue(method, result);
}

Coroutine* MonoBehaviour::HandleCoroutineReturnValue(ScriptingMethodPtr method, ScriptingObjectPtr returnValue)
{
    if (returnValue.IsNull() || !IsCoroutine(method, GetCommonScriptingClasses()))
        return nullptr;
    return CreateCoroutine(returnValue, method);
}
