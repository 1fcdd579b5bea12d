// Fuzz target of the command-line reader: the input is an argument vector,
// its arguments separated by zero bytes (at most 64), after a program name.
// Every query runs on it; the engine's own command line is put back after.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Utilities/Argv.h"

#include <string>
#include <vector>

namespace
{
const size_t kMaxArguments = 64;
// Switches the engine reads, and ones close to them.
const char* const kQueriedSwitches[] = { "batchmode", "nographics", "logFile", "password", "stackTraceLogType",
    "forceFullStacktrace", "CacheServerIPAddress", "quorlinServerPort", "noQuorlin", "systemallocator", "" };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    FuzzInput input(data, size);
    std::vector<std::string> arguments;
    arguments.push_back("player");
    while (!input.AtEnd() && arguments.size() < kMaxArguments)
        arguments.push_back(input.TakeText());
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const int argc = int(arguments.size());

    SetupArgv(argc, argv.data());
    for (const char* name : kQueriedSwitches)
    {
        const core::string nameText(name);
        const bool present = HasARGV(nameText);
        const std::vector<core::string> values = GetValuesForARGV(nameText);
        FuzzCheck(present || values.empty(), "values for a switch that is not there");
        FuzzCheck(GetFirstValueForARGV(nameText) == (values.empty() ? core::string() : values[0]), "first value differs from the values");
    }
    // Every argument may be a switch name too.
    for (int i = 1; i < argc; ++i)
    {
        if (arguments[i].size() > 1 && arguments[i][0] == '-')
            GetValuesForARGV(core::string(arguments[i].c_str() + 1));
    }
    for (int i = 0; i <= argc; ++i)
        GetValueFromCommandLine(i, argv.data());
    IsBatchmode();
    IsHeadless();
    IsHumanControllingUs();
    PrintARGV();
    std::vector<core::string> relaunch;
    AppendPersistentRelaunchArguments(relaunch);

    SetupArgv(FuzzEngineArgc(), FuzzEngineArgv());
    return 0;
}
