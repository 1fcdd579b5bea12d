#pragma once
// The build's per-module tables: each module's native class list, its
// required-component record and its internal-call registration, and
// the module list that registers every module in order.

#include "Runtime/Modules/ModuleSpec.h"

#define MODULE(Name)                                 \
    const ModuleSpec* Get##Name##ModuleSpec();       \
    void RegisterModuleClassesGenerated_##Name();   \
    void RegisterModuleICalls_##Name();
#define EMPTY_MODULE(Name)
#include "Generated/ModuleList.h"
MODULE(Jobs)
#undef MODULE
#undef EMPTY_MODULE

// Calls RegisterModule_X for every module of the list, in its order.
void RegisterModulesGenerated();
