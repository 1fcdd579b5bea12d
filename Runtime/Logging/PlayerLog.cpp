#include "Runtime/Logging/PlayerLog.h"

#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
    const int kLogFileFailureExitCode = 127;
    const char kLoggingToStandardOutput[] = "Logging to standard output instead.\n";
    // Two short lines; anything far larger is not an "app.info" worth reading.
    const uint64_t kMaxAppInfoBytes = 64 * 1024;

    core::string Text(const char* text)
    {
        return core::string(text, kMemTempAlloc);
    }

    [[noreturn]] void ExitBecause(const char* message)
    {
        print_realstdout(message, strlen(message));
        exit(kLogFileFailureExitCode);
    }

    // The chosen path with slashes only and its folders created.
    core::string PrepareRequestedPath(const char* switchName)
    {
        core::string path = GetFirstValueForARGV(Text(switchName));
        ConvertSeparatorsToOzmar(path);
        CreateDirectoryRecursive(DeleteLastPathNameComponent(path));
        return path;
    }

    core::string PlayerLogFolder()
    {
        // The persistent data base: "ozmar3d" under the configuration base.
        const core::string base = GetUserConfigFolder();
        if (base.empty())
            return core::string(kMemTempAlloc);
        core::string company(kMemTempAlloc);
        core::string product(kMemTempAlloc);
        GetApplicationVendorAndName(company, product);
        return AppendPathName(AppendPathName(base, company), product);
    }

    core::string PlayerLogPath(const char* fileName)
    {
        const core::string folder = PlayerLogFolder();
        if (folder.empty())
            return core::string(kMemTempAlloc);
        return AppendPathName(folder, Text(fileName));
    }
}

core::string GetStringFromEnv(const char* name)
{
    const char* value = name != nullptr ? getenv(name) : nullptr;
    return core::string(value != nullptr ? value : "", kMemString);
}

core::string GetCustomLogFile()
{
    return GetStringFromEnv("OZMAR_LOG_FILE");
}

bool GetApplicationVendorAndName(core::string& company, core::string& product)
{
    const core::string dataFolder = SelectDataFolder();
    if (company.empty())
        company = "Unknown Vendor";
    if (product.empty())
        product = "Unknown Ozmar Application";
    // Without a data folder there is no "app.info" to read; never fall back
    // to the current folder.
    if (dataFolder.empty())
        return false;

    const core::string path = AppendPathName(dataFolder, Text("app.info"));
    const uint64_t length = GetFileLength(path);
    if (length > kMaxAppInfoBytes)
    {
        printf_console("Ignoring %s: %llu bytes is too large for a company and a product name.\n", path.c_str(), (unsigned long long)length);
        return false;
    }
    core::string_with_label<kMemTempAllocId> text;
    if (!ReadStringFromFile(&text, path))
        return false;

    core::string* const targets[] = { &company, &product };
    size_t target = 0;
    size_t start = 0;
    while (start < text.size() && target < 2)
    {
        size_t end = text.find('\n', start);
        if (end == core::string::npos)
            end = text.size();
        if (end > start)
        {
            const core::string valid = MakeFileNameValid(core::string(text.c_str() + start, end - start, kMemTempAlloc));
            if (!valid.empty())
                *targets[target] = valid;
            ++target;
        }
        start = end + 1;
    }
    return true;
}

core::string GetPlayerConsoleLogPath()
{
    return core::string(PlayerLogPath("Player.log"), kMemString);
}

core::string GetPreviousPlayerConsoleLogPath()
{
    return core::string(PlayerLogPath("Player-prev.log"), kMemString);
}

core::string GetDefaultConsoleLogPath()
{
    return GetPlayerConsoleLogPath();
}

core::string GetPreviousDefaultConsoleLogPath()
{
    return GetPreviousPlayerConsoleLogPath();
}

bool TrySetupCleanedLogFile()
{
    const core::string path = PrepareRequestedPath("cleanedLogFile");
    FILE* file = path.empty() ? nullptr : fopen(path.c_str(), "w");
    if (file == nullptr)
    {
        printf_console("Unable to open log %s\n", path.c_str());
        return false;
    }
    InitializeCleanedLogFile(file);
    return true;
}

core::string TrySetupLogFile()
{
    core::string result(kMemString);
    const bool logFileRequested = HasARGV(Text("logfile"));
    if (logFileRequested)
        result = PrepareRequestedPath("logfile");

    const bool noLog = HasARGV(Text("nolog")) || BootConfig::HasKey("nolog") || IsHeadless();
    if (!noLog && result.empty())
    {
        result = GetPlayerConsoleLogPath();
        if (IsFileCreated(result) && !IsFileOrDirectoryInUse(result))
            MoveReplaceFile(result, GetPreviousPlayerConsoleLogPath());
    }

    if (!LogOutputToSpecificFile(result.c_str(), HasARGV(Text("appendlog"))))
    {
        // The file actually tried ("OZMAR_LOG_FILE" replaces the chosen one),
        // and why the system refused it.
        const int reason = errno;
        const core::string tried(GetConsoleLogPath(), kMemTempAlloc);
        const core::string line = Format("Unable to open log file %s: %s\n", tried.c_str(), strerror(reason));
        print_realstdout(line.c_str(), line.size());
        if (logFileRequested)
            ExitBecause("Unable to open log file, exiting.\n");
        // The console stays on standard output; say so instead of naming a
        // file that holds nothing.
        CloseConsole();
        result.clear();
        print_realstdout(kLoggingToStandardOutput, strlen(kLoggingToStandardOutput));
    }

    if (HasARGV(Text("cleanedLogFile")) && !TrySetupCleanedLogFile())
        ExitBecause("Unable to open cleaned log file, exiting.\n");

    return result;
}
