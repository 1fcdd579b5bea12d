#include "Runtime/Modules/ModuleManager.h"

#include "Generated/ModuleTables.h"
#include "Runtime/Modules/ModuleRegistrations.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<ModuleManager, true> s_ModuleManager(kMemManager, "ModuleManager", "s_ModuleManager", 0, false);
}

ModuleManager& ModuleManager::Get()
{
    return *s_ModuleManager;
}

ModuleManager::ModuleManager(const MemLabelId& label)
    : m_ModuleSpecs(label)
    , m_Loaded(false)
{
}

void ModuleManager::Load()
{
    if (m_Loaded)
        return;
    RegisterModulesGenerated();
    RegisterModule_Jobs();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    // Callbacks removed while they run are compacted away by the invocation.
    m_LoadCallbacks.Invoke(this);
    m_Loaded = true;
}
