#include "Generated/OzmarSynchronizationContextProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThread.h"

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
    // Called every frame, also by players without scripts: never builds the table.
    const CoreScriptingClasses* const table = GetCoreScriptingClassesIfBuilt();
    if (table == nullptr || scripting_thread_current() == nullptr || table->OzmarSynchronizationContext_ExecuteTasks == nullptr)
        return;
    ScriptingInvocation invocation(table->OzmarSynchronizationContext_ExecuteTasks);
    invocation.Invoke<void>();
}
