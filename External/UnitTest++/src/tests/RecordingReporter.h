#pragma once
// A reporter that remembers the last event of each kind, for the framework's
// own suites to inspect.

#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestReporter.h"

#include <cstdio>

class RecordingReporter : public UnitTest::TestReporter
{
public:
    enum
    {
        kMaxStringLength = 256
    };

    RecordingReporter()
        : startCount(0)
        , failureReportCount(0)
        , lastFailedLineNumber(0)
        , finishCount(0)
        , lastFinishDuration(0.0f)
        , summaryTestCount(0)
        , summaryFailedTests(0)
        , summaryFailures(0)
        , summarySeconds(0.0f)
    {
        lastStartSuite[0] = '\0';
        lastStartTest[0] = '\0';
        lastFailedFilename[0] = '\0';
        lastFailedSuiteName[0] = '\0';
        lastFailedTestName[0] = '\0';
        lastFailedMessage[0] = '\0';
        lastFinishSuite[0] = '\0';
        lastFinishTest[0] = '\0';
    }

    void ReportTestStart(UnitTest::TestDetails const& details) override
    {
        ++startCount;
        Copy(lastStartSuite, details.suiteName);
        Copy(lastStartTest, details.testName);
    }

    void ReportFailure(UnitTest::TestDetails const& details, char const* failure) override
    {
        ++failureReportCount;
        Copy(lastFailedFilename, details.filename);
        lastFailedLineNumber = details.lineNumber;
        Copy(lastFailedSuiteName, details.suiteName);
        Copy(lastFailedTestName, details.testName);
        Copy(lastFailedMessage, failure);
    }

    void ReportTestFinish(UnitTest::TestDetails const& details, float secondsElapsed) override
    {
        ++finishCount;
        Copy(lastFinishSuite, details.suiteName);
        Copy(lastFinishTest, details.testName);
        lastFinishDuration = secondsElapsed;
    }

    void ReportTestProperty(UnitTest::TestDetails const&, char const*, UnitTest::TestProperty const&) override
    {
    }

    void ReportSummary(int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed) override
    {
        summaryTestCount = totalTestCount;
        summaryFailedTests = failedTestCount;
        summaryFailures = failureCount;
        summarySeconds = secondsElapsed;
    }

    int startCount;
    char lastStartSuite[kMaxStringLength];
    char lastStartTest[kMaxStringLength];

    int failureReportCount;
    char lastFailedFilename[kMaxStringLength];
    int lastFailedLineNumber;
    char lastFailedSuiteName[kMaxStringLength];
    char lastFailedTestName[kMaxStringLength];
    char lastFailedMessage[kMaxStringLength];

    int finishCount;
    char lastFinishSuite[kMaxStringLength];
    char lastFinishTest[kMaxStringLength];
    float lastFinishDuration;

    int summaryTestCount;
    int summaryFailedTests;
    int summaryFailures;
    float summarySeconds;

private:
    // Longer texts are cut to the buffer.
    static void Copy(char (&destination)[kMaxStringLength], char const* source)
    {
        std::snprintf(destination, kMaxStringLength, "%s", source);
    }
};
