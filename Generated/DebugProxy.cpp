#include "Generated/DebugProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

bool Scripting::OzmarEngine::DebugProxy::CallOverridenDebugHandler(ScriptingObjectPtr exception, ObjectProxy contextObject,
    ScriptingExceptionPtr* exceptionOut)
{
    const CoreScriptingClasses* const table = GetCoreScriptingClassesIfBuilt();
    const ScriptingMethodPtr method = table != nullptr ? table->Debug_CallOverridenDebugHandler : nullptr;
    if (method == nullptr)
        return false;
    ScriptingInvocation invocation(method);
    invocation.AddObject(exception);
    invocation.AddObject(contextObject.GetScriptingObject());
    ScriptingExceptionPtr local;
    invocation.logException = exceptionOut == nullptr;
    return invocation.Invoke<bool>(exceptionOut != nullptr ? exceptionOut : &local);
}
