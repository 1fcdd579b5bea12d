#include "Runtime/Logging/LogAssert.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"

#include <signal.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
    void LogMessageNumber(int number)
    {
        char message[32];
        snprintf(message, sizeof(message), "Message %d", number);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kLog);
    }

    int CountSideEffect(int& count)
    {
        return ++count;
    }
}

struct LogCallbackFixture
{
    LogCallbackFixture() { GlobalCallbacks::Get().logCallback.Register(&LogCallback); }
    ~LogCallbackFixture() { GlobalCallbacks::Get().logCallback.Unregister(&LogCallback); }

    static void LogCallback(const DebugStringToFileData& data, LogType type, bool isMainThread)
    {
        (void)data;
        (void)type;
        (void)isMainThread;
        ++m_NumTimesCallbackCalled;
        if (m_LogInCallback)
            LogMessageNumber(m_NumTimesCallbackCalled);
    }

    static bool m_LogInCallback;
    static int m_NumTimesCallbackCalled;
};
bool LogCallbackFixture::m_LogInCallback = false;
int LogCallbackFixture::m_NumTimesCallbackCalled = 0;

struct LogEntryHandlerCallbackFixture
{
    LogEntryHandlerCallbackFixture()
        : m_PreviousHandler(GetLogEntryHandler())
    {
        SetLogEntryHandler(&LogEntryHandlerCallback);
    }
    ~LogEntryHandlerCallbackFixture() { SetLogEntryHandler(m_PreviousHandler); }

    static bool LogEntryHandlerCallback(LogType type, const char* format, va_list arguments)
    {
        (void)type;
        (void)format;
        (void)arguments;
        ++m_NumTimesCallbackCalled;
        if (m_LogInCallback)
            LogMessageNumber(m_NumTimesCallbackCalled);
        return true;
    }

    LogEntryHandler m_PreviousHandler;
    static bool m_LogInCallback;
    static int m_NumTimesCallbackCalled;
};
bool LogEntryHandlerCallbackFixture::m_LogInCallback = false;
int LogEntryHandlerCallbackFixture::m_NumTimesCallbackCalled = 0;

struct CleanLogEntryHandlerCallbackFixture
{
    CleanLogEntryHandlerCallbackFixture() { AddCleanLogEntryHandler(&CleanLogEntryHandlerCallback); }
    ~CleanLogEntryHandlerCallbackFixture() { RemoveCleanLogEntryHandler(&CleanLogEntryHandlerCallback); }

    static bool CleanLogEntryHandlerCallback(LogType type, const char* format, va_list arguments)
    {
        (void)type;
        (void)format;
        (void)arguments;
        ++m_NumTimesCallbackCalled;
        if (m_LogInCallback)
            LogMessageNumber(m_NumTimesCallbackCalled);
        return true;
    }

    static bool m_LogInCallback;
    static int m_NumTimesCallbackCalled;
};
bool CleanLogEntryHandlerCallbackFixture::m_LogInCallback = false;
int CleanLogEntryHandlerCallbackFixture::m_NumTimesCallbackCalled = 0;

UNIT_TEST_SUITE(LogAssert)
{
    TEST(Assert_RespectsENABLE_ASSERTIONS)
    {
#if ENABLE_ASSERTIONS
        Assert(true);
#else
        Assert(false);
#endif
    }

    TEST(DebugAssert_RespectsENABLE_DEBUG_ASSERTIONS)
    {
#if ENABLE_DEBUG_ASSERTIONS
        DebugAssert(true);
#else
        DebugAssert(false);
#endif
    }

    TEST(Assert_IfAndOnlyIfEnabled_EvalsExpr)
    {
        int count = 0;
        Assert(CountSideEffect(count) > 0);
        CHECK_EQUAL(ENABLE_ASSERTIONS ? 1 : 0, count);
    }

    TEST(DebugAssert_IfAndOnlyIfEnabled_EvalsExpr)
    {
        int count = 0;
        DebugAssert(CountSideEffect(count) > 0);
        CHECK_EQUAL(ENABLE_DEBUG_ASSERTIONS ? 1 : 0, count);
    }

    TEST(VERIFY_WhenAssertsDisabled_StillEvaluatesExpression)
    {
        int count = 0;
        VERIFY(CountSideEffect(count) > 0);
        CHECK_EQUAL(1, count);
    }

    TEST(Assert_EvaluatesMsgVArgsOnce)
    {
        int count = 0;
#if ENABLE_ASSERTIONS
        ExpectFailureTriggeredByTest(Testing::kExpectFailureAssert, "Evaluated 1");
#endif
        AssertMsg(count > 0, "Evaluated %d", CountSideEffect(count));
        CHECK_EQUAL(ENABLE_ASSERTIONS ? 1 : 0, count);
    }

    TEST_FIXTURE(LogCallbackFixture, LogString_WhenLogCallbackIsSet_ItDoesCallbackOnce)
    {
        m_LogInCallback = false;
        m_NumTimesCallbackCalled = 0;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Message 0");
        LogMessageNumber(m_NumTimesCallbackCalled);
        CHECK_EQUAL(1, m_NumTimesCallbackCalled);
    }

    TEST_FIXTURE(LogCallbackFixture, LogString_WhenLogCallbackIsRecursive_ItDoesCallbackOnlyOnce)
    {
        m_LogInCallback = true;
        m_NumTimesCallbackCalled = 0;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Message 1");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Message 0");
        LogMessageNumber(m_NumTimesCallbackCalled);
        CHECK_EQUAL(1, m_NumTimesCallbackCalled);
    }

    TEST_FIXTURE(LogEntryHandlerCallbackFixture, LogString_WhenCustomLogEntryHandler_ItDoesCallbackOnce)
    {
        m_LogInCallback = false;
        m_NumTimesCallbackCalled = 0;
        LogMessageNumber(m_NumTimesCallbackCalled);
        CHECK_EQUAL(1, m_NumTimesCallbackCalled);
    }

    TEST_FIXTURE(LogEntryHandlerCallbackFixture, LogString_WhenCustomLogEntryHandlerIsRecursive_ItDoesNotInfiniteLoop)
    {
        m_LogInCallback = true;
        m_NumTimesCallbackCalled = 0;
        LogMessageNumber(m_NumTimesCallbackCalled);
        CHECK_EQUAL(2, m_NumTimesCallbackCalled);
    }

    TEST_FIXTURE(CleanLogEntryHandlerCallbackFixture, LogString_WhenCustomCleanLogEntryHandler_ItDoesCallbackOnce)
    {
        m_LogInCallback = false;
        m_NumTimesCallbackCalled = 0;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Message 0");
        LogMessageNumber(m_NumTimesCallbackCalled);
        CHECK_EQUAL(1, m_NumTimesCallbackCalled);
    }

    TEST_FIXTURE(CleanLogEntryHandlerCallbackFixture, LogString_WhenCustomCleanLogEntryHandlerIsRecursive_ItDoesNotInfiniteLoop)
    {
        m_LogInCallback = true;
        m_NumTimesCallbackCalled = 0;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Message 1");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Message 0");
        LogMessageNumber(m_NumTimesCallbackCalled);
        CHECK_EQUAL(2, m_NumTimesCallbackCalled);
    }
}

// What the entry and the dispatch deliver where. The console is read through
// a capture of standard output with the test runner's handler set aside, so
// these records never reach the test report.
namespace
{
    struct Delivery
    {
        std::vector<int> consoleLevels;
        std::vector<std::string> cleanTexts;
        std::vector<std::string> callbackTraces;
        std::vector<int> callbackLevels;
        std::vector<bool> callbackMainThread;
    };
    Delivery* gDelivery = nullptr;

    std::string Format(const char* format, va_list arguments)
    {
        char text[8192];
        va_list copy;
        va_copy(copy, arguments);
        vsnprintf(text, sizeof(text), format, copy);
        va_end(copy);
        return text;
    }

    bool RecordConsoleLevel(LogType type, const char*, va_list)
    {
        if (gDelivery != nullptr)
            gDelivery->consoleLevels.push_back(int(type));
        return true;
    }

    bool RecordCleanText(LogType, const char* format, va_list arguments)
    {
        if (gDelivery != nullptr)
            gDelivery->cleanTexts.push_back(Format(format, arguments));
        return true;
    }

    void RecordCallback(const DebugStringToFileData& data, LogType type, bool isMainThread)
    {
        if (gDelivery == nullptr)
            return;
        gDelivery->callbackLevels.push_back(int(type));
        gDelivery->callbackTraces.push_back(std::string(data.cleanStacktrace != nullptr ? data.cleanStacktrace : "(null)") + "|"
            + (data.stacktrace != nullptr ? data.stacktrace : "(null)"));
        gDelivery->callbackMainThread.push_back(isMainThread);
    }

    // Sets the default stack trace levels for the test and restores the ones found.
    struct DispatchFixture
    {
        DispatchFixture()
            : previousHandler(GetLogEntryHandler())
        {
            for (int type = 0; type < kLogTypeCount; ++type)
                previousLevels[type] = GetStackTraceLogType(LogType(type));
            const StackTraceLogType defaults[kLogTypeCount] = { kStackTraceLogScriptOnly, kStackTraceLogScriptOnly,
                kStackTraceLogScriptOnly, kStackTraceLogNone, kStackTraceLogScriptOnly, kStackTraceLogScriptOnly };
            for (int type = 0; type < kLogTypeCount; ++type)
                SetStackTraceLogType(LogType(type), defaults[type]);
            SetLogEntryHandler(&RecordConsoleLevel);
            AddCleanLogEntryHandler(&RecordCleanText);
            GlobalCallbacks::Get().logCallback.Register(&RecordCallback);
            gDelivery = &delivery;
        }

        ~DispatchFixture()
        {
            gDelivery = nullptr;
            GlobalCallbacks::Get().logCallback.Unregister(&RecordCallback);
            RemoveCleanLogEntryHandler(&RecordCleanText);
            SetLogEntryHandler(previousHandler);
            RegisterLogPreprocessor(nullptr);
            for (int type = 0; type < kLogTypeCount; ++type)
                SetStackTraceLogType(LogType(type), previousLevels[type]);
        }

        Delivery delivery;
        LogEntryHandler previousHandler;
        StackTraceLogType previousLevels[kLogTypeCount];
    };

    std::string LongForm(const char* text, const char* file, int line)
    {
        return std::string(text) + "\n \n(Filename: " + file + " Line: " + std::to_string(line) + ")\n\n";
    }

    void FakeManagedPreprocessor(const core::string& message, core::string& cleanStacktrace, core::string& stacktrace,
        core::string& file, int* line, int* errorCode, LogMessageFlags mode, int instanceID)
    {
        (void)mode;
        (void)instanceID;
        stacktrace = "Game.Player:Update () (at Assets/Player.cs:12)\n";
        cleanStacktrace = "Game.Player:Update ()\n";
        file = "Assets/Player.cs";
        *line = 12;
        *errorCode = 7;
        // The message is passed as a copy, never as the caller's pointer.
        if (message != "Message")
            stacktrace = "wrong message\n";
    }
}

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

    TEST_FIXTURE(DispatchFixture, ConsoleForm_ForEachModeFlag_WithAndWithoutLocation)
    {
        struct Case
        {
            uint32_t mode;
            LogType writer; // the console writer's level
            bool longForm;
        };
        // Default levels: Log and postprocessed-without-setting records are short,
        // the rest long; the writer follows the Log, Warning, Assert bits.
        const Case cases[] = {
            { 0x1, LogType_Error, true }, { 0x2, LogType_Assert, true }, { 0x4, LogType_Log, false },
            { 0x40, LogType_Error, true }, { 0x44, LogType_Log, true }, { 0x80, LogType_Warning, true },
            { 0x100, LogType_Error, true }, { 0x200, LogType_Warning, true }, { 0x400, LogType_Log, false },
            { 0x800, LogType_Error, true }, { 0x1000, LogType_Error, true }, { 0x4000, LogType_Error, false },
            { 0x8000, LogType_Error, false }, { 0x20000, LogType_Error, true }, { 0x40000, LogType_Error, false },
            { 0x200000, LogType_Assert, true }, { 0x400000, LogType_Error, false }, { 0x40200, LogType_Warning, true },
            { 0x40001, LogType_Error, false }, { 0x804, LogType_Log, true }, { 0x460100, LogType_Error, true },
            { 0x420100, LogType_Error, true },
        };
        struct Location
        {
            const char* file;
            int line;
        };
        const Location locations[] = { { "./Some/File.cpp", 42 }, { "", 0 } };
        for (const Location& location : locations)
        {
            for (const Case& testCase : cases)
            {
                delivery.consoleLevels.clear();
                ScopedConsoleCapture console;
                DebugStringToFile("Message", location.file, location.line, -1, LogMessageFlags(testCase.mode));
                const std::string expected = testCase.longForm ? LongForm("Message", location.file, location.line) : "Message\n";
                CHECK_EQUAL(expected, console.GetText());
                CHECK_EQUAL(1u, delivery.consoleLevels.size());
                if (!delivery.consoleLevels.empty())
                    CHECK_EQUAL(int(testCase.writer), delivery.consoleLevels[0]);
            }
        }
    }

    TEST_FIXTURE(DispatchFixture, PostprocessedRecordWithoutTrace_KeepsTheLocationOnTheMessageLine)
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
        CHECK_EQUAL(std::string("(null)|(null)"), delivery.callbackTraces.at(0));
    }

    TEST_FIXTURE(DispatchFixture, PostprocessedRecordWithTrace_PrintsTheTraceBeforeTheLocation)
    {
        DebugStringToFileData data;
        data.message = "Message";
        data.stacktrace = "frame 1\nframe 2\n";
        data.cleanStacktrace = "frame 1\n";
        data.file = "./Some/File.cpp";
        data.line = 7;
        data.mode = LogMessageFlags(0x420100);
        ScopedConsoleCapture console;
        DebugStringToFile(data);
        CHECK_EQUAL(std::string("Message\nframe 1\nframe 2\n \n(Filename: ./Some/File.cpp Line: 7)\n\n"), console.GetText());
        CHECK_EQUAL(std::string("frame 1\n|frame 1\nframe 2\n"), delivery.callbackTraces.at(0));
    }

    TEST_FIXTURE(DispatchFixture, PostprocessedRecordWhileItsLevelTakesNoTrace_IsDispatchedWithEmptyTraces)
    {
        SetStackTraceLogType(LogType_Exception, kStackTraceLogNone);
        DebugStringToFileData data;
        data.message = "Message";
        data.stacktrace = "frame 1\n";
        data.cleanStacktrace = "frame 1\n";
        data.file = "./Some/File.cpp";
        data.line = 7;
        data.mode = LogMessageFlags(0x420100);
        ScopedConsoleCapture console;
        DebugStringToFile(data);
        // The scripting-error bit still asks for the long form.
        CHECK_EQUAL(LongForm("Message", "./Some/File.cpp", 7), console.GetText());
        CHECK_EQUAL(std::string("|"), delivery.callbackTraces.at(0));
    }

    TEST_FIXTURE(DispatchFixture, LongMessages_AreWrittenWhole)
    {
        const std::string message(5000, 'x');
        ScopedConsoleCapture console;
        DebugStringToFile(message.c_str(), "./Some/File.cpp", 1, -1, kError);
        CHECK_EQUAL(LongForm(message.c_str(), "./Some/File.cpp", 1), console.GetText());
    }

    TEST_FIXTURE(DispatchFixture, TypedFront_TakesLiteralsPointersAndEngineStrings)
    {
        const core::string engineString("Engine string");
        const char* pointer = "Pointer";
        ScopedConsoleCapture console;
        DebugStringToFile("Literal", "", 0, -1, kLog);
        DebugStringToFile(pointer, "", 0, -1, kLog);
        DebugStringToFile(engineString, "", 0, -1, kLog);
        CHECK_EQUAL(std::string("Literal\nPointer\nEngine string\n"), console.GetText());
    }

    TEST_FIXTURE(DispatchFixture, CleanHandlers_GetMessageAndTwoNewlines_AssertionsTheirOwnForm)
    {
        struct Case
        {
            uint32_t mode;
            const char* cleanStacktrace;
            const char* expected;
        };
        const Case cases[] = {
            { 0x1, "", "Message\n\n" },
            { 0x4, "", "Message\n\n" },
            { 0x200, "", "Message\n\n" },
            { 0x2, "", "Assertion failed: Message\n\n\n" },
            { 0x200000, "", "Assertion failed: Message\n\n\n" },
            { 0x400002, "frame 1\n", "Assertion failed: Message\nframe 1\n\n\n" },
            { 0x400002, nullptr, "Assertion failed: Message\n\n" },
        };
        for (const Case& testCase : cases)
        {
            delivery.cleanTexts.clear();
            DebugStringToFileData data;
            data.message = "Message";
            data.cleanStacktrace = testCase.cleanStacktrace;
            data.mode = LogMessageFlags(testCase.mode);
            ScopedConsoleCapture console;
            DebugStringToFile(data);
            CHECK_EQUAL(1u, delivery.cleanTexts.size());
            if (!delivery.cleanTexts.empty())
                CHECK_EQUAL(std::string(testCase.expected), delivery.cleanTexts[0]);
        }
    }

    TEST_FIXTURE(DispatchFixture, LogCallbacks_GetTheLevelEmptyTracesAndTheMainThreadFlag)
    {
        ScopedConsoleCapture console;
        DebugStringToFile("Message", "", 0, -1, LogMessageFlags(0x804));
        CHECK_EQUAL(1u, delivery.callbackLevels.size());
        CHECK_EQUAL(int(LogType_Error), delivery.callbackLevels.at(0));
        CHECK_EQUAL(int(LogType_Log), delivery.consoleLevels.at(0));
        CHECK_EQUAL(std::string("|"), delivery.callbackTraces.at(0));
        CHECK(delivery.callbackMainThread.at(0));
    }

    TEST_FIXTURE(DispatchFixture, RecordThatAsksForNoCallbacks_ReachesOnlyHandlersAndConsole)
    {
        DebugStringToFileData data;
        data.message = "Message";
        data.mode = kLog;
        data.invokeLogCallbacks = false;
        ScopedConsoleCapture console;
        DebugStringToFile(data);
        CHECK_EQUAL(0u, delivery.callbackLevels.size());
        CHECK_EQUAL(1u, delivery.cleanTexts.size());
        CHECK_EQUAL(std::string("Message\n"), console.GetText());
    }

    TEST_FIXTURE(DispatchFixture, ScriptOnlyWithPreprocessor_TakesItsTracesAndLocation)
    {
        RegisterLogPreprocessor(&FakeManagedPreprocessor);
        ScopedConsoleCapture console;
        DebugStringToFile("Message", "./Some/File.cpp", 3, -1, kError);
        CHECK_EQUAL(std::string("Message\nGame.Player:Update () (at Assets/Player.cs:12)\n \n(Filename: Assets/Player.cs Line: 12)\n\n"),
            console.GetText());
        CHECK_EQUAL(std::string("Game.Player:Update ()\n|Game.Player:Update () (at Assets/Player.cs:12)\n"), delivery.callbackTraces.at(0));
    }

    TEST_FIXTURE(DispatchFixture, Preprocessor_IsNotAskedForRecordsWithoutScriptTraces)
    {
        RegisterLogPreprocessor(&FakeManagedPreprocessor);
        SetStackTraceLogType(LogType_Warning, kStackTraceLogNone);
        const uint32_t modes[] = { 0x40001, 0x4, 0x80 };
        ScopedConsoleCapture console;
        for (uint32_t mode : modes)
            DebugStringToFile("Message", "./Some/File.cpp", 3, -1, LogMessageFlags(mode));
        CHECK_EQUAL(std::string("Message\nMessage\nMessage\n"), console.GetText());
    }

    TEST_FIXTURE(DispatchFixture, FullLevel_PrintsTheNativeStackWithTheLoggingFramesFirst)
    {
        SetStackTraceLogType(LogType_Log, kStackTraceLogFull);
        ScopedConsoleCapture console;
        DebugStringToFile("Message", "./Some/File.cpp", 42, -1, kLog);
        const std::string text = console.GetText();
        CHECK_EQUAL(0u, text.find("Message\n #0 GetStacktrace(int)\n #1 DebugStringToFile(DebugStringToFileData const&)\n"));
        CHECK(text.find("FullLevel_PrintsTheNativeStackWithTheLoggingFramesFirst") != std::string::npos);
        const std::string location = " \n(Filename: ./Some/File.cpp Line: 42)\n\n";
        CHECK_EQUAL(text.size() - location.size(), text.rfind(location));
        CHECK_EQUAL(0u, delivery.callbackTraces.at(0).find(" #0 GetStacktrace(int)\n"));
    }

    TEST_FIXTURE(DispatchFixture, HandlersThatLog_AreBoundedAtTwoLevels_DeeperRecordsAreDropped)
    {
        struct Nesting
        {
            static bool CleanHandlerThatLogs(LogType, const char*, va_list)
            {
                static int depth = 0;
                char message[32];
                snprintf(message, sizeof(message), "Nested %d", ++depth);
                DebugStringToFile(message, "", 0, -1, kLog);
                --depth;
                return true;
            }
        };
        AddCleanLogEntryHandler(&Nesting::CleanHandlerThatLogs);
        ScopedConsoleCapture console;
        DebugStringToFile("Outer", "", 0, -1, kLog);
        RemoveCleanLogEntryHandler(&Nesting::CleanHandlerThatLogs);
        // The handler's record at depth 2 logs again; that third level is dropped.
        CHECK_EQUAL(std::string("Nested 1\nOuter\n"), console.GetText());
        CHECK_EQUAL(1u, delivery.callbackLevels.size());
        CHECK_EQUAL(2u, delivery.consoleLevels.size());
    }

    TEST_FIXTURE(DispatchFixture, CallbackThatLogs_InnerRecordSkipsTheCallbacksOnly)
    {
        struct Nesting
        {
            static void CallbackThatLogs(const DebugStringToFileData&, LogType, bool)
            {
                DebugStringToFile("Inner", "", 0, -1, kLog);
            }
        };
        GlobalCallbacks::Get().logCallback.Register(&Nesting::CallbackThatLogs);
        ScopedConsoleCapture console;
        DebugStringToFile("Outer", "", 0, -1, kLog);
        GlobalCallbacks::Get().logCallback.Unregister(&Nesting::CallbackThatLogs);
        CHECK_EQUAL(std::string("Inner\nOuter\n"), console.GetText());
        CHECK_EQUAL(1u, delivery.callbackLevels.size());
        CHECK_EQUAL(2u, delivery.cleanTexts.size());
    }

    int gCleanHandlerCalls = 0;

    bool CountingCleanHandler(LogType, const char*, va_list)
    {
        ++gCleanHandlerCalls;
        return true;
    }

    TEST(RemoveCleanLogEntryHandler_RemovesEveryEqualEntry)
    {
        gCleanHandlerCalls = 0;
        AddCleanLogEntryHandler(&CountingCleanHandler);
        AddCleanLogEntryHandler(&CountingCleanHandler);
        CleanLogHandler(LogType_Log, "%s", "text");
        CHECK_EQUAL(2, gCleanHandlerCalls);
        RemoveCleanLogEntryHandler(&CountingCleanHandler);
        CleanLogHandler(LogType_Log, "%s", "text");
        CHECK_EQUAL(2, gCleanHandlerCalls);
        RemoveCleanLogEntryHandler(&CountingCleanHandler);
    }

    TEST(LogTypeOptionsToLogMessageFlags_GivesTheScriptModes)
    {
        struct Case
        {
            LogType type;
            LogOption options;
            uint32_t mode;
        };
        const Case cases[] = {
            { LogType_Log, kLogOptionNone, 0x400 }, { LogType_Warning, kLogOptionNone, 0x200 },
            { LogType_Error, kLogOptionNone, 0x100 }, { LogType_Exception, kLogOptionNone, 0x20000 },
            { LogType_Assert, kLogOptionNone, 0x200000 }, { LogType_Debug, kLogOptionNone, 0x200000 },
            { LogType_Log, kLogOptionNoStacktrace, 0x40400 }, { LogType_Assert, kLogOptionNoStacktrace, 0x240000 },
        };
        for (const Case& testCase : cases)
            CHECK_EQUAL(testCase.mode, uint32_t(LogTypeOptionsToLogMessageFlags(testCase.type, testCase.options)));
    }

    TEST_FIXTURE(DispatchFixture, LogRepeatingStringWithFlags_LogsOncePerMessageModeAndObject)
    {
        ClearRepeatingLogMessageState();
        const core::string message("Repeated");
        ScopedConsoleCapture console;
        LogRepeatingStringWithFlags(message, kLog, 1);
        LogRepeatingStringWithFlags(message, kLog, 1);
        LogRepeatingStringWithFlags(message, kLog, 2);
        LogRepeatingStringWithFlags(message, kLog | kNoStacktrace, 2);
        LogRepeatingStringWithFlags(core::string("Other"), kLog, 2);
        CHECK_EQUAL(std::string("Repeated\nRepeated\nRepeated\nOther\n"), console.GetText());
        ClearRepeatingLogMessageState();
        LogRepeatingStringWithFlags(message, kLog, 1);
        CHECK_EQUAL(std::string("Repeated\nRepeated\nRepeated\nOther\nRepeated\n"), console.GetText());
        ClearRepeatingLogMessageState();
    }

    // A child starts from the default levels whatever earlier tests left.
    void ResetStackTraceLevels()
    {
        SetStackTraceLogTypeOverride(StackTraceLogType(-1));
        SetStackTraceLogType(kStackTraceLogScriptOnly);
        SetStackTraceLogType(LogType_Log, kStackTraceLogNone);
    }

    void LogFatal(void*)
    {
        SetLogEntryHandler(nullptr);
        ResetStackTraceLevels();
        DebugStringToFile("The end.", "./Some/File.cpp", 3, -1, kError | kFatal);
        printf_console("still running\n");
    }

    TEST(FatalRecord_IsWrittenThenStopsTheProcessWithATrap)
    {
        const ChildProcessResult child = RunInChildProcess(LogFatal, nullptr);
        CHECK(child.signaled);
        CHECK_EQUAL(SIGTRAP, child.signalNumber);
        CHECK_EQUAL(LongForm("The end.", "./Some/File.cpp", 3), child.output);
    }

    struct SwitchCase
    {
        std::vector<const char*> arguments;
        const char* levels; // one digit per log type after SetupArgv
    };

    void ApplySwitchesAndPrintLevels(void* userData)
    {
        SwitchCase& testCase = *static_cast<SwitchCase*>(userData);
        testCase.arguments.push_back(nullptr);
        ResetStackTraceLevels();
        SetupArgv(int(testCase.arguments.size()) - 1, testCase.arguments.data());
        // Later settings of the player or of scripts cannot change pinned levels.
        SetStackTraceLogType(LogType_Error, kStackTraceLogNone);
        SetStackTraceLogType(LogType_Assert, kStackTraceLogNone);
        for (int type = 0; type < kLogTypeCount; ++type)
            printf("%d", int(GetStackTraceLogType(LogType(type))));
    }

    TEST(StackTraceSwitches_PinLevelsAgainstLaterSettings)
    {
        // Defaults 1 1 1 0 1 1; the child then sets Error and Assert to None.
        SwitchCase cases[] = {
            { { "player" }, "001011" },
            { { "player", "-stackTraceLogType", "Full" }, "222222" },
            { { "player", "-stackTraceLogType", "full" }, "001011" },
            { { "player", "-STACKTRACELOGTYPE", "None" }, "000000" },
            { { "player", "-stackTraceLogType" }, "001011" },
            { { "player", "-forceFullStacktrace", "Error", "Warning" }, "202011" },
            { { "player", "-forceFullStacktrace", "Assert", "Debug", "error" }, "021012" },
            { { "player", "-stackTraceLogType", "ScriptOnly", "-forceFullStacktrace", "Log" }, "111211" },
        };
        for (SwitchCase& testCase : cases)
        {
            const ChildProcessResult child = RunInChildProcess(ApplySwitchesAndPrintLevels, &testCase);
            CHECK(child.exited);
            CHECK_EQUAL(std::string(testCase.levels), child.output);
        }
    }

    TEST(OverrideOfAssert_WinsOverLaterSetsUntilRemoved)
    {
        const StackTraceLogType previous = GetStackTraceLogType(LogType_Assert);
        SetStackTraceLogTypeOverride(LogType_Assert, kStackTraceLogFull);
        SetStackTraceLogType(LogType_Assert, kStackTraceLogNone);
        CHECK_EQUAL(int(kStackTraceLogFull), int(GetStackTraceLogType(LogType_Assert)));
        SetStackTraceLogTypeOverride(LogType_Assert, StackTraceLogType(-1));
        CHECK_EQUAL(int(kStackTraceLogFull), int(GetStackTraceLogType(LogType_Assert)));
        SetStackTraceLogType(LogType_Assert, kStackTraceLogNone);
        CHECK_EQUAL(int(kStackTraceLogNone), int(GetStackTraceLogType(LogType_Assert)));
        SetStackTraceLogType(LogType_Assert, previous);
    }
}

namespace
{
    std::atomic<int> gThreadHandlerCalls{ 0 };

    bool ThreadCleanHandlerThatLogs(LogType, const char*, va_list)
    {
        ++gThreadHandlerCalls;
        DebugStringToFile("Inner", "", 0, -1, kLog);
        return true;
    }

    bool SwallowConsoleText(LogType, const char*, va_list)
    {
        return false;
    }

    // Each of threadCount threads logs records records of text, then all are joined.
    void LogFromThreads(int threadCount, int records, const char* text)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
        {
            threads.emplace_back([records, text]() {
                for (int i = 0; i < records; ++i)
                    DebugStringToFile(text, "", 0, -1, kLog);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }

    std::atomic<int> gThreadCallbackCalls{ 0 };

    void CountThreadCallback(const DebugStringToFileData&, LogType, bool)
    {
        ++gThreadCallbackCalls;
    }
}

UNIT_TEST_SUITE(DebugStringToFileThreads)
{
    TEST(ThreadsLoggingThroughAHandlerThatLogs_NestPerThread)
    {
        gThreadHandlerCalls = 0;
        const LogEntryHandler previous = GetLogEntryHandler();
        SetLogEntryHandler(&SwallowConsoleText);
        AddCleanLogEntryHandler(&ThreadCleanHandlerThatLogs);

        const int kThreads = 4;
        const int kRecords = 200;
        LogFromThreads(kThreads, kRecords, "Outer");

        RemoveCleanLogEntryHandler(&ThreadCleanHandlerThatLogs);
        SetLogEntryHandler(previous);
        // Each thread counts its own depth: every outer record calls the
        // handler for itself and for its inner record, whose own inner record
        // is the dropped third level.
        CHECK_EQUAL(2 * kThreads * kRecords, gThreadHandlerCalls.load());
    }

    // Under ThreadSanitizer this shows any unordered write of the callback
    // array's bookkeeping by two logging threads.
    TEST(ThreadsLoggingWithALogCallbackRegistered_CallItOncePerRecord)
    {
        gThreadCallbackCalls = 0;
        const LogEntryHandler previous = GetLogEntryHandler();
        SetLogEntryHandler(&SwallowConsoleText);
        GlobalCallbacks::Get().logCallback.Register(&CountThreadCallback);

        const int kThreads = 8;
        const int kRecords = 100;
        LogFromThreads(kThreads, kRecords, "Counted");

        GlobalCallbacks::Get().logCallback.Unregister(&CountThreadCallback);
        SetLogEntryHandler(previous);
        CHECK_EQUAL(kThreads * kRecords, gThreadCallbackCalls.load());
        CHECK(!GlobalCallbacks::Get().logCallback.IsRegistered(&CountThreadCallback));
    }
}
