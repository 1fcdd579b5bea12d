// Entry of the development test executable: runs the built-in suites without
// starting the player.

#include "PlatformDependent/LinuxStandalone/NativeTestsLeakGate.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Profiler/MemoryProfiler.h"
#include "Runtime/Testing/NativeTestHarness.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

int main(int argc, char** argv)
{
    SetupArgv(argc, const_cast<const char**>(argv));
    const bool runsTests = HasARGV("runNativeTests");
    // Suites run against the engine's statically registered services (the
    // profiler manager and the like), as the player's own test run does.
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    // Classes are registered and numbered as the player's start-up does.
    RegisterAllClasses();
    TypeManager::Get().InitializeAllTypes();
    // Messages are numbered before the class initialisers register their
    // handlers; the handler tables are resolved once all have.
    MessageHandler::Get().Initialize(TypeOf<Object>());
    TypeManager::Get().CallInitializeTypes();
    MessageHandler::Get().ResolveCallbacks();
    ManagerContextInitializeClasses();
    int result = RunNativeTestHarness();
    MessageHandler::Get().Cleanup();
    TypeManager::Get().CleanupAllTypes();
    // Clean-up ends with the report of the engine memory still allocated.
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    if (result == 0 && runsTests && !NativeTestsLeakGate::IsEmptyRun() && !NativeTestsLeakGate::IsWaived()
        && !NativeTestsLeakGate::Check(MemoryProfiler::GetLastReportedAllocatedMemory()))
        result = 1;
    return result;
}
