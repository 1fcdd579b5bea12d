#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <stdio.h>
#include <stdlib.h>

namespace
{
const char* gFuzzArguments[] = { "fuzz-target", "-systemallocator", "-stackTraceLogType", "None", nullptr };
const int kFuzzArgumentCount = int(sizeof(gFuzzArguments) / sizeof(gFuzzArguments[0])) - 1;

bool DropConsoleText(LogType, const char*, va_list)
{
    return false;
}

void StopEngine()
{
    SetLogEntryHandler(nullptr);
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
}

bool StartEngine()
{
    GetMemoryManager();
    SetupArgv(kFuzzArgumentCount, gFuzzArguments);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    SetLogEntryHandler(DropConsoleText);
    atexit(StopEngine);
    return true;
}
}

void FuzzEnsureEngineStarted()
{
    static const bool started = StartEngine();
    (void)started;
}

void FuzzEnsureClassesStarted()
{
    FuzzEnsureEngineStarted();
    static const bool started = []() {
        InitializeAllClassesAndMessages();
        atexit(CleanupAllClassesAndMessages);
        return true;
    }();
    (void)started;
}

int FuzzEngineArgc()
{
    return kFuzzArgumentCount;
}

const char** FuzzEngineArgv()
{
    return gFuzzArguments;
}

void FuzzCheck(bool condition, const char* what)
{
    if (condition)
        return;
    fprintf(stderr, "Fuzz check failed: %s\n", what);
    abort();
}
