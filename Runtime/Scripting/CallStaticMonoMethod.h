#pragma once
// Calls of static managed methods without an invocation: by class and
// method name in the engine's namespaces, or by method with the runtime's
// argument vector. A thrown exception is logged and gives null; the caller
// clears *exception first.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

ScriptingObjectPtr CallStaticMonoMethod(const char* className, const char* methodName, void** arguments, ScriptingExceptionPtr* exception);
ScriptingObjectPtr CallStaticMonoMethod(const char* className, const char* methodName, void** arguments = nullptr);
// Refuses (with an error) a thread not attached to the runtime.
ScriptingObjectPtr CallStaticMonoMethod(ScriptingMethodPtr method, void** arguments, ScriptingExceptionPtr* exception);
