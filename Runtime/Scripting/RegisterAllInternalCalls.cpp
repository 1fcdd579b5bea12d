#include "Runtime/Scripting/RegisterAllInternalCalls.h"

#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"

namespace
{
    // The core binding tables register here, one call each, in table order.
    void RegisterCoreBindings()
    {
        RegisterScriptableObjectBindings();
    }
}

void RegisterAllInternalCalls()
{
    RegisterCoreBindings();
    ModuleManager& modules = ModuleManager::Get();
    modules.Load();
    modules.GetRegisterICallsCallbacks().Invoke();
}
