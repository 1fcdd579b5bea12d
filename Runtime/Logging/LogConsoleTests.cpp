#include "Runtime/Logging/LogConsole.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
    struct ConsoleLine
    {
        int level;
        std::string format;
        std::string text;
    };
    std::vector<ConsoleLine> gLines;
    bool gPassOn = true;

    bool RecordLine(LogType type, const char* format, va_list arguments)
    {
        char text[4096];
        vsnprintf(text, sizeof(text), format, arguments);
        gLines.push_back(ConsoleLine{ int(type), format, text });
        return gPassOn;
    }

    // Puts the recording handler in place of the test runner's.
    struct HandlerFixture
    {
        HandlerFixture()
            : previous(GetLogEntryHandler())
        {
            gLines.clear();
            gPassOn = true;
            SetLogEntryHandler(&RecordLine);
        }
        ~HandlerFixture()
        {
            SetLogEntryHandler(previous);
            std::vector<ConsoleLine>().swap(gLines);
        }

        LogEntryHandler previous;
    };

    // Runs in a child: the console starts on standard output with no handler.
    void PrepareChild()
    {
        SetLogEntryHandler(nullptr);
        CloseConsole();
        unsetenv("OZMAR_LOG_FILE");
    }

    void PrintReal(const std::string& text)
    {
        print_realstdout(text.c_str(), text.size());
    }
}

UNIT_TEST_SUITE(LogConsole)
{
    TEST_FIXTURE(HandlerFixture, Writers_OfferTheirLevelFormatAndArgumentsToTheHandler)
    {
        gPassOn = false;
        printf_console("%s %d", "debug", 5);
        InternalErrorConsole("%s %d", "error", 0);
        InternalAssertConsole("%s %d", "assert", 1);
        InternalWarningConsole("%s %d", "warning", 2);
        InternalLogConsole("%s %d", "log", 3);
        const int levels[] = { 5, 0, 1, 2, 3 };
        const char* const texts[] = { "debug 5", "error 0", "assert 1", "warning 2", "log 3" };
        CHECK_EQUAL(5u, gLines.size());
        for (size_t i = 0; i < gLines.size() && i < 5; ++i)
        {
            CHECK_EQUAL(levels[i], gLines[i].level);
            CHECK_EQUAL(std::string("%s %d"), gLines[i].format);
            CHECK_EQUAL(std::string(texts[i]), gLines[i].text);
        }
    }

    TEST_FIXTURE(HandlerFixture, HandlerThatConsumesText_KeepsItFromTheConsole)
    {
        struct Case
        {
            bool passOn;
            const char* console;
        };
        const Case cases[] = { { true, "(Test message 1) " }, { false, "" } };
        for (const Case& testCase : cases)
        {
            gPassOn = testCase.passOn;
            ScopedConsoleCapture console;
            printf_console("(Test message %i) ", 1);
            CHECK_EQUAL(std::string(testCase.console), console.GetText());
        }
    }

    TEST_FIXTURE(HandlerFixture, DebugTextLineByLine_SplitsLongLinesAndDropsEmptyOnes)
    {
        gPassOn = false;
        struct Case
        {
            std::string text;
            int maxLineLength;
            std::vector<size_t> pieces; // lengths
        };
        const Case cases[] = {
            { std::string(2500, 'a'), -1, { 1023, 1023, 454 } },
            { "\r\n\nfirst\r\n\r\n\nsecond\n\n", -1, { 5, 6 } },
            { "abcdefgh\nij", 3, { 3, 3, 2, 2 } },
            { std::string(2000, 'b'), 1500, { 1500, 500 } },
            { "\n\n\r", -1, {} },
            { "", -1, {} },
        };
        for (const Case& testCase : cases)
        {
            gLines.clear();
            DebugTextLineByLine(testCase.text.c_str(), testCase.maxLineLength);
            CHECK_EQUAL(testCase.pieces.size(), gLines.size());
            for (size_t i = 0; i < gLines.size() && i < testCase.pieces.size(); ++i)
            {
                CHECK_EQUAL(int(LogType_Debug), gLines[i].level);
                CHECK_EQUAL(std::string("%s\n"), gLines[i].format);
                CHECK_EQUAL(testCase.pieces[i] + 1, gLines[i].text.size());
            }
        }
        gLines.clear();
        DebugTextLineByLine("first\r\nsecond");
        CHECK_EQUAL(2u, gLines.size());
        if (gLines.size() == 2)
        {
            CHECK_EQUAL(std::string("first\n"), gLines[0].text);
            CHECK_EQUAL(std::string("second\n"), gLines[1].text);
        }
    }

    TEST(ConsoleLogPath_SetGetClearAndWhetherItNamesAFile)
    {
        struct Case
        {
            const char* path;
            const char* stored;
            bool isSet;
        };
        const Case cases[] = {
            { nullptr, "", false }, { "", "", false }, { "-", "-", false }, { "/tmp/some.log", "/tmp/some.log", true },
        };
        // The console state belongs to the process: leave it as found.
        const std::string previousPath = GetConsoleLogPath();
        for (const Case& testCase : cases)
        {
            SetConsoleLogPath(testCase.path, true);
            CHECK_EQUAL(std::string(testCase.stored), GetConsoleLogPath());
            CHECK_EQUAL(testCase.isSet, IsConsoleLogPathSet());
        }
        ClearConsoleLogPath();
        CHECK_EQUAL(std::string(""), GetConsoleLogPath());
        CHECK(!IsConsoleLogPathSet());
        if (!previousPath.empty())
            SetConsoleLogPath(previousPath.c_str(), false);
    }

    void WriteThroughAFile(void* userData)
    {
        const ScopedTemporaryFolder& folder = *static_cast<const ScopedTemporaryFolder*>(userData);
        PrepareChild();
        printf_console("before\n");
        const std::string path = folder.Join("logs/nested/console.log");
        const bool opened = LogOutputToSpecificFile(path.c_str(), false);
        printf_console("console %d\n", 1);
        printf("plain standard output\n");
        fflush(stdout);
        PrintReal(opened ? "opened\n" : "failed\n");
        CloseConsole();
        // The console binds standard output again, which still is the file.
        printf_console("after close\n");
    }

    TEST(LogOutputToSpecificFile_SendsConsoleAndStandardOutputToTheFile)
    {
        ScopedTemporaryFolder folder;
        const ChildProcessResult child = RunInChildProcess(WriteThroughAFile, &folder);
        CHECK(child.exited);
        CHECK_EQUAL(0, child.exitCode);
        CHECK_EQUAL(std::string("before\nopened\n"), child.output);
        CHECK_EQUAL(std::string("console 1\nplain standard output\nafter close\n"), ReadTextFile(folder.Join("logs/nested/console.log")));
    }

    void AppendAndRead(void* userData)
    {
        const ScopedTemporaryFolder& folder = *static_cast<const ScopedTemporaryFolder*>(userData);
        PrepareChild();
        const std::string path = folder.Join("append.log");
        for (int run = 0; run < 2; ++run)
        {
            LogOutputToSpecificFile(path.c_str(), true);
            printf_console("run %d\n", run);
        }
        PrintReal(ReadTextFile(path));
    }

    TEST(LogOutputToSpecificFile_AppendOpensWithoutTruncating)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("append.log"), "former\n");
        const ChildProcessResult child = RunInChildProcess(AppendAndRead, &folder);
        CHECK_EQUAL(std::string("former\nrun 0\nrun 1\n"), child.output);
    }

    void OpenWhatTheEnvironmentNames(void* userData)
    {
        const ScopedTemporaryFolder& folder = *static_cast<const ScopedTemporaryFolder*>(userData);
        PrepareChild();
        setenv("OZMAR_LOG_FILE", folder.Join("from-environment.log").c_str(), 1);
        LogOutputToSpecificFile(folder.Join("requested.log").c_str(), false);
        printf_console("text\n");
        PrintReal(GetConsoleLogPath() + std::string("\n"));
    }

    TEST(LogOutputToSpecificFile_EnvironmentPathWins)
    {
        ScopedTemporaryFolder folder;
        const ChildProcessResult child = RunInChildProcess(OpenWhatTheEnvironmentNames, &folder);
        CHECK_EQUAL(folder.Join("from-environment.log") + "\n", child.output);
        CHECK_EQUAL(std::string("text\n"), ReadTextFile(folder.Join("from-environment.log")));
        CHECK(!PathExists(folder.Join("requested.log")));
    }

    void FailToOpen(void* userData)
    {
        const ScopedTemporaryFolder& folder = *static_cast<const ScopedTemporaryFolder*>(userData);
        PrepareChild();
        // A regular file where a folder would have to be.
        WriteTextFile(folder.Join("not-a-folder"), "");
        const bool opened = LogOutputToSpecificFile(folder.Join("not-a-folder/console.log").c_str(), false);
        const bool nullPath = LogOutputToSpecificFile(nullptr, false);
        printf_console("%s %s still on standard output\n", opened ? "opened" : "failed", nullPath ? "opened" : "refused");
        const bool standardOutput = LogOutputToSpecificFile(kStdoutLogfile, false);
        printf_console("%s\n", standardOutput ? "usable" : "unusable");
    }

    TEST(LogOutputToSpecificFile_WhenTheFileCannotBeOpened_ReportsFalseAndKeepsStandardOutput)
    {
        ScopedTemporaryFolder folder;
        const ChildProcessResult child = RunInChildProcess(FailToOpen, &folder);
        CHECK_EQUAL(std::string("failed refused still on standard output\nusable\n"), child.output);
    }

    void WriteCleanedLog(void* userData)
    {
        const ScopedTemporaryFolder& folder = *static_cast<const ScopedTemporaryFolder*>(userData);
        PrepareChild();
        SetStackTraceLogTypeOverride(StackTraceLogType(-1));
        SetStackTraceLogType(kStackTraceLogScriptOnly);
        InitializeCleanedLogFile(fopen(folder.Join("cleaned.log").c_str(), "w"));
        DebugStringToFile("An error", "./Some/File.cpp", 12, -1, kError);
        DebugStringToFile("An assertion", "./Some/File.cpp", 13, -1, kAssert);
        DebugStringToFile("A line", "./Some/File.cpp", 14, -1, kLog);
        ReleaseLogHandlers();
        DebugStringToFile("After release", "./Some/File.cpp", 15, -1, kLog);
    }

    TEST(CleanedLog_GetsMessagesWithoutTracesOrLocations)
    {
        ScopedTemporaryFolder folder;
        const ChildProcessResult child = RunInChildProcess(WriteCleanedLog, &folder);
        CHECK_EQUAL(std::string("An error\n\nAssertion failed: An assertion\n\n\nA line\n\n"), ReadTextFile(folder.Join("cleaned.log")));
        CHECK(child.output.find("(Filename: ./Some/File.cpp Line: 12)") != std::string::npos);
        CHECK(child.output.find("After release\n") != std::string::npos);
    }

    void PrintToRealStandardOutput(void*)
    {
        PrepareChild();
        print_realstdout("without redirection\n", 20);
        ScopedTemporaryFolder folder;
        LogOutputToSpecificFile(folder.Join("a.log").c_str(), false);
        LogOutputToSpecificFile(folder.Join("b.log").c_str(), false);
        // Still the terminal after two redirections.
        print_realstdout("after two redirections\n", 23);
        CloseConsole();
    }

    TEST(print_realstdout_ReachesTheInitialStandardOutput)
    {
        const ChildProcessResult child = RunInChildProcess(PrintToRealStandardOutput, nullptr);
        CHECK_EQUAL(std::string("without redirection\nafter two redirections\n"), child.output);
    }

    struct OpenCase
    {
        ScopedTemporaryFolder* folder;
        const char* logName;
    };

    void OpenTheConsoleLogOnTheDesktop(void* userData)
    {
        const OpenCase& testCase = *static_cast<const OpenCase*>(userData);
        PrepareChild();
        // A stand-in for the desktop's opener, found first on the path.
        const std::string tool = testCase.folder->Join("bin/xdg-open");
        WriteTextFile(tool, "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened\"\n");
        chmod(tool.c_str(), 0755);
        setenv("PATH", testCase.folder->Join("bin").c_str(), 1);
        if (chdir(testCase.folder->Path().c_str()) != 0)
            return;
        LogOutputToSpecificFile(testCase.logName, false);
        DeveloperConsole_OpenConsoleFile();
        // The opener runs detached; wait until it has written its answer.
        std::string argument;
        for (int attempt = 0; attempt < 1000; ++attempt)
        {
            argument = ReadTextFile(testCase.folder->Join("bin/opened"));
            if (argument != "<missing>" && !argument.empty())
                break;
            usleep(10000);
        }
        PrintReal(argument);
    }

    TEST(DeveloperConsole_OpenConsoleFile_PassesThePathAsOneArgument)
    {
        struct Case
        {
            const char* logName;
            const char* argument;
        };
        const Case cases[] = { { "console log.txt", "console log.txt" }, { "-dangerous.log", "./-dangerous.log" } };
        for (const Case& entry : cases)
        {
            ScopedTemporaryFolder folder;
            OpenCase testCase = { &folder, entry.logName };
            const ChildProcessResult child = RunInChildProcess(OpenTheConsoleLogOnTheDesktop, &testCase);
            CHECK_EQUAL(std::string(entry.argument), child.output);
        }
    }
}
