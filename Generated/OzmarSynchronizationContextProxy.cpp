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
