#include "Runtime/Testing/HarnessConsoleReporter.h"

#include "Runtime/Testing/HarnessWatchdog.h"

#include <stdio.h>
#include <string.h>

HarnessConsoleReporter::HarnessConsoleReporter(bool summaryOnly, HarnessWatchdog& watchdog)
    : m_SummaryOnly(summaryOnly)
    , m_Watchdog(watchdog)
{
}

void HarnessConsoleReporter::SetColumnWidths(int suiteColumn, int resultColumn)
{
    m_SuiteColumn = suiteColumn;
    m_ResultColumn = resultColumn;
}

void HarnessConsoleReporter::ReportTestStart(const UnitTest::TestDetails& details)
{
    ++m_TestsRun;
    m_CurrentFailures.clear();
    m_CurrentProperties.clear();
    m_Watchdog.TestStarted(details.suiteName, details.testName);

    if (m_SummaryOnly)
        return;
    const std::string suite = std::string("[") + details.suiteName + "]";
    const int suitePadding = m_SuiteColumn - static_cast<int>(suite.size());
    const int namePadding = m_ResultColumn - m_SuiteColumn - static_cast<int>(strlen(details.testName));
    printf("%s%*s%s%*s", suite.c_str(), suitePadding > 0 ? suitePadding : 1, "", details.testName, namePadding > 0 ? namePadding : 1, "");
    fflush(stdout);
}

void HarnessConsoleReporter::ReportFailure(const UnitTest::TestDetails& details, const char* failure)
{
    m_CurrentFailures.push_back(Failure{details.filename, details.lineNumber, failure});
}

void HarnessConsoleReporter::ReportTestProperty(const UnitTest::TestDetails&, const char*, const UnitTest::TestProperty&)
{
}

void HarnessConsoleReporter::ReportTestFinish(const UnitTest::TestDetails& details, float secondsElapsed)
{
    m_Watchdog.TestFinished();

    const bool failed = !m_CurrentFailures.empty();
    if (failed)
        m_FailedTests.push_back(std::string(details.testName) + " [" + details.suiteName + "]");

    if (m_SummaryOnly)
    {
        if (failed)
            printf("[%s] %s FAIL!!!!\n", details.suiteName, details.testName);
    }
    else if (failed)
        printf("FAIL!!!!\n");
    else
        printf("PASS(%dms)\n", static_cast<int>(secondsElapsed * 1000.0f));

    for (const Failure& failure : m_CurrentFailures)
        printf("\tCHECK FAILURE: %s (%s:%i)\n", failure.message.c_str(), failure.file.c_str(), failure.line);
    fflush(stdout);
}

void HarnessConsoleReporter::ReportSummary(int totalTestCount, int, int, float secondsElapsed)
{
    printf("Ran %i tests with %i failures in %.2f seconds\n", totalTestCount, GetFailedTestCount(), secondsElapsed);
    for (const std::string& failed : m_FailedTests)
        printf("\tFAILED: %s\n", failed.c_str());
}
