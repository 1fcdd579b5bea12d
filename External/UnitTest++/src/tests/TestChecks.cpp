#include "Runtime/Testing/Testing.h"
#include "External/UnitTest++/src/tests/RecordingReporter.h"

#include <string.h>

REGRESSION_TEST_SUITE(UnitTestChecks)
{
    // Equal contents in distinct storage: strings must compare by contents.
    char txt1[] = "Hello";
    char txt2[] = "Hello";

    UnitTest::TestDetails const emptyDetails("", "", "", "", 0);

    // The float whose 32 bits are all set.
    float MakeNaN()
    {
        unsigned int const bits = 0xFFFFFFFFu;
        float nan;
        memcpy(&nan, &bits, sizeof(nan));
        return nan;
    }

    // By value, so every argument keeps the pointer type it was given and
    // picks the matching text overload.
    template<typename Expected, typename Actual>
    int EqualFailureCount(Expected expected, Actual actual)
    {
        UnitTest::TestResults results;
        UnitTest::CheckEqual(results, expected, actual, emptyDetails);
        return results.GetFailureCount();
    }

    template<typename Expected, typename Actual, typename Tolerance>
    int CloseFailureCount(Expected expected, Actual actual, Tolerance tolerance)
    {
        UnitTest::TestResults results;
        UnitTest::CheckClose(results, expected, actual, tolerance, emptyDetails);
        return results.GetFailureCount();
    }

    TEST(CheckEqualWithUnsignedLong)
    {
        unsigned long something = 2;
        CHECK_EQUAL(something, something);
    }

    TEST(CheckEqualsWithStringsFailsOnDifferentStrings)
    {
        char txt3[] = "Hello";
        char txt4[] = "Hallo";
        CHECK_EQUAL(1, EqualFailureCount(static_cast<char*>(txt3), static_cast<char*>(txt4)));
    }

    TEST(CheckEqualsWithStringsWorksOnContentsNonConstNonConst)
    {
        CHECK_EQUAL(0, EqualFailureCount(static_cast<char const*>(txt1), static_cast<char const*>(txt2)));
    }

    TEST(CheckEqualsWithStringsWorksOnContentsConstConst)
    {
        CHECK_EQUAL(0, EqualFailureCount(static_cast<char*>(txt1), static_cast<char*>(txt2)));
    }

    TEST(CheckEqualsWithStringsWorksOnContentsNonConstConst)
    {
        CHECK_EQUAL(0, EqualFailureCount(static_cast<char*>(txt1), static_cast<char const*>(txt2)));
    }

    TEST(CheckEqualsWithStringsWorksOnContentsConstNonConst)
    {
        CHECK_EQUAL(0, EqualFailureCount(static_cast<char const*>(txt1), static_cast<char*>(txt2)));
    }

    TEST(CheckEqualsWithStringsWorksOnContentsWithALiteral)
    {
        CHECK_EQUAL(0, EqualFailureCount(static_cast<char const*>("Hello"), static_cast<char const*>(txt1)));
    }

    TEST(CheckEqualFailureIncludesCheckExpectedAndActual)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        UnitTest::CheckEqual(results, 1, 2, emptyDetails);

        CHECK(strstr(reporter.lastFailedMessage, "Expected: 1\n"));
        CHECK(strstr(reporter.lastFailedMessage, "Actual: 2\n"));
    }

    TEST(CheckEqualFailureIncludesDetails)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        UnitTest::TestDetails const details("mytest", "mysuite", "mycat", "file", 101);
        UnitTest::CheckEqual(results, 1, 2, details);

        CHECK_EQUAL("mytest", reporter.lastFailedTestName);
        CHECK_EQUAL("mysuite", reporter.lastFailedSuiteName);
        CHECK_EQUAL("file", reporter.lastFailedFilename);
        CHECK_EQUAL(101, reporter.lastFailedLineNumber);
    }

    TEST(CheckCloseTrue)
    {
        CHECK_EQUAL(0, CloseFailureCount(3.001f, 3.0f, 0.1f));
    }

    TEST(CheckCloseFalse)
    {
        CHECK_EQUAL(1, CloseFailureCount(3.12f, 3.0f, 0.1f));
    }

    TEST(CheckCloseWithZeroEpsilonWorksForSameNumber)
    {
        CHECK_EQUAL(0, CloseFailureCount(0.1f, 0.1f, 0.0f));
    }

    TEST(CheckCloseWithNaNFails)
    {
        CHECK_EQUAL(1, CloseFailureCount(3.0f, MakeNaN(), 0.1f));
    }

    TEST(CheckCloseWithNaNAgainstItselfFails)
    {
        float const nan = MakeNaN();
        CHECK_EQUAL(1, CloseFailureCount(nan, nan, 0.1f));
    }

    TEST(CheckCloseFailureIncludesCheckExpectedAndActual)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        UnitTest::CheckClose(results, 0.9f, 1.1f, 0.01f, emptyDetails);

        CHECK(strstr(reporter.lastFailedMessage, "Expected 0.9"));
        CHECK(strstr(reporter.lastFailedMessage, "was 1.1"));
    }

    TEST(CheckCloseFailureIncludesTolerance)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        UnitTest::CheckClose(results, 2, 3, 0.01f, emptyDetails);

        CHECK(strstr(reporter.lastFailedMessage, "0.01"));
    }

    TEST(CheckCloseFailureIncludesDetails)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        UnitTest::TestDetails const details("mytest", "mysuite", "mycat", "header", 10);
        UnitTest::CheckClose(results, 2, 3, 0.01f, details);

        CHECK_EQUAL("mytest", reporter.lastFailedTestName);
        CHECK_EQUAL("mysuite", reporter.lastFailedSuiteName);
        CHECK_EQUAL("header", reporter.lastFailedFilename);
        CHECK_EQUAL(10, reporter.lastFailedLineNumber);
    }

    TEST(CheckArrayEqualTrue)
    {
        UnitTest::TestResults results;
        int const array[3] = { 1, 2, 3 };
        UnitTest::CheckArrayEqual(results, array, array, 3, emptyDetails);
        CHECK_EQUAL(0, results.GetFailureCount());
    }

    TEST(CheckArrayEqualFalse)
    {
        UnitTest::TestResults results;
        int const array1[3] = { 1, 2, 3 };
        int const array2[3] = { 1, 2, 2 };
        UnitTest::CheckArrayEqual(results, array1, array2, 3, emptyDetails);
        CHECK_EQUAL(1, results.GetFailureCount());
    }

    float const closeArray1[3] = { 1.0f, 1.5f, 2.0f };
    float const closeArray2[3] = { 1.01f, 1.51f, 2.01f };

    TEST(CheckArrayCloseTrue)
    {
        UnitTest::TestResults results;
        UnitTest::CheckArrayClose(results, closeArray1, closeArray2, 3, 0.02f, emptyDetails);
        CHECK_EQUAL(0, results.GetFailureCount());
    }

    TEST(CheckArrayCloseFalse)
    {
        UnitTest::TestResults results;
        UnitTest::CheckArrayClose(results, closeArray1, closeArray2, 3, 0.001f, emptyDetails);
        CHECK_EQUAL(1, results.GetFailureCount());
    }

    TEST(CheckArrayCloseFailureIncludesDetails)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        UnitTest::TestDetails const details("arrayCloseTest", "arrayCloseSuite", "mycat", "file", 1337);
        UnitTest::CheckArrayClose(results, closeArray1, closeArray2, 3, 0.001f, details);

        CHECK_EQUAL("arrayCloseTest", reporter.lastFailedTestName);
        CHECK_EQUAL("arrayCloseSuite", reporter.lastFailedSuiteName);
        CHECK_EQUAL("file", reporter.lastFailedFilename);
        CHECK_EQUAL(1337, reporter.lastFailedLineNumber);
    }

    float const closeArray2D1[3][3] = { { 1.0f, 1.5f, 2.0f }, { 2.0f, 2.5f, 3.0f }, { 3.0f, 3.5f, 4.0f } };
    float const closeArray2D2[3][3] = { { 1.01f, 1.51f, 2.01f }, { 2.01f, 2.51f, 3.01f }, { 3.01f, 3.51f, 4.01f } };

    TEST(CheckArray2DCloseTrue)
    {
        UnitTest::TestResults results;
        UnitTest::CheckArray2DClose(results, closeArray2D1, closeArray2D2, 3, 3, 0.02f, emptyDetails);
        CHECK_EQUAL(0, results.GetFailureCount());
    }

    TEST(CheckArray2DCloseFalse)
    {
        UnitTest::TestResults results;
        UnitTest::CheckArray2DClose(results, closeArray2D1, closeArray2D2, 3, 3, 0.001f, emptyDetails);
        CHECK_EQUAL(1, results.GetFailureCount());
    }

    TEST(CheckCloseWithDoublesSucceeds)
    {
        CHECK_CLOSE(0.5, 0.5, 0.0001);
    }

    TEST(CheckArray2DCloseFailureIncludesDetails)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        UnitTest::TestDetails const details("array2DCloseTest", "array2DCloseSuite", "mycat", "file", 1234);
        UnitTest::CheckArray2DClose(results, closeArray2D1, closeArray2D2, 3, 3, 0.001f, details);

        CHECK_EQUAL("array2DCloseTest", reporter.lastFailedTestName);
        CHECK_EQUAL("array2DCloseSuite", reporter.lastFailedSuiteName);
        CHECK_EQUAL("file", reporter.lastFailedFilename);
        CHECK_EQUAL(1234, reporter.lastFailedLineNumber);
    }
}
