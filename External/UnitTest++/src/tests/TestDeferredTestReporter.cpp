#include "Runtime/Testing/Testing.h"
#include "External/UnitTest++/src/DeferredTestReporter.h"

#include <string.h>
#include <string>

namespace UnitTest
{
    REGRESSION_TEST_SUITE(UnitTestDeferredTestReporter)
    {
        // The deferred reporter leaves the summary to a writer; this one writes nothing.
        class MockDeferredTestReporter : public DeferredTestReporter
        {
        public:
            void ReportSummary(int, int, int, float) override
            {
            }
        };

        struct DeferredReporterFixture
        {
            DeferredReporterFixture()
                : testName("UniqueTestName")
                , testSuite("UniqueTestSuite")
                , fileName("filename")
                , lineNumber(12)
                , details(testName.c_str(), testSuite.c_str(), "mycat", fileName.c_str(), lineNumber)
            {
            }

            MockDeferredTestReporter reporter;
            std::string const testName;
            std::string const testSuite;
            std::string const fileName;
            int const lineNumber;
            TestDetails const details;
        };

        TEST_FIXTURE(DeferredReporterFixture, ReportTestStartCreatesANewDeferredTest)
        {
            reporter.ReportTestStart(details);
            CHECK_EQUAL(1, reporter.GetResults().size());
        }

        TEST_FIXTURE(DeferredReporterFixture, ReportTestStartCapturesTestNameAndSuite)
        {
            reporter.ReportTestStart(details);

            DeferredTestResult const& result = reporter.GetResults().at(0);
            CHECK_EQUAL(testName, result.testName);
            CHECK_EQUAL(testSuite, result.suiteName);
        }

        TEST_FIXTURE(DeferredReporterFixture, ReportTestEndCapturesTestTime)
        {
            float const elapsed = 123.45f;
            reporter.ReportTestStart(details);
            reporter.ReportTestFinish(details, elapsed);

            DeferredTestResult const& result = reporter.GetResults().at(0);
            CHECK_CLOSE(elapsed, result.timeElapsed, 0.0001f);
        }

        TEST_FIXTURE(DeferredReporterFixture, ReportFailureSavesFailureDetails)
        {
            reporter.ReportTestStart(details);
            reporter.ReportFailure(details, "failure");

            DeferredTestResult const& result = reporter.GetResults().at(0);
            CHECK(result.failed == true);
            CHECK_EQUAL(fileName, result.failureFile);
        }

        TEST_FIXTURE(DeferredReporterFixture, ReportFailureSavesFailureDetailsForMultipleFailures)
        {
            reporter.ReportTestStart(details);
            reporter.ReportFailure(details, "failure 1");
            reporter.ReportFailure(details, "failure 2");

            DeferredTestResult const& result = reporter.GetResults().at(0);
            CHECK_EQUAL(2, result.failures.size());
            CHECK_EQUAL("failure 1", result.failures[0].second);
            CHECK_EQUAL("failure 2", result.failures[1].second);
        }

        TEST_FIXTURE(DeferredReporterFixture, DeferredTestReporterTakesCopyOfFailureMessage)
        {
            reporter.ReportTestStart(details);

            char failureMessage[128];
            strcpy(failureMessage, "Real failure message");
            reporter.ReportFailure(details, failureMessage);
            strcpy(failureMessage, "Bogus failure message");

            DeferredTestResult const& result = reporter.GetResults().at(0);
            CHECK_EQUAL("Real failure message", result.failures.at(0).second);
        }
    }
}
