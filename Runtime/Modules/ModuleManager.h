#pragma once
// The registry of engine modules. Every module registers its classes, its
// description and three hooks (internal-call registration, initialisation,
// clean-up) through its RegisterModule_X; start-up and shutdown then run the
// hooks in registration order. Main thread only; nothing is locked.

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Modules/ModuleSpec.h"
#include "Runtime/Utilities/dynamic_array.h"

class ModuleManager
{
public:
    // The process's manager, created on first use in the manager label.
    static ModuleManager& Get();

    explicit ModuleManager(const MemLabelId& label);

    // Once per process, whoever calls first: registers every module of the
    // build and then Jobs, runs the ordered run-time initialisers still
    // pending, invokes the load callbacks and marks the modules loaded.
    void Load();
    bool IsLoaded() const { return m_Loaded; }

    // Appended in registration order.
    void AddModuleSpec(const ModuleSpec* spec) { m_ModuleSpecs.push_back(spec); }
    const dynamic_array<const ModuleSpec*>& GetModuleSpecs() const { return m_ModuleSpecs; }

    // Invoked by engine initialisation without graphics, by the scripting
    // runtime's start and by engine clean-up, each after Load.
    CallbackArray& GetInitializeModuleCallbacks() { return m_InitializeModuleCallbacks; }
    CallbackArray& GetRegisterICallsCallbacks() { return m_RegisterICallsCallbacks; }
    CallbackArray& GetCleanupModuleCallbacks() { return m_CleanupModuleCallbacks; }
    // Invoked by Load with the manager.
    CallbackArray1<ModuleManager*>& GetLoadCallbacks() { return m_LoadCallbacks; }

    ModuleManager(const ModuleManager&) = delete;
    ModuleManager& operator=(const ModuleManager&) = delete;

private:
    CallbackArray m_InitializeModuleCallbacks;
    CallbackArray m_RegisterICallsCallbacks;
    CallbackArray m_CleanupModuleCallbacks;
    CallbackArray1<ModuleManager*> m_LoadCallbacks;
    dynamic_array<const ModuleSpec*> m_ModuleSpecs;
    bool m_Loaded;
};
