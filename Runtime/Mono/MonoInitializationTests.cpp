// The runtime start-up and shut-down on the recording test runtime: what is
// passed to the runtime, in which order, and what the crash handlers do.
// Start-up installs process-wide state (signal handlers, search folders,
// the handle backend), so each start runs in a forked child.
#include "Runtime/Mono/MonoInitialization.h"

#include "Runtime/Bootstrap/BootConfigTestSupport.h"
#include "Runtime/Misc/LoadScriptingRuntime.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/LoadMono.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoLibraryFallback.h"
#include "Runtime/Mono/MonoPathContainer.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace
{
    // The runtime options and the NUL-separated assembly path, as texts.
    void RecordParseOptions(int argc, char** argv)
    {
        for (int i = 0; i < argc; ++i)
            ReportLine("parse options '%s'", argv[i]);
    }

    void RecordAssembliesPath(const char* path)
    {
        // The list ends at the first empty entry.
        std::string text;
        for (const char* p = path;; ++p)
        {
            if (*p != '\0')
            {
                text += *p;
                continue;
            }
            text += "\\0";
            if (p[1] == '\0')
            {
                text += "\\0";
                break;
            }
        }
        ReportLine("assemblies path '%s'", text.c_str());
    }

    struct StartUpCase
    {
        const char* bootConfig;
        ScriptingRuntimeVersion version;
        std::vector<std::string> folders;
        std::vector<std::string> arguments;
    };

    std::vector<core::string> ToCore(const std::vector<std::string>& texts)
    {
        std::vector<core::string> converted;
        for (const std::string& text : texts)
            converted.push_back(core::string(text.c_str()));
        return converted;
    }

    // In the child: starts on the test runtime and reports the result and
    // the recorded calls of interest.
    void StartOnTestRuntime(void* userData)
    {
        const StartUpCase& c = *static_cast<const StartUpCase*>(userData);
        EnableFullLogOutputForCurrentTest();
        std::vector<const char*> argv;
        argv.push_back("NativeTests");
        for (const std::string& argument : c.arguments)
            argv.push_back(argument.c_str());
        SetupArgv(int(argv.size()), argv.data());
        ScopedGlobalBootConfig bootConfig(c.bootConfig);
        ScriptingManager::SetScriptingRuntimeVersion(c.version);
        ScopedFakeMonoRuntime fake;
        mono_jit_parse_options = &RecordParseOptions;
        mono_set_assemblies_path_null_separated = &RecordAssembliesPath;
        const bool started = InitializeMonoFromMain(ToCore(c.folders), core::string("cfg"), core::string("data"), 0, nullptr, false);
        ReportLine("started %d initialized %d", int(started), int(IsMonoInitialized()));
        ReportLine("gc disabled %d", fake.CountCalls("mono_ozmar_gc_disable"));
        const std::vector<core::string>& stored = MonoPathContainer::GetMonoPaths();
        for (size_t i = 0; i < stored.size(); ++i)
            ReportLine("stored[%d] '%s'", int(i), stored[i].c_str());
        const std::string log = fake.Log();
        for (size_t start = 0; start < log.size();)
        {
            const size_t end = log.find('\n', start);
            const std::string line = log.substr(start, end - start);
            if (line.compare(0, 14, "mono_set_dirs(") == 0 || line.compare(0, 22, "mono_jit_init_version(") == 0)
                ReportLine("%s", line.c_str());
            start = end == std::string::npos ? log.size() : end + 1;
        }
        CleanupMono();
        ReportLine("after clean-up initialized %d paths %d", int(IsMonoInitialized()), int(MonoPathContainer::GetMonoPaths().size()));
    }

    std::string StartInChild(const StartUpCase& c)
    {
        return ChildOutputOrFailure(RunInChildProcess(&StartOnTestRuntime, const_cast<StartUpCase*>(&c)));
    }

    size_t CountLinesStartingWith(const std::string& text, const std::string& prefix)
    {
        size_t count = 0;
        for (size_t start = 0; start < text.size();)
        {
            if (text.compare(start, prefix.size(), prefix) == 0)
                ++count;
            const size_t end = text.find('\n', start);
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return count;
    }

    struct CrashCase
    {
        int signal;
    };

    // In the child: starts, cleans up, then raises the signal.
    void CrashAfterCleanup(void* userData)
    {
        const int signal = static_cast<const CrashCase*>(userData)->signal;
        EnableFullLogOutputForCurrentTest();
        ScopedFakeMonoRuntime fake;
        const std::vector<core::string> folders(1, core::string("a"));
        InitializeMonoFromMain(folders, core::string("cfg"), core::string("data"), 0, nullptr, false);
        CleanupMono();
        fflush(stdout);
        raise(signal);
        ReportLine("survived signal %d", signal);
    }
}

INTEGRATION_TEST_SUITE(MonoInitialization)
{
    TEST(InitializeMonoFromMain_PassesTheCollectorOptionOfTheBootKeys)
    {
        struct Case
        {
            const char* bootConfig;
            ScriptingRuntimeVersion version;
            const char* option; // null: none passed
            int gcDisabled;
        };
        const Case cases[] = {
            { "gc-max-time-slice = 5", kScriptingRuntimeVersionLatest, "--gc-params=incremental=5", 0 },
            { "gc-max-time-slice = 5\nvalidate-write-barriers = 1", kScriptingRuntimeVersionLatest, "--gc-params=strict-wbarriers,incremental=5", 1 },
            { "validate-write-barriers = false", kScriptingRuntimeVersionLatest, "--gc-params=strict-wbarriers,incremental=0", 1 },
            { "", kScriptingRuntimeVersionLatest, nullptr, 0 },
            { "gc-max-time-slice = 5", kScriptingRuntimeVersionLegacy, nullptr, 0 },
            // Not a decimal in 0..2147483647: absent.
            { "gc-max-time-slice = 5ms", kScriptingRuntimeVersionLatest, nullptr, 0 },
            { "gc-max-time-slice = -5", kScriptingRuntimeVersionLatest, nullptr, 0 },
            { "gc-max-time-slice = 2147483648", kScriptingRuntimeVersionLatest, nullptr, 0 },
            { "gc-max-time-slice = 2147483647", kScriptingRuntimeVersionLatest, "--gc-params=incremental=2147483647", 0 },
        };
        for (const Case& c : cases)
        {
            const StartUpCase startUp = { c.bootConfig, c.version, { "a" }, {} };
            const std::string output = StartInChild(startUp);
            const std::string name = std::string("'") + c.bootConfig + "': ";
            const size_t options = CountLinesStartingWith(output, "parse options ");
            CHECK_EQUAL(name + (c.option != nullptr ? "1" : "0"), name + std::to_string(options));
            if (c.option != nullptr)
                CHECK(output.find(std::string("parse options '") + c.option + "'\n") != std::string::npos);
            CHECK(output.find("gc disabled " + std::to_string(c.gcDisabled) + "\n") != std::string::npos);
            CHECK(output.find("started 1 initialized 1\n") != std::string::npos);
            const char* const root = c.version == kScriptingRuntimeVersionLatest ? "v4.0.30319" : "v2.0.50727";
            CHECK(output.find(std::string("mono_jit_init_version(\"Ozmar Root Domain\", \"") + root + "\")\n") != std::string::npos);
        }
    }

    TEST(InitializeMonoFromMain_GivesTheRuntimeEverySearchFolder_TheExistingOverrideFirst)
    {
        const StartUpCase plain = { "", kScriptingRuntimeVersionLatest, { "a", "b" }, { "-overrideMonoSearchPath", "/nonexistent/folder" } };
        const std::string output = StartInChild(plain);
        CHECK(output.find("Mono path[0] = 'a'\nMono path[1] = 'b'\nMono config path = 'cfg'\n") != std::string::npos);
        CHECK(output.find("mono_set_dirs(\"a\", \"cfg\")\n") != std::string::npos);
        CHECK(output.find("assemblies path 'a\\0b\\0\\0'\n") != std::string::npos);
        CHECK(output.find("stored[0] 'a'\nstored[1] 'b'\n") != std::string::npos);
        CHECK(output.find("after clean-up initialized 0 paths 0\n") != std::string::npos);

        ScopedTemporaryFolder override;
        const StartUpCase overridden = { "", kScriptingRuntimeVersionLatest, { "a", "b" }, { "-overrideMonoSearchPath", override.Path() } };
        const std::string overriddenOutput = StartInChild(overridden);
        const std::string o = override.Path();
        CHECK(overriddenOutput.find("Mono path[0] = '" + o + "'\nMono path[1] = 'a'\nMono path[2] = 'b'\n") != std::string::npos);
        CHECK(overriddenOutput.find("mono_set_dirs(\"" + o + "\", \"cfg\")\n") != std::string::npos);
        CHECK(overriddenOutput.find("assemblies path '" + o + "\\0a\\0b\\0\\0'\n") != std::string::npos);
        CHECK(overriddenOutput.find("stored[0] '" + o + "'\nstored[1] 'a'\n") != std::string::npos);
    }

    TEST(CrashHandlers_AfterCleanup_SIGBUSPrintsTheTraceAndAborts_SIGSEGVTakesTheDefault)
    {
        CrashCase bus = { SIGBUS };
        const ChildProcessResult busResult = RunInChildProcess(&CrashAfterCleanup, &bus);
        CHECK(busResult.signaled);
        CHECK_EQUAL(SIGABRT, busResult.signalNumber);
        const size_t obtained = busResult.output.find("Obtained ");
        CHECK(obtained != std::string::npos);
        if (obtained != std::string::npos)
        {
            const int frames = atoi(busResult.output.c_str() + obtained + 9);
            CHECK(frames > 0);
            CHECK(busResult.output.find(" stack frames.\n", obtained) != std::string::npos);
            CHECK_EQUAL(size_t(frames), CountLinesStartingWith(busResult.output.substr(obtained), "#"));
        }

        CrashCase segv = { SIGSEGV };
        const ChildProcessResult segvResult = RunInChildProcess(&CrashAfterCleanup, &segv);
        CHECK(segvResult.signaled);
        CHECK_EQUAL(SIGSEGV, segvResult.signalNumber);
        CHECK(segvResult.output.find("Obtained ") == std::string::npos);
    }

    TEST(LibraryFallbacks_OpenInTheNativeLibrariesFolder_RefuseParentComponents)
    {
        ScopedMonoDataFolder folder;
        CHECK(folder.Place(FAKE_MONO_LIBRARY, "libplugin.so"));
        ScopedFakeMonoRuntime fake;
        RegisterMonoLibraryFallbacks(folder.Path().c_str());
        CHECK_EQUAL(1, fake.CountCalls("mono_set_find_plugin_callback"));
        CHECK_EQUAL(1, fake.CountCalls("mono_dl_fallback_register"));

        struct Case
        {
            const char* name;
            bool askError;
            bool opens;
            bool reported;
        };
        const Case cases[] = {
            { "libplugin.so", true, true, false },
            { "libmissing.so", true, false, true },
            { "libmissing.so", false, false, false },
            { "../libplugin.so", true, false, true },
            { "sub/../libplugin.so", true, false, true },
            { "..", false, false, false },
            { "/usr/lib/libplugin.so", true, false, false },
        };
        EnableFullLogOutputForCurrentTest();
        for (const Case& c : cases)
        {
            ScopedConsoleCapture console;
            char* error = nullptr;
            void* const handle = MonoFallbackOpenLibrary(c.name, 0, c.askError ? &error : nullptr, nullptr);
            const std::string name = std::string(c.name) + ": ";
            CHECK_EQUAL(name + (c.opens ? "opened" : "null"), name + (handle != nullptr ? "opened" : "null"));
            const std::string expected = c.reported ? "Fallback handler could not load library " + folder.Path() + "/" + c.name + "\n" : "";
            CHECK_EQUAL(name + expected, name + console.GetText());
            if (handle == nullptr)
                continue;
            char* symbolError = nullptr;
            CHECK_NOT_NULL(MonoFallbackLookupSymbol(handle, "fakemono_log", &symbolError, nullptr));
            CHECK_NULL(MonoFallbackLookupSymbol(handle, "no_such_symbol", &symbolError, nullptr));
            CHECK_NULL(MonoFallbackLookupSymbol(handle, "no_such_symbol", nullptr, nullptr));
            CHECK_EQUAL(name + "Fallback handler could not load symbol no_such_symbol\n", name + console.GetText());
            CHECK_NULL(MonoFallbackCloseLibrary(handle, nullptr));
        }

        CHECK_NULL(FindAndLoadOzmarPluginMonoWrapper("../libplugin.so"));
        CHECK_NULL(FindAndLoadOzmarPluginMonoWrapper("Plugins/../../libplugin"));
        // The runtime's probe of an assembly's compiled image: no plug-in search, no warning.
        CHECK_NULL(FindAndLoadOzmarPluginMonoWrapper("/usr/lib/mono/4.5/mscorlib.dll"));
        CHECK_EQUAL(std::string("..libplugin"), std::string(FindAndLoadOzmarPluginMonoWrapper("..libplugin")));
        CHECK_EQUAL(std::string("libplugin"), std::string(FindAndLoadOzmarPluginMonoWrapper("libplugin")));
    }

    TEST(LoadScriptingRuntime_WithoutTheLibrary_PrintsBothLines_AndAnswers1)
    {
        ScopedMonoDataFolder folder;
        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        const int result = LoadScriptingRuntime(core::string(folder.Path().c_str()), core::string(), 0, nullptr);
        CHECK_EQUAL(1, result);
        CHECK_EQUAL("Unable to load mono library from " + folder.Path() + "/MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so\nFailed to load mono\n",
            console.GetText());
    }

    TEST(LoadScriptingRuntime_WithAnEmptyDataFolder_TakesTheAssembliesFromTheWorkspace)
    {
        ScopedMonoDataFolder folder;
        CHECK(folder.Place(FAKE_MONO_LIBRARY, "MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so"));
        // A workspace: the executable below a folder that holds "build".
        ScopedTemporaryFolder workspace;
        CHECK_EQUAL(0, mkdir(workspace.Join("build").c_str(), 0700));
        struct Run
        {
            static void InChild(void* userData)
            {
                EnableFullLogOutputForCurrentTest();
                SetApplicationPath(core::string(static_cast<const ScopedTemporaryFolder*>(userData)->Join("bin/Player").c_str()));
                const int result = LoadScriptingRuntime(core::string(), core::string(), 0, nullptr);
                typedef const char* (*LogFunction)();
                LogFunction log = reinterpret_cast<LogFunction>(dlsym(g_MonoModule, "fakemono_log"));
                const std::string text = log != nullptr ? log() : "";
                const size_t dirs = text.find("mono_set_dirs(");
                ReportLine("result %d %s", result, dirs != std::string::npos ? text.substr(dirs, text.find('\n', dirs) - dirs).c_str() : "no mono_set_dirs");
            }
        };
        const std::string output = ChildOutputOrFailure(RunInChildProcess(&Run::InChild, &workspace));
        const std::string expected = "result 0 mono_set_dirs(\"" + workspace.Path() + "/External/MonoBleedingEdge/builds/monodistribution/lib\", \""
            + folder.Path() + "/MonoBleedingEdge/etc\")\n";
        CHECK(output.find(expected) != std::string::npos);
        if (output.find(expected) == std::string::npos)
            printf("expected %s\nchild output:\n%s\n", expected.c_str(), output.c_str());
    }
}
