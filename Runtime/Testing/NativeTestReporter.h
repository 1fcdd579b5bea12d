#pragma once
// The reporter of native test runs, between the test runner and the reporters
// that write output. It decides whether a test failed beyond its own checks:
// every error, assert, warning or log message logged during a test fails it
// unless the test announced it first (ExpectFailureTriggeredByTest); an
// announcement that never comes fails it too; so do objects still being
// deleted in the background around a test and objects a test leaves alive.
// Failures and log messages are recorded once per test however often they
// happen. At the end of each test the collected state goes to the concrete
// reporter, then it is cleared.
//
// Everything runs on the main thread except ReportLogMessage, which runs on
// whichever thread logged; the state both sides touch is kept under m_Lock.

#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestProperty.h"
#include "External/UnitTest++/src/TestReporter.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Testing/TestCategories.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct DisabledTestInfo;

class NativeTestReporter : public UnitTest::TestReporter
{
public:
    struct Failure
    {
        core::string fileName;
        int line;
        core::string message;

        bool operator==(Failure const& other) const;
    };

    typedef std::pair<Testing::ExpectFailureType, core::string> LogMessage;
    typedef void (*AfterTestHook)(UnitTest::TestDetails const& details, float secondsElapsed);

    NativeTestReporter();
    ~NativeTestReporter() override;

    void ReportTestStart(UnitTest::TestDetails const& details) override;
    void ReportFailure(UnitTest::TestDetails const& details, char const* failure) override;
    void ReportTestFinish(UnitTest::TestDetails const& details, float secondsElapsed) override;
    void ReportTestProperty(UnitTest::TestDetails const& details, char const* name, UnitTest::TestProperty const& property) override;

    // Sorts the record of ignored tests in place and reports it.
    virtual void ReportIgnoredTests(std::vector<DisabledTestInfo>& ignoredTests) = 0;
    virtual void ReportTestNameOnTestStart(UnitTest::TestDetails const& details) = 0;
    virtual void ReportTestStatusOnFinish(UnitTest::TestDetails const& details, float secondsElapsed) = 0;

    // An empty text expects any message of the kind.
    void ExpectFailure(Testing::ExpectFailureType type, char const* text);
    // Consumes the first announcement, in announcement order, of the same kind
    // whose text is empty or part of the message.
    bool RemoveExpectedFailureIfMatch(Testing::ExpectFailureType type, core::string const& message);
    bool IsExpectedFailure(Testing::ExpectFailureType type, core::string const& message);

    // For errors, asserts, warnings and plain log messages logged while a test
    // is in progress, from any thread.
    void ReportLogMessage(LogType type, core::string const& message);

    static bool ShouldIgnoreLogMessages(UnitTest::TestDetails const& details);
    static bool ShouldIgnoreWarningMessages(UnitTest::TestDetails const& details);

    // Around each category run; nothing is recorded in this build.
    void BeginRecordingCodeCoverage() {}
    void EndRecordingCodeCoverage() {}

    void SetAfterTestHook(AfterTestHook hook) { m_AfterTestHook = hook; }
    void SetSummaryOnly(bool summaryOnly) { m_SummaryOnly = summaryOnly; }
    void SetFirstColumnWidth(int width) { m_FirstColumnWidth = width; }
    void SetSecondColumnWidth(int width) { m_SecondColumnWidth = width; }

    bool IsTestInProgress() const { return m_TestInProgress.load(std::memory_order_acquire); }
    // Set at every test start; while set, the test log handler keeps logged
    // text of the test off the console.
    bool ShouldSuppressLogOutput() const { return m_SuppressLogOutput.load(std::memory_order_relaxed); }
    void SetSuppressLogOutput(bool suppress) { m_SuppressLogOutput.store(suppress, std::memory_order_relaxed); }

    // Each failed test once, in the order they failed, for the whole category run.
    std::vector<UnitTest::TestDetails> const& GetFailedTests() const { return m_FailedTests; }

protected:
    UnitTest::TestDetails const& GetCurrentTest() const { return *m_CurrentTest; }

    AfterTestHook m_AfterTestHook;
    std::atomic<bool> m_TestInProgress;
    bool m_SummaryOnly;
    int m_FirstColumnWidth;
    int m_SecondColumnWidth;
    std::atomic<bool> m_SuppressLogOutput;
    std::vector<UnitTest::TestDetails> m_FailedTests;
    bool m_CurrentTestFailed;
    std::optional<UnitTest::TestDetails> m_CurrentTest;
    // Ordered by name bytes; a later value of a name replaces the earlier one.
    std::map<std::string, UnitTest::TestProperty> m_TestProperties;
    std::vector<Failure> m_Failures;
    bool m_IgnoreLogMessages;
    bool m_IgnoreWarningMessages;
    std::vector<LogMessage> m_UnexpectedLogMessages;
    std::vector<LogMessage> m_ExpectedFailures;
    // Instance identifiers of all objects at the last snapshot, and their count.
    unsigned int m_ObjectCountAtSnapshot;
    dynamic_array<int> m_ObjectSnapshot;

private:
    // Callers hold m_Lock.
    void MarkCurrentTestFailedLocked();
    bool RemoveExpectedFailureIfMatchLocked(Testing::ExpectFailureType type, core::string const& message);
    void ResetCurrentTest();
    void TakeObjectSnapshotIfChanged();
    void ReportLeakedObjects();

    Mutex m_Lock;

    NativeTestReporter(NativeTestReporter const&) = delete;
    NativeTestReporter& operator=(NativeTestReporter const&) = delete;
};
