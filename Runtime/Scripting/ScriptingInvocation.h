#pragma once
// The one way native code calls a managed method: an invocation built on the
// caller's stack names the method, the receiver and the engine object the
// call runs for, carries the arguments, and is invoked. A thrown exception is
// handed back through the caller's slot and, unless logException is cleared,
// logged with the context's instance identifier; it never crosses into
// native code. Runs on the calling thread, which must be attached to the
// runtime.

#include "Runtime/Scripting/ScriptingArguments.h"

class ScriptingInvocation : public ScriptingArguments
{
public:
    explicit ScriptingInvocation(ScriptingMethodPtr method);
    ScriptingInvocation(ScriptingObjectPtr object, ScriptingMethodPtr method);
    // The method of the name in the object's class, any parameter count.
    ScriptingInvocation(ScriptingObjectPtr object, const char* methodName);
    // The class by assembly file, namespace and name, then its method of the
    // name with any parameter count; null method when either is missing.
    ScriptingInvocation(const char* assemblyName, const char* namespaceName, const char* className, const char* methodName);

    // Every field below to its default.
    void SetDefaults();

    // The call: the method's result, null when it threw (*exception then
    // holds what it threw). The exception slot must not be null; the flag
    // goes to the runtime call, which ignores it.
    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception, bool convertArguments);
    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception) { return Invoke(exception, false); }
    ScriptingObjectPtr Invoke();

    // Typed results: void, bool, int, ScriptingObjectPtr, ScriptingArrayPtr,
    // ScriptingStringPtr; the zero value when the method threw.
    template<typename T>
    T Invoke(ScriptingExceptionPtr* exception);
    template<typename T>
    T Invoke()
    {
        ScriptingExceptionPtr exception;
        return Invoke<T>(&exception);
    }

    // Logs and answers false when the call could not be made as set up.
    bool Check();
    // Null when Check fails; else Invoke, a local slot standing in for a
    // null one.
    ScriptingObjectPtr InvokeChecked(ScriptingExceptionPtr* exception);

    void AdjustArgumentsToMatchMethod() { ScriptingArguments::AdjustArgumentsToMatchMethod(method); }

    ScriptingMethodPtr method;
    ScriptingObjectPtr object; // null for a static method
    void* valueTypeTarget; // an unboxed value-type receiver, used when object is null
    int exceptionContextInstanceID;
    ScriptingClassPtr profilerClass;
    ScriptingMethodPtr profilerMethod;
    bool logException;
};

template<> void ScriptingInvocation::Invoke<void>(ScriptingExceptionPtr* exception);
template<> bool ScriptingInvocation::Invoke<bool>(ScriptingExceptionPtr* exception);
template<> int ScriptingInvocation::Invoke<int>(ScriptingExceptionPtr* exception);
template<> ScriptingObjectPtr ScriptingInvocation::Invoke<ScriptingObjectPtr>(ScriptingExceptionPtr* exception);
template<> ScriptingArrayPtr ScriptingInvocation::Invoke<ScriptingArrayPtr>(ScriptingExceptionPtr* exception);
template<> ScriptingStringPtr ScriptingInvocation::Invoke<ScriptingStringPtr>(ScriptingExceptionPtr* exception);
