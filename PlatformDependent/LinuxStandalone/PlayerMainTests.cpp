#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <utility>
#include <vector>

// The player run as a user runs it: a child process with its own home and
// data folder under a temporary folder; "@" in a text stands for that folder.
namespace
{
    std::string FirstLine(const std::string& text)
    {
        return text.substr(0, text.find('\n'));
    }

    bool HasLine(const std::string& text, const std::string& line)
    {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }

    struct PlayerCase
    {
        const char* name;
        std::vector<std::string> arguments; // after "-datafolder @/Data"
        std::vector<std::pair<std::string, std::string> > environment; // "" unsets
        int exitCode;
        std::string firstLine; // the start of it
        std::string alsoShows; // a whole line somewhere in the output, "" for none
        std::pair<std::string, std::string> logShows; // a file and a line in it
    };
}

UNIT_TEST_SUITE(PlayerMain)
{
    TEST(Invocations_SayWhereTheLogGoes)
    {
        const char kDefaultLog[] = "@/home/.config/ozmar3d/Ozmar Tests/Player Main/Player.log";
        const std::vector<std::pair<std::string, std::string> > kHome = {
            { "HOME", "@/home" }, { "XDG_CONFIG_HOME", "" }, { "OZMAR_LOG_FILE", "" }
        };
        // A home that is a file, not a folder: no log folder can be made in
        // it, for any user (a read-only folder would not stop root).
        const std::vector<std::pair<std::string, std::string> > kUnusableHome = {
            { "HOME", "@/home-is-a-file" }, { "XDG_CONFIG_HOME", "" }, { "OZMAR_LOG_FILE", "" }
        };
        const PlayerCase cases[] = {
            { "unusable home folder: standard output, said so", {}, kUnusableHome, 0,
                "Unable to open log file @/home-is-a-file/.config/ozmar3d/Ozmar Tests/Player Main/Player.log: Not a directory",
                "Player: log on standard output.", {} },
            { "requested log that cannot be opened", { "-logfile", "@/home-is-a-file/x.log" }, kHome, 127,
                "Unable to open log file @/home-is-a-file/x.log: Not a directory", "Unable to open log file, exiting.", {} },
            { "log on standard output", { "-logfile", "-" }, kHome, 0, "Player: engine version ", "Player: log on standard output.", {} },
            { "default log", {}, kHome, 0, "", "", { kDefaultLog, std::string("Player: log ") + kDefaultLog + "." } },
        };
        for (const PlayerCase& testCase : cases)
        {
            ScopedTemporaryFolder folder;
            WriteTextFile(folder.Join("Data/boot.config"), "");
            WriteTextFile(folder.Join("Data/app.info"), "Ozmar Tests\nPlayer Main\n");
            WriteTextFile(folder.Join("home-is-a-file"), "");
            WriteTextFile(folder.Join("home/.keep"), "");
            std::vector<std::string> arguments = { "-datafolder", folder.Join("Data") };
            for (const std::string& argument : testCase.arguments)
                arguments.push_back(ExpandFolder(argument, folder.Path()));
            std::vector<std::pair<std::string, std::string> > environment;
            for (const auto& variable : testCase.environment)
                environment.push_back({ variable.first, ExpandFolder(variable.second, folder.Path()) });

            const ChildProcessResult result = RunExecutable(GetExecutableFolder() + "/OzmarPlayer", arguments, environment);
            const std::string name = testCase.name;
            CHECK_EQUAL(name + ": exit " + std::to_string(testCase.exitCode), name + ": exit " + (result.exited ? std::to_string(result.exitCode) : "none"));
            const std::string firstLine = ExpandFolder(testCase.firstLine, folder.Path());
            CHECK_EQUAL(name + ": " + firstLine, name + ": " + FirstLine(result.output).substr(0, firstLine.size()));
            // The whole output stands in the report where an expected line is missing.
            if (!testCase.alsoShows.empty())
            {
                const std::string line = ExpandFolder(testCase.alsoShows, folder.Path());
                CHECK_EQUAL(name + " shows: " + line, name + " shows: " + (HasLine(result.output, line) ? line : result.output));
            }
            if (!testCase.logShows.first.empty())
            {
                const std::string log = ReadTextFile(ExpandFolder(testCase.logShows.first, folder.Path()));
                const std::string line = ExpandFolder(testCase.logShows.second, folder.Path());
                CHECK_EQUAL(name + " log shows: " + line, name + " log shows: " + (HasLine(log, line) ? line : log));
            }
        }
    }
}
