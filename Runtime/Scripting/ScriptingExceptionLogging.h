#pragma once
// Where every managed exception that reaches native code and is not handed
// back to a script ends: offered first to a log handler a script installed,
// else written as one exception record with its message, both forms of its
// stack trace and the script location, tied to the engine object the script
// ran for. The calling thread must be attached to the runtime.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

namespace Scripting
{
    // message, when given, goes in front of the exception's own (no
    // separator). Log callbacks pass false for passToLogCallbacks.
    void LogException(ScriptingExceptionPtr exception, int instanceID, const char* message, bool passToLogCallbacks);
    // The record alone, without asking the script handler.
    void LogExceptionFromManaged(ScriptingExceptionPtr exception, int instanceID, const char* message, bool passToLogCallbacks);
    // A new object with its parameterless constructor run; what it throws is
    // logged. Null only when the runtime could not allocate.
    ScriptingObjectPtr RuntimeCreateAndInitObjectLogException(ScriptingClassPtr klass);
}
