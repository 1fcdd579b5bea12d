// ModuleManagerProbe <case>: a fresh process whose module manager has never
// loaded, for the module manager's tests (every test process registers its
// classes, and with them the modules, at start-up). Each case prints what
// it saw; the test compares.
//
// Cases:
//   load              Load once: the loaded flag, the order of the registered modules, the hook counts
//   load-twice        Load twice with a load callback, one that leaves while it runs, and a pending initialiser
//   hooks             every module's initialise hook, then internal calls and clean-up
//   shared-internals  SharedInternals' registration, then TLS's alone
#include "Generated/ModuleTables.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Modules/ModuleRegistrations.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace
{
    struct ProbedModule
    {
        const char* name;
        const ModuleSpec* (*getSpec)();
        bool (*isInitialized)();
    };

#define MODULE(Name) { #Name, &Get##Name##ModuleSpec, &IsModuleInitialized_##Name },
#define EMPTY_MODULE(Name)
    const ProbedModule kProbedModules[] = {
#include "Generated/ModuleList.h"
        MODULE(Jobs)
    };
#undef MODULE
#undef EMPTY_MODULE

    const char* ModuleNameOfSpec(const ModuleSpec* spec)
    {
        for (const ProbedModule& module : kProbedModules)
        {
            if (module.getSpec() == spec)
                return module.name;
        }
        return "?";
    }

    int CountInitialized()
    {
        int initialized = 0;
        for (const ProbedModule& module : kProbedModules)
            initialized += module.isInitialized() ? 1 : 0;
        return initialized;
    }

    int LoadOnce()
    {
        ModuleManager& manager = ModuleManager::Get();
        printf("loaded before %d\n", manager.IsLoaded() ? 1 : 0);
        manager.Load();
        const dynamic_array<const ModuleSpec*>& specs = manager.GetModuleSpecs();
        printf("loaded %d specs %d\n", manager.IsLoaded() ? 1 : 0, int(specs.size()));
        printf("order");
        for (const ModuleSpec* spec : specs)
            printf(" %s", ModuleNameOfSpec(spec));
        printf("\n");
        printf("hooks %d %d %d\n", int(manager.GetRegisterICallsCallbacks().GetNumRegistered()),
            int(manager.GetInitializeModuleCallbacks().GetNumRegistered()), int(manager.GetCleanupModuleCallbacks().GetNumRegistered()));
        return 0;
    }

    int s_LoadCallbackRuns;
    ModuleManager* s_LoadCallbackManager;
    void CountLoad(ModuleManager* manager)
    {
        ++s_LoadCallbackRuns;
        s_LoadCallbackManager = manager;
    }
    void LeaveWhileLoading(ModuleManager* manager) { manager->GetLoadCallbacks().Unregister(&LeaveWhileLoading); }

    int s_PendingInitializerRuns;
    void PendingInitializer(void*) { ++s_PendingInitializerRuns; }

    int LoadTwice()
    {
        ModuleManager& manager = ModuleManager::Get();
        manager.GetLoadCallbacks().Register(&LeaveWhileLoading);
        manager.GetLoadCallbacks().Register(&CountLoad);
        // Registered after the start-up pass: still pending when Load runs.
        RegisterRuntimeInitializeAndCleanup pending(&PendingInitializer, nullptr, 0);
        manager.Load();
        manager.Load();
        printf("load callbacks %d with manager %d left %d initializer %d specs %d\n", s_LoadCallbackRuns,
            s_LoadCallbackManager == &manager ? 1 : 0, int(manager.GetLoadCallbacks().GetNumRegistered()), s_PendingInitializerRuns,
            int(manager.GetModuleSpecs().size()));
        pending.Unregister();
        return 0;
    }

    int InitializeAndCleanUpEveryModule()
    {
        ModuleManager& manager = ModuleManager::Get();
        manager.Load();
        const int initializedBefore = CountInitialized();
        manager.GetInitializeModuleCallbacks().Invoke();
        const int initialized = CountInitialized();
        manager.GetRegisterICallsCallbacks().Invoke();
        manager.GetCleanupModuleCallbacks().Invoke();
        printf("initialised %d %d %d\n", initializedBefore, initialized, CountInitialized());
        return 0;
    }

    int RegisterSharedInternals()
    {
        RegisterModule_SharedInternals();
        ModuleManager& manager = ModuleManager::Get();
        printf("shared internals %d %d\n", int(manager.GetModuleSpecs().size()), int(manager.GetInitializeModuleCallbacks().GetNumRegistered()));
        RegisterModule_TLS();
        printf("TLS %d %d %d\n", int(manager.GetModuleSpecs().size()), int(manager.GetRegisterICallsCallbacks().GetNumRegistered()),
            manager.GetModuleSpecs()[0] == GetTLSModuleSpec() ? 1 : 0);
        return 0;
    }

    int Run(const char* name)
    {
        if (strcmp(name, "load") == 0)
            return LoadOnce();
        if (strcmp(name, "load-twice") == 0)
            return LoadTwice();
        if (strcmp(name, "hooks") == 0)
            return InitializeAndCleanUpEveryModule();
        if (strcmp(name, "shared-internals") == 0)
            return RegisterSharedInternals();
        return 2;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // The run-time services the modules' class registration needs (the type
    // registry among them), as in every engine process.
    RuntimeInitialize();
    const int result = Run(argv[1]);
    fflush(stdout);
    // Without the clean-ups, as a forked child of a test would end: only
    // the findings are printed.
    _exit(result);
}
