#include "Runtime/Interfaces/CoreModule.h"

namespace
{
    bool s_CoreModuleInitialized;

    // The core has nothing of its own to set up or tear down as a module.
    void InternalInitializeModule_Core() {}
    void InternalCleanupModule_Core() {}
}

void InitializeModule_Core()
{
    if (s_CoreModuleInitialized)
        return;
    s_CoreModuleInitialized = true;
    InternalInitializeModule_Core();
}

void CleanupModule_Core()
{
    if (!s_CoreModuleInitialized)
        return;
    s_CoreModuleInitialized = false;
    InternalCleanupModule_Core();
}

bool IsModuleInitialized_Core()
{
    return s_CoreModuleInitialized;
}
