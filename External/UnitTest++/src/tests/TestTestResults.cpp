#include "Runtime/Testing/Testing.h"
#include "External/UnitTest++/src/tests/RecordingReporter.h"

REGRESSION_TEST_SUITE(UnitTestTestResults)
{
    UnitTest::TestDetails const details("testname", "suitename", "mycat", "filename", 123);

    TEST(StartsWithNoTestsRun)
    {
        UnitTest::TestResults results;
        CHECK_EQUAL(0, results.GetTotalTestCount());
    }

    TEST(RecordsNumbersOfTests)
    {
        UnitTest::TestResults results;
        results.OnTestStart(details);
        results.OnTestStart(details);
        results.OnTestStart(details);
        CHECK_EQUAL(3, results.GetTotalTestCount());
    }

    TEST(StartsWithNoTestsFailing)
    {
        UnitTest::TestResults results;
        CHECK_EQUAL(0, results.GetFailureCount());
    }

    TEST(RecordsNumberOfFailures)
    {
        UnitTest::TestResults results;
        results.OnTestFailure(details, "");
        results.OnTestFailure(details, "");
        CHECK_EQUAL(2, results.GetFailureCount());
    }

    TEST(RecordsNumberOfFailedTests)
    {
        UnitTest::TestResults results;

        results.OnTestStart(details);
        results.OnTestFailure(details, "");
        results.OnTestFinish(details, 0);

        results.OnTestStart(details);
        results.OnTestFailure(details, "");
        results.OnTestFailure(details, "");
        results.OnTestFailure(details, "");
        results.OnTestFinish(details, 0);

        CHECK_EQUAL(2, results.GetFailedTestCount());
    }

    TEST(NotifiesReporterOfTestStartWithCorrectInfo)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        results.OnTestStart(details);

        CHECK_EQUAL(1, reporter.startCount);
        CHECK_EQUAL("suitename", reporter.lastStartSuite);
        CHECK_EQUAL("testname", reporter.lastStartTest);
    }

    // Both failure tests report with no test started: the details given are
    // forwarded as they are.
    void CheckFailureReportedWithCorrectInfo(RecordingReporter const& reporter)
    {
        CHECK_EQUAL(1, reporter.failureReportCount);
        CHECK_EQUAL("filename", reporter.lastFailedFilename);
        CHECK_EQUAL(123, reporter.lastFailedLineNumber);
        CHECK_EQUAL("suitename", reporter.lastFailedSuiteName);
        CHECK_EQUAL("testname", reporter.lastFailedTestName);
        CHECK_EQUAL("failurestring", reporter.lastFailedMessage);
    }

    TEST(NotifiesReporterOfTestFailureWithCorrectInfo)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        results.OnTestFailure(details, "failurestring");
        CheckFailureReportedWithCorrectInfo(reporter);
    }

    TEST(NotifiesReporterOfCheckFailureWithCorrectInfo)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        results.OnTestFailure(details, "failurestring");
        CheckFailureReportedWithCorrectInfo(reporter);
    }

    TEST(NotifiesReporterOfTestEnd)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        results.OnTestFinish(details, 0.1234f);

        CHECK_EQUAL(1, reporter.finishCount);
        CHECK_EQUAL("testname", reporter.lastFinishTest);
        CHECK_EQUAL("suitename", reporter.lastFinishSuite);
        CHECK_CLOSE(0.1234f, reporter.lastFinishDuration, 0.0001f);
    }
}
