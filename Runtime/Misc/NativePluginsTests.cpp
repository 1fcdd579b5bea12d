// Native plug-in discovery, preloading and registration against fixture
// libraries copied into temporary data folders. The data folder, the path
// cache and the registry last for the process, so each case runs in a forked
// child; "@" in a text stands for the case's data folder.
#include "Runtime/Misc/NativePlugins.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/PluginTestSupport.h"
#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/PluginInterface/RenderingExtensions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
    enum LookupCall
    {
        kResolveOnly,
        kFindAndLoad
    };

    struct ResolutionCase
    {
        const char* title;
        std::vector<std::string> entries;
        const char* name;
        LookupCall call;
        ScriptingRuntimeVersion runtime;
        const char* result;
        const char* log; // "" when nothing may be logged
        int registered;
    };

    // A logged message up to its loader reason, which differs between
    // systems: "...error: " and "..." when a reason followed.
    std::string WithoutLoaderReason(const std::string& message)
    {
        const size_t reason = message.find("error: ");
        if (reason == std::string::npos)
            return message;
        const size_t end = reason + 7;
        return message.substr(0, end) + (message.size() > end ? "..." : "");
    }

    // The text with the folder written as "@".
    std::string WithFolderMarked(const std::string& text, const std::string& folder)
    {
        std::string marked = text;
        for (size_t at = marked.find(folder); at != std::string::npos; at = marked.find(folder, at + 1))
            marked.replace(at, folder.size(), "@");
        return marked;
    }

    void ResolveInAChild(const std::string& folder, void* userData)
    {
        const ResolutionCase& testCase = *static_cast<const ResolutionCase*>(userData);
        ScriptingManager::SetScriptingRuntimeVersion(testCase.runtime);
        std::string result;
        std::string log;
        {
            ScopedLogRecorder recorder;
            if (testCase.call == kResolveOnly)
                result = GetOzmarPluginPath(testCase.name);
            else
            {
                void* handle = reinterpret_cast<void*>(1);
                result = FindAndLoadOzmarPlugin(testCase.name, &handle);
                if ((handle != nullptr) != (PluginsGetCount() != 0))
                    ReportLine("handle does not match the registry");
            }
            for (const std::string& message : recorder.Messages())
                log += WithoutLoaderReason(message);
        }
        ReportLine("case[result %s|log %s|registered %d]", WithFolderMarked(result, folder).c_str(), WithFolderMarked(log, folder).c_str(),
            int(PluginsGetCount()));
    }

    // The text the child reported between "<tag>[" and "]".
    std::string Reported(const std::string& output, const std::string& tag)
    {
        const size_t begin = output.find(tag + "[");
        if (begin == std::string::npos)
            return "<not reported>";
        const size_t start = begin + tag.size() + 1;
        const size_t end = output.find("]\n", start);
        return end == std::string::npos ? "<not reported>" : output.substr(start, end - start);
    }

    // The lines that hold any of the needles.
    std::string Filtered(const std::string& lines, const std::vector<std::string>& needles)
    {
        std::istringstream input(lines);
        std::string kept;
        for (std::string line; std::getline(input, line);)
        {
            for (const std::string& needle : needles)
            {
                if (line.find(needle) != std::string::npos)
                {
                    kept += line + "\n";
                    break;
                }
            }
        }
        return kept;
    }

    std::string InterfacesText()
    {
        return Format("%p", static_cast<void*>(GetOzmarInterfaces())).c_str();
    }

    void LookUpTwiceWhileAFileAppears(const std::string& folder, void*)
    {
        const char* const first = GetOzmarPluginPath("foo");
        WriteTextFile(folder + "/Plugins/libfoo.so", "");
        const char* const second = GetOzmarPluginPath("foo");
        ReportLine("first %s second %s same %d", first, second, first == second ? 1 : 0);
        ReportLine("searched again %s", FindPluginExecutable("foo").c_str());
    }

    void PreloadAndLoadOne(const std::string& folder, void*)
    {
        bool opened = false;
        std::string console;
        {
            ScopedConsoleTextRecorder recorder;
            opened = PreloadPlugins();
            console = recorder.GetText();
        }
        ReportLine("console[%s]", console.c_str());
        ReportLine("opened %d registered %d", opened ? 1 : 0, int(PluginsGetCount()));
        const std::string meta = folder + "/Plugins/libbar.so.meta";
        ReportLine("meta mapped %d", ReadTextFile("/proc/self/maps").find(meta) != std::string::npos ? 1 : 0);

        const std::string foo = folder + "/Plugins/x86_64/libfoo.so";
        void* const resident = dlopen(foo.c_str(), RTLD_NOW | RTLD_NOLOAD);
        void* handle = nullptr;
        FindAndLoadOzmarPlugin("foo", &handle);
        ReportLine("same handle %d registered %d", resident != nullptr && handle == resident ? 1 : 0, int(PluginsGetCount()));
        if (resident != nullptr)
            dlclose(resident);
    }

    void LoadUnderTwoNames(const std::string& folder, void*)
    {
        if (!InstallPluginSink(folder + "/Plugins/x86_64/libfoo.so"))
            ReportLine("no sink");
        const size_t extensionsBefore = GetRenderingExtPlugins().size();
        void* first = nullptr;
        void* second = nullptr;
        FindAndLoadOzmarPlugin("foo", &first);
        FindAndLoadOzmarPlugin("foo.dll", &second);
        ReportLine("same %d registered %d extensions %d", first != nullptr && first == second ? 1 : 0,
            int(PluginsGetCount()), int(GetRenderingExtPlugins().size() - extensionsBefore));
        ReportLine("calls[%s]", Filtered(PluginCalls(), { "load", "set device" }).c_str());
        ReportLine("interfaces %s", InterfacesText().c_str());
    }

    void LoadWithADevice(const std::string& folder, void* userData)
    {
        const GfxDeviceRenderer renderer = *static_cast<const GfxDeviceRenderer*>(userData);
        if (!InstallPluginSink(folder + "/Plugins/x86_64/libfoo.so"))
            ReportLine("no sink");
        RecordingGfxDevice device(renderer);
        device.SetNativeGfxDevice(reinterpret_cast<void*>(0x5eed));
        SetPluginCallDevice(&device);
        FindAndLoadOzmarPlugin("foo", nullptr);
        SetPluginCallDevice(nullptr);
        ReportLine("calls[%s]", Filtered(device.GetCalls(), { "load", "set device", "invalidate" }).c_str());
        ReportLine("owned %d/%d", device.GetAcquireCount(), device.GetReleaseCount());
        ReportLine("interfaces %s", InterfacesText().c_str());
    }

    void StartUpWithBuildSettings(const std::string& folder, void*)
    {
        if (!InstallPluginSink(folder + "/Plugins/x86_64/libfoo.so") || !InstallPluginSink(folder + "/Plugins/x86_64/libbaz.so"))
            ReportLine("no sink");
        TestFixtureBase objects;
        BuildSettings* const settings = objects.NewTestObject<BuildSettings>();
        const uint32_t callbacks = GlobalCallbacks::Get().initializedPreloadedPlugins.GetNumRegistered();
        objects.NewTestObject<BuildSettings>();
        ReportLine("added callbacks %d", int(GlobalCallbacks::Get().initializedPreloadedPlugins.GetNumRegistered() - callbacks));
        settings->GetPreloadedPlugins() = { core::string("foo"), core::string("baz") };
        SetManagerPtrInContext(ManagerContext::kBuildSettings, settings);
        INVOKE_GLOBAL_CALLBACK(initializedPreloadedPlugins);
        SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
        ReportLine("calls[%s]", Filtered(PluginCalls(), { "load", "set device" }).c_str());
        ReportLine("interfaces %s", InterfacesText().c_str());
    }

    // The interface registry's address as the child printed it.
    std::string ReportedInterfaces(const std::string& output)
    {
        const size_t at = output.find("interfaces ");
        if (at == std::string::npos)
            return "<none>";
        return output.substr(at + 11, output.find('\n', at) - at - 11);
    }

    std::string WithInterfaces(const std::string& text, const std::string& interfaces)
    {
        std::string result;
        for (char c : text)
            result += c == '$' ? interfaces : std::string(1, c);
        return result;
    }
}

INTEGRATION_TEST_SUITE(NativePlugins)
{
    TEST(Resolution_SearchesTheRuntimeFolderThenTheArchitectureAndPluginFolders_WithLibPrefixFirst)
    {
        const ScriptingRuntimeVersion latest = kScriptingRuntimeVersionLatest;
        const ResolutionCase cases[] = {
            { "architecture folder", { "Plugins/x86_64/libfoo.so<foo", "Plugins/libfoo.so<foo" }, "foo", kFindAndLoad, latest,
                "@/Plugins/x86_64/libfoo.so", "", 1 },
            { "no architecture folder", { "Plugins/foo.so<foo" }, "foo", kFindAndLoad, latest, "@/Plugins/foo.so", "", 1 },
            { "lib prefix first", { "Plugins/x86_64/foo.so", "Plugins/x86_64/libfoo.so" }, "foo", kResolveOnly, latest,
                "@/Plugins/x86_64/libfoo.so", "", 0 },
            { "architecture folder before the plug-in folder", { "Plugins/x86_64/foo.so", "Plugins/libfoo.so" }, "foo", kResolveOnly,
                latest, "@/Plugins/x86_64/foo.so", "", 0 },
            { "empty architecture folder", { "Plugins/x86_64/", "Plugins/libfoo.so" }, "foo", kResolveOnly, latest,
                "@/Plugins/libfoo.so", "", 0 },
            { "extension ignoring case, lib first", { "Plugins/libFoo.so", "Plugins/Foo.so" }, "Foo.DLL", kResolveOnly, latest,
                "@/Plugins/libFoo.so", "", 0 },
            { "extension ignoring case, then bare", { "Plugins/Foo.so" }, "Foo.DLL", kResolveOnly, latest, "@/Plugins/Foo.so", "", 0 },
            { "library name, lib first", { "Plugins/liblibfoo.so", "Plugins/libfoo.so" }, "libfoo.so", kResolveOnly, latest,
                "@/Plugins/liblibfoo.so", "", 0 },
            { "library name, then bare", { "Plugins/libfoo.so" }, "libfoo.so", kResolveOnly, latest, "@/Plugins/libfoo.so", "", 0 },
            { "folder part 1", { "Plugins/x86_64/sub/libfoo.so", "Plugins/x86_64/sub/foo.so", "Plugins/sub/libfoo.so", "Plugins/sub/foo.so" },
                "sub/foo", kResolveOnly, latest, "@/Plugins/x86_64/sub/libfoo.so", "", 0 },
            { "folder part 2", { "Plugins/x86_64/sub/foo.so", "Plugins/sub/libfoo.so", "Plugins/sub/foo.so" }, "sub/foo", kResolveOnly,
                latest, "@/Plugins/x86_64/sub/foo.so", "", 0 },
            { "folder part 3", { "Plugins/x86_64/", "Plugins/sub/libfoo.so", "Plugins/sub/foo.so" }, "sub/foo", kResolveOnly, latest,
                "@/Plugins/sub/libfoo.so", "", 0 },
            { "folder part 4", { "Plugins/x86_64/", "Plugins/sub/foo.so" }, "sub/foo", kResolveOnly, latest, "@/Plugins/sub/foo.so", "", 0 },
            { "bare name found nowhere", { "Plugins/x86_64/" }, "foo", kFindAndLoad, latest, "foo", "", 0 },
            { "extension found nowhere", { "Plugins/x86_64/" }, "foo.dll", kFindAndLoad, latest, "foo.dll",
                "Plugins: Couldn't open foo, error: ...", 0 },
            { "not a library", { "Plugins/libfoo.so=text" }, "foo", kFindAndLoad, latest, "foo",
                "Plugins: Couldn't open @/Plugins/libfoo.so, error: ...", 0 },
            { "current runtime's library", { "MonoBleedingEdge/x86_64/libnative.so", "Mono/x86_64/libnative.so", "Plugins/libnative.so" },
                "libnative.so", kResolveOnly, latest, "@/MonoBleedingEdge/x86_64/libnative.so", "", 0 },
            { "legacy runtime's library", { "MonoBleedingEdge/x86_64/libnative.so", "Mono/x86_64/libnative.so" }, "libnative.so",
                kResolveOnly, kScriptingRuntimeVersionLegacy, "@/Mono/x86_64/libnative.so", "", 0 },
        };
        for (const ResolutionCase& testCase : cases)
        {
            const std::string output = RunWithDataFolder(testCase.entries, &ResolveInAChild, const_cast<ResolutionCase*>(&testCase));
            const std::string reported = Reported(output, "case");
            const std::string expected = Format("result %s|log %s|registered %d", testCase.result, testCase.log, testCase.registered).c_str();
            CHECK_EQUAL(expected, reported);
            if (expected != reported)
                printf("  in case: %s\n%s\n", testCase.title, output.c_str());
        }
    }

    TEST(GetOzmarPluginPath_ASecondLookup_ReturnsTheCachedPath_AlthoughTheFileAppeared)
    {
        const std::string output = RunWithDataFolder({ "Plugins/x86_64/" }, &LookUpTwiceWhileAFileAppears);
        CHECK(output.find("first foo second foo same 1\n") != std::string::npos);
        // The file is there for a search that does not go through the cache.
        CHECK(output.find("searched again ") != std::string::npos && output.find("/Plugins/libfoo.so\n") != std::string::npos);
    }

    TEST(PreloadPlugins_OpensLibrariesInPasses_ListsTheRest_AndRegistersNone)
    {
        const std::string output = RunWithDataFolder({ "Plugins/x86_64/libA.so<A", "Plugins/x86_64/libB.so<B", "Plugins/x86_64/libfoo.so<foo",
            "Plugins/libbar.so.2<bar", "Plugins/libbar.so.meta=guid: 0", "Plugins/readme.txt=text", "Plugins/broken.so=not a library",
            "Plugins/x.so/" }, &PreloadAndLoadOne);
        CHECK_EQUAL(std::string("Preloaded 'libbar.so.2'\nPreloaded 'libB.so'\nPreloaded 'libfoo.so'\nPreloaded 'libA.so'\n"
            "Unable to preload the following plugins:\n\tbroken.so\n"), Reported(output, "console"));
        CHECK(output.find("opened 1 registered 0\n") != std::string::npos);
        CHECK(output.find("meta mapped 0\n") != std::string::npos);
        // A later load of a preloaded library registers the resident one.
        CHECK(output.find("same handle 1 registered 1\n") != std::string::npos);
    }

    TEST(PreloadPlugins_WithoutAPluginFolder_OpensNothingAndPrintsNothing)
    {
        const std::string output = RunWithDataFolder({}, [](const std::string&, void*) {
            ScopedConsoleTextRecorder recorder;
            const bool opened = PreloadPlugins();
            ReportLine("opened %d console[%s]", opened ? 1 : 0, recorder.GetText().c_str());
        });
        CHECK(output.find("opened 0 console[]\n") != std::string::npos);
    }

    TEST(RegisterPlugin_TwoNamesOfOneFile_CallTheLoadEntryOnce_WithTheInterfaceRegistry)
    {
        const std::string output = RunWithDataFolder({ "Plugins/x86_64/libfoo.so<foo" }, &LoadUnderTwoNames);
        CHECK(output.find("same 1 registered 1 extensions 1\n") != std::string::npos);
        // Without a device no device event is sent on registration.
        CHECK_EQUAL(WithInterfaces("foo: load $\n", ReportedInterfaces(output)), Reported(output, "calls"));
        CHECK(ReportedInterfaces(output) != "<none>");
    }

    TEST(RegisterPlugin_WithADevice_LoadsAndAnnouncesTheDeviceUnderOwnership_AndInvalidatesOnlyGLState)
    {
        struct DeviceCase
        {
            GfxDeviceRenderer renderer;
            const char* calls;
        };
        const DeviceCase cases[] = {
            { kGfxRendererOpenGLCore, "foo: load $ (owned)\ninvalidate state\nfoo: set device 0x5eed renderer 17 event 0 (owned)\n" },
            { kGfxRendererOpenGLES3x, "foo: load $ (owned)\ninvalidate state\nfoo: set device 0x5eed renderer 11 event 0 (owned)\n" },
            { kGfxRendererVulkan, "foo: load $ (owned)\nfoo: set device 0x5eed renderer 21 event 0 (owned)\n" },
        };
        for (const DeviceCase& testCase : cases)
        {
            GfxDeviceRenderer renderer = testCase.renderer;
            const std::string output = RunWithDataFolder({ "Plugins/x86_64/libfoo.so<foo" }, &LoadWithADevice, &renderer);
            CHECK_EQUAL(WithInterfaces(testCase.calls, ReportedInterfaces(output)), Reported(output, "calls"));
            CHECK(output.find("owned 2/2\n") != std::string::npos);
        }
    }

    TEST(BuildSettings_StartUpCallback_LoadsThePreloadedPlugins_AndSendsEveryPluginANullInitializeAfterEach)
    {
        const std::string output = RunWithDataFolder({ "Plugins/x86_64/libfoo.so<foo", "Plugins/x86_64/libbaz.so<baz" },
            &StartUpWithBuildSettings);
        CHECK(output.find("added callbacks 0\n") != std::string::npos);
        CHECK_EQUAL(WithInterfaces("foo: load $\n"
            "foo: set device (nil) renderer 4 event 0\n"
            "baz: load $\n"
            "foo: set device (nil) renderer 4 event 0\n"
            "baz: set device (nil) renderer 4 event 0\n", ReportedInterfaces(output)),
            Reported(output, "calls"));
    }
}
