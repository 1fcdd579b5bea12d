#include "Runtime/Mono/LoadMono.h"

#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Modules/LoadDynamicLibrary.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

void* g_MonoModule = nullptr;

namespace
{
    core::string& MonoModulePath()
    {
        static core::string g_MonoModulePath;
        return g_MonoModulePath;
    }

    const char kMonoBleedingEdgeFrameworkDirectory[] = "MonoBleedingEdge";
    const char kMonoFrameworkDirectory[] = "Mono";
    const char kNewMonoLibraryName[] = "libmonobdwgc-2.0.so";
    const char kMonoLibraryName[] = "libmono.so";
    const char kPlatformFolder[] = "x86_64";

    bool IsLatest()
    {
        return ScriptingManager::GetScriptingRuntimeVersion() != kScriptingRuntimeVersionLegacy;
    }
}

const core::string& GetMonoModulePath()
{
    return MonoModulePath();
}

void DetectMonoVersion()
{
    const char* const key = "scripting-runtime-version";
    if (!BootConfig::HasKey(key))
        return;
    const char* const value = BootConfig::GetValue(key);
    if (value != nullptr && StrIEquals(value, "legacy"))
        ScriptingManager::SetScriptingRuntimeVersion(kScriptingRuntimeVersionLegacy);
    else if (value != nullptr && StrIEquals(value, "latest"))
        ScriptingManager::SetScriptingRuntimeVersion(kScriptingRuntimeVersionLatest);
    else
        printf_console("Invalid argument '%s' specified for boot config option 'scripting-runtime-version'\n", value != nullptr ? value : "");
}

void GetMonoPaths(core::string& libraryPath, core::string& runtimeFolder)
{
    core::string base = GetApplicationContentsPath();
    if (base.empty())
        base = AppendPathName(GetApplicationFolder(), "Data");
    runtimeFolder = AppendPathName(base, IsLatest() ? kMonoBleedingEdgeFrameworkDirectory : kMonoFrameworkDirectory);
    libraryPath = AppendPathName(AppendPathName(runtimeFolder, kPlatformFolder), IsLatest() ? kNewMonoLibraryName : kMonoLibraryName);
}

bool LoadMono(const core::string& libraryPath)
{
    void* const library = LoadDynamicLibrary(libraryPath, false);
    if (library == nullptr)
    {
        printf_console("Unable to load mono library from %s\n", libraryPath.c_str());
        return false;
    }
    g_MonoModule = library;
    MonoModulePath() = libraryPath;

    // Every missing required entry point is reported before giving up.
    bool allFound = true;
    const MonoFunctionEntry* const table = GetMonoFunctionTable();
    for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
    {
        const MonoFunctionEntry& entry = table[i];
        const bool required = entry.requirement == kMonoRequired;
        void* const symbol = LookupSymbol(library, entry.name, required ? kRequiredSymbol : kOptionalSymbol);
        entry.bind(symbol);
        if (symbol == nullptr && required)
        {
            printf_console("mono: function %s not found\n", entry.name);
            allFound = false;
        }
    }
    if (allFound)
        return true;

    printf_console("mono: function lookup failed\n");
    UnloadMono();
    return false;
}

void UnloadMono()
{
    if (g_MonoModule != nullptr)
        UnloadDynamicLibrary(g_MonoModule);
    g_MonoModule = nullptr;
    // The pointers bound so far aim into the closed library.
    ClearMonoFunctions();
    core::string().swap(MonoModulePath());
}
