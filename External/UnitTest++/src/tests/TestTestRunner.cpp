#include "Runtime/Testing/Testing.h"
#include "External/UnitTest++/src/tests/CurrentTestScope.h"
#include "External/UnitTest++/src/tests/RecordingReporter.h"

#include <string.h>

REGRESSION_TEST_SUITE(UnitTestTestRunner)
{
    class MockTest : public UnitTest::Test
    {
    public:
        MockTest(char const* testName, bool passes_, bool raisesAssert_, int repeatCount_ = 1)
            : UnitTest::Test(testName)
            , passes(passes_)
            , raisesAssert(raisesAssert_)
            , repeatCount(repeatCount_)
        {
        }

        void RunImpl() const override
        {
            for (int i = 0; i < repeatCount; ++i)
            {
                if (raisesAssert)
                    UnitTest::ReportAssert("desc", "file", 0);
                else if (!passes)
                    (*UnitTest::CurrentTest::Results())->OnTestFailure(m_details, "message");
            }
        }

        bool const passes;
        bool const raisesAssert;
        int const repeatCount;
    };

    struct NameMatchPredicate
    {
        explicit NameMatchPredicate(char const* testName)
            : m_testName(testName)
        {
        }

        bool operator()(UnitTest::Test const* test) const
        {
            return strcmp(test->m_details.testName, m_testName) == 0;
        }

        char const* const m_testName;
    };

    struct AlwaysTrue
    {
        bool operator()(UnitTest::Test const*) const
        {
            return true;
        }
    };

    // The runner makes each inner test current; the scope hands the slots back
    // to the running test afterwards.
    template<typename Predicate>
    int RunListInScope(UnitTest::TestRunner& runner, UnitTest::TestList const& list, char const* suiteName, Predicate const& predicate)
    {
        CurrentTestScope scope;
        return runner.RunMatchingTests(list, suiteName, predicate);
    }

    struct RunnerFixture
    {
        RunnerFixture()
            : runner(reporter)
        {
        }

        RecordingReporter reporter;
        UnitTest::TestList list;
        UnitTest::TestRunner runner;
    };

    TEST_FIXTURE(RunnerFixture, TestStartIsReportedCorrectly)
    {
        MockTest test("goodtest", true, false);
        list.AddProcedurallyGeneratedTest(&test);

        RunListInScope(runner, list, NULL, AlwaysTrue());
        CHECK_EQUAL(1, reporter.startCount);
        CHECK_EQUAL("goodtest", reporter.lastStartTest);
    }

    TEST_FIXTURE(RunnerFixture, TestFinishIsReportedCorrectly)
    {
        MockTest test("goodtest", true, false);
        list.AddProcedurallyGeneratedTest(&test);

        RunListInScope(runner, list, NULL, AlwaysTrue());
        CHECK_EQUAL(1, reporter.finishCount);
        CHECK_EQUAL("goodtest", reporter.lastFinishTest);
    }

    TEST_FIXTURE(RunnerFixture, FailureCountIsZeroWhenNoTestsAreRun)
    {
        CHECK_EQUAL(0, RunListInScope(runner, list, NULL, AlwaysTrue()));
        CHECK_EQUAL(0, reporter.startCount);
        CHECK_EQUAL(0, reporter.failureReportCount);
    }

    TEST_FIXTURE(RunnerFixture, CallsReportFailureOncePerFailingTest)
    {
        MockTest test1("test", false, false);
        MockTest test2("test", true, false);
        MockTest test3("test", false, false);
        list.AddProcedurallyGeneratedTest(&test1);
        list.AddProcedurallyGeneratedTest(&test2);
        list.AddProcedurallyGeneratedTest(&test3);

        CHECK_EQUAL(2, RunListInScope(runner, list, NULL, AlwaysTrue()));
        CHECK_EQUAL(2, reporter.failureReportCount);
    }

    TEST_FIXTURE(RunnerFixture, ReporterNotifiedOfTestCount)
    {
        MockTest test1("test", true, false);
        MockTest test2("test", true, false);
        MockTest test3("test", true, false);
        list.AddProcedurallyGeneratedTest(&test1);
        list.AddProcedurallyGeneratedTest(&test2);
        list.AddProcedurallyGeneratedTest(&test3);

        RunListInScope(runner, list, NULL, AlwaysTrue());
        CHECK_EQUAL(3, reporter.summaryTestCount);
    }

    TEST_FIXTURE(RunnerFixture, ReporterNotifiedOfFailedTests)
    {
        MockTest test1("test", false, false, 2);
        MockTest test2("test", true, false, 1);
        MockTest test3("test", false, false, 3);
        list.AddProcedurallyGeneratedTest(&test1);
        list.AddProcedurallyGeneratedTest(&test2);
        list.AddProcedurallyGeneratedTest(&test3);

        RunListInScope(runner, list, NULL, AlwaysTrue());
        CHECK_EQUAL(2, reporter.summaryFailedTests);
    }

    TEST_FIXTURE(RunnerFixture, ReporterNotifiedOfFailures)
    {
        MockTest test1("test", false, false, 2);
        MockTest test2("test", true, false, 1);
        MockTest test3("test", false, false, 3);
        list.AddProcedurallyGeneratedTest(&test1);
        list.AddProcedurallyGeneratedTest(&test2);
        list.AddProcedurallyGeneratedTest(&test3);

        RunListInScope(runner, list, NULL, AlwaysTrue());
        CHECK_EQUAL(5, reporter.summaryFailures);
    }

    struct SuiteFilterFixture
    {
        SuiteFilterFixture()
            : test1("TestInDefaultSuite")
            , test2("TestInOtherSuite", "OtherSuite")
            , test3("SecondTestInDefaultSuite")
            , runner(reporter)
        {
            list.AddProcedurallyGeneratedTest(&test1);
            list.AddProcedurallyGeneratedTest(&test2);
        }

        UnitTest::Test test1;
        UnitTest::Test test2;
        UnitTest::Test test3;
        RecordingReporter reporter;
        UnitTest::TestList list;
        UnitTest::TestRunner runner;
    };

    TEST_FIXTURE(SuiteFilterFixture, TestRunnerRunsAllSuitesIfNullSuiteIsPassed)
    {
        RunListInScope(runner, list, NULL, AlwaysTrue());
        CHECK_EQUAL(2, reporter.summaryTestCount);
    }

    TEST_FIXTURE(SuiteFilterFixture, TestRunnerRunsOnlySpecifiedSuite)
    {
        RunListInScope(runner, list, "OtherSuite", AlwaysTrue());
        CHECK_EQUAL(1, reporter.summaryTestCount);
        CHECK_EQUAL("TestInOtherSuite", reporter.lastFinishTest);
    }

    TEST(TestMockPredicateBehavesCorrectly)
    {
        NameMatchPredicate predicate("pass");

        UnitTest::Test pass("pass");
        UnitTest::Test fail("fail");

        CHECK(predicate(&pass));
        CHECK(!predicate(&fail));
    }

    TEST_FIXTURE(RunnerFixture, TestRunnerRunsTestsThatPassPredicate)
    {
        UnitTest::Test should1("goodtest");
        UnitTest::Test should2("badtest");
        list.AddProcedurallyGeneratedTest(&should1);
        list.AddProcedurallyGeneratedTest(&should2);

        RunListInScope(runner, list, NULL, NameMatchPredicate("goodtest"));
        CHECK_EQUAL(1, reporter.startCount);
        CHECK_EQUAL("goodtest", reporter.lastStartTest);
    }

    TEST_FIXTURE(RunnerFixture, TestRunnerOnlyRunsTestsInSpecifiedSuiteAndThatPassPredicate)
    {
        UnitTest::Test runningTest1("goodtest", "suite");
        UnitTest::Test skippedTest2("goodtest");
        UnitTest::Test skippedTest3("badtest", "suite");
        UnitTest::Test skippedTest4("badtest");
        list.AddProcedurallyGeneratedTest(&runningTest1);
        list.AddProcedurallyGeneratedTest(&skippedTest2);
        list.AddProcedurallyGeneratedTest(&skippedTest3);
        list.AddProcedurallyGeneratedTest(&skippedTest4);

        RunListInScope(runner, list, "suite", NameMatchPredicate("goodtest"));
        CHECK_EQUAL(1, reporter.startCount);
        CHECK_EQUAL("goodtest", reporter.lastStartTest);
        CHECK_EQUAL("suite", reporter.lastStartSuite);
    }
}
