// Entry of the development test executable: runs the built-in suites without
// starting the player.

#include "Runtime/Testing/NativeTestHarness.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

int main(int argc, char** argv)
{
    SetupArgv(argc, const_cast<const char**>(argv));
    // Suites run against the engine's statically registered services (the
    // profiler manager and the like), as the player's own test run does.
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    const int result = RunNativeTestHarness();
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    return result;
}
