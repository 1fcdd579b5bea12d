#pragma once
// Each module's registration and hooks, for X in the build's module list
// and Jobs: RegisterModule_X (C linkage), RegisterModuleClasses_X,
// InitializeModule_X, CleanupModule_X and IsModuleInitialized_X.
// RegisterModule_SharedInternals registers nothing and has no hooks.

#define MODULE(Name)                                 \
    extern "C" void RegisterModule_##Name();         \
    void RegisterModuleClasses_##Name();             \
    void InitializeModule_##Name();                  \
    void CleanupModule_##Name();                     \
    bool IsModuleInitialized_##Name();
#define EMPTY_MODULE(Name) extern "C" void RegisterModule_##Name();
#include "Generated/ModuleList.h"
MODULE(Jobs)
#undef MODULE
#undef EMPTY_MODULE
