#include "Runtime/Testing/NativeTestServices.h"

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestResults.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Testing/NativeTestReporter.h"
#include "Runtime/Testing/RegisteredTestIndex.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Threads/Mutex.h"

#include <new>

namespace Testing
{
    std::atomic<NativeTestReporter*> g_TestReporter(nullptr);
    bool g_SuppressLogOutput = false;

    namespace
    {
        // The whole message; the format text itself when its length cannot
        // be determined.
        core::string FormatLogMessage(char const* format, va_list arguments)
        {
            const int length = FormatLength(format, arguments);
            if (length < 0)
                return core::string(format);
            core::string message;
            message.resize(static_cast<size_t>(length));
            FormatBuffer(&*message.begin(), length + 1, format, arguments);
            return message;
        }

        // Serialises the hand-over of messages from all threads. Built in
        // static storage and never destroyed (no heap block left at exit),
        // so threads may log while the process exits.
        Mutex& LogHandlerMutex()
        {
            alignas(Mutex) static unsigned char s_Storage[sizeof(Mutex)];
            static Mutex* const s_Mutex = new (s_Storage) Mutex();
            return *s_Mutex;
        }
    }

    void SetTestReporter(NativeTestReporter* reporter)
    {
        g_TestReporter.store(reporter, std::memory_order_release);
    }

    bool IsExpectedFailure(ExpectFailureType type, char const* message)
    {
        NativeTestReporter* const reporter = g_TestReporter.load(std::memory_order_acquire);
        if (!IsRunningNativeTests() || reporter == nullptr)
            return false;
        return reporter->IsExpectedFailure(type, core::string(message, kMemString));
    }

    bool LogEntryHandlerForTests(LogType type, char const* format, va_list arguments)
    {
        NativeTestReporter* const reporter = g_TestReporter.load(std::memory_order_acquire);
        if (reporter != nullptr && reporter->IsTestInProgress())
        {
            // Plain console text and exceptions are never reported. They take
            // neither the lock nor memory: allocators print while they hold
            // their own locks.
            if (type != LogType_Exception && type != LogType_Debug)
            {
                va_list copy;
                va_copy(copy, arguments);
                const core::string message = FormatLogMessage(format, copy);
                va_end(copy);
                Mutex::AutoLock lock(LogHandlerMutex());
                reporter->ReportLogMessage(type, message);
            }
            return !reporter->ShouldSuppressLogOutput();
        }

        if (g_SuppressLogOutput)
            return false;
        // With a log file open the text also reaches the terminal; without one
        // the console already is standard output, and once is enough.
        if (IsConsoleLogPathSet())
        {
            va_list copy;
            va_copy(copy, arguments);
            const core::string message = FormatLogMessage(format, copy);
            va_end(copy);
            print_realstdout(message.c_str(), message.size());
        }
        return true;
    }
}

NoCategoryTest::NoCategoryTest(UnitTest::TestDetails const& wrapped)
    : UnitTest::Test(wrapped.testName, wrapped.suiteName, Testing::kUnitTestCategory, wrapped.filename, wrapped.lineNumber)
{
}

void NoCategoryTest::RunImpl() const
{
    (*UnitTest::CurrentTest::Results())
        ->OnTestFailure(m_details, "DOES NOT HAVE AN ASSOCIATED SUITE, PLEASE USE A SPECIFIC SUITE e.g. UNIT_TEST_SUITE, INTEGRATION_TEST_SUITE, etc.");
}

void ExpectFailureTriggeredByTest(Testing::ExpectFailureType type, char const* message)
{
    if (NativeTestReporter* const reporter = Testing::g_TestReporter.load(std::memory_order_acquire))
        reporter->ExpectFailure(type, message);
}

void EnableFullLogOutputForCurrentTest()
{
    if (NativeTestReporter* const reporter = Testing::g_TestReporter.load(std::memory_order_acquire))
        reporter->SetSuppressLogOutput(false);
}

void CleanupNativeTestResources()
{
    UnitTest::Test::CleanupTestList();
    Testing::ReleaseRegisteredTestIndex();
}

void PlatformSpecificPreTestSetup()
{
}

void PlatformSpecificIntraTestHandler(UnitTest::TestDetails const&, float)
{
    EndOfFrameCallbacks::DequeAll();
}
