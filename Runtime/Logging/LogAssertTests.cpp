#include "Runtime/Logging/LogAssert.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <signal.h>
#include <string>

UNIT_TEST_SUITE(DebugStringToFile)
{
    TEST(ModeFlags_DecideTheLevel)
    {
        struct Case
        {
            uint32_t mode;
            LogType level;
        };
        const Case cases[] = {
            { 0x20000, LogType_Exception }, { 0x20001, LogType_Exception }, { 0x1, LogType_Error }, { 0x10, LogType_Error },
            { 0x40, LogType_Error }, { 0x100, LogType_Error }, { 0x800, LogType_Error }, { 0x804, LogType_Error },
            { 0x2, LogType_Assert }, { 0x200000, LogType_Assert }, { 0x80, LogType_Warning }, { 0x200, LogType_Warning },
            { 0x1000, LogType_Warning }, { 0x4, LogType_Log }, { 0x40000, LogType_Log }, { 0, LogType_Log },
        };
        for (const Case& testCase : cases)
            CHECK_EQUAL(int(testCase.level), int(LogMessageFlagsToLogType(LogMessageFlags(testCase.mode))));
    }

    TEST(ConsoleForm_FollowsModeAndStackTraceSetting)
    {
        struct Case
        {
            uint32_t mode;
            const char* console;
        };
        // Traces are empty but present, so the long form puts the location on its own line.
        const Case cases[] = {
            { 0x1, "Message\n \n(Filename: ./Some/File.cpp Line: 42)\n\n" },
            { 0x4, "Message\n" },
            { 0x40000, "Message\n" },
            { 0x40200, "Message\n \n(Filename: ./Some/File.cpp Line: 42)\n\n" },
            { 0x804, "Message\n \n(Filename: ./Some/File.cpp Line: 42)\n\n" },
            { 0x460100, "Message\n \n(Filename: ./Some/File.cpp Line: 42)\n\n" },
        };
        for (const Case& testCase : cases)
        {
            ScopedConsoleCapture console;
            DebugStringToFile("Message", "./Some/File.cpp", 42, -1, LogMessageFlags(testCase.mode));
            CHECK_EQUAL(std::string(testCase.console), console.GetText());
        }
    }

    TEST(PostprocessedRecordWithoutTrace_KeepsTheLocationOnTheMessageLine)
    {
        DebugStringToFileData data;
        data.message = "Message";
        data.stacktrace = nullptr;
        data.cleanStacktrace = nullptr;
        data.file = "./Some/File.cpp";
        data.line = 7;
        data.mode = LogMessageFlags(0x400001);
        ScopedConsoleCapture console;
        DebugStringToFile(data);
        CHECK_EQUAL(std::string("Message (Filename: ./Some/File.cpp Line: 7)\n"), console.GetText());
    }

    TEST(PostprocessedRecordWithTrace_PrintsTheTraceBeforeTheLocation)
    {
        DebugStringToFileData data;
        data.message = "Message";
        data.stacktrace = "frame 1\nframe 2\n";
        data.file = "./Some/File.cpp";
        data.line = 7;
        data.mode = LogMessageFlags(0x400001);
        ScopedConsoleCapture console;
        DebugStringToFile(data);
        CHECK_EQUAL(std::string("Message\nframe 1\nframe 2\n \n(Filename: ./Some/File.cpp Line: 7)\n\n"), console.GetText());
    }

    TEST(LongMessages_AreWrittenWhole)
    {
        const std::string message(5000, 'x');
        ScopedConsoleCapture console;
        DebugStringToFile(message.c_str(), "./Some/File.cpp", 1, -1, kError);
        CHECK_EQUAL(message + "\n \n(Filename: ./Some/File.cpp Line: 1)\n\n", console.GetText());
    }

    TEST(PrintfConsole_WritesFormattedTextToStandardOutput)
    {
        ScopedConsoleCapture console;
        printf_console("%s %d %.1f\n", "text", 12, 0.5);
        CHECK_EQUAL(std::string("text 12 0.5\n"), console.GetText());
    }

    void LogFatal(void*)
    {
        DebugStringToFile("The end.", "./Some/File.cpp", 3, -1, kError | kFatal);
        printf_console("still running\n");
    }

    TEST(FatalRecord_IsWrittenThenStopsTheProcessWithATrap)
    {
        const ChildProcessResult child = RunInChildProcess(LogFatal, nullptr);
        CHECK(child.signaled);
        CHECK_EQUAL(SIGTRAP, child.signalNumber);
        CHECK_EQUAL(std::string("The end.\n \n(Filename: ./Some/File.cpp Line: 3)\n\n"), child.output);
    }
}
