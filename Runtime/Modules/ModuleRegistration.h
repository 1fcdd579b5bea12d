#pragma once
// The one shape of every module's registration and of its initialise and
// clean-up hooks.

struct ModuleSpec;

// What RegisterModule_X hands the module manager.
struct ModuleHooks
{
    void (*registerClasses)();
    const ModuleSpec* (*getSpec)();
    void (*registerICalls)();
    void (*initialize)();
    void (*cleanup)();
};

// In this order: registers the module's classes, appends its description,
// then appends its internal-call registration, initialise and clean-up hooks
// (without user data) to the manager's arrays. Runs none of the hooks.
void RegisterModuleWithManager(const ModuleHooks& hooks);

// A module's initialised state: initialising an initialised module or
// cleaning up one that is not does nothing. The internal hooks may be null.
class ModuleInitializedFlag
{
public:
    void Initialize(void (*internalInitialize)());
    void Cleanup(void (*internalCleanup)());
    bool IsInitialized() const { return m_Initialized; }

private:
    bool m_Initialized = false;
};
