#include "Runtime/Modules/ModuleRegistration.h"

#include "Runtime/Modules/ModuleManager.h"

void RegisterModuleWithManager(const ModuleHooks& hooks)
{
    hooks.registerClasses();
    ModuleManager& manager = ModuleManager::Get();
    manager.AddModuleSpec(hooks.getSpec());
    manager.GetRegisterICallsCallbacks().Register(hooks.registerICalls);
    manager.GetInitializeModuleCallbacks().Register(hooks.initialize);
    manager.GetCleanupModuleCallbacks().Register(hooks.cleanup);
}

void ModuleInitializedFlag::Initialize(void (*internalInitialize)())
{
    if (m_Initialized)
        return;
    m_Initialized = true;
    if (internalInitialize != nullptr)
        internalInitialize();
}

void ModuleInitializedFlag::Cleanup(void (*internalCleanup)())
{
    if (!m_Initialized)
        return;
    m_Initialized = false;
    if (internalCleanup != nullptr)
        internalCleanup();
}
