#include "Runtime/Testing/Testing.h"
#include "External/UnitTest++/src/tests/CurrentTestScope.h"

#include <stddef.h>

// The checks of the tests below fail on purpose; a debugger must not stop at them.
#undef UNITTEST_BREAK_ON_FAILURE
#define UNITTEST_BREAK_ON_FAILURE() \
    do                              \
    {                               \
    } while (0)

REGRESSION_TEST_SUITE(UnitTestPP)
{
    // A check outside any test body still reports to whoever is running.
    void Fail()
    {
        CHECK(false);
    }

    TEST(PassingTestHasNoFailures)
    {
        class PassingTest : public UnitTest::Test
        {
        public:
            PassingTest()
                : Test("passing")
            {
            }

            void RunImpl() const override
            {
                CHECK(true);
            }
        };

        UnitTest::TestResults results;
        {
            CurrentTestScope scope(results);
            PassingTest().Run();
        }
        CHECK_EQUAL(0, results.GetFailureCount());
    }

    TEST(FailingTestHasFailures)
    {
        class FailingTest : public UnitTest::Test
        {
        public:
            FailingTest()
                : Test("failing")
            {
            }

            void RunImpl() const override
            {
                CHECK(false);
            }
        };

        UnitTest::TestResults results;
        {
            CurrentTestScope scope(results);
            FailingTest().Run();
        }
        CHECK_EQUAL(1, results.GetFailureCount());
    }

    TEST(TestWithUnspecifiedSuiteGetsDefaultSuite)
    {
        UnitTest::Test test("test");
        CHECK(test.m_details.suiteName != NULL);
        CHECK_EQUAL("DefaultSuite", test.m_details.suiteName);
    }

    TEST(TestReflectsSpecifiedSuiteName)
    {
        UnitTest::Test test("test", "testSuite");
        CHECK(test.m_details.suiteName != NULL);
        CHECK_EQUAL("testSuite", test.m_details.suiteName);
    }

    TEST(OutOfCoreCHECKMacrosCanFailTests)
    {
        UnitTest::TestResults results;
        {
            CurrentTestScope scope(results);
            Fail();
        }
        CHECK_EQUAL(1, results.GetFailureCount());
    }
}
