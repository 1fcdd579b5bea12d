#pragma once

namespace UnitTest
{
    class TestReporter;
    class TestDetails;
    struct TestProperty;

    // Counts what happens in a run and forwards every event to the reporter,
    // if there is one. Takes no lock: one test runs at a time.
    class TestResults
    {
    public:
        explicit TestResults(TestReporter* reporter = nullptr);

        void OnTestStart(TestDetails const& details);
        void OnTestFailure(TestDetails const& details, char const* failure);
        void OnTestReportPropery(TestDetails const& details, char const* name, TestProperty const& property);
        void OnTestFinish(TestDetails const& details, float secondsElapsed);

        int GetTotalTestCount() const { return m_totalTestCount; }
        int GetFailedTestCount() const { return m_failedTestCount; }
        int GetFailureCount() const { return m_failureCount; }

    private:
        TestReporter* m_reporter;
        int m_totalTestCount;
        int m_failedTestCount;
        int m_failureCount;
        // Cleared only by the next start, so failures outside any test count too.
        bool m_currentTestFailed;

        TestResults(TestResults const&) = delete;
        TestResults& operator=(TestResults const&) = delete;
    };
}
