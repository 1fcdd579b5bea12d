// The managed runtime started from a built data folder the way the player
// finds it: the layer library in MonoBleedingEdge, bound by LoadMono, the
// corlib and the test assembly from Managed/. The runtime starts once per
// process, so each start runs in a child of the test process.
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/LoadMono.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace
{
    const char kRuntimeTestName[] = "DataFolderRuntime.LoadMono_FromABuiltDataFolder_BindsEveryRequiredName_RunsManagedCode";
    const char kFreshProcessVariable[] = "OZMAR_DATA_FOLDER_RUNTIME_FRESH_PROCESS";
    const char kFreshProcessLine[] = "runtime already loaded here: the test runs again in a fresh process";

    size_t CountBoundRequired(size_t& required)
    {
        size_t bound = 0;
        required = 0;
        for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
        {
            const MonoFunctionEntry& entry = GetMonoFunctionTable()[i];
            if (entry.requirement != kMonoRequired)
                continue;
            ++required;
            bound += entry.get() != nullptr ? 1 : 0;
        }
        return bound;
    }

    // A static corlib getter's result, or a method of the object it returns.
    MonoObject* CallCorlib(const char* space, const char* className, const char* method, MonoObject* target = nullptr)
    {
        MonoClass* const klass = mono_class_from_name(mono_get_corlib(), space, className);
        MonoMethod* const found = klass != nullptr ? mono_class_get_method_from_name(klass, method, 0) : nullptr;
        MonoObject* exception = nullptr;
        MonoObject* const result = found != nullptr ? mono_runtime_invoke(found, target, nullptr, &exception) : nullptr;
        return exception == nullptr ? result : nullptr;
    }

    int NativeCombine(int left, int right)
    {
        return left * 10 + right;
    }

    // In the child: prints one line per finding; the parent compares them.
    void StartRuntimeFromDataFolder(void* userData)
    {
        const std::string& folder = *static_cast<const std::string*>(userData);
        if (dlopen("libmonoboehm-2.0.so.1", RTLD_NOW | RTLD_NOLOAD) != nullptr)
        {
            // An earlier test of this process started the runtime; a fresh
            // process that has it loaded too cannot run the test at all.
            if (getenv(kFreshProcessVariable) != nullptr)
            {
                printf("runtime loaded before any test ran\n");
                fflush(stdout);
                _exit(1);
            }
            printf("%s\n", kFreshProcessLine);
            fflush(stdout);
            setenv(kFreshProcessVariable, "1", 1);
            const char* arguments[] = { "NativeTests", "-runNativeTests", kRuntimeTestName, nullptr };
            execv("/proc/self/exe", const_cast<char* const*>(arguments));
            _exit(3);
        }

        SetApplicationContentsPath(core::string(folder.c_str()));
        core::string libraryPath;
        core::string runtimeFolder;
        GetMonoPaths(libraryPath, runtimeFolder);
        printf("library %s\n", libraryPath.c_str());
        if (!LoadMono(libraryPath))
        {
            printf("LoadMono failed\n");
            fflush(stdout);
            _exit(1);
        }
        size_t required = 0;
        const size_t bound = CountBoundRequired(required);
        printf("bound %zu of %zu required\n", bound, required);

        const std::string managed = folder + "/Managed";
        const std::string etc = std::string(runtimeFolder.c_str()) + "/etc";
        mono_set_dirs(managed.c_str(), etc.c_str());
        std::string paths = managed;
        paths.push_back('\0');
        mono_set_assemblies_path_null_separated(paths.c_str());
        mono_config_parse(nullptr);
        MonoDomain* const domain = mono_jit_init_version("Ozmar Root Domain", "v4.0.30319");
        if (domain == nullptr)
        {
            printf("no root domain\n");
            fflush(stdout);
            _exit(1);
        }
        printf("root domain %s\n", ManagedText(CallCorlib("System", "AppDomain", "get_FriendlyName", CallCorlib("System", "AppDomain", "get_CurrentDomain"))).c_str());
        printf("runtime version %s\n", ManagedText(CallCorlib("System", "Version", "ToString", CallCorlib("System", "Environment", "get_Version"))).c_str());

        mono_add_internal_call("MonoLayerProbe.Probe::NativeCombine", reinterpret_cast<const void*>(&NativeCombine));
        MonoAssembly* const assembly = mono_domain_assembly_open(domain, (managed + "/MonoLayerProbe.dll").c_str());
        MonoClass* const probe = assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), "MonoLayerProbe", "Probe") : nullptr;
        MonoMethod* const callNative = probe != nullptr ? mono_class_get_method_from_name(probe, "CallNative", 2) : nullptr;
        MonoMethod* const throwing = probe != nullptr ? mono_class_get_method_from_name(probe, "Throw", 0) : nullptr;
        if (callNative == nullptr || throwing == nullptr)
        {
            printf("probe not found\n");
            fflush(stdout);
            _exit(1);
        }
        int left = 4;
        int right = 2;
        void* arguments[] = { &left, &right };
        MonoObject* exception = nullptr;
        MonoObject* const result = mono_runtime_invoke(callNative, nullptr, arguments, &exception);
        if (result != nullptr && exception == nullptr)
            printf("CallNative(4, 2) = %d\n", *static_cast<int*>(mono_object_unbox(result)));
        exception = nullptr;
        mono_runtime_invoke(throwing, nullptr, nullptr, &exception);
        printf("Throw gives %s\n", exception != nullptr ? mono_class_get_name(mono_object_get_class(exception)) : "no exception");
        fflush(stdout);
        // The runtime is not shut down: it cannot be, in a process that goes on.
        _exit(0);
    }
}

UNIT_TEST_SUITE(DataFolderRuntime)
{
    TEST(LoadMono_FromABuiltDataFolder_BindsEveryRequiredName_RunsManagedCode)
    {
        ScopedTemporaryFolder folder;
        const std::string data = folder.Join("Data");
        DataFolderDescription description;
        description.placeMonoRuntime = true;
        description.placeSystemAssemblies = true;
        description.assemblies = { "OzmarEngine.CoreModule.dll", "OzmarEngine.dll", DATA_FOLDER_PROBE_ASSEMBLY };
        std::string error;
        CHECK(BuildDataFolder(description, data, DefaultDataFolderSources(), error));
        CHECK_EQUAL("", error);

        std::string folderPath = data;
        const ChildProcessResult result = RunInChildProcess(&StartRuntimeFromDataFolder, &folderPath);
        CHECK(result.exited);
        CHECK_EQUAL(0, result.exitCode);
        if (result.output.find(kFreshProcessLine) != std::string::npos)
            return; // the fresh process ran the checks below
        const std::string expected = "library " + data + "/MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so\n"
            "bound 230 of 230 required\n"
            "root domain Ozmar Root Domain\n"
            "runtime version 4.0.30319.42000\n"
            "CallNative(4, 2) = 43\n"
            "Throw gives InvalidOperationException\n";
        CHECK(result.output.find(expected) != std::string::npos);
        if (result.output.find(expected) == std::string::npos)
            printf("child output:\n%s\n", result.output.c_str());
    }
}
