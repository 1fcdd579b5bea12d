#include "PlatformDependent/Linux/LaunchApplication.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace LaunchApplicationTestsDetail
{
    // Programs of a temporary folder found first on the search path; each
    // stand-in records its arguments, one per line, into "<name>.args".
    class ScopedTestPrograms
    {
    public:
        ScopedTestPrograms()
        {
            const char* path = getenv("PATH");
            m_HadPath = path != nullptr;
            m_SavedPath = path != nullptr ? path : "";
            setenv("PATH", (m_Folder.Path() + ":" + m_SavedPath).c_str(), 1);
        }

        ~ScopedTestPrograms()
        {
            if (m_HadPath)
                setenv("PATH", m_SavedPath.c_str(), 1);
            else
                unsetenv("PATH");
        }

        void AddRecorder(const std::string& name, const std::string& afterRecording = "")
        {
            AddScript(name, "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$0.args.tmp\"\n"
                "mv \"$0.args.tmp\" \"$0.args\"\n" + afterRecording);
        }

        void AddScript(const std::string& name, const std::string& body)
        {
            const std::string path = m_Folder.Join(name);
            WriteTextFile(path, "#!/bin/sh\n" + body);
            chmod(path.c_str(), 0755);
        }

        // The recorded arguments, or "<missing>" when the program did not
        // run (waits up to two seconds for a program that runs detached).
        std::string RecordedArguments(const std::string& name, int attempts = 200) const
        {
            const std::string path = m_Folder.Join(name + ".args");
            for (int attempt = 0; attempt < attempts && !PathExists(path); ++attempt)
                usleep(10000);
            return ReadTextFile(path);
        }

    private:
        ScopedTemporaryFolder m_Folder;
        bool m_HadPath;
        std::string m_SavedPath;
    };

    // Children of this process with the command name, counted by state:
    // zombies and the rest.
    void CountChildren(const char* command, int& zombies, int& others)
    {
        zombies = 0;
        others = 0;
        DIR* folder = opendir("/proc");
        if (folder == nullptr)
            return;
        while (dirent* entry = readdir(folder))
        {
            char path[300];
            snprintf(path, sizeof(path), "/proc/%s/stat", entry->d_name);
            FILE* file = fopen(path, "r");
            if (file == nullptr)
                continue;
            char line[512] = {};
            const bool read = fgets(line, sizeof(line), file) != nullptr;
            fclose(file);
            const char* open = strchr(line, '(');
            const char* close = strrchr(line, ')');
            if (!read || open == nullptr || close == nullptr || close[1] == '\0')
                continue;
            char state = 0;
            int parent = 0;
            if (sscanf(close + 1, " %c %d", &state, &parent) != 2 || parent != getpid())
                continue;
            if (std::string(open + 1, close) != command)
                continue;
            if (state == 'Z')
                ++zombies;
            else
                ++others;
        }
        closedir(folder);
    }

    double SecondsSince(const timespec& start)
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) * 1e-9;
    }

    dynamic_array<core::string> Arguments(std::initializer_list<const char*> texts)
    {
        dynamic_array<core::string> arguments(kMemTempAlloc);
        for (const char* text : texts)
            arguments.push_back(core::string(text));
        return arguments;
    }
}

using namespace LaunchApplicationTestsDetail;

UNIT_TEST_SUITE(LinuxLaunchApplication)
{
    TEST(LaunchApplication_ResultFollowsTheExitStatus)
    {
        struct Case
        {
            const char* program;
            bool waitForExit;
            bool expected;
        };
        const Case cases[] = {
            { "true", false, true },
            { "false", false, false },
            { "true", true, true },
            { "false", true, false },
        };
        for (const Case& entry : cases)
        {
            CHECK_EQUAL(entry.expected, LaunchApplication(core::string(entry.program), Arguments({}), false, entry.waitForExit));
        }
    }

    TEST(LaunchApplication_AProgramEndedByASignal_Fails)
    {
        ScopedTestPrograms programs;
        programs.AddScript("killself", "kill -9 $$\n");
        CHECK(!LaunchApplication(core::string("killself"), Arguments({}), false, true));
        CHECK(!LaunchApplication(core::string("killself"), Arguments({}), false, false));
    }

    TEST(LaunchApplication_MissingProgram_ChildReportsExecFailure)
    {
        for (int wait = 0; wait < 2; ++wait)
        {
            ScopedConsoleCapture capture;
            CHECK(!LaunchApplication(core::string("nosuchprog"), Arguments({ "x" }), false, wait != 0));
            CHECK_EQUAL("Error: execv(nosuchprog): No such file or directory -1\n", capture.GetText());
        }
    }

    TEST(LaunchApplication_ArgumentsArriveUnchangedOrQuoted)
    {
        struct Case
        {
            bool quote;
            const char* expected;
        };
        const Case cases[] = {
            { false, "a b\n$HOME;`x`\n-n\n" },
            { true, "\"a b\"\n\"$HOME;`x`\"\n\"-n\"\n" },
        };
        for (const Case& entry : cases)
        {
            ScopedTestPrograms programs;
            programs.AddRecorder("record");
            CHECK(LaunchApplication(core::string("record"), Arguments({ "a b", "$HOME;`x`", "-n" }), entry.quote, true));
            CHECK_EQUAL(entry.expected, programs.RecordedArguments("record"));
        }
    }

    TEST(LaunchApplication_QuotedArgumentWithABlank_IsOneArgumentOfFiveCharacters)
    {
        ScopedTestPrograms programs;
        programs.AddScript("count", "printf '%s:%s' \"$#\" \"${#1}\" > \"$0.args\"\n");
        CHECK(LaunchApplication(core::string("count"), Arguments({ "a b" }), true, true));
        CHECK_EQUAL("1:5", programs.RecordedArguments("count"));
    }

    TEST(LaunchApplication_ALongRunningProgram_CountsAsStartedAndLeavesNoZombie)
    {
        ScopedTestPrograms programs;
        programs.AddScript("longrunner", "sleep 5\n");
        timespec start;
        clock_gettime(CLOCK_MONOTONIC, &start);
        CHECK(LaunchApplication(core::string("longrunner"), Arguments({}), false, false));
        const double seconds = SecondsSince(start);
        CHECK(seconds >= 0.25);
        CHECK(seconds < 3.0);
        // The program runs on, adopted by the system rather than left to us.
        int zombies = 0;
        int others = 0;
        CountChildren("longrunner", zombies, others);
        CHECK_EQUAL(0, zombies);
        CHECK_EQUAL(0, others);
    }

    TEST(LaunchApplication_AProgramThatEndsAfterTheBudget_LeavesNoZombie)
    {
        ScopedTestPrograms programs;
        programs.AddScript("shortrunner", "sleep 0.5\n");
        CHECK(LaunchApplication(core::string("shortrunner"), Arguments({}), false, false));
        usleep(700000);
        int zombies = 0;
        int others = 0;
        CountChildren("shortrunner", zombies, others);
        CHECK_EQUAL(0, zombies + others);
    }

    TEST(OpenURL_PassesTheAddressAsTheOpenersOneArgument)
    {
        ScopedTestPrograms programs;
        programs.AddRecorder("xdg-open");
        OpenURL(core::string("https://example.org/a b?c=$d;e"));
        CHECK_EQUAL("https://example.org/a b?c=$d;e\n", programs.RecordedArguments("xdg-open"));
        usleep(100000);
        int zombies = 0;
        int others = 0;
        CountChildren("xdg-open", zombies, others);
        CHECK_EQUAL(0, zombies + others);
    }

    TEST(OpenURL_AnAddressBeginningWithADash_IsRefused)
    {
        ScopedTestPrograms programs;
        programs.AddRecorder("xdg-open");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "OpenURL: an address beginning with '-' is not opened");
        OpenURL(core::string("--help"));
        CHECK_EQUAL("<missing>", programs.RecordedArguments("xdg-open", 30));
    }

    TEST(OpenURL_MissingOpener_ReportsOnStandardError)
    {
        const char* savedPath = getenv("PATH");
        const std::string saved = savedPath != nullptr ? savedPath : "";
        setenv("PATH", "/nonexistent-folder", 1);
        ScopedTemporaryFolder folder;
        const std::string errorFile = folder.Join("stderr");
        fflush(stderr);
        const int savedError = dup(STDERR_FILENO);
        FILE* capture = fopen(errorFile.c_str(), "w");
        dup2(fileno(capture), STDERR_FILENO);
        OpenURL(core::string("http://a.b/"));
        std::string text;
        for (int attempt = 0; attempt < 200 && text.empty(); ++attempt)
        {
            usleep(10000);
            text = ReadTextFile(errorFile);
        }
        dup2(savedError, STDERR_FILENO);
        close(savedError);
        fclose(capture);
        setenv("PATH", saved.c_str(), 1);
        CHECK_EQUAL("Error: execlp(http://a.b/) No such file or directory\n", text);
    }

    TEST(OpenWithDefaultApp_OpensThePathWithTheOpener)
    {
        struct Case
        {
            const char* file;
            const char* argument;
        };
        const Case cases[] = { { "my file.txt", "my file.txt\n" }, { "-rf", "./-rf\n" } };
        for (const Case& entry : cases)
        {
            ScopedTestPrograms programs;
            programs.AddRecorder("xdg-open");
            ScopedConsoleTextRecorder console;
            CHECK(OpenWithDefaultApp(core::string(entry.file)));
            CHECK_EQUAL(entry.argument, programs.RecordedArguments("xdg-open"));
            CHECK(console.GetText().find("Opening Default Application") != std::string::npos);
        }
    }
}
