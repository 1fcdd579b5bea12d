#pragma once
// Console reporter of the test executable: one aligned line per test with its
// result and time, the failures of a failed test, and a summary per category.

#include "External/UnitTest++/src/UnitTest++.h"

#include <map>
#include <string>
#include <vector>

class HarnessWatchdog;

class HarnessConsoleReporter : public UnitTest::TestReporter
{
public:
    HarnessConsoleReporter(bool summaryOnly, HarnessWatchdog& watchdog);

    void SetColumnWidths(int suiteColumn, int resultColumn);

    void ReportTestStart(const UnitTest::TestDetails& details) override;
    void ReportFailure(const UnitTest::TestDetails& details, const char* failure) override;
    void ReportTestFinish(const UnitTest::TestDetails& details, float secondsElapsed) override;
    void ReportTestProperty(const UnitTest::TestDetails& details, const char* name, const UnitTest::TestProperty& property) override;
    void ReportSummary(int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed) override;

    int GetTestsRun() const { return m_TestsRun; }
    int GetFailedTestCount() const { return static_cast<int>(m_FailedTests.size()); }

private:
    struct Failure
    {
        std::string file;
        int line;
        std::string message;
    };

    bool m_SummaryOnly;
    HarnessWatchdog& m_Watchdog;
    int m_SuiteColumn = 0;
    int m_ResultColumn = 0;
    int m_TestsRun = 0;
    std::vector<Failure> m_CurrentFailures;
    std::map<std::string, std::string> m_CurrentProperties;
    std::vector<std::string> m_FailedTests;
};
