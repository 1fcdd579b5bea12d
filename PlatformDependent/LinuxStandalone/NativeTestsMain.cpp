// Entry of the development test executable: runs the built-in suites without
// starting the player.

#include "PlatformDependent/LinuxStandalone/NativeTestsLeakGate.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Profiler/MemoryProfiler.h"
#include "Runtime/Scripting/ExecutionOrderManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFileManager.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"
#include "Runtime/Testing/NativeTestHarness.h"
#include "Runtime/Utilities/Argv.h"

int main(int argc, char** argv)
{
    SetupArgv(argc, const_cast<const char**>(argv));
    const bool runsTests = HasARGV("runNativeTests");
    // Suites run against the engine's statically registered services (the
    // profiler manager and the like), as the player's own test run does.
    RuntimeInitialize();
    // Classes and messages are set up as the player's start-up does.
    InitializeAllClassesAndMessages();
    ManagerContextInitializeClasses();
    ExecutionOrderManager::InitializeClass();
    AwakeFromLoadQueue::InitializeClass();
    // Reading serialized files is prepared as at the player's start-up: the
    // deprecated-class remap table, then the persistent manager with the
    // standard converters.
    SerializedFileManager::Initialize();
    InitPathNamePersistentManager();
    // The suites run with the project's tag manager installed, as the
    // player's test run does.
    TagManager* tagManager = CreateObjectFromCode<TagManager>();
    SetManagerPtrInContext(ManagerContext::kTagManager, tagManager);
    int result = RunNativeTestHarness();
    // Suites over the managed runtime start it once for the whole process.
    StopMonoLayerRuntime();
    DestroySingleObject(tagManager);
    CleanupPersistentManager();
    CleanupStdConverters();
    SerializedFileManager::Cleanup();
    ExecutionOrderManager::CleanupClass();
    CleanupAllClassesAndMessages();
    // Ends with the report of the engine memory still allocated.
    RuntimeCleanup();
    if (result == 0 && runsTests && !NativeTestsLeakGate::IsEmptyRun()
        && !NativeTestsLeakGate::Check(MemoryProfiler::GetLastReportedAllocatedMemory()))
        result = 1;
    return result;
}
