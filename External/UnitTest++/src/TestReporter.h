#pragma once

namespace UnitTest
{
    class TestDetails;
    struct TestProperty;

    // Receives every event of a run. For a failure the details carry the file
    // and line of the failing check.
    class TestReporter
    {
    public:
        virtual ~TestReporter();

        virtual void ReportTestStart(TestDetails const& details) = 0;
        virtual void ReportFailure(TestDetails const& details, char const* failure) = 0;
        virtual void ReportTestFinish(TestDetails const& details, float secondsElapsed) = 0;
        virtual void ReportTestProperty(TestDetails const& details, char const* name, TestProperty const& property) = 0;
        virtual void ReportSummary(int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed) = 0;
    };
}
