#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/SingleAppInstance.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "PlatformDependent/LinuxStandalone/PlayerTestGame.h"
#include "Runtime/Testing/Testing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The player run as a user runs it: a child process with its own home and
// data folder under a temporary folder; "@" in a text stands for that folder.
namespace
{
    typedef std::vector<std::pair<std::string, std::string> > Environment;

    bool HasLine(const std::string& text, const std::string& line)
    {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }

    std::string BuiltPlayerPath()
    {
        return GetExecutableFolder() + "/OzmarPlayer";
    }

    Environment HomeIn(const ScopedTemporaryFolder& folder)
    {
        return { { "HOME", folder.Join("home") }, { "XDG_CONFIG_HOME", "" }, { "OZMAR_LOG_FILE", "" },
            { "OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER", "" } };
    }

    std::string ExitOf(const ChildProcessResult& result)
    {
        if (result.exited)
            return "exit " + std::to_string(result.exitCode);
        return result.signaled ? "signal " + std::to_string(result.signalNumber) : "none";
    }

    // Each line must appear whole; the whole output stands in the report
    // where one does not.
    void CheckShows(const std::string& name, const std::string& output, const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            CHECK_EQUAL(name + " shows: " + line, name + " shows: " + (HasLine(output, line) ? line : output));
    }

    void CheckLacks(const std::string& name, const std::string& output, const std::string& part)
    {
        CHECK_EQUAL(name + " lacks: " + part, name + " lacks: " + (output.find(part) == std::string::npos ? part : output));
    }

    // The managed runtime and the engine assemblies only: a data folder that
    // starts the runtime and then lacks the global managers.
    const char kRuntimeOnly[] = R"({ "bootConfig": { "player-connection-debug": "0" }, "monoRuntime": true,
        "managed": { "systemAssemblies": true, "assemblies": [ "OzmarEngine.CoreModule.dll", "OzmarEngine.dll" ] } })";

    // In the child: the environment set, the working folder entered (and
    // removed when asked), then the executable run with the program path as
    // its argv[0]; does not return.
    void ExecInFolder(const std::string& workingFolder, bool removeWorkingFolder, const std::string& executable, const std::string& programPath,
        const std::vector<std::string>& arguments, const Environment& environment)
    {
        for (const auto& variable : environment)
        {
            if (variable.second.empty())
                unsetenv(variable.first.c_str());
            else
                setenv(variable.first.c_str(), variable.second.c_str(), 1);
        }
        if (chdir(workingFolder.c_str()) != 0)
            _exit(90);
        if (removeWorkingFolder && rmdir(workingFolder.c_str()) != 0)
            _exit(92);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(programPath.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(executable.c_str(), argv.data());
        _exit(91);
    }

    // The player started from a working folder under a program path of the
    // caller's choosing, as a shell starts "./OzmarPlayer".
    struct RelativeStart
    {
        std::string workingFolder;
        std::string programPath; // argv[0], relative to the working folder
        std::vector<std::string> arguments;
        Environment environment;
    };

    void StartFromFolder(void* userData)
    {
        const RelativeStart& start = *static_cast<const RelativeStart*>(userData);
        ExecInFolder(start.workingFolder, false, start.programPath, start.programPath, start.arguments, start.environment);
    }

    // The player executed from its real path with an argv[0] of the
    // caller's choosing, from a working folder that is removed first when
    // asked: what the player sees of itself is only argv[0].
    struct ChosenProgramPath
    {
        std::string workingFolder;
        bool removeWorkingFolder;
        std::string programPath;
        std::vector<std::string> arguments;
        Environment environment;
    };

    void StartUnderChosenProgramPath(void* userData)
    {
        const ChosenProgramPath& start = *static_cast<const ChosenProgramPath*>(userData);
        ExecInFolder(start.workingFolder, start.removeWorkingFolder, BuiltPlayerPath(), start.programPath, start.arguments, start.environment);
    }

    // Polls the file (a bounded while) until it holds the text; false when
    // the process ended first or the text never came.
    bool WaitForText(pid_t pid, const std::string& path, const std::string& text)
    {
        struct Wanted { const std::string& path; const std::string& text; } wanted = { path, text };
        return PollWhileProcessRuns(pid, [](void* userData) {
            const Wanted& w = *static_cast<const Wanted*>(userData);
            return ReadTextFile(w.path).find(w.text) != std::string::npos;
        }, &wanted, 50, 2400);
    }

    // The lines of the text that are one of the watched ones, in order.
    std::string WatchedLines(const std::string& text, const std::vector<std::string>& watched)
    {
        std::string seen;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
        {
            if (std::find(watched.begin(), watched.end(), line) != watched.end())
                seen += line + "\n";
        }
        return seen;
    }

    struct PlayerCase
    {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> shows; // whole lines of the output
    };

    // Runs the case's player with the arguments given first and the case's
    // own after them, "@" standing for the folder; checks its exit and lines.
    ChildProcessResult RunCase(const PlayerCase& testCase, const ScopedTemporaryFolder& folder, std::vector<std::string> arguments,
        const Environment& environment)
    {
        for (const std::string& argument : testCase.arguments)
            arguments.push_back(ExpandFolder(argument, folder.Path()));
        const ChildProcessResult result = RunExecutable(BuiltPlayerPath(), arguments, environment);
        const std::string name = testCase.name;
        CHECK_EQUAL(name + ": exit " + std::to_string(testCase.exitCode), name + ": " + ExitOf(result));
        std::vector<std::string> lines;
        for (const std::string& line : testCase.shows)
            lines.push_back(ExpandFolder(line, folder.Path()));
        CheckShows(name, result.output, lines);
        return result;
    }

    // A run without a window ends through the run-time clean-up, early or
    // not: nothing is left for the leak check.
    void RunHeadlessCase(const PlayerCase& testCase, const ScopedTemporaryFolder& folder, std::vector<std::string> arguments,
        const Environment& environment)
    {
        const ChildProcessResult result = RunCase(testCase, folder, std::move(arguments), environment);
        CheckLacks(testCase.name, result.output, "Sanitizer");
    }

    // The game of the folder's "Data" in batch mode without graphics until
    // its first scene has loaded, then the signal given; its log and output, or
    // empty texts after a failed check.
    struct InterruptedGame
    {
        std::string log;
        std::string output;
    };

    InterruptedGame RunGameUntilLoadedThenSignal(const ScopedTemporaryFolder& folder, int signalNumber)
    {
        const std::string log = folder.Join("Player.log");
        const std::string outputPath = folder.Join("output.txt");
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t player = StartExecutable(BuiltPlayerPath(), { "-datafolder", folder.Join("Data"), "-batchmode", "-nographics", "-logfile", log },
            HomeIn(folder), output);
        close(output);
        CHECK(player > 0);
        if (player <= 0)
            return InterruptedGame();
        // The first scene has loaded once its unused assets were collected.
        const bool loaded = WaitForText(player, log, "UnloadTime: ");
        CHECK(loaded);
        // The loop starts right after: an interrupt before its first pass
        // would end the player without the clean-up, as a quit during
        // start-up does. Frames print nothing, so give it a moment: a second
        // has been too short for a sanitized player on a loaded machine.
        const timespec loopStarts = { 3, 0 };
        nanosleep(&loopStarts, nullptr);
        kill(player, signalNumber);
        int status = 0;
        CHECK_EQUAL(int(player), int(waitpid(player, &status, 0)));
        CHECK_EQUAL("exit 0", std::string(WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                                               : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "no exit"));
        return InterruptedGame{ ReadTextFile(log), ReadTextFile(outputPath) };
    }

    // A game whose first scene holds one game object with a transform and
    // the component given (local id 3), and the global managers every folder
    // needs plus those given.
    std::string OneObjectGame(const std::string& product, const std::string& extraManagers, const std::string& component)
    {
        return R"({ "bootConfig": { "player-connection-debug": "0" }, "appInfo": { "company": "Ozmar Tests", "product": ")" + product + R"(" },
        "monoRuntime": true, "managed": { "systemAssemblies": true, "assemblies": [ "OzmarEngine.CoreModule.dll", "OzmarEngine.dll" ] },
        "files": [
          { "path": "globalgamemanagers", "objects": [
            { "localId": 1, "class": "PlayerSettings", "fields": [
              { "name": "companyName", "type": "string", "value": "Ozmar Tests" },
              { "name": "productName", "type": "string", "value": ")" + product + R"(" },
              { "name": "m_ShowOzmarSplashScreen", "type": "bool", "value": false } ] },
            { "localId": 11, "class": "BuildSettings", "fields": [
              { "name": "scenes", "type": "vector", "element": { "type": "string" }, "value": [ "Assets/First.ozmar" ] },
              { "name": "m_Version", "type": "string", "value": "5.6.0" } ] },
            { "localId": 12, "class": "QualitySettings", "version": 5, "fields": [] },
            { "localId": 17, "class": "RuntimeInitializeOnLoadManager", "fields": [] })" + extraManagers + R"( ] },
          { "path": "globalgamemanagers.assets", "objects": [ { "localId": 1, "class": "PreloadData" } ] },
          { "path": "level0", "objects": [
            { "localId": 1, "class": "GameObject", "version": 6, "fields": [
              { "name": "m_Component", "type": "vector",
                "element": { "type": "ComponentPair", "fields": [ { "name": "component", "type": "PPtr<Component>" } ] },
                "value": [ { "component": { "fileID": 0, "pathID": 2 } }, { "component": { "fileID": 0, "pathID": 3 } } ] },
              { "name": "m_Name", "type": "string", "value": "Object" },
              { "name": "m_IsActive", "type": "bool", "value": true } ] },
            { "localId": 2, "class": "Transform", "fields": [
              { "name": "m_GameObject", "type": "PPtr<GameObject>", "value": { "fileID": 0, "pathID": 1 } } ] },
            )" + component + R"( ] },
          { "path": "sharedassets0.assets", "objects": [ { "localId": 1, "class": "PreloadData" } ] } ] })";
    }

    // The streaming module's two classes: a streaming manager among the
    // global managers (slot 18) and a streaming controller on the object.
    std::string StreamingGame()
    {
        return OneObjectGame("Player Streaming", R"(,
            { "localId": 19, "class": "StreamingManager", "fields": [] })",
            R"({ "localId": 3, "class": "StreamingController", "fields": [
              { "name": "m_GameObject", "type": "PPtr<GameObject>", "value": { "fileID": 0, "pathID": 1 } },
              { "name": "m_Enabled", "type": "UInt8", "value": 1, "align": true },
              { "name": "m_StreamingMipmapBias", "type": "float", "value": 0.5 } ] })");
    }

    // A component of a class no build has: it cannot be made and leaves a
    // hole in the game object's list.
    std::string UnknownComponentGame()
    {
        return OneObjectGame("Player Unknown Component", "",
            R"({ "localId": 3, "class": "Unbuilt", "classID": 987654, "fields": [ { "name": "m_Value", "type": "int", "value": 7 } ] })");
    }
}

    // A windowed game up to its graphics stage: settings for a 640 x 480
    // window and a build whose renderer list is the one given.
    std::string WindowedGame(const std::string& renderers)
    {
        return R"({ "bootConfig": { "player-connection-debug": "0" }, "appInfo": { "company": "Ozmar Tests", "product": "Player Window" },
            "monoRuntime": true, "managed": { "systemAssemblies": true, "assemblies": [ "OzmarEngine.CoreModule.dll", "OzmarEngine.dll" ] },
            "files": [ { "path": "globalgamemanagers", "objects": [
              { "localId": 1, "class": "PlayerSettings", "fields": [
                { "name": "companyName", "type": "string", "value": "Ozmar Tests" },
                { "name": "productName", "type": "string", "value": "Player Window" },
                { "name": "m_ShowOzmarSplashScreen", "type": "bool", "value": false },
                { "name": "defaultScreenWidth", "type": "int", "value": 640 },
                { "name": "defaultScreenHeight", "type": "int", "value": 480 },
                { "name": "fullscreenMode", "type": "int", "value": 3 },
                { "name": "defaultIsNativeResolution", "type": "bool", "value": false } ] },
              { "localId": 11, "class": "BuildSettings", "fields": [
                { "name": "scenes", "type": "vector", "element": { "type": "string" }, "value": [ "Assets/First.ozmar" ] },
                { "name": "m_GraphicsAPIs", "type": "vector", "element": { "type": "int" }, "value": [ )" + renderers + R"( ] },
                { "name": "m_Version", "type": "string", "value": "5.6.0" } ] },
              { "localId": 12, "class": "QualitySettings", "version": 5, "fields": [] },
              { "localId": 17, "class": "RuntimeInitializeOnLoadManager", "fields": [] } ] } ] })";
    }

    struct WindowedCase
    {
        PlayerCase run;
        const char* renderers; // the build's list
        const char* glVersion; // the highest OpenGL version Mesa offers, or null for its own
        bool xServer;
        std::vector<std::string> lacks;
    };

namespace
{
    // The game of the player test data in batch mode without graphics: the
    // first scene loads, then the signal given ends the player.
    // The clean-up ran to the end: the run-time clean-up's memory report
    // names only what the earliest exit leaves too, the process-lifetime
    // statics (the preference store, the folders, the logging), no engine
    // objects, files, runtime or threads; and no sanitizer spoke.
    void CheckEndedThroughTheCleanUp(const std::string& name, const InterruptedGame& game)
    {
        CHECK_EQUAL("Default DynamicArray Manager NewDelete String", MemoryReportLabels(game.log));
        CheckLacks(name + " output", game.output, "LeakSanitizer");
        CheckLacks(name + " output", game.output, "AddressSanitizer");
    }

    void RunGameUntilSignal(int signalNumber)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("home/.keep"), "");
        CHECK(BuildPlayerTestGame(folder.Join("Data")));
        const InterruptedGame game = RunGameUntilLoadedThenSignal(folder, signalNumber);

        const std::string& text = game.log;
        CheckShows("game", text, { "Mono path[0] = '" + folder.Join("Data/Managed") + "'" });
        CHECK(text.find("\nInitialize engine version: ") != std::string::npos);
        CheckLacks("game", text, "Failed to initialize");
        CheckEndedThroughTheCleanUp("game", game);
    }
}

UNIT_TEST_SUITE(PlayerMain)
{
    TEST(Invocations_SayWhereTheLogGoes)
    {
        const char kDefaultLog[] = "@/home/.config/ozmar3d/Ozmar Tests/Player Main/Player.log";
        // A home that is a file, not a folder: no log folder can be made in
        // it, for any user (a read-only folder would not stop root).
        const PlayerCase cases[] = {
            { "unusable home folder: standard output, said so", {}, 1,
                { "Unable to open log file @/home-is-a-file/.config/ozmar3d/Ozmar Tests/Player Main/Player.log: Not a directory",
                    "Failed to load mono" } },
            { "requested log that cannot be opened", { "-logfile", "@/home-is-a-file/x.log" }, 127,
                { "Unable to open log file @/home-is-a-file/x.log: Not a directory", "Unable to open log file, exiting." } },
            { "log on standard output", { "-logfile", "-" }, 1, { "Failed to load mono" } },
            { "default log", {}, 1, {} },
        };
        for (const PlayerCase& testCase : cases)
        {
            ScopedTemporaryFolder folder;
            WriteTextFile(folder.Join("Data/boot.config"), "");
            WriteTextFile(folder.Join("Data/app.info"), "Ozmar Tests\nPlayer Main\n");
            WriteTextFile(folder.Join("home-is-a-file"), "");
            WriteTextFile(folder.Join("home/.keep"), "");
            Environment environment = HomeIn(folder);
            if (std::string(testCase.name).find("unusable") == 0)
                environment[0].second = folder.Join("home-is-a-file");
            RunHeadlessCase(testCase, folder, { "-datafolder", folder.Join("Data") }, environment);
            const std::string name = testCase.name;
            if (name == "default log")
                CheckShows(name + " (log)", ReadTextFile(ExpandFolder(kDefaultLog, folder.Path())), { "Failed to load mono" });
        }
    }

    TEST(EarlyEnds_GiveTheirMessageAndExitCode)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("home/.keep"), "");
        WriteTextFile(folder.Join("empty/.keep"), "");
        CHECK(BuildTestDataFolder(kRuntimeOnly, folder.Join("Data")));
        // A data folder without "boot.config": the file the player looks for.
        WriteTextFile(folder.Join("NoBoot/globalgamemanagers"), "");

        const PlayerCase cases[] = {
            // An invalid folder falls back to the executable's, which has none.
            { "no data folder", { "-datafolder", "@/empty", "-logfile", "-" }, 1, { "There is no data folder" } },
            { "boot.config and the runtime only", { "-datafolder", "@/Data", "-logfile", "-" }, 1,
                { "No GlobalGameManagers file was found at @/Data, quitting player!", "Failed to initialize player" } },
            // The managed runtime starts first; the player itself runs no self-tests.
            { "self-tests asked for", { "-datafolder", "@/Data", "-logfile", "-", "-runNativeTests" }, 1,
                { "Mono path[0] = '@/Data/Managed'", "This player holds no native tests; run them with the NativeTests executable." } },
            // The switch is a boot key like any other: the legacy runtime is looked for.
            { "no boot.config", { "-datafolder", "@/NoBoot", "-logfile", "-", "-scripting-runtime-version", "legacy" }, 1,
                { "no boot config - using default values", "Unable to load mono library from @/NoBoot/Mono/x86_64/libmono.so",
                    "Failed to load mono" } },
            { "an unknown runtime version", { "-datafolder", "@/NoBoot", "-logfile", "-", "-scripting-runtime-version", "2" }, 1,
                { "Invalid argument '2' specified for boot config option 'scripting-runtime-version'",
                    "Unable to load mono library from @/NoBoot/MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so", "Failed to load mono" } },
        };
        for (const PlayerCase& testCase : cases)
            RunHeadlessCase(testCase, folder, {}, HomeIn(folder));
    }

    TEST(SingleInstanceInBootConfig_WhileAnotherHoldsTheLock_EndsWithZero)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("Data/boot.config"), "single-instance=1\n");
        WriteTextFile(folder.Join("home/.config/ozmar3d/.keep"), "");
        // The lock of this game's players, held here.
        SingleAppInstance holder(core::string(folder.Join("home/.config/ozmar3d").c_str()));
        CHECK(!holder.CheckOtherInstance());
        const ChildProcessResult result = RunExecutable(BuiltPlayerPath(), { "-datafolder", folder.Join("Data"), "-logfile", "-" }, HomeIn(folder));
        CHECK_EQUAL("exit 0", ExitOf(result));
        CheckShows("second player", result.output, { "Player is already running" });
        CheckLacks("second player", result.output, "Failed to load mono");
        CheckLacks("second player", result.output, "Sanitizer");
    }

    TEST(StartedAsDotSlashFromItsFolder_FindsItsAbsolutePath)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("Data/boot.config"), "");
        WriteTextFile(folder.Join("home/.keep"), "");
        const std::string playerFolder = GetExecutableFolder();
        RelativeStart start = { playerFolder, "./OzmarPlayer", { "-datafolder", folder.Join("Data"), "-logfile", "-" }, HomeIn(folder) };
        const ChildProcessResult result = RunInChildProcess(&StartFromFolder, &start);
        CHECK_EQUAL("exit 1", ExitOf(result));
        CheckShows("./OzmarPlayer", result.output,
            { "Set current directory to " + playerFolder, "Found path: " + playerFolder + "/OzmarPlayer", "Failed to load mono" });
        CheckLacks("./OzmarPlayer", result.output, "Sanitizer");
    }

    TEST(WorkingFolderLongerThan1023Bytes_IsReadWhole)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("Data/boot.config"), "");
        WriteTextFile(folder.Join("home/.keep"), "");
        std::string deep = folder.Path();
        while (deep.size() <= 1100)
            deep += "/" + std::string(200, 'd');
        CHECK(WriteTextFile(deep + "/.keep", ""));
        // Up to the root, then down to the player: a relative path.
        std::string up;
        for (char c : deep)
            up += c == '/' ? "../" : "";
        RelativeStart start = { deep, up + BuiltPlayerPath().substr(1), { "-datafolder", folder.Join("Data"), "-logfile", "-" }, HomeIn(folder) };
        const ChildProcessResult result = RunInChildProcess(&StartFromFolder, &start);
        CHECK_EQUAL("exit 1", ExitOf(result));
        CheckShows("deep working folder", result.output, { "Set current directory to " + deep, "Failed to load mono" });
        CheckLacks("deep working folder", result.output, "Sanitizer");
    }

    // Either way the player cannot know where it is: it says so and ends
    // with 1 before it looks for its data.
    TEST(ProgramPathThatLeadsNowhere_EndsWithOne)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("Data/boot.config"), "");
        WriteTextFile(folder.Join("home/.keep"), "");
        WriteTextFile(folder.Join("gone/.keep"), "");
        unlink(folder.Join("gone/.keep").c_str());
        CHECK_EQUAL(0, symlink(folder.Join("no-such-player").c_str(), folder.Join("dangling").c_str()));
        const std::vector<std::string> arguments = { "-datafolder", folder.Join("Data"), "-logfile", "-" };

        ChosenProgramPath dangling = { folder.Path(), false, folder.Join("dangling"), arguments, HomeIn(folder) };
        ChildProcessResult result = RunInChildProcess(&StartUnderChosenProgramPath, &dangling);
        CHECK_EQUAL("exit 1", ExitOf(result));
        CheckShows("dangling link", result.output, { "No path found" });
        CheckLacks("dangling link", result.output, "Found path");
        CheckLacks("dangling link", result.output, "mono");

        // A relative path in a working folder that no longer exists.
        ChosenProgramPath removed = { folder.Join("gone"), true, "OzmarPlayer", arguments, HomeIn(folder) };
        result = RunInChildProcess(&StartUnderChosenProgramPath, &removed);
        CHECK_EQUAL("exit 1", ExitOf(result));
        CheckShows("removed working folder", result.output, { "Unable to read the current directory: No such file or directory" });
        CheckLacks("removed working folder", result.output, "Set current directory");
        CheckLacks("removed working folder", result.output, "mono");
    }

    TEST(RelativeDataFolderSwitch_IsMadeAbsolute_SoTheEngineFindsItsFiles)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("home/.keep"), "");
        CHECK(BuildTestDataFolder(kRuntimeOnly, folder.Join("Data")));
        std::string up;
        for (char c : folder.Path())
            up += c == '/' ? "../" : "";
        RelativeStart start = { folder.Path(), up + BuiltPlayerPath().substr(1), { "-datafolder", "Data", "-logfile", "-" }, HomeIn(folder) };
        const ChildProcessResult result = RunInChildProcess(&StartFromFolder, &start);
        CHECK_EQUAL("exit 1", ExitOf(result));
        CheckShows("relative data folder", result.output,
            { "Mono path[0] = '" + folder.Join("Data/Managed") + "'", "No GlobalGameManagers file was found at " + folder.Join("Data") + ", quitting player!" });
        CheckLacks("relative data folder", result.output, "Sanitizer");
    }

    TEST(Game_InBatchModeWithoutGraphics_LoadsTheFirstScene_InterruptEndsThroughTheCleanUpWithZero)
    {
        RunGameUntilSignal(SIGINT);
    }

    // The window layer turns a termination request into its quit event,
    // which the main loop's event pump makes a quit.
    TEST(Game_InBatchModeWithoutGraphics_TerminationRequestEndsThroughTheCleanUpWithZero)
    {
        RunGameUntilSignal(SIGTERM);
    }

    TEST(Game_WithAStreamingManagerAndAStreamingController_LoadsBoth_AndEndsThroughTheCleanUp)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("home/.keep"), "");
        CHECK(BuildTestDataFolder(StreamingGame().c_str(), folder.Join("Data")));
        const InterruptedGame game = RunGameUntilLoadedThenSignal(folder, SIGINT);

        CHECK(game.log.find("\nInitialize engine version: ") != std::string::npos);
        // A class the player lacks cannot be produced from the scene.
        CheckLacks("streaming game", game.log, "Could not produce");
        CheckLacks("streaming game", game.log, "Failed");
        CheckEndedThroughTheCleanUp("streaming game", game);
    }

    TEST(Game_WithAComponentOfAClassTheBuildLacks_LoadsTheRest_AndEndsThroughTheCleanUp)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("home/.keep"), "");
        CHECK(BuildTestDataFolder(UnknownComponentGame().c_str(), folder.Join("Data")));
        const InterruptedGame game = RunGameUntilLoadedThenSignal(folder, SIGINT);

        CheckShows("unknown component game", game.log, { "Could not produce class with ID 987654." });
        CheckEndedThroughTheCleanUp("unknown component game", game);
    }

    TEST(QuitRefusedByAScript_KeepsThePlayerRunning_TheNextQuitEndsItThroughTheCleanUpWithItsCode)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("home/.keep"), "");
        CHECK(BuildQuitRefusalGame(folder.Join("Data")));
        const ChildProcessResult result = RunExecutable(BuiltPlayerPath(),
            { "-datafolder", folder.Join("Data"), "-batchmode", "-nographics", "-logfile", "-" }, HomeIn(folder));
        CHECK_EQUAL("exit 5", ExitOf(result));
        // Each request tells the scripts and asks them; only the second one
        // gets as far as the quitting handlers.
        const std::vector<std::string> watched = { "Quitting with 3", "OnApplicationQuit", "Quit refused", "Running after the refusal",
            "Quit allowed", "Quitting" };
        CHECK_EQUAL("Quitting with 3\nOnApplicationQuit\nQuit refused\nRunning after the refusal\nOnApplicationQuit\nQuit allowed\nQuitting\n",
            WatchedLines(result.output, watched));
        // The accepted quit ran the whole clean-up: only the process-lifetime
        // statics are left.
        CHECK_EQUAL("Default DynamicArray Manager NewDelete String", MemoryReportLabels(result.output));
        CheckLacks("refusal", result.output, "Exception");
        CheckLacks("refusal", result.output, "Sanitizer");
    }

    // Without batch mode the player opens its window on a private X server
    // and checks the renderers against it; the graphics stage then needs a
    // device, which only the null renderer has yet. Mesa made to lack a core
    // profile, or no X server at all, leaves no renderer.
    TEST(Windowed_OpensTheWindow_ChecksTheRenderersAgainstIt_ThenNeedsADevice)
    {
        const std::vector<std::string> reachedTheDevice = { "PlayerInitEngineGraphics: InitializeEngineGraphics failed", "Failed to initialize player" };
        const char kNoContext[] = "Failed to create valid graphics context: please ensure you meet the minimum requirements";
        const WindowedCase cases[] = {
            { { "OpenGL core in the build", {}, 1, reachedTheDevice }, "17", nullptr, true, { "not supported", "No supported renderers", kNoContext } },
            { { "OpenGL core forced: Mesa makes its context", { "-force-glcore" }, 1, reachedTheDevice }, "", nullptr, true,
                { "not supported", kNoContext } },
            // Vulkan first: whether or not it runs here, OpenGL core does.
            { { "Vulkan, then OpenGL core", {}, 1, reachedTheDevice }, "21, 17", nullptr, true, { "No supported renderers" } },
            { { "OpenGL core forced without a core profile", { "-force-glcore" }, 1, { kNoContext, "Forced renderer 17 is not supported, exiting" } }, "",
                "3.1", true, { "Initialize engine version" } },
            { { "the build lists OpenGL core, without a core profile", {}, 1, { kNoContext, "No supported renderers found, exiting" } }, "17", "3.1",
                true, { "Initialize engine version" } },
            { { "no X server", {}, 1, { kNoContext, "No supported renderers found, exiting" } }, "17", nullptr, false,
                { "Initialize engine version" } },
            { { "the build lists no renderer", {}, 1, { "No supported renderers found, exiting" } }, "", nullptr, true,
                { "Initialize engine version" } },
        };
        ScopedVirtualXServer server("1920x1080x24");
        CHECK(!server.Display().empty());
        if (server.Display().empty())
            return;
        for (const WindowedCase& testCase : cases)
        {
            ScopedTemporaryFolder folder;
            WriteTextFile(folder.Join("home/.keep"), "");
            WriteTextFile(folder.Join("runtime/.keep"), "");
            chmod(folder.Join("runtime").c_str(), 0700);
            CHECK(BuildTestDataFolder(WindowedGame(testCase.renderers).c_str(), folder.Join("Data")));
            Environment environment = HomeIn(folder);
            environment.insert(environment.end(), { { "DISPLAY", testCase.xServer ? server.Display() : "" }, { "WAYLAND_DISPLAY", "" },
                { "SDL_VIDEODRIVER", "x11" }, { "XDG_RUNTIME_DIR", folder.Join("runtime") },
                { "MESA_GL_VERSION_OVERRIDE", testCase.glVersion != nullptr ? testCase.glVersion : "" } });
            const ChildProcessResult result = RunCase(testCase.run, folder, { "-datafolder", folder.Join("Data"), "-logfile", "-" }, environment);
            for (const std::string& part : testCase.lacks)
                CheckLacks(testCase.run.name, result.output, part);
            // The screen manager read the server's one screen.
            const bool sawTheScreen = result.output.find("\nDesktop is 1920 x 1080 ") != std::string::npos;
            CHECK_EQUAL(std::string(testCase.run.name) + (testCase.xServer ? ": screen seen" : ": no screen"),
                std::string(testCase.run.name) + (sawTheScreen ? ": screen seen" : ": no screen"));
        }
    }
}
