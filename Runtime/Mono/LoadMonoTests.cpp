#include "Runtime/Mono/LoadMono.h"

#include "Runtime/Bootstrap/BootConfigTestSupport.h"
#include "Runtime/Modules/LoadDynamicLibrary.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <dlfcn.h>

#include <string>

namespace
{
    const char kLatestLibrary[] = "MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so";
    const char kLegacyLibrary[] = "Mono/x86_64/libmono.so";

    bool IsMapped(const std::string& path)
    {
        return ReadTextFile("/proc/self/maps").find(path) != std::string::npos;
    }

    // The test runtime's record, read through the bound library.
    std::string FakeLog()
    {
        typedef const char* (*LogFunction)();
        LogFunction log = reinterpret_cast<LogFunction>(LookupSymbol(g_MonoModule, "fakemono_log", kOptionalSymbol));
        return log != nullptr ? log() : "<no test runtime>";
    }
}

INTEGRATION_TEST_SUITE(LoadMono)
{
    TEST(DetectAndFind_ChooseTheRuntimeFromTheBootKey_AndOpenIt)
    {
        struct Case
        {
            const char* bootConfig;
            const char* console;
            const char* library;
            const char* runtimeFolder;
            ScriptingRuntimeVersion version;
        };
        const Case cases[] = {
            { "", "", kLatestLibrary, "MonoBleedingEdge", kScriptingRuntimeVersionLatest },
            { "scripting-runtime-version = LeGaCy", "", kLegacyLibrary, "Mono", kScriptingRuntimeVersionLegacy },
            { "scripting-runtime-version = latest", "", kLatestLibrary, "MonoBleedingEdge", kScriptingRuntimeVersionLatest },
            { "scripting-runtime-version = 2", "Invalid argument '2' specified for boot config option 'scripting-runtime-version'\n", kLatestLibrary,
                "MonoBleedingEdge", kScriptingRuntimeVersionLatest },
        };
        for (const Case& c : cases)
        {
            ScopedMonoDataFolder folder;
            CHECK(folder.Place(FAKE_MONO_LIBRARY, kLatestLibrary));
            CHECK(folder.Place(FAKE_MONO_LIBRARY, kLegacyLibrary));
            ScopedGlobalBootConfig bootConfig(c.bootConfig);
            CHECK_EQUAL(int(kScriptingRuntimeVersionLatest), int(ScriptingManager::GetScriptingRuntimeVersion()));

            EnableFullLogOutputForCurrentTest();
            ScopedConsoleCapture console;
            DetectMonoVersion();
            core::string libraryPath;
            core::string runtimeFolder;
            GetMonoPaths(libraryPath, runtimeFolder);
            const bool loaded = LoadMono(libraryPath);
            const std::string text = console.GetText();

            const std::string name = std::string("'") + c.bootConfig + "': ";
            CHECK_EQUAL(name + c.console, name + text);
            CHECK_EQUAL(int(c.version), int(ScriptingManager::GetScriptingRuntimeVersion()));
            CHECK_EQUAL(name + folder.Path() + "/" + c.library, name + libraryPath.c_str());
            CHECK_EQUAL(name + folder.Path() + "/" + c.runtimeFolder, name + runtimeFolder.c_str());
            CHECK(loaded);
            CHECK_EQUAL(name + folder.Path() + "/" + c.library, name + GetMonoModulePath().c_str());
            CHECK(IsMapped(folder.Path() + "/" + c.library));
        }
    }

    TEST(GetMonoPaths_WithoutADataFolder_UsesDataBesideTheExecutable)
    {
        ScopedMonoDataFolder folder;
        SetApplicationContentsPath(core::string());
        const core::string savedApplicationPath = GetApplicationPath();
        SetApplicationPath(core::string("/opt/game/player"));
        core::string libraryPath;
        core::string runtimeFolder;
        GetMonoPaths(libraryPath, runtimeFolder);
        SetApplicationPath(savedApplicationPath);
        CHECK_EQUAL("/opt/game/Data/MonoBleedingEdge", runtimeFolder.c_str());
        CHECK_EQUAL("/opt/game/Data/MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so", libraryPath.c_str());
    }

    TEST(LoadMono_WithoutALibrary_PrintsOneLineAndBindsNothing)
    {
        ScopedMonoDataFolder folder;
        const std::string path = folder.Path() + "/" + kLatestLibrary;
        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        const bool loaded = LoadMono(core::string(path.c_str()));
        CHECK(!loaded);
        CHECK_EQUAL("Unable to load mono library from " + path + "\n", console.GetText());
        CHECK_NULL(g_MonoModule);
        CHECK_EQUAL(0u, CountBoundMonoFunctions());
    }

    TEST(LoadMono_WithMissingRequiredEntryPoints_ReportsEach_ClosesTheLibrary_AndBindsNothing)
    {
        ScopedMonoDataFolder folder;
        CHECK(folder.Place(FAKE_MONO_WITHOUT_THREE, kLatestLibrary));
        const std::string path = folder.Path() + "/" + kLatestLibrary;
        const char* const missing[] = { "mono_domain_get", "mono_object_new", "mono_gc_collect" };
        for (const char* name : missing)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, (std::string("Could not load symbol ") + name + " : ").c_str());

        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        const bool loaded = LoadMono(core::string(path.c_str()));
        const std::string text = console.GetText();

        CHECK(!loaded);
        CHECK_EQUAL("mono: function mono_domain_get not found\n"
                    "mono: function mono_object_new not found\n"
                    "mono: function mono_gc_collect not found\n"
                    "mono: function lookup failed\n",
            MonoLines(text));
        CHECK_NULL(g_MonoModule);
        CHECK(!IsMapped(path));
        CHECK_EQUAL(0u, CountBoundMonoFunctions());

        // Held open from outside, the library keeps its record: the failed
        // binding called nothing.
        const std::string held = folder.Path() + "/held/libmonobdwgc-2.0.so";
        CHECK(folder.Place(FAKE_MONO_WITHOUT_THREE, "held/libmonobdwgc-2.0.so"));
        void* const outside = dlopen(held.c_str(), RTLD_NOW | RTLD_LOCAL);
        CHECK_NOT_NULL(outside);
        for (const char* name : missing)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, (std::string("Could not load symbol ") + name + " : ").c_str());
        CHECK(!LoadMono(core::string(held.c_str())));
        typedef const char* (*LogFunction)();
        LogFunction log = outside != nullptr ? reinterpret_cast<LogFunction>(dlsym(outside, "fakemono_log")) : nullptr;
        CHECK_EQUAL("", log != nullptr ? log() : "<no test runtime>");
        CHECK_EQUAL(0u, CountBoundMonoFunctions());
        if (outside != nullptr)
            dlclose(outside);
    }

    TEST(LoadMono_WithoutAnOptionalEntryPoint_BindsTheRest_Silently)
    {
        ScopedMonoDataFolder folder;
        CHECK(folder.Place(FAKE_MONO_WITHOUT_PROFILER_CREATE, kLatestLibrary));
        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        const bool loaded = LoadMono(core::string((folder.Path() + "/" + kLatestLibrary).c_str()));
        CHECK(loaded);
        CHECK_EQUAL("", console.GetText());
        CHECK(mono_profiler_create == nullptr);
        CHECK(mono_profiler_load != nullptr);
        CHECK_EQUAL(GetMonoFunctionCount() - 1, CountBoundMonoFunctions());
    }

    TEST(LoadMono_BindsEveryEntryPointToTheLibrary)
    {
        ScopedMonoDataFolder folder;
        CHECK(folder.Place(FAKE_MONO_LIBRARY, kLatestLibrary));
        CHECK(LoadMono(core::string((folder.Path() + "/" + kLatestLibrary).c_str())));
        CHECK_EQUAL(GetMonoFunctionCount(), CountBoundMonoFunctions());
        CHECK_EQUAL("", FakeLog());

        // Calls reach the library through the pointers, texts recorded.
        MonoDomain* const domain = mono_jit_init_version("Ozmar Child Domain", "v4.0.30319");
        CHECK_NOT_NULL(domain);
        mono_set_dirs("/data/Managed", "/data/MonoBleedingEdge/etc");
        CHECK(mono_domain_get() != domain);
        CHECK_EQUAL("mono_jit_init_version(\"Ozmar Child Domain\", \"v4.0.30319\")\n"
                    "mono_set_dirs(\"/data/Managed\", \"/data/MonoBleedingEdge/etc\")\n"
                    "mono_domain_get()\n",
            FakeLog());

        // The test runtime answers null for the names it is given.
        typedef void (*ResetFunction)(const char*);
        ResetFunction reset = reinterpret_cast<ResetFunction>(LookupSymbol(g_MonoModule, "fakemono_reset", kOptionalSymbol));
        CHECK(reset != nullptr);
        if (reset != nullptr)
            reset("mono_domain_get,mono_get_root_domain");
        CHECK_NULL(mono_domain_get());
        CHECK_NULL(mono_get_root_domain());
        CHECK_NOT_NULL(mono_get_corlib());
        CHECK_EQUAL("mono_domain_get()\nmono_get_root_domain()\nmono_get_corlib()\n", FakeLog());
    }
}
