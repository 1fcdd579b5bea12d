#include "Generated/OzmarSynchronizationContextProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

void Scripting::OzmarEngine::OzmarSynchronizationContextProxy::InitializeSynchronizationContext()
{
    const CoreScriptingClasses* const table = &GetCoreScriptingClasses();
    const ScriptingMethodPtr method = table != nullptr ? table->OzmarSynchronizationContext_InitializeSynchronizationContext : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Invoke<void>();
}

void Scripting::OzmarEngine::OzmarSynchronizationContextProxy::ExecuteTasks()
{
    // Called every frame, also by players without scripts.
    ScriptingMethodPtr const method = GetCoreScriptingMethodIfRunning(&CoreScriptingClasses::OzmarSynchronizationContext_ExecuteTasks);
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Invoke<void>();
}
