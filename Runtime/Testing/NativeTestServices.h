#pragma once
// Process-wide services of a native test run that engine code and test bodies
// call: expected failures, full log output for a test, and the log entry
// handler that routes every message logged during a test to the reporter.

#include "External/UnitTest++/src/Test.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Testing/TestCategories.h"

#include <stdarg.h>
#include <atomic>

class NativeTestReporter;

namespace Testing
{
    // The reporter of the category run in progress, or null. Written by the
    // main thread only; atomic because threads that log read it.
    extern std::atomic<NativeTestReporter*> g_TestReporter;
    void SetTestReporter(NativeTestReporter* reporter);
    // While set, log text that reaches the handler outside a running test is
    // dropped instead of printed.
    extern bool g_SuppressLogOutput;

    // False outside a test run or without a reporter; else whether the running
    // test announced a failure of the kind whose text is part of the message.
    bool IsExpectedFailure(ExpectFailureType type, char const* message);

    // Routes console messages to the running test's reporter. Install it with
    // SetLogEntryHandler for a test run; may be called from any thread.
    bool LogEntryHandlerForTests(LogType type, char const* format, va_list arguments);
}

// Stands in for a selected test registered without a category, in category
// "Unit", so that it fails loudly instead of being skipped.
class NoCategoryTest : public UnitTest::Test
{
public:
    explicit NoCategoryTest(UnitTest::TestDetails const& wrapped);

private:
    void RunImpl() const override;
};

// Announces that the running test will make the code under test log a message
// of the kind containing the text (an empty text: any message of the kind), or
// fail a check with it; such a message then does not fail the test, and one
// that never comes does. Does nothing without a reporter.
void ExpectFailureTriggeredByTest(Testing::ExpectFailureType type, char const* message);

// Log text of the running test is printed as well as reported.
void EnableFullLogOutputForCurrentTest();

// Releases the generated tests of the test list.
void CleanupNativeTestResources();

// Before the first category runs; nothing to do on this platform.
void PlatformSpecificPreTestSetup();
// The reporters' after-test hook: one end of frame, as the player loop would
// run it (tables retired by the double caches are freed here).
void PlatformSpecificIntraTestHandler(UnitTest::TestDetails const& details, float secondsElapsed);
