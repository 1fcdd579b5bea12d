#include "Runtime/Utilities/Argv.h"

#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogConsole.h"

#include <string.h>

namespace
{
    int gArgc = 0;
    const char** gArgv = nullptr;

    enum KnownArg
    {
        kBatchmode,
        kHeadless,
        kNoGraphics,
        kTestRun,
        kAutomated,
        kKnownArgCount
    };
    bool gKnownArgs[kKnownArgCount] = {};

    // Switches a relaunch of the player carries over; null-terminated.
    const char* const persistentRelaunchArgs[] = {
        "CacheServerIPAddress",
        "quorlinServerPort",
        "noQuorlin",
        "enablePackageManagerTraces",
        nullptr,
    };

    char FoldCase(char c)
    {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }

    bool EqualsIgnoringCase(const char* a, const char* b, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
        {
            if (FoldCase(a[i]) != FoldCase(b[i]))
                return false;
        }
        return true;
    }

    // Whether the argument is "-" followed by exactly the name.
    bool IsSwitch(const char* argument, const char* name, size_t nameLength)
    {
        return argument[0] == '-' && strlen(argument + 1) == nameLength && EqualsIgnoringCase(argument + 1, name, nameLength);
    }

    bool IsValue(const char* argument)
    {
        if (argument[0] == '\0')
            return false;
        if (argument[0] != '-')
            return true;
        return argument[1] == '\0' || (argument[1] >= '0' && argument[1] <= '9');
    }

    bool HasSwitch(const char* name)
    {
        const size_t nameLength = strlen(name);
        for (int i = 0; i < gArgc; ++i)
        {
            if (IsSwitch(gArgv[i], name, nameLength))
                return true;
        }
        return false;
    }
}

void SetupArgv(int argc, const char** argv)
{
    gArgc = argc;
    gArgv = argv;

    gKnownArgs[kBatchmode] = HasSwitch("batchmode");
    gKnownArgs[kHeadless] = HasSwitch("headless");
    gKnownArgs[kNoGraphics] = HasSwitch("nographics");
    gKnownArgs[kTestRun] = HasSwitch("runTests") || HasSwitch("runEditorTests") || HasSwitch("runNativeTests");
    gKnownArgs[kAutomated] = HasSwitch("automated");
    ApplyStackTraceLogTypeSwitches();
}

int GetArgc()
{
    return gArgc;
}

const char** GetArgv()
{
    return gArgv;
}

bool HasARGV(const core::string& name)
{
    return HasSwitch(name.c_str());
}

std::vector<core::string> GetValuesForARGV(const core::string& name)
{
    std::vector<core::string> values;
    const size_t nameLength = name.length();
    for (int i = 0; i < gArgc; ++i)
    {
        if (!IsSwitch(gArgv[i], name.c_str(), nameLength))
            continue;
        for (int j = i + 1; j < gArgc && IsValue(gArgv[j]); ++j)
            values.push_back(core::string(gArgv[j], kMemString));
        break;
    }
    return values;
}

core::string GetFirstValueForARGV(const core::string& name)
{
    const std::vector<core::string> values = GetValuesForARGV(name);
    return values.empty() ? core::string(kMemString) : values[0];
}

const char* GetValueFromCommandLine(int index, const char** argv)
{
    if (index < 0 || argv == nullptr || argv[index] == nullptr)
        return nullptr;
    return IsValue(argv[index]) ? argv[index] : nullptr;
}

bool IsBatchmode()
{
    return gKnownArgs[kBatchmode];
}

void SetIsBatchmode(bool batchmode)
{
    gKnownArgs[kBatchmode] = batchmode;
}

bool IsHeadless()
{
    return gKnownArgs[kHeadless] || (gKnownArgs[kBatchmode] && gKnownArgs[kNoGraphics]) || BootConfig::HasKey("headless");
}

bool IsTestRun()
{
    return gKnownArgs[kTestRun];
}

bool IsAutomated()
{
    return gKnownArgs[kAutomated];
}

bool IsHumanControllingUs()
{
    return !(IsBatchmode() || IsAutomated() || IsTestRun());
}

bool IsBuildingBuiltinResources()
{
    return false;
}

bool IsBuildingAnyResources()
{
    return false;
}

void PrintARGV()
{
    for (int i = 0; i < gArgc; ++i)
    {
        if (i > 0 && strcmp(gArgv[i - 1], "-password") == 0)
            printf_console("(hidden)\n");
        else
            printf_console("%s\n", gArgv[i]);
    }
}

void AppendPersistentRelaunchArguments(std::vector<core::string>& arguments)
{
    for (const char* const* name = persistentRelaunchArgs; *name != nullptr; ++name)
    {
        const core::string nameText(*name, kMemString);
        if (!HasARGV(nameText))
            continue;

        // "-" + name, compared with the list's entries by length and folded letters.
        const size_t switchLength = nameText.length() + 1;
        bool supplied = false;
        for (const core::string& argument : arguments)
        {
            if (argument.length() == switchLength && argument[0] == '-'
                && EqualsIgnoringCase(argument.c_str() + 1, *name, switchLength - 1))
            {
                supplied = true;
                break;
            }
        }
        if (supplied)
            continue;

        core::string switchText("-", kMemString);
        switchText += nameText;
        arguments.push_back(switchText);
        const core::string value = GetFirstValueForARGV(nameText);
        if (!value.empty())
            arguments.push_back(value);
    }
}
