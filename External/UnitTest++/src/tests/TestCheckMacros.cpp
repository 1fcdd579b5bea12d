#include "Runtime/Testing/Testing.h"
#include "External/UnitTest++/src/tests/CurrentTestScope.h"
#include "External/UnitTest++/src/tests/RecordingReporter.h"

#include <string.h>

// The inner checks here fail on purpose; a debugger must not stop at each one.
#undef UNITTEST_BREAK_ON_FAILURE
#define UNITTEST_BREAK_ON_FAILURE() \
    do                              \
    {                               \
    } while (0)

REGRESSION_TEST_SUITE(UnitTestCheckMacros)
{
    int g_sideEffect = 0;

    int FunctionWithSideEffects()
    {
        ++g_sideEffect;
        return 1;
    }

    float const* FunctionWithSideEffects2()
    {
        ++g_sideEffect;
        static float const data[] = { 1, 2, 3, 4 };
        return data;
    }

    float const* const* FunctionWithSideEffects3()
    {
        ++g_sideEffect;
        static float const row0[] = { 0, 1 };
        static float const row1[] = { 2, 3 };
        static float const* const rows[] = { row0, row1 };
        return rows;
    }

    // Runs the inner check against a results object of its own, so its
    // failure never reaches the running test; tells whether it failed.
    template<typename InnerCheck>
    bool InnerCheckFails(InnerCheck innerCheck)
    {
        RecordingReporter reporter;
        UnitTest::TestResults testResults(&reporter);
        bool failure;
        {
            CurrentTestScope scope(testResults);
            innerCheck();
            failure = (testResults.GetFailureCount() > 0);
        }
        return failure;
    }

    template<typename InnerCheck>
    void RunInnerCheck(RecordingReporter& reporter, InnerCheck innerCheck)
    {
        UnitTest::TestResults testResults(&reporter);
        CurrentTestScope scope(testResults);
        innerCheck();
    }

    template<typename InnerCheck>
    void RunInnerCheck(RecordingReporter& reporter, UnitTest::TestDetails const& innerDetails, InnerCheck innerCheck)
    {
        UnitTest::TestResults testResults(&reporter);
        CurrentTestScope scope(testResults, innerDetails);
        innerCheck();
    }

    // Only the number of evaluations matters, not the outcome.
    template<typename InnerCheck>
    int SideEffectsOf(InnerCheck innerCheck)
    {
        g_sideEffect = 0;
        UnitTest::TestResults testResults;
        {
            CurrentTestScope scope(testResults);
            innerCheck();
        }
        return g_sideEffect;
    }

    TEST(CheckSucceedsOnTrue)
    {
        bool const failure = InnerCheckFails([] { CHECK(true); });
        CHECK(!failure);
    }

    TEST(CheckFailsOnFalse)
    {
        bool const failure = InnerCheckFails([] { CHECK(false); });
        CHECK(failure);
    }

    TEST(FailureReportsCorrectTestName)
    {
        RecordingReporter reporter;
        RunInnerCheck(reporter, [] { CHECK(false); });
        CHECK_EQUAL(m_details.testName, reporter.lastFailedTestName);
    }

    TEST(CheckFailureIncludesCheckContents)
    {
        RecordingReporter reporter;
        RunInnerCheck(reporter, [] {
            bool const yaddayadda = false;
            CHECK(yaddayadda);
        });
        CHECK(strstr(reporter.lastFailedMessage, "yaddayadda"));
    }

    TEST(CheckEqualSucceedsOnEqual)
    {
        bool const failure = InnerCheckFails([] { CHECK_EQUAL(1, 1); });
        CHECK(!failure);
    }

    TEST(CheckEqualFailsOnNotEqual)
    {
        bool const failure = InnerCheckFails([] { CHECK_EQUAL(1, 2); });
        CHECK(failure);
    }

    TEST(CheckEqualFailureContainsCorrectDetails)
    {
        RecordingReporter reporter;
        int line = 0;
        UnitTest::TestDetails const testDetails("testName", "suiteName", "mycat", "filename", -1);
        RunInnerCheck(reporter, testDetails, [&] { CHECK_EQUAL(1, 123); line = __LINE__; });

        CHECK_EQUAL("testName", reporter.lastFailedTestName);
        CHECK_EQUAL("suiteName", reporter.lastFailedSuiteName);
        CHECK_EQUAL(__FILE__, reporter.lastFailedFilename);
        CHECK_EQUAL(line, reporter.lastFailedLineNumber);
    }

    TEST(CheckEqualDoesNotHaveSideEffectsWhenPassing)
    {
        CHECK_EQUAL(1, SideEffectsOf([] { CHECK_EQUAL(1, FunctionWithSideEffects()); }));
    }

    TEST(CheckEqualDoesNotHaveSideEffectsWhenFailing)
    {
        CHECK_EQUAL(1, SideEffectsOf([] { CHECK_EQUAL(2, FunctionWithSideEffects()); }));
    }

    TEST(CheckCloseSucceedsOnEqual)
    {
        bool const failure = InnerCheckFails([] { CHECK_CLOSE(1.0f, 1.001f, 0.01f); });
        CHECK(!failure);
    }

    TEST(CheckCloseFailsOnNotEqual)
    {
        bool const failure = InnerCheckFails([] { CHECK_CLOSE(1.0f, 1.1f, 0.01f); });
        CHECK(failure);
    }

    TEST(CheckCloseFailureContainsCorrectDetails)
    {
        RecordingReporter reporter;
        int line = 0;
        UnitTest::TestDetails const testDetails("test", "suite", "mycat", "filename", -1);
        RunInnerCheck(reporter, testDetails, [&] { CHECK_CLOSE(1.0f, 1.1f, 0.01f); line = __LINE__; });

        CHECK_EQUAL("test", reporter.lastFailedTestName);
        CHECK_EQUAL("suite", reporter.lastFailedSuiteName);
        CHECK_EQUAL(__FILE__, reporter.lastFailedFilename);
        CHECK_EQUAL(line, reporter.lastFailedLineNumber);
    }

    TEST(CheckCloseDoesNotHaveSideEffectsWhenPassing)
    {
        CHECK_EQUAL(1, SideEffectsOf([] { CHECK_CLOSE(1, FunctionWithSideEffects(), 0.1f); }));
    }

    TEST(CheckCloseDoesNotHaveSideEffectsWhenFailing)
    {
        CHECK_EQUAL(1, SideEffectsOf([] { CHECK_CLOSE(2, FunctionWithSideEffects(), 0.1f); }));
    }

    TEST(CheckArrayCloseSucceedsOnEqual)
    {
        bool const failure = InnerCheckFails([] {
            float const data[4] = { 0, 1, 2, 3 };
            CHECK_ARRAY_CLOSE(data, data, 4, 0.01f);
        });
        CHECK(!failure);
    }

    TEST(CheckArrayCloseFailsOnNotEqual)
    {
        bool const failure = InnerCheckFails([] {
            int const data1[4] = { 0, 1, 2, 3 };
            int const data2[4] = { 0, 1, 3, 3 };
            CHECK_ARRAY_CLOSE(data1, data2, 4, 0.01f);
        });
        CHECK(failure);
    }

    TEST(CheckArrayCloseFailureIncludesCheckExpectedAndActual)
    {
        RecordingReporter reporter;
        RunInnerCheck(reporter, [] {
            int const data1[4] = { 0, 1, 2, 3 };
            int const data2[4] = { 0, 1, 3, 3 };
            CHECK_ARRAY_CLOSE(data1, data2, 4, 0.01f);
        });
        CHECK(strstr(reporter.lastFailedMessage, "Expected: [ 0 1 2 3 ]"));
        CHECK(strstr(reporter.lastFailedMessage, "Actual: [ 0 1 3 3 ]"));
    }

    TEST(CheckArrayCloseFailureContainsCorrectDetails)
    {
        RecordingReporter reporter;
        int line = 0;
        UnitTest::TestDetails const testDetails("arrayCloseTest", "arrayCloseSuite", "mycat", "filename", -1);
        RunInnerCheck(reporter, testDetails, [&] {
            int const data1[4] = { 0, 1, 2, 3 };
            int const data2[4] = { 0, 1, 3, 3 };
            CHECK_ARRAY_CLOSE(data1, data2, 4, 0.01f); line = __LINE__;
        });

        CHECK_EQUAL("arrayCloseTest", reporter.lastFailedTestName);
        CHECK_EQUAL("arrayCloseSuite", reporter.lastFailedSuiteName);
        CHECK_EQUAL(__FILE__, reporter.lastFailedFilename);
        CHECK_EQUAL(line, reporter.lastFailedLineNumber);
    }

    TEST(CheckArrayCloseFailureIncludesTolerance)
    {
        RecordingReporter reporter;
        RunInnerCheck(reporter, [] {
            float const data1[4] = { 0, 1, 2, 3 };
            float const data2[4] = { 0, 1, 3, 3 };
            CHECK_ARRAY_CLOSE(data1, data2, 4, 0.01f);
        });
        CHECK(strstr(reporter.lastFailedMessage, "0.01"));
    }

    TEST(CheckArrayEqualSuceedsOnEqual)
    {
        bool const failure = InnerCheckFails([] {
            float const data[4] = { 0, 1, 2, 3 };
            CHECK_ARRAY_EQUAL(data, data, 4);
        });
        CHECK(!failure);
    }

    TEST(CheckArrayEqualFailsOnNotEqual)
    {
        bool const failure = InnerCheckFails([] {
            int const data1[4] = { 0, 1, 2, 3 };
            int const data2[4] = { 0, 1, 3, 3 };
            CHECK_ARRAY_EQUAL(data1, data2, 4);
        });
        CHECK(failure);
    }

    TEST(CheckArrayEqualFailureIncludesCheckExpectedAndActual)
    {
        RecordingReporter reporter;
        RunInnerCheck(reporter, [] {
            int const data1[4] = { 0, 1, 2, 3 };
            int const data2[4] = { 0, 1, 3, 3 };
            CHECK_ARRAY_EQUAL(data1, data2, 4);
        });
        CHECK(strstr(reporter.lastFailedMessage, "Expected: [ 0 1 2 3 ]"));
        CHECK(strstr(reporter.lastFailedMessage, "Actual: [ 0 1 3 3 ]"));
    }

    TEST(CheckArrayEqualFailureContainsCorrectInfo)
    {
        RecordingReporter reporter;
        int line = 0;
        RunInnerCheck(reporter, [&] {
            int const data1[4] = { 0, 1, 2, 3 };
            int const data2[4] = { 0, 1, 3, 3 };
            CHECK_ARRAY_EQUAL(data1, data2, 4); line = __LINE__;
        });

        CHECK_EQUAL("CheckArrayEqualFailureContainsCorrectInfo", reporter.lastFailedTestName);
        CHECK_EQUAL(__FILE__, reporter.lastFailedFilename);
        CHECK_EQUAL(line, reporter.lastFailedLineNumber);
    }

    TEST(CheckArrayCloseDoesNotHaveSideEffectsWhenPassing)
    {
        CHECK_EQUAL(1, SideEffectsOf([] {
            float const data[4] = { 0, 1, 2, 3 };
            CHECK_ARRAY_CLOSE(data, FunctionWithSideEffects2(), 4, 0.01f);
        }));
    }

    TEST(CheckArrayCloseDoesNotHaveSideEffectsWhenFailing)
    {
        CHECK_EQUAL(1, SideEffectsOf([] {
            float const data[4] = { 0, 1, 3, 3 };
            CHECK_ARRAY_CLOSE(data, FunctionWithSideEffects2(), 4, 0.01f);
        }));
    }

    TEST(CheckArray2DCloseSucceedsOnEqual)
    {
        bool const failure = InnerCheckFails([] {
            float const data[2][2] = { { 0, 1 }, { 2, 3 } };
            CHECK_ARRAY2D_CLOSE(data, data, 2, 2, 0.01f);
        });
        CHECK(!failure);
    }

    TEST(CheckArray2DCloseFailsOnNotEqual)
    {
        bool const failure = InnerCheckFails([] {
            int const data1[2][2] = { { 0, 1 }, { 2, 3 } };
            int const data2[2][2] = { { 0, 1 }, { 3, 3 } };
            CHECK_ARRAY2D_CLOSE(data1, data2, 2, 2, 0.01f);
        });
        CHECK(failure);
    }

    TEST(CheckArray2DCloseFailureIncludesCheckExpectedAndActual)
    {
        RecordingReporter reporter;
        RunInnerCheck(reporter, [] {
            int const data1[2][2] = { { 0, 1 }, { 2, 3 } };
            int const data2[2][2] = { { 0, 1 }, { 3, 3 } };
            CHECK_ARRAY2D_CLOSE(data1, data2, 2, 2, 0.01f);
        });
        CHECK(strstr(reporter.lastFailedMessage, "Expected: [ [ 0 1 ] [ 2 3 ] ]"));
        CHECK(strstr(reporter.lastFailedMessage, "Actual: [ [ 0 1 ] [ 3 3 ] ]"));
    }

    TEST(CheckArray2DCloseFailureContainsCorrectDetails)
    {
        RecordingReporter reporter;
        int line = 0;
        UnitTest::TestDetails const testDetails("array2DCloseTest", "array2DCloseSuite", "mycat", "filename", -1);
        RunInnerCheck(reporter, testDetails, [&] {
            int const data1[2][2] = { { 0, 1 }, { 2, 3 } };
            int const data2[2][2] = { { 0, 1 }, { 3, 3 } };
            CHECK_ARRAY2D_CLOSE(data1, data2, 2, 2, 0.01f); line = __LINE__;
        });

        CHECK_EQUAL("array2DCloseTest", reporter.lastFailedTestName);
        CHECK_EQUAL("array2DCloseSuite", reporter.lastFailedSuiteName);
        CHECK_EQUAL(__FILE__, reporter.lastFailedFilename);
        CHECK_EQUAL(line, reporter.lastFailedLineNumber);
    }

    TEST(CheckArray2DCloseFailureIncludesTolerance)
    {
        RecordingReporter reporter;
        RunInnerCheck(reporter, [] {
            float const data1[2][2] = { { 0, 1 }, { 2, 3 } };
            float const data2[2][2] = { { 0, 1 }, { 3, 3 } };
            CHECK_ARRAY2D_CLOSE(data1, data2, 2, 2, 0.01f);
        });
        CHECK(strstr(reporter.lastFailedMessage, "0.01"));
    }

    TEST(CheckArray2DCloseDoesNotHaveSideEffectsWhenPassing)
    {
        CHECK_EQUAL(1, SideEffectsOf([] {
            float const data[2][2] = { { 0, 1 }, { 2, 3 } };
            CHECK_ARRAY2D_CLOSE(data, FunctionWithSideEffects3(), 2, 2, 0.01f);
        }));
    }

    TEST(CheckArray2DCloseDoesNotHaveSideEffectsWhenFailing)
    {
        CHECK_EQUAL(1, SideEffectsOf([] {
            float const data[2][2] = { { 0, 1 }, { 3, 3 } };
            CHECK_ARRAY2D_CLOSE(data, FunctionWithSideEffects3(), 2, 2, 0.01f);
        }));
    }
}
