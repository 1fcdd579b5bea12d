#pragma once
// The reporter of interactive runs: one aligned line per test with its result
// and time, the failures of a failed test with a few lines of source around
// each, the summary of a category run and the ignored tests grouped by case
// number and reason. Writes through printf_console.

#include "Runtime/Testing/NativeTestReporter.h"

class ConsoleTestReporter : public NativeTestReporter
{
public:
    void ReportSummary(int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed) override;
    void ReportIgnoredTests(std::vector<DisabledTestInfo>& ignoredTests) override;
    void ReportTestNameOnTestStart(UnitTest::TestDetails const& details) override;
    void ReportTestStatusOnFinish(UnitTest::TestDetails const& details, float secondsElapsed) override;

    // Five lines around the failure's line, the failing one marked "=>";
    // empty when the file cannot be read.
    core::string GetSourceCodeForFailure(Failure const& failure) const;
};
