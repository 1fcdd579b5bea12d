// The first scene sample played by the real player: a child process on a
// data folder the builder writes from the sample's description into a
// temporary folder, with its own home. Each run is checked for its exit
// status and for the exact lines it logs.
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"
#include "Tools/DataFolderBuilder/FixtureLint.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
    enum Variant
    {
        kNoDataFolder,
        kWithoutRuntime, // no MonoBleedingEdge/
        kWithoutGlobalManagers, // no globalgamemanagers
        kAsShipped,
        kFirstScriptIs, // the first script asset names another class: FirstSceneRun::scriptClass
    };

    struct FirstSceneRun
    {
        const char* name;
        Variant variant;
        const char* scriptClass;
        // As the game ships: a copy of the player named FirstScene, which
        // finds FirstScene_Data beside it; else the -datafolder switch.
        bool besidePlayerCopy;
        bool needsScripts; // runs once the script component is in the build
        int exitCode;
        // The lines the run logs that match a watched pattern, exactly and
        // in order; a pattern ending in '*' is a prefix. "@" stands for the
        // data folder.
        std::vector<std::string> watched;
        std::vector<std::string> lines;
        std::vector<std::string> once; // patterns matched by exactly one line
        std::vector<std::string> absent; // texts found nowhere in the output
    };

    // What start-up reports when it ends early; watched in every run, so a
    // run that should play shows none of them.
    const char* const kStartUpEnds[] = { "There is no data folder", "Failed to load mono", "Unable to load mono library from *",
        "No GlobalGameManagers file was found at *", "Failed to initialize player" };

    bool Matches(const std::string& line, const std::string& pattern)
    {
        if (!pattern.empty() && pattern.back() == '*')
            return line.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
        return line == pattern;
    }

    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    // The sample shipped: two game objects, three scripts, 120 frames.
    std::vector<std::string> ShippedLines()
    {
        std::vector<std::string> lines = { "Awake", "OnEnable", "Start" };
        for (int frame = 1; frame <= 120; ++frame)
        {
            char line[96];
            snprintf(line, sizeof(line), "Frame %d position (%.2f, 0.00, %.2f)", frame, frame * 0.5, frame * 0.25);
            lines.push_back(line);
        }
        return lines;
    }

    const FirstSceneRun kRuns[] = {
        // The switch names a folder that does not exist, and there is none
        // beside the player either.
        { "no data folder", kNoDataFolder, "", false, false, 1, {}, { "There is no data folder" }, {}, {} },
        { "data folder without the managed runtime", kWithoutRuntime, "", false, false, 1, {},
            { "Unable to load mono library from @/MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so", "Failed to load mono" }, {}, {} },
        { "globalgamemanagers missing", kWithoutGlobalManagers, "", false, false, 1, {},
            { "No GlobalGameManagers file was found at @, quitting player!", "Failed to initialize player" }, {}, {} },
        { "globalgamemanagers missing beside the player copy", kWithoutGlobalManagers, "", true, false, 1, {},
            { "No GlobalGameManagers file was found at @, quitting player!", "Failed to initialize player" }, {}, {} },
        { "the sample as shipped", kAsShipped, "", true, true, 0, { "Awake", "OnEnable", "Start", "Frame *" }, ShippedLines(),
            { "Greeter: Hello from the child 42" }, { "Unable to find type", "Mismatched serialization", "Exception" } },
        { "a script throwing in Start", kFirstScriptIs, "StartThrower", false, true, 0, { "Frame *", "InvalidOperationException: *" },
            { "InvalidOperationException: Start failed on purpose", "Frame 1", "Frame 2", "Frame 3" }, { "  at StartThrower.Start ()*" },
            { "Unable to find type", "Mismatched serialization" } },
        { "a script quitting with 7", kFirstScriptIs, "QuitWithCode", false, true, 7, { "Quitting with *", "Frame *" }, { "Quitting with 7" }, {},
            { "Unable to find type", "Mismatched serialization", "Exception" } },
    };

    // The first script asset of the description's globalgamemanagers.assets
    // made to name another class of the game's assembly.
    bool RenameFirstScript(DataFolderDescription& description, const std::string& className)
    {
        for (SerializedFileDescription& file : description.files)
        {
            if (file.path != "globalgamemanagers.assets")
                continue;
            for (ObjectDescription& object : file.objects)
            {
                if (object.className != "MonoScript")
                    continue;
                for (FieldDescription& field : object.fields)
                {
                    if (field.name == "m_Name" || field.name == "m_ClassName")
                        field.text = className;
                }
                return true;
            }
        }
        return false;
    }

    bool BuildVariant(const FirstSceneRun& run, const std::string& folder)
    {
        if (run.variant == kNoDataFolder)
            return true;
        DataFolderDescription description;
        std::string error;
        bool ready = ReadDataFolderDescription(FIRST_SCENE_DESCRIPTION, description, error);
        description.assemblies.push_back(FIRST_SCENE_GAME_ASSEMBLY);
        if (run.variant == kWithoutRuntime)
            description.placeMonoRuntime = false;
        if (run.variant == kWithoutGlobalManagers)
        {
            std::vector<SerializedFileDescription>& files = description.files;
            files.erase(std::remove_if(files.begin(), files.end(), [](const SerializedFileDescription& file) { return file.path == "globalgamemanagers"; }),
                files.end());
        }
        if (run.variant == kFirstScriptIs)
            ready = ready && RenameFirstScript(description, run.scriptClass);
        ready = ready && BuildDataFolder(description, folder, DefaultDataFolderSources(), error);
        CHECK_EQUAL("", error);
        return ready;
    }

    bool CopyExecutable(const std::string& from, const std::string& to)
    {
        std::ifstream input(from, std::ios::binary);
        std::ofstream output(to, std::ios::binary);
        output << input.rdbuf();
        output.close();
        return input.good() && output.good() && chmod(to.c_str(), 0755) == 0;
    }

    void Play(const FirstSceneRun& run)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("home/.keep"), "");
        const std::string name = run.name;
        const std::string player = run.besidePlayerCopy ? folder.Join("FirstScene") : GetExecutableFolder() + "/OzmarPlayer";
        const std::string data = folder.Join(run.besidePlayerCopy ? "FirstScene_Data" : "Data");
        CHECK(BuildVariant(run, data));
        CHECK(!run.besidePlayerCopy || CopyExecutable(GetExecutableFolder() + "/OzmarPlayer", player));
        std::vector<std::string> arguments = { "-batchmode", "-nographics", "-logfile", "-" };
        if (!run.besidePlayerCopy)
            arguments.insert(arguments.begin(), { "-datafolder", data });

        const std::vector<std::pair<std::string, std::string> > environment = { { "HOME", folder.Join("home") }, { "XDG_CONFIG_HOME", "" },
            { "OZMAR_LOG_FILE", "" }, { "OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER", "" } };
        const ChildProcessResult result = RunExecutable(player, arguments, environment);
        const std::string status = result.exited ? "exit " + std::to_string(result.exitCode)
            : result.signaled ? "signal " + std::to_string(result.signalNumber) : "no exit";
        CHECK_EQUAL(name + ": exit " + std::to_string(run.exitCode), name + ": " + status);

        std::vector<std::string> watched = run.watched;
        watched.insert(watched.end(), std::begin(kStartUpEnds), std::end(kStartUpEnds));
        const std::vector<std::string> output = Lines(result.output);
        std::vector<std::string> seen;
        for (const std::string& line : output)
        {
            if (std::any_of(watched.begin(), watched.end(), [&line](const std::string& pattern) { return Matches(line, pattern); }))
                seen.push_back(line);
        }
        std::vector<std::string> expected;
        for (const std::string& line : run.lines)
            expected.push_back(ExpandFolder(line, data));
        CHECK_EQUAL(name + ":\n" + Joined(expected), name + ":\n" + Joined(seen));
        for (const std::string& pattern : run.once)
        {
            const long count = std::count_if(output.begin(), output.end(), [&pattern](const std::string& line) { return Matches(line, pattern); });
            CHECK_EQUAL(name + ": 1 times " + pattern, name + ": " + std::to_string(count) + " times " + pattern);
        }
        for (const std::string& text : run.absent)
            CHECK_EQUAL(name + " lacks: " + text, name + " lacks: " + (result.output.find(text) == std::string::npos ? text : result.output));
        // A game that played ran the clean-up to the end: only the
        // process-lifetime statics (the preference store, the folders, the
        // logging) are left at exit.
        if (run.needsScripts)
            CHECK_EQUAL(name + ": left at exit Default DynamicArray Manager NewDelete String", name + ": left at exit " + MemoryReportLabels(result.output));
        CHECK_EQUAL(name + " lacks: AddressSanitizer", name + " lacks: " + (result.output.find("AddressSanitizer") == std::string::npos ? "AddressSanitizer" : result.output));
    }

    void PlayRuns(bool needingScripts)
    {
        for (const FirstSceneRun& run : kRuns)
        {
            if (run.needsScripts == needingScripts)
                Play(run);
        }
    }
}

UNIT_TEST_SUITE(FirstScene)
{
    // The forgiving reader skips a misspelt field; every field of a class in
    // the build must be in its type tree. A script component is held to its
    // behaviour fields only: its script reference and name come with the
    // script component itself, its own fields follow its script's class.
    TEST(Description_EveryFieldOfABuiltClassIsInItsTypeTree)
    {
        DataFolderDescription description;
        std::string error;
        CHECK(ReadDataFolderDescription(FIRST_SCENE_DESCRIPTION, description, error));
        std::vector<std::string> problems;
        for (const SerializedFileDescription& file : description.files)
        {
            for (const ObjectDescription& object : file.objects)
            {
                if (Ozmar::Type::FindTypeByName(object.className.c_str()) == nullptr)
                    continue;
                std::vector<FieldDescription> fields = object.fields;
                if (object.className == "MonoBehaviour")
                    fields.resize(std::min<size_t>(fields.size(), 2));
                for (const std::string& problem : LintObjectFields(object.className, fields))
                    problems.push_back(file.path + " " + std::to_string(object.localIdentifier) + ": " + problem);
            }
        }
        CHECK_EQUAL("", Joined(problems));
    }

    TEST(StartUpEnds_GiveTheirMessageAndExitCode)
    {
        PlayRuns(false);
    }

    TEST(Scripts_PlayTheirLifeCycleFramesAndQuit)
    {
        PlayRuns(true);
    }
}
