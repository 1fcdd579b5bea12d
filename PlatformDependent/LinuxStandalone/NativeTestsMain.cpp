// Entry of the development test executable: runs the built-in suites without
// starting the player.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Testing/NativeTestHarness.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

int main(int argc, char** argv)
{
    SetupArgv(argc, const_cast<const char**>(argv));
    // Suites run against the engine's statically registered services (the
    // profiler manager and the like), as the player's own test run does.
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    // Classes are registered and numbered as the player's start-up does.
    RegisterAllClasses();
    TypeManager::Get().InitializeAllTypes();
    TypeManager::Get().CallInitializeTypes();
    ManagerContextInitializeClasses();
    const int result = RunNativeTestHarness();
    TypeManager::Get().CleanupAllTypes();
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    return result;
}
