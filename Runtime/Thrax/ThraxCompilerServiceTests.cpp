// The compiler service on the real runtime with the job fixture assembly,
// against a data folder whose plug-in folder holds, or lacks, the compiled
// test library (its one function exported under the hash of
// CompiledJob.Execute's signature, computed by the build): signatures,
// the unavailable service, the delegate cache, compiled jobs run instead
// of their delegates, aborts, the lookup compiled code calls and its
// messages, from many threads too, and the default log callback's modes.
#include "Runtime/Thrax/ThraxCompilerService.h"

#include THRAX_COMPILED_FUNCTION_HEADER

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobExecution.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobScheduling.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobsTestFixture.h"
#include "Runtime/Jobs/ThreadJobIndex.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Misc/NativePlugins.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace ScriptJobsTesting;

namespace
{
    const char* const kLibraryFile = "lib_thrax_generated.so";
    const int kAllocatorTempJob = 3;

    // The plug-in folder of this process's data folder: a fresh one made
    // the data folder when none was chosen yet, else the chosen one's. The
    // command line is put back afterwards; nothing here is freed late.
    const char* PluginFolder()
    {
        static char folder[512];
        if (folder[0] != 0)
            return folder;
        static char dataFolder[] = "/tmp/ThraxCompilerServiceXXXXXX";
        if (mkdtemp(dataFolder) != nullptr)
        {
            FILE* const marker = fopen((std::string(dataFolder) + "/boot.config").c_str(), "w");
            if (marker != nullptr)
                fclose(marker);
            const int argc = GetArgc();
            const char** const argv = GetArgv();
            static const char* chosen[] = { "game.x86_64", "-datafolder", dataFolder, nullptr };
            SetupArgv(3, chosen);
            SelectDataFolder();
            SetupArgv(argc, argv);
        }
        snprintf(folder, sizeof(folder), "%s", GetBasePluginPath().c_str());
        mkdir(folder, 0755);
        return folder;
    }

    void RemoveLibrary()
    {
        unlink((std::string(PluginFolder()) + "/" + kLibraryFile).c_str());
    }

    // Written beside and renamed into place: a loaded library's file is
    // never overwritten while it is mapped.
    bool InstallLibrary()
    {
        const std::string path = std::string(PluginFolder()) + "/" + kLibraryFile;
        const std::string written = path + ".new";
        {
            std::ifstream source(std::string(THRAX_LIBRARY_FOLDER) + "/" + kLibraryFile, std::ios::binary);
            std::ofstream target(written, std::ios::binary);
            target << source.rdbuf();
            if (!source.good() || !target.good())
                return false;
        }
        return rename(written.c_str(), path.c_str()) == 0;
    }

    struct Callbacks
    {
        static void Compiled(void* userData, int status, void* function)
        {
            Callbacks& self = *static_cast<Callbacks*>(userData);
            ++self.calls;
            self.status = status;
            self.function = function;
        }

        static void Log(void* userData, int kind, const char* message, const char* file, int line)
        {
            Callbacks& self = *static_cast<Callbacks*>(userData);
            self.logged +=
                std::to_string(kind) + " " + message + " " + (file != nullptr ? file : "(none)") + " " + std::to_string(line) + "\n";
        }

        int calls = 0;
        int status = 0;
        void* function = nullptr;
        std::string logged;
    };

    struct ServiceFixture : ScriptJobsFixture
    {
        ServiceFixture()
            : service(kMemManager)
        {
        }

        ScriptingMethodPtr Method(const char* className, const char* name) const
        {
            MonoClass* const klass = Class("ScriptJobsFixture", className);
            return klass != nullptr ? scripting_class_get_method_from_name(klass, name, -1) : nullptr;
        }

        ThraxCompilerService service;
    };

    void* LibraryFunction(const char* name)
    {
        void* const library = dlopen((std::string(PluginFolder()) + "/" + kLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        void* const function = library != nullptr ? dlsym(library, name) : nullptr;
        if (library != nullptr)
            dlclose(library);
        return function;
    }
}

// A statically linked compiled library's hooks: these replace the player's
// weak defaults in the test program. They answer as the defaults do (nothing
// compiled) unless a test switches static linkage on.
namespace
{
    struct StaticLibrary
    {
        int initializeCalls = 0;
        ThraxExternalFunctionLookup lookup = nullptr;
        std::vector<std::string> asked;
    };
    StaticLibrary s_StaticLibrary;

    void StaticCompiledExecute(void*, void*, void*, void*, int)
    {
    }

    int RegisteredByTheTest()
    {
        return 42;
    }
}

void thrax_initialize(ThraxExternalFunctionLookup lookup)
{
    ++s_StaticLibrary.initializeCalls;
    s_StaticLibrary.lookup = lookup;
}

void* ThraxStaticMethodLookup(const char* name)
{
    s_StaticLibrary.asked.push_back(name);
    return strcmp(name, THRAX_COMPILED_FUNCTION_NAME) == 0 ? reinterpret_cast<void*>(&StaticCompiledExecute) : nullptr;
}

INTEGRATION_TEST_SUITE(ThraxCompilerService)
{
    TEST_FIXTURE(ScriptJobsFixture, MethodSignature_IsTheDeclaringTypeNameAndArgumentTypeNames_WithoutTheReturnType)
    {
        CHECK(classes.loaded && image != nullptr);
        const std::string fixtureType =
            "ScriptJobsFixture.Methods, ScriptJobsFixture, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        const std::string corlib = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
        MonoString* name = scripting_string_new("NoArguments").GetBackendPointer();
        CHECK_EQUAL(fixtureType + "::NoArguments()", CallForText("Methods", "SignatureOf", { name }));
        name = scripting_string_new("TwoArguments").GetBackendPointer();
        CHECK_EQUAL(fixtureType + "::TwoArguments(System.Int32" + corlib + "|System.String" + corlib + ")",
            CallForText("Methods", "SignatureOf", { name }));
        CHECK_EQUAL(THRAX_COMPILED_SIGNATURE, CallForText("CompiledJob", "Signature", {}));
        CHECK(ThraxCompilerService::GetMethodSignature(ScriptingObjectPtr()).empty());
        CHECK_EQUAL(THRAX_COMPILED_FUNCTION_NAME, ThraxCompilerService::CompiledFunctionName(THRAX_COMPILED_SIGNATURE).c_str());
    }

    TEST_FIXTURE(ServiceFixture, WithoutTheLibrary_TheFirstRequestMarksTheServiceUnavailable_LaterOnesReturnAtOnce_NothingIsLogged)
    {
        RemoveLibrary();
        ScopedLogRecordRecorder recorder;
        Callbacks callbacks;
        CHECK(!service.IsUnavailable());
        service.CompileAsync(Method("CompiledJob", "Execute"), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        CHECK(service.IsUnavailable());
        service.CompileAsync(Method("CompiledJob", "Execute"), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        CHECK_EQUAL(0, callbacks.calls);
        CHECK_EQUAL("", callbacks.logged);
        CHECK_EQUAL(0u, recorder.Records().size());
    }

    TEST_FIXTURE(ServiceFixture, DelegateRequests_IdsStartAtZero_UnknownAndUncompiledIdsGiveNull_BadObjectsAreReportedToTheLogCallback)
    {
        RemoveLibrary();
        ScriptingObjectPtr action(Call("Methods", "NoArgumentsDelegate", {}));
        CHECK_EQUAL(0, service.CompileAsyncDelegateMethod(action, nullptr));
        CHECK_EQUAL(1, service.CompileAsyncDelegateMethod(action, "options"));
        CHECK(service.GetAsyncCompiledAsyncDelegateMethod(0) == nullptr);
        CHECK(service.GetAsyncCompiledAsyncDelegateMethod(99) == nullptr);
        service.CleanupAllCachedDelegates();
        CHECK_EQUAL(2, service.CompileAsyncDelegateMethod(action, nullptr));

        ThraxCompilerService fresh(kMemManager);
        Callbacks callbacks;
        fresh.CompileAsync(
            ScriptingObjectPtr(Call("Methods", "NotADelegate", {})), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        fresh.CompileAsync(ScriptingObjectPtr(), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        CHECK_EQUAL("2 The passed object to ThraxCompilerService::CompileAsync is not a delegate (none) 0\n"
                    "2 The passed object to ThraxCompilerService::CompileAsync is not a delegate (none) 0\n",
            callbacks.logged);
        CHECK_EQUAL(0, callbacks.calls);
    }

    TEST_FIXTURE(ServiceFixture, ADelegateObjectWhoseMethodIsNullOrThrows_IsReportedToTheLogCallback_AndNothingIsCompiled)
    {
        CHECK(InstallLibrary());
        Callbacks callbacks;
        for (const char* maker : { "NoMethodObject", "ThrowingMethodObject" })
        {
            ScriptingObjectPtr object(Call("Methods", maker, {}));
            CHECK(!object.IsNull());
            service.CompileAsync(object, &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        }
        const std::string message = "2 Unable to get the target Method from the delegate Object in ThraxCompilerService::CompileAsync (none) 0\n";
        CHECK_EQUAL(message + message, callbacks.logged);
        CHECK_EQUAL(0, callbacks.calls);

        // Without a log callback nothing is reported, and nothing breaks.
        ScopedLogRecordRecorder recorder;
        service.CompileAsync(ScriptingObjectPtr(Call("Methods", "ThrowingMethodObject", {})), &callbacks, 32, &Callbacks::Compiled, nullptr, nullptr);
        CHECK_EQUAL(0u, recorder.Records().size());
        CHECK_EQUAL(0, callbacks.calls);
    }

    TEST_FIXTURE(ServiceFixture, InitializationAndDisassembly_ReportSuccessAndEmptyText_AndTheServiceNeverCountsAsInitialized)
    {
        CHECK(service.Initialize(core::string("/no/such/folder"), ScriptingObjectPtr()).empty());
        CHECK(service.GetDisassembly(ScriptingObjectPtr(Call("Methods", "NoArgumentsDelegate", {})), "options").empty());
        CHECK(!service.GetIsInitialized());
        // Not even once the compiled library is loaded.
        CHECK(InstallLibrary());
        Callbacks callbacks;
        service.CompileAsync(Method("CompiledJob", "Execute"), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        CHECK_EQUAL(1, callbacks.calls);
        CHECK(!service.GetIsInitialized());

        // Scripts: an empty string from the internal call, so Initialize
        // succeeds; empty disassembly; not initialised.
        CHECK_EQUAL("[] True [] False", CallForText("Methods", "InitializationAndDisassembly", {}));
    }

    TEST_FIXTURE(ServiceFixture, StaticLinkage_InitializesTheLinkedLibraryOnceWithTheLookup_AndTakesItsFunctions_WithoutLoadingAFile)
    {
        RemoveLibrary();
        s_StaticLibrary = StaticLibrary();
        Callbacks callbacks;
        thrax_enable_static_linkage = 1;
        service.CompileAsync(Method("CompiledJob", "Execute"), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        service.CompileAsync(Method("Methods", "NoArguments"), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        thrax_enable_static_linkage = 0;

        CHECK_EQUAL(1, s_StaticLibrary.initializeCalls);
        CHECK(s_StaticLibrary.lookup == &ThraxCompilerService::NativeGetExternalFunctionPointerCallback);
        const std::vector<std::string> asked = { THRAX_COMPILED_FUNCTION_NAME,
            ThraxCompilerService::CompiledFunctionName(ThraxCompilerService::EncodeMethodToString(Method("Methods", "NoArguments"))).c_str() };
        CHECK(asked == s_StaticLibrary.asked);
        CHECK_EQUAL(1, callbacks.calls);
        CHECK_EQUAL(32, callbacks.status);
        CHECK(callbacks.function == reinterpret_cast<void*>(&StaticCompiledExecute));
        CHECK(!service.IsUnavailable());
        CHECK_EQUAL("", callbacks.logged);

        // The lookup handed over resolves against this service.
        int registered = 0;
        service.RegisterInternalFunction("Ozmar.Test::StaticallyLinked", &registered);
        CHECK(s_StaticLibrary.lookup != nullptr && s_StaticLibrary.lookup("Ozmar.Test::StaticallyLinked") == &registered);
        // Nothing of the test outlives it.
        s_StaticLibrary = StaticLibrary();
    }

    TEST_FIXTURE(ScriptJobsFixture, InternalCallsRegisteredWithTheRuntime_AreFoundByTheLookupCompiledCodeCalls)
    {
        const char* const name = "ScriptJobsFixture.Methods::RegisteredByTheTest";
        scripting_add_internal_call(name, reinterpret_cast<const void*>(&RegisteredByTheTest));
        std::string thrown;
        MonoObject* const result = Call("Methods", "RegisteredByTheTest", {}, &thrown);
        CHECK_EQUAL("", thrown);
        CHECK(result != nullptr && *static_cast<int*>(mono_object_unbox(result)) == 42);
        CHECK(ThraxCompilerService::NativeGetExternalFunctionPointerCallback(name) == reinterpret_cast<void*>(&RegisteredByTheTest));
        CHECK(ThraxCompilerService::Get().GetExternalFunctionPointer(name) == reinterpret_cast<void*>(&RegisteredByTheTest));
        // The engine's own calls, registered while the runtime started.
        CHECK(ThraxCompilerService::Get().GetExternalFunctionPointer("Ozmar.Jobs.JobHandle::CombineDependenciesInternal3_Injected") != nullptr);
    }

    TEST_FIXTURE(ServiceFixture, WithTheLibrary_TheCallbackGetsStatus32AndTheExportedFunction_AndTheDelegateCacheItsPointer)
    {
        CHECK(InstallLibrary());
        Callbacks callbacks;
        service.CompileAsync(Method("CompiledJob", "Execute"), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        CHECK_EQUAL(1, callbacks.calls);
        CHECK_EQUAL(32, callbacks.status);
        CHECK(callbacks.function != nullptr);
        CHECK(callbacks.function == LibraryFunction(THRAX_COMPILED_FUNCTION_NAME));
        CHECK(!service.IsUnavailable());

        // A method the library has no function for completes without a call.
        service.CompileAsync(Method("Methods", "NoArguments"), &callbacks, 32, &Callbacks::Compiled, &Callbacks::Log, nullptr);
        CHECK_EQUAL(1, callbacks.calls);

        ScriptingObjectPtr compiledDelegate(Call("CompiledJob", "ExecuteDelegate", {}));
        const int id = service.CompileAsyncDelegateMethod(compiledDelegate, nullptr);
        CHECK(service.GetAsyncCompiledAsyncDelegateMethod(id) == callbacks.function);
    }

    TEST_FIXTURE(ServiceFixture, CompiledJob_RunsInsteadOfItsDelegate_UnlessTheJobCompilerIsDisabled)
    {
        CHECK(InstallLibrary());
        JobReflectionData* const record = CallForRecord("CompiledJob", "Reflection", {});
        CHECK(record != nullptr);
        if (record == nullptr)
            return;
        service.CompileAsync(record->delegateHandles[0].Resolve(), reinterpret_cast<void*>(intptr_t(record->compilationIdBase)), 32,
            &JobReflectionDataThraxCompileCallback, &ThraxCompilerService::DefaultThraxLogCallback, nullptr);
        CHECK(record->compiledFunctions[0].load() == LibraryFunction(THRAX_COMPILED_FUNCTION_NAME));

        for (int mode = 0; mode <= 1; ++mode)
        {
            int output[2] = { 0, 0 };
            void* reflection = record;
            void* out = output;
            void* buffer = nullptr;
            int abort = 0;
            int label = 0;
            JobFence fence = CallForFence("CompiledJob", "Schedule", { &reflection, &out, &abort, &buffer, &label, &mode });
            SyncFence(fence);
            CHECK(output[0] > 1000 && output[0] <= 1000 + int(ThreadJobIndex::kMaxJobIndices));
        }

        SetJobCompilerEnabled(false);
        int output[2] = { 0, 0 };
        void* reflection = record;
        void* out = output;
        void* buffer = nullptr;
        int abort = 0;
        int label = 0;
        int mode = 0;
        CallForFence("CompiledJob", "Schedule", { &reflection, &out, &abort, &buffer, &label, &mode });
        SetJobCompilerEnabled(true);
        CHECK_EQUAL(-1, output[0]);
    }

    TEST_FIXTURE(ServiceFixture, AbortFromACompiledJob_LogsTheComposedText_ThenCleansUpAndReleasesTheJobIndex)
    {
        const char* const text = "E: m\nThis Exception was thrown from a job compiled with Thrax, which has limited exception support. "
                                 "Turn off thrax (Jobs -> Enable Thrax Compiler) to inspect full exceptions & stacktraces.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, text);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, text);
        CHECK(InstallLibrary());
        JobReflectionData* const record = CallForRecord("CompiledJob", "Reflection", {});
        CHECK(record != nullptr);
        if (record == nullptr)
            return;
        service.CompileAsync(record->delegateHandles[0].Resolve(), reinterpret_cast<void*>(intptr_t(record->compilationIdBase)), 32,
            &JobReflectionDataThraxCompileCallback, &ThraxCompilerService::DefaultThraxLogCallback, nullptr);

        for (int mode = 0; mode <= 1; ++mode)
        {
            const size_t before = GetMemoryManager().GetAllocationCount(kMemTempJobAlloc);
            void* buffer = malloc_internal(32, 16, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            int output[2] = { 0, 0 };
            void* reflection = record;
            void* out = output;
            int abort = 1;
            int label = kAllocatorTempJob;
            if (mode == 0)
            {
                ScopedLogRecordRecorder recorder;
                CallForFence("CompiledJob", "Schedule", { &reflection, &out, &abort, &buffer, &label, &mode });
                CHECK_EQUAL(1u, recorder.Records().size());
                if (!recorder.Records().empty())
                {
                    CHECK_EQUAL(text, recorder.Records()[0].message);
                    CHECK_EQUAL(0x460100u, recorder.Records()[0].mode);
                    CHECK_EQUAL("", recorder.Records()[0].file);
                }
            }
            else
            {
                JobFence fence = CallForFence("CompiledJob", "Schedule", { &reflection, &out, &abort, &buffer, &label, &mode });
                SyncFence(fence);
            }
            // The compiled call ended at the abort; the clean-up ran.
            CHECK_EQUAL(0, output[0]);
            CHECK_EQUAL(0, output[1]);
            CHECK_EQUAL(before, GetMemoryManager().GetAllocationCount(kMemTempJobAlloc));
            CHECK_EQUAL(0u, uint32_t(ThreadJobIndex::gActiveJobIndex));
        }
    }

    TEST_FIXTURE(ServiceFixture, ExternalLookup_ResolvesInternalCallsAndPluginFunctions_AndReportsWhatItCannot)
    {
        CHECK(InstallLibrary());
        int registered = 0;
        service.RegisterInternalFunction("Ozmar.Test::Registered", &registered);
        CHECK(service.GetExternalFunctionPointer("Ozmar.Test::Registered") == &registered);
        CHECK(service.GetExternalFunctionPointer("thrax_abort") == reinterpret_cast<void*>(&thrax_abort));
        CHECK(service.GetExternalFunctionPointer("#dllimport:lib_thrax_generated|thrax.initialize") == LibraryFunction("thrax.initialize"));

        struct Case
        {
            const char* name;
            const char* message;
        };
        const Case cases[] = {
            { "Ozmar.Test::Missing", "Unable to find internal function `Ozmar.Test::Missing`" },
            { "#dllimport:no_such_plugin|function", "Unable to load plugin `no_such_plugin`" },
            { "#dllimport:no_bar_at_all", "Unable to load plugin `no_bar_at_all`" },
            { "#dllimport:lib_thrax_generated|no_such_function",
                "Unable to load function `no_such_function` from plugin `lib_thrax_generated`" },
        };
        for (const Case& testCase : cases)
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, testCase.message);
            CHECK(service.GetExternalFunctionPointer(testCase.name) == nullptr);
        }
    }

    TEST_FIXTURE(ServiceFixture, ExternalLookup_FromManyThreadsAtOnce_LoadsThePluginOnce_AndAllSeeTheSameFunction)
    {
        CHECK(InstallLibrary());
        const int kThreads = 8;
        std::atomic<int> ready(0);
        std::vector<void*> seen(kThreads * 50, nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&, t]() {
                ready.fetch_add(1);
                while (ready.load() < kThreads)
                {
                }
                for (int i = 0; i < 50; ++i)
                    seen[size_t(t * 50 + i)] =
                        ThraxCompilerService::NativeGetExternalFunctionPointerCallback("#dllimport:lib_thrax_generated|thrax.initialize");
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        void* const expected = LibraryFunction("thrax.initialize");
        CHECK(expected != nullptr);
        int different = 0;
        for (void* function : seen)
            different += function == expected ? 0 : 1;
        CHECK_EQUAL(0, different);
    }

    TEST(DefaultLogCallback_ModeFollowsTheKindAndWhetherThereIsAFile)
    {
        struct Case
        {
            int kind;
            const char* file;
            uint32_t mode;
            Testing::ExpectFailureType reportedAs;
        };
        const Case cases[] = {
            { 0, nullptr, 0x40400, Testing::kExpectFailureLog },
            { 1, "Job.cs", 0x41000, Testing::kExpectFailureError },
            { 1, nullptr, 0x40200, Testing::kExpectFailureWarning },
            { 2, "Job.cs", 0x40800, Testing::kExpectFailureError },
            { 2, nullptr, 0x40100, Testing::kExpectFailureError },
            { 7, nullptr, 0x40000, Testing::kExpectFailureError },
        };
        for (const Case& testCase : cases)
            ExpectFailureTriggeredByTest(testCase.reportedAs, "compiler says");
        ScopedLogRecordRecorder recorder;
        for (const Case& testCase : cases)
            ThraxCompilerService::DefaultThraxLogCallback(nullptr, testCase.kind, "compiler says", testCase.file, 12);
        CHECK_EQUAL(6u, recorder.Records().size());
        for (size_t i = 0; i < recorder.Records().size() && i < 6; ++i)
        {
            CHECK_EQUAL(cases[i].mode, recorder.Records()[i].mode);
            CHECK_EQUAL(cases[i].file != nullptr ? cases[i].file : "", recorder.Records()[i].file);
            CHECK_EQUAL(12, recorder.Records()[i].line);
        }
    }
}
