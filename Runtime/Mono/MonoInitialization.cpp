#include "Runtime/Mono/MonoInitialization.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Mono/DebuggerAttach.h"
#include "Runtime/Mono/LoadMono.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoGCHandleBackend.h"
#include "Runtime/Mono/MonoLibraryFallback.h"
#include "Runtime/Mono/MonoPathContainer.h"
#include "Runtime/Mono/MonoSignalHandlers.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/RegisterAllInternalCalls.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingCoverage.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingGCInstrumentation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingProfiler.h"
#include "Runtime/Scripting/ScriptingThread.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>

namespace
{
    // The runtime's label bound to the "MonoDomain" root; set from start-up
    // to clean-up.
    MemLabelId* s_MonoDomainContainer = nullptr;

    profiling::Marker gInitializeMonoMarker(1, "Initialize Mono", 0);

    const char kLatestRootVersion[] = "v4.0.30319";
    const char kLegacyRootVersion[] = "v2.0.50727";

    bool IsLatestRuntime()
    {
        return ScriptingManager::GetScriptingRuntimeVersion() != kScriptingRuntimeVersionLegacy;
    }

    // "gc-max-time-slice" as a decimal in 0..INT_MAX; anything else counts as
    // absent.
    int ReadMaxTimeSlice()
    {
        const char* const value = BootConfig::GetValue("gc-max-time-slice");
        if (value == nullptr || value[0] == '\0')
            return 0;
        long long slice = 0;
        for (const char* digit = value; *digit != '\0'; ++digit)
        {
            if (*digit < '0' || *digit > '9')
                return 0;
            slice = slice * 10 + (*digit - '0');
            if (slice > INT_MAX)
                return 0;
        }
        return int(slice);
    }

    void ParseSingleOption(const char* option)
    {
        char* options[] = { const_cast<char*>(option) };
        mono_jit_parse_options(1, options);
    }

    void PassCollectorOptions(int maxTimeSlice, bool validateWriteBarriers)
    {
        if (!IsLatestRuntime())
            return;
        char option[96];
        if (validateWriteBarriers)
            snprintf(option, sizeof(option), "--gc-params=strict-wbarriers,incremental=%d", maxTimeSlice);
        else if (maxTimeSlice != 0)
            snprintf(option, sizeof(option), "--gc-params=incremental=%d", maxTimeSlice);
        else
            return;
        ParseSingleOption(option);
    }

    std::vector<core::string> SearchFolders(const std::vector<core::string>& assemblyFolders)
    {
        const core::string override = GetFirstValueForARGV("overrideMonoSearchPath");
        if (override.empty() || !IsDirectoryCreated(override))
            return assemblyFolders;
        std::vector<core::string> folders;
        folders.reserve(assemblyFolders.size() + 1);
        folders.push_back(override);
        folders.insert(folders.end(), assemblyFolders.begin(), assemblyFolders.end());
        return folders;
    }

    void CreateDomainContainer()
    {
        NewWithLabelConstructor<MemLabelId> memory(kMemMono, alignof(MemLabelId), "Managers", "MonoDomain", __FILE__, __LINE__);
        s_MonoDomainContainer = new (memory.GetMemory()) MemLabelId(memory.GetLabel());
        if (memory.HasPushedRoot())
            pop_allocation_root();
    }

    void SetDefaultAction(int signal)
    {
        struct sigaction action;
        memset(&action, 0, sizeof(action));
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }

    // Steps from the root domain on; false when it could not be created.
    bool StartRootDomain(int argc, const char** argv, const core::string& dataFolder)
    {
        static const char* const kNoArguments[] = { "" };
        if (argv == nullptr)
        {
            argc = 1;
            argv = const_cast<const char**>(kNoArguments);
        }
        mono_ozmar_runtime_set_main_args(argc, const_cast<char**>(argv));
        mono_ozmar_set_data_dir(dataFolder.c_str());
        ScriptingCoverage::InstallCoverageAtScriptingRuntimeStartupIfNeeded();

        MonoDomain* const domain = mono_jit_init_version("Ozmar Root Domain", IsLatestRuntime() ? kLatestRootVersion : kLegacyRootVersion);
        if (domain == nullptr)
            return false;
        mono_config_parse(nullptr);
        mono_thread_set_main(scripting_thread_current());

        const core::string executable = GetApplicationPath();
        mono_ozmar_domain_set_config(domain, GetApplicationFolder().c_str(), (executable + ".config").c_str());
        mono_ozmar_set_embeddinghostname("Ozmar");
        // Legacy policy: an unhandled exception on a managed thread does not
        // end the process.
        mono_runtime_unhandled_exception_policy_set(0);

        SetScriptingGCHandleBackend(&GetMonoGCHandleBackend());
        RegisterAllInternalCalls();
        profiling::ScriptingProfiler::Initialize();
        INVOKE_GLOBAL_CALLBACK(loadedScriptingRuntime);
        return true;
    }
}

bool LoadAndInitializeMono(const std::vector<core::string>& assemblyFolders, const core::string& configFolder, core::string dataFolder,
    const core::string& libraryPath, int argc, const char** argv, bool (*beforeInitialize)())
{
    if (!LoadMono(libraryPath))
        return false;
    if (beforeInitialize != nullptr && !beforeInitialize())
        return false;
    if (InitializeMonoFromMain(assemblyFolders, configFolder, dataFolder, argc, argv, false))
        return true;
    printf_console("mono: initialization failed\n");
    return false;
}

bool InitializeMonoFromMain(const std::vector<core::string>& assemblyFolders, core::string configFolder, core::string dataFolder, int argc,
    const char** argv, bool debugFlag)
{
    const int maxTimeSlice = ReadMaxTimeSlice();
    // The key's value is not read: "false" switches the validation on too.
    const bool validateWriteBarriers = BootConfig::HasKey("validate-write-barriers");
    if (validateWriteBarriers)
    {
        SetupGCInstrumentation();
        mono_ozmar_gc_disable();
    }

    profiler_begin(&gInitializeMonoMarker);
    RegisterMonoLibraryFallbacks(GetApplicationNativeLibsPath().c_str());
    g_MonoClassUserDataOffset = mono_class_get_userdata_offset();

    CreateDomainContainer();
    const bool pushedRoot = push_allocation_root(*s_MonoDomainContainer, true);
    MonoPathContainer::StaticInitialize();
    GiveDebuggerChanceToAttachIfRequired();
    SetupMonoPaths(SearchFolders(assemblyFolders), configFolder);
    SetupSignalHandlers();
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    PassCollectorOptions(maxTimeSlice, validateWriteBarriers);

    const core::string debuggerOptions = GetMonoDebuggerAgentOptions(debugFlag);
    if (!debuggerOptions.empty())
    {
        printf_console("Using monoOptions %s\n", debuggerOptions.c_str());
        ParseSingleOption(debuggerOptions.c_str());
    }
    mono_debug_init(1);
    if (mono_profiler_load != nullptr)
    {
        const core::string profiler = GetFirstValueForARGV("monoProfiler");
        if (!profiler.empty())
            mono_profiler_load(profiler.c_str());
    }

    const bool started = StartRootDomain(argc, argv, dataFolder);

    if (pushedRoot)
        pop_allocation_root();
    profiler_end(&gInitializeMonoMarker);
    return started;
}

void SetupMonoPaths(const std::vector<core::string>& assemblyFolders, const core::string& configFolder)
{
    for (size_t i = 0; i < assemblyFolders.size(); ++i)
        printf_console("Mono path[%d] = '%s'\n", int(i), assemblyFolders[i].c_str());
    printf_console("Mono config path = '%s'\n", configFolder.c_str());

    core::string firstFolder = assemblyFolders.front();
    core::string config = configFolder;
    ConvertSeparatorsToPlatform(firstFolder);
    ConvertSeparatorsToPlatform(config);
    mono_set_dirs(firstFolder.c_str(), config.c_str());

    // Each folder ends with a NUL, and two more end the list.
    core::string joined(kMemTempAlloc);
    for (const core::string& folder : assemblyFolders)
    {
        joined.append(folder);
        joined.push_back('\0');
    }
    joined.push_back('\0');
    joined.push_back('\0');
    ConvertSeparatorsToPlatform(joined);
    mono_set_assemblies_path_null_separated(joined.c_str());

    StoreGlobalMonoPaths(assemblyFolders);
}

void CleanupMono()
{
    profiling::ScriptingProfiler::Shutdown();
    RegisterLogPreprocessor(nullptr);
    VerifyHeapIfNeeded();
    mono_ozmar_jit_cleanup(mono_get_root_domain());
    SetScriptingGCHandleBackend(nullptr);
    SetDefaultAction(SIGSEGV);
    SetDefaultAction(SIGABRT);
    MonoPathContainer::StaticDestroy();
    if (s_MonoDomainContainer != nullptr)
    {
        const MemLabelId label = *s_MonoDomainContainer;
        free_alloc_internal(s_MonoDomainContainer, label);
        s_MonoDomainContainer = nullptr;
    }
}

const MemLabelId* GetMonoDomainContainer()
{
    return s_MonoDomainContainer;
}

bool IsMonoInitialized()
{
    return s_MonoDomainContainer != nullptr;
}
