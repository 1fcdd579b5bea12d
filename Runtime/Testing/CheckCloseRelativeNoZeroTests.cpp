#include "Runtime/Testing/CheckCloseRelativeNoZero.h"

#include "External/UnitTest++/src/tests/RecordingReporter.h"
#include "Runtime/Testing/Testing.h"

#include <limits>

UNIT_TEST_SUITE(CheckCloseRelativeNoZero)
{
    TEST(HoldsWithinTheRelativeTolerance_OnEitherSide_AndNeverForZeroExpected)
    {
        const double kNaN = std::numeric_limits<double>::quiet_NaN();
        struct Case
        {
            double expected;
            double actual;
            double tolerance;
            bool holds;
        };
        const Case cases[] = {
            { 4.0, 5.0, 0.25, true },
            { 4.0, 3.0, 0.25, true },
            { 4.0, 5.0, 0.2, false },
            { 4.0, 3.0, 0.2, false },
            { -4.0, -5.0, 0.25, true },
            { 0.0, 0.0, 0.25, false },
            { 0.0, 1.0, 100.0, false },
            { 4.0, kNaN, 0.25, false },
            { 4.0, 4.0, kNaN, false },
        };
        for (Case const& testCase : cases)
        {
            RecordingReporter reporter;
            UnitTest::TestResults results(&reporter);
            const UnitTest::TestDetails details("test", "suite", "Unit", "file", 1);
            CHECK_EQUAL(testCase.holds, UnitTest::CheckCloseRelativeNoZero(results, testCase.expected, testCase.actual, testCase.tolerance, details));
            CHECK_EQUAL(testCase.holds ? 0 : 1, results.GetFailureCount());
        }
    }

    TEST(Failure_PrintsExpectedToleranceAndActual)
    {
        RecordingReporter reporter;
        UnitTest::TestResults results(&reporter);
        const UnitTest::TestDetails details("test", "suite", "Unit", "file", 1);
        UnitTest::CheckCloseRelativeNoZero(results, 4.0, 5.0, 0.2, details);
        CHECK_EQUAL("Expected 4.000000 R(+/-) 0.200000 but was 5.000000", reporter.lastFailedMessage);
    }
}
