// Start-up sequences that need a process of their own, each run in the
// probe beside the test executable; "@" in a text stands for a temporary
// folder.
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

#include <string>
#include <vector>

namespace
{
    size_t CountOf(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    ChildProcessResult RunProbe(const std::vector<std::string>& arguments,
        std::vector<std::pair<std::string, std::string> > environment = {})
    {
        environment.push_back({ "OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER", "" });
        return RunExecutable(GetExecutableFolder() + "/EngineStartupProbe", arguments, environment);
    }

    // Each expected text (a whole line, or the start of one when it ends in
    // "...") appears the given number of times; the whole output stands in
    // the report where one does not.
    void CheckLines(const ChildProcessResult& result, const std::vector<std::pair<std::string, size_t> >& lines, const std::string& folder)
    {
        CHECK_EQUAL("exited 0", std::string("exited ") + (result.exited ? std::to_string(result.exitCode) : "no"));
        const std::string output = "\n" + result.output;
        for (const auto& line : lines)
        {
            std::string text = ExpandFolder(line.first, folder);
            const bool prefix = text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
            text = "\n" + (prefix ? text.substr(0, text.size() - 3) : text + "\n");
            const size_t count = CountOf(output, text);
            CHECK_EQUAL(line.first + " x" + std::to_string(line.second), line.first + " x" + std::to_string(count) + (count == line.second ? "" : " in:\n" + result.output));
        }
    }

    // A data folder whose "globalgamemanagers" holds the given objects.
    bool BuildManagersFolder(const std::string& folder, const std::string& objects)
    {
        const std::string text = R"({ "bootConfig": { "player-connection-debug": "0" }, "files": [ { "path": "globalgamemanagers", "objects": )" + objects + " } ] }";
        DataFolderDescription description;
        std::string error;
        const bool built = ParseDataFolderDescription(text, description, error) && BuildDataFolder(description, folder, DefaultDataFolderSources(), error);
        CHECK_EQUAL("", error);
        return built;
    }

    const char kMemoryReport[] = "##vqe:{\"type\":\"MemoryLeaks\"...";
}

UNIT_TEST_SUITE(EngineStartup)
{
    TEST(RuntimeInitialize_Twice_KeepsTheFirstMainThread_RuntimeCleanupTwice_RunsOnce)
    {
        const ChildProcessResult result = RunProbe({ "runtime-twice" });
        CheckLines(result, { { "main thread kept: yes", 1 }, { "initialised after clean-up: no", 1 }, { "second clean-up returned", 1 },
            { kMemoryReport, 1 } }, "");
    }

    TEST(RuntimeCleanup_WithoutRuntimeInitialize_DoesNothing)
    {
        const ChildProcessResult result = RunProbe({ "cleanup-only" });
        CheckLines(result, { { "clean-up returned", 1 }, { kMemoryReport, 0 } }, "");
    }

    TEST(SelectDataFolder_KeepsItsAnswer_UntilTheRunTimeCleanup)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("Data/boot.config"), "");
        const ChildProcessResult result = RunProbe({ "datafolder-again", folder.Join("game.x86_64") });
        CheckLines(result, { { "first: @/Data", 1 }, { "after the folders changed: @/Data", 1 }, { "after a new start: @/game_Data", 1 } },
            folder.Path());
    }

    TEST(PlayerInitEngineNoGraphics_BootConfigWithoutGlobalGameManagers_Quits)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("boot.config"), "");
        const ChildProcessResult result = RunProbe({ "no-graphics", folder.Path(), "-datafolder", folder.Path() });
        CheckLines(result, {
            { "PlayerConnection initialized from @ (debug = 0)", 1 },
            // The modules start before the screen manager is made.
            { "module initialise: job system yes, type registry yes, serialized files yes, render buffers yes, screen manager no", 1 },
            { "No GlobalGameManagers file was found at @, quitting player!", 1 },
            { "PlayerInitEngineNoGraphics: false", 1 },
            { "screen manager afterwards: yes", 1 },
            { "initializedPreloadedPlugins", 0 },
        }, folder.Path());
    }

    TEST(PlayerInitEngineNoGraphics_SettingsThatFail_GiveTheLoadersText)
    {
        ScopedTemporaryFolder folder;
        const std::string data = folder.Join("Data");
        CHECK(BuildManagersFolder(data, R"([ { "localId": 1, "class": "TagManager", "fields": [] } ])"));
        const ChildProcessResult result = RunProbe({ "no-graphics", data, "-datafolder", data });
        CheckLines(result, { { "PlayerInitEngineNoGraphics: false", 1 }, { "initializedPreloadedPlugins", 0 } }, data);
        const std::string expected = "\nPlayerInitEngineNoGraphics settings: Failed to load PlayerSettings (internal index #0).\r\n"
            "Most likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.\n";
        CHECK_EQUAL(expected, ("\n" + result.output).find(expected) != std::string::npos ? expected : result.output);
    }

    // Every manager the first loading step loads and checks, each with its
    // defaults.
    const char* const kFirstLoadingStepManagers = R"([ { "localId": 1, "class": "PlayerSettings", "fields": [] },
        { "localId": 11, "class": "BuildSettings", "fields": [] }, { "localId": 12, "class": "QualitySettings", "version": 5, "fields": [] },
        { "localId": 17, "class": "RuntimeInitializeOnLoadManager", "fields": [] } ])";

    TEST(PlayerInitEngineNoGraphics_Success_RunsThePreloadedPluginCallbacksOnce_GraphicsStageFailsWithoutADevice)
    {
        ScopedTemporaryFolder folder;
        const std::string data = folder.Join("Data");
        CHECK(BuildManagersFolder(data, kFirstLoadingStepManagers));
        const ChildProcessResult result = RunProbe({ "no-graphics", data, "-datafolder", data }, { { "HOME", folder.Path() }, { "XDG_CONFIG_HOME", "" } });
        CheckLines(result, {
            { "PlayerConnection initialized from @ (debug = 0)", 1 },
            { "initializedPreloadedPlugins", 1 },
            { "PlayerInitEngineNoGraphics: true", 1 },
            { "Initialize engine version: ...", 1 },
            { "PlayerInitEngineGraphics: InitializeEngineGraphics failed", 1 },
            { "PlayerInitEngineGraphics: false", 1 },
            { "graphics initialised: no", 1 },
            { "built-in resources initialised: no", 1 },
        }, data);
    }

    TEST(PlayerInitEngineGraphics_WithTheNullDevice_InitializesTheBuiltinResources_ReadsTheResourcesCatalogue_AndTheStreamingManager)
    {
        ScopedTemporaryFolder folder;
        const std::string data = folder.Join("Data");
        // The catalogue is object 13 (slot 12) of the managers file, read by
        // the graphics stage; the streaming manager object 19 (slot 18),
        // whose class the probe, linked like the player, has only through
        // the streaming module's registration.
        const std::string text = R"({ "bootConfig": { "player-connection-debug": "0" }, "files": [
            { "path": "globalgamemanagers", "objects": [ { "localId": 1, "class": "PlayerSettings", "fields": [] },
                { "localId": 11, "class": "BuildSettings", "fields": [] },
                { "localId": 12, "class": "QualitySettings", "version": 5, "fields": [] },
                { "localId": 13, "class": "ResourceManager", "fields": [ { "name": "m_Container", "type": "map",
                    "element": { "type": "pair", "fields": [ { "name": "first", "type": "string" }, { "name": "second", "type": "PPtr<Object>" } ] },
                    "value": [ { "first": "a", "second": { "fileID": 0, "pathID": 1 } }, { "first": "b", "second": { "fileID": 0, "pathID": 11 } } ] } ] },
                { "localId": 17, "class": "RuntimeInitializeOnLoadManager", "fields": [] },
                { "localId": 19, "class": "StreamingManager", "fields": [] } ] },
            { "path": "globalgamemanagers.assets", "objects": [ { "localId": 1, "class": "PreloadData" } ] } ] })";
        DataFolderDescription description;
        std::string error;
        CHECK(ParseDataFolderDescription(text, description, error) && BuildDataFolder(description, data, DefaultDataFolderSources(), error));
        CHECK_EQUAL("", error);
        const ChildProcessResult result = RunProbe({ "no-graphics", data, "-datafolder", data, "-nographics" },
            { { "HOME", folder.Path() }, { "XDG_CONFIG_HOME", "" } });
        CheckLines(result, {
            { "PlayerInitEngineNoGraphics: true", 1 },
            { "PlayerInitEngineGraphics: true", 1 },
            { "graphics initialised: yes", 1 },
            { "built-in resources initialised: yes", 1 },
            { "resource entries: 2", 1 },
            { "streaming manager: StreamingManager", 1 },
            { "streaming manager's module: Streaming", 1 },
            { "built-in resources after the run-time clean-up: no", 1 },
        }, data);
    }

    // With the null renderer's device: the version is printed once per
    // start of the stage, its callback is registered once however often it
    // starts, and the device writes sRGB exactly in the linear colour space.
    TEST(InitializeEngineGraphics_WithADevice_TwiceAndAfterItsCleanUp_PrintsOncePerStart_RegistersOnce)
    {
        struct GraphicsCase
        {
            const char* name;
            int colorSpace;
            const char* sRGB;
        };
        const GraphicsCase cases[] = { { "gamma", 0, "no" }, { "linear", 1, "yes" } };
        for (const GraphicsCase& testCase : cases)
        {
            ScopedTemporaryFolder folder;
            const std::string data = folder.Join("Data");
            CHECK(BuildManagersFolder(data, R"([ { "localId": 1, "class": "PlayerSettings", "fields": [
                { "name": "m_ActiveColorSpace", "type": "int", "value": )" + std::to_string(testCase.colorSpace) + R"( } ] },
                { "localId": 11, "class": "BuildSettings", "fields": [] },
                { "localId": 12, "class": "QualitySettings", "version": 5, "fields": [] },
                { "localId": 17, "class": "RuntimeInitializeOnLoadManager", "fields": [] } ])"));
            const ChildProcessResult result = RunProbe({ "graphics-twice", data, "-datafolder", data },
                { { "HOME", folder.Path() }, { "XDG_CONFIG_HOME", "" } });
            const std::string sRGB = std::string(", sRGB write ") + testCase.sRGB;
            CheckLines(result, {
                { "PlayerInitEngineNoGraphics: true", 1 },
                { "Initialize engine version: ...", 2 },
                { "first: true, exitPlayModeAfterOnEnableInEditMode callbacks 1" + sRGB, 1 },
                { "second: true, exitPlayModeAfterOnEnableInEditMode callbacks 1" + sRGB, 1 },
                { "graphics initialised after its clean-up: no", 1 },
                { "after the clean-up: true, exitPlayModeAfterOnEnableInEditMode callbacks 1" + sRGB, 1 },
            }, data);
        }
    }

    TEST(PlayerCleanup_AfterTheStageWithoutGraphics_TearsDownInOrder_FlushesTheQuitCallbacksPreferences_LeaksNothing)
    {
        ScopedTemporaryFolder folder;
        const std::string data = folder.Join("Data");
        CHECK(BuildManagersFolder(data, kFirstLoadingStepManagers));
        const ChildProcessResult result = RunProbe({ "start-and-quit", data, "-datafolder", data },
            { { "HOME", folder.Path() }, { "XDG_CONFIG_HOME", folder.Join("config") } });
        CheckLines(result, {
            { "PlayerInitEngineNoGraphics: true", 1 },
            { "player connection during the object clean-up: yes", 1 },
            { "PlayerCleanup: true", 1 },
            { "player connection afterwards: no", 1 },
            { "job system afterwards: no", 1 },
            { "run-time clean-up returned", 1 },
            { kMemoryReport, 1 },
        }, data);
        CHECK_EQUAL(std::string::npos, result.output.find("LeakSanitizer"));
        const std::string marker = "\npreferences file: ";
        const size_t at = ("\n" + result.output).find(marker);
        CHECK(at != std::string::npos);
        if (at == std::string::npos)
            return;
        const std::string rest = result.output.substr(at + marker.size() - 1);
        const std::string prefsFile = rest.substr(0, rest.find('\n'));
        CHECK(ReadTextFile(prefsFile).find("set at quit") != std::string::npos);
    }
}
