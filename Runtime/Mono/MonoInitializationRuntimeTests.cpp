// The runtime started for real from a built data folder, the way the
// player starts it. The runtime starts once per process: each start runs in
// a forked child, and in a fresh process when this one has the runtime
// loaded already.
#include "Runtime/Mono/MonoInitialization.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/LoadScriptingRuntime.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingThread.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace
{
    const char kFreshProcessVariable[] = "OZMAR_MONO_INITIALIZATION_FRESH_PROCESS";
    const char kFreshProcessLine[] = "runtime already loaded here: the test runs again in a fresh process";

    // In a child of a process that has the runtime loaded: runs the test
    // again alone in a fresh process instead, and does not return.
    void RunAgainInAFreshProcessIfLoaded(const char* testName)
    {
        if (dlopen("libmonoboehm-2.0.so.1", RTLD_NOW | RTLD_NOLOAD) == nullptr)
            return;
        if (getenv(kFreshProcessVariable) != nullptr)
        {
            ReportLine("runtime loaded before any test ran");
            _exit(1);
        }
        ReportLine("%s", kFreshProcessLine);
        setenv(kFreshProcessVariable, "1", 1);
        const char* arguments[] = { "NativeTests", "-runNativeTests", testName, nullptr };
        execv("/proc/self/exe", const_cast<char* const*>(arguments));
        _exit(3);
    }

    std::string BuildFolder(const ScopedTemporaryFolder& folder, bool withSystemAssemblies)
    {
        const std::string data = folder.Join("Data");
        DataFolderDescription description;
        description.placeMonoRuntime = true;
        description.placeSystemAssemblies = withSystemAssemblies;
        description.assemblies = { "OzmarEngine.CoreModule.dll", "OzmarEngine.dll" };
        std::string error;
        if (!BuildDataFolder(description, data, DefaultDataFolderSources(), error))
            printf("data folder not built: %s\n", error.c_str());
        return data;
    }

    int gLoadedScriptingRuntimeCalls = 0;
    void CountLoadedScriptingRuntime()
    {
        ++gLoadedScriptingRuntimeCalls;
    }

    struct StartRequest
    {
        const char* testName;
        std::string dataFolder;
    };

    const int kWeakObjects = 64;

    // Managed objects only a finished worker thread ever referenced, held
    // weakly. The collector scans conservatively, so a stray word may keep
    // one of them; not all of them.
    void WeakHandlesToGarbage(MonoDomain* domain, ScriptingGCHandle (&handles)[kWeakObjects])
    {
        std::thread worker([&handles, domain] {
            MonoThread* const thread = mono_thread_attach(domain);
            for (ScriptingGCHandle& handle : handles)
                handle.AcquireWeak(mono_object_new(domain, mono_get_object_class()));
            mono_thread_detach(thread);
        });
        worker.join();
    }

    int CountResolved(const ScriptingGCHandle (&handles)[kWeakObjects])
    {
        int resolved = 0;
        for (const ScriptingGCHandle& handle : handles)
            resolved += handle.Resolve() != nullptr ? 1 : 0;
        return resolved;
    }

    void StartFromDataFolder(void* userData)
    {
        const StartRequest& request = *static_cast<const StartRequest*>(userData);
        RunAgainInAFreshProcessIfLoaded(request.testName);
        EnableFullLogOutputForCurrentTest();
        SetApplicationContentsPath(core::string(request.dataFolder.c_str()));
        GlobalCallbacks::Get().loadedScriptingRuntime.Register(&CountLoadedScriptingRuntime);
        const int result = LoadScriptingRuntime(core::string(request.dataFolder.c_str()), core::string(), 0, nullptr);
        ReportLine("result %d", result);
        if (result != 0)
            _exit(0);
        MonoDomain* const root = mono_get_root_domain();
        ReportLine("root domain %d, loadedScriptingRuntime %d, initialized %d", int(root != nullptr), gLoadedScriptingRuntimeCalls,
            int(IsMonoInitialized()));
        ReportLine("main thread attached %d", int(scripting_thread_is_attached()));

        MonoObject* const object = mono_object_new(root, mono_get_object_class());
        ScriptingGCHandle strong;
        strong.AcquireStrong(object);
        ScriptingGCHandle none;
        none.Acquire(object, kGCHandleNone);
        ReportLine("strong %d none %d", int(strong.Resolve() == object), int(none.Resolve() == object));
        ScriptingGCHandle weak[kWeakObjects];
        WeakHandlesToGarbage(root, weak);
        const int heldBefore = CountResolved(weak);
        mono_gc_collect(mono_gc_max_generation());
        mono_gc_collect(mono_gc_max_generation());
        const int heldAfter = CountResolved(weak);
        ReportLine("weak before %d after collection %s", heldBefore, heldAfter < kWeakObjects / 2 ? "mostly null" : "still held");
        ReportLine("strong after collection %d", int(strong.Resolve() == object && none.Resolve() == object));
        strong.ReleaseAndClear();
        none.ReleaseAndClear();
        for (ScriptingGCHandle& handle : weak)
            handle.ReleaseAndClear();
        // The runtime is not shut down: it cannot be in a process that goes on.
        _exit(0);
    }

    std::string StartInChild(const char* testName, const std::string& dataFolder)
    {
        StartRequest request = { testName, dataFolder };
        // The fresh process's own verdict is its exit status.
        return ChildOutputOrFailure(RunInChildProcess(&StartFromDataFolder, &request));
    }
}

INTEGRATION_TEST_SUITE(MonoInitializationRuntime)
{
    TEST(LoadScriptingRuntime_FromABuiltDataFolder_StartsTheRootDomain_AndNotifiesOnce)
    {
        ScopedTemporaryFolder folder;
        const std::string data = BuildFolder(folder, true);
        const std::string output = StartInChild("MonoInitializationRuntime.LoadScriptingRuntime_FromABuiltDataFolder_StartsTheRootDomain_AndNotifiesOnce", data);
        CHECK(output.compare(0, 13, "child failed:") != 0);
        if (output.find(kFreshProcessLine) != std::string::npos)
            return; // the fresh process ran the checks
        const std::string expected = "Mono path[0] = '" + data + "/Managed'\n"
            "Mono config path = '" + data + "/MonoBleedingEdge/etc'\n";
        CHECK(output.find(expected) != std::string::npos);
        CHECK(output.find("result 0\nroot domain 1, loadedScriptingRuntime 1, initialized 1\nmain thread attached 1\n") != std::string::npos);
        CHECK(output.find("strong 1 none 1\n") != std::string::npos);
        CHECK(output.find("weak before 64 after collection mostly null\nstrong after collection 1\n") != std::string::npos);
        if (output.find("strong after collection 1\n") == std::string::npos)
            printf("child output:\n%s\n", output.c_str());
    }

    TEST(LoadScriptingRuntime_WithoutTheCoreLibrary_FailsTheStartUp)
    {
        ScopedTemporaryFolder folder;
        const std::string data = BuildFolder(folder, false);
        const std::string output = StartInChild("MonoInitializationRuntime.LoadScriptingRuntime_WithoutTheCoreLibrary_FailsTheStartUp", data);
        CHECK(output.compare(0, 13, "child failed:") != 0);
        if (output.find(kFreshProcessLine) != std::string::npos)
            return;
        CHECK(output.find("mono: initialization failed\nFailed to load mono\nresult 1\n") != std::string::npos);
        if (output.find("result 1\n") == std::string::npos)
            printf("child output:\n%s\n", output.c_str());
    }
}
