#include "Generated/ScriptingUtilityProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

bool Scripting::OzmarEngine::ScriptingUtilityProxy::IsManagedCodeWorking()
{
    const CoreScriptingClasses* const table = &GetCoreScriptingClasses();
    const ScriptingMethodPtr method = table != nullptr ? table->ScriptingUtility_IsManagedCodeWorking : nullptr;
    if (method == nullptr)
        return false;
    ScriptingInvocation invocation(method);
    return invocation.Invoke<bool>();
}
