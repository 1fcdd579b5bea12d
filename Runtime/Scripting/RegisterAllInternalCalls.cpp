#include "Runtime/Scripting/RegisterAllInternalCalls.h"

#include "Runtime/Modules/ModuleManager.h"

namespace
{
    // The core binding tables register here, one call each, in table order.
    void RegisterCoreBindings()
    {
    }
}

void RegisterAllInternalCalls()
{
    RegisterCoreBindings();
    ModuleManager& modules = ModuleManager::Get();
    modules.Load();
    modules.GetRegisterICallsCallbacks().Invoke();
}
