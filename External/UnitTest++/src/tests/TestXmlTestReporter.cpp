#include "Runtime/Testing/Testing.h"
#include "External/UnitTest++/src/XmlTestReporter.h"

#include <sstream>

REGRESSION_TEST_SUITE(UnitTestXmlTestReporter)
{
    struct XmlOutputFixture
    {
        XmlOutputFixture()
            : reporter(output)
        {
        }

        std::ostringstream output;
        UnitTest::XmlTestReporter reporter;
    };

    TEST_FIXTURE(XmlOutputFixture, MultipleCharactersAreEscaped)
    {
        UnitTest::TestDetails const details("TestName", "suite", "mycat", "filename", 4321);

        reporter.ReportTestStart(details);
        reporter.ReportFailure(details, "\"\"\'\'&&<<>>");
        reporter.ReportTestFinish(details, 0.1f);
        reporter.ReportSummary(1, 2, 3, 0.1f);

        char const* expected =
            "<?xml version=\"1.0\"?>"
            "<unittest-results tests=\"1\" failedtests=\"2\" failures=\"3\" time=\"0.1\">"
            "<test suite=\"suite\" name=\"TestName\" time=\"0.1\">"
            "<failure message=\"filename(4321) : &quot;&quot;&apos;&apos;&amp;&amp;&lt;&lt;&gt;&gt;\"/>"
            "</test>"
            "</unittest-results>";

        CHECK_EQUAL(expected, output.str());
    }

    TEST_FIXTURE(XmlOutputFixture, OutputIsCachedUntilReportSummaryIsCalled)
    {
        UnitTest::TestDetails const details("", "", "", "", 0);

        reporter.ReportTestStart(details);
        reporter.ReportFailure(details, "message");
        reporter.ReportTestFinish(details, 1.0f);
        CHECK(output.str().empty());

        reporter.ReportSummary(1, 1, 1, 1.0f);
        CHECK(!output.str().empty());
    }

    TEST_FIXTURE(XmlOutputFixture, EmptyReportSummaryFormat)
    {
        reporter.ReportSummary(0, 0, 0, 0.1f);

        char const* expected =
            "<?xml version=\"1.0\"?>"
            "<unittest-results tests=\"0\" failedtests=\"0\" failures=\"0\" time=\"0.1\">"
            "</unittest-results>";

        CHECK_EQUAL(expected, output.str());
    }

    TEST_FIXTURE(XmlOutputFixture, SingleSuccessfulTestReportSummaryFormat)
    {
        UnitTest::TestDetails const details("TestName", "DefaultSuite", "", "", 0);

        reporter.ReportTestStart(details);
        reporter.ReportSummary(1, 0, 0, 0.1f);

        char const* expected =
            "<?xml version=\"1.0\"?>"
            "<unittest-results tests=\"1\" failedtests=\"0\" failures=\"0\" time=\"0.1\">"
            "<test suite=\"DefaultSuite\" name=\"TestName\" time=\"0\"/>"
            "</unittest-results>";

        CHECK_EQUAL(expected, output.str());
    }

    TEST_FIXTURE(XmlOutputFixture, SingleFailedTestReportSummaryFormat)
    {
        UnitTest::TestDetails const details("A Test", "suite", "mycat", "A File", 4321);

        reporter.ReportTestStart(details);
        reporter.ReportFailure(details, "A Failure");
        reporter.ReportSummary(1, 1, 1, 0.1f);

        char const* expected =
            "<?xml version=\"1.0\"?>"
            "<unittest-results tests=\"1\" failedtests=\"1\" failures=\"1\" time=\"0.1\">"
            "<test suite=\"suite\" name=\"A Test\" time=\"0\">"
            "<failure message=\"A File(4321) : A Failure\"/>"
            "</test>"
            "</unittest-results>";

        CHECK_EQUAL(expected, output.str());
    }

    TEST_FIXTURE(XmlOutputFixture, FailureMessageIsXMLEscaped)
    {
        UnitTest::TestDetails const details("TestName", "suite", "mycat", "filename", 4321);

        reporter.ReportTestStart(details);
        reporter.ReportFailure(details, "\"\'&<>");
        reporter.ReportTestFinish(details, 0.1f);
        reporter.ReportSummary(1, 1, 1, 0.1f);

        char const* expected =
            "<?xml version=\"1.0\"?>"
            "<unittest-results tests=\"1\" failedtests=\"1\" failures=\"1\" time=\"0.1\">"
            "<test suite=\"suite\" name=\"TestName\" time=\"0.1\">"
            "<failure message=\"filename(4321) : &quot;&apos;&amp;&lt;&gt;\"/>"
            "</test>"
            "</unittest-results>";

        CHECK_EQUAL(expected, output.str());
    }

    TEST_FIXTURE(XmlOutputFixture, OneFailureAndOneSuccess)
    {
        UnitTest::TestDetails const failedDetails("FailedTest", "suite", "mycat", "fail", 1);
        reporter.ReportTestStart(failedDetails);
        reporter.ReportFailure(failedDetails, "expected 1 but was 2");
        reporter.ReportTestFinish(failedDetails, 0.1f);

        UnitTest::TestDetails const succeededDetails("SucceededTest", "suite", "", "", 0);
        reporter.ReportTestStart(succeededDetails);
        reporter.ReportTestFinish(succeededDetails, 1.0f);
        reporter.ReportSummary(2, 1, 1, 1.1f);

        char const* expected =
            "<?xml version=\"1.0\"?>"
            "<unittest-results tests=\"2\" failedtests=\"1\" failures=\"1\" time=\"1.1\">"
            "<test suite=\"suite\" name=\"FailedTest\" time=\"0.1\">"
            "<failure message=\"fail(1) : expected 1 but was 2\"/>"
            "</test>"
            "<test suite=\"suite\" name=\"SucceededTest\" time=\"1\"/>"
            "</unittest-results>";

        CHECK_EQUAL(expected, output.str());
    }

    TEST_FIXTURE(XmlOutputFixture, MultipleFailures)
    {
        UnitTest::TestDetails const failedDetails1("FailedTest", "suite", "", "fail", 1);
        UnitTest::TestDetails const failedDetails2("FailedTest", "suite", "", "fail", 31);

        reporter.ReportTestStart(failedDetails1);
        reporter.ReportFailure(failedDetails1, "expected 1 but was 2");
        reporter.ReportFailure(failedDetails2, "expected one but was two");
        reporter.ReportTestFinish(failedDetails1, 0.1f);
        reporter.ReportSummary(1, 1, 2, 1.1f);

        char const* expected =
            "<?xml version=\"1.0\"?>"
            "<unittest-results tests=\"1\" failedtests=\"1\" failures=\"2\" time=\"1.1\">"
            "<test suite=\"suite\" name=\"FailedTest\" time=\"0.1\">"
            "<failure message=\"fail(1) : expected 1 but was 2\"/>"
            "<failure message=\"fail(31) : expected one but was two\"/>"
            "</test>"
            "</unittest-results>";

        CHECK_EQUAL(expected, output.str());
    }
}
