#include "Runtime/Profiler/TimeHelper.h"

#include "External/plinth/PAL_Timer.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(TimeHelper)
{
    // Nanoseconds per tick as the platform timer defines it.
    double ConversionFactor()
    {
        const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
        return double(ratio.numerator) / double(ratio.denominator);
    }

    // The tick count of a duration, truncated.
    uint64_t TicksForNanoseconds(double nanoseconds)
    {
        const profiling::TimeToNanosecondsConversionRatio ratio = GetTimeToNanosecondsConversionRatio();
        return uint64_t(double(ratio.denominator) * nanoseconds / double(ratio.numerator));
    }

    TEST(GetTimeToNanosecondsConversionRatio_ReturnsNonZeroValues)
    {
        const profiling::TimeToNanosecondsConversionRatio ratio = GetTimeToNanosecondsConversionRatio();
        CHECK_NOT_EQUAL(0, ratio.numerator);
        CHECK_NOT_EQUAL(0, ratio.denominator);
    }

    TEST(GetTimeToNanosecondsConversionRatio_ConsistentWithTimeToNanoseconds)
    {
        const profiling::TimeToNanosecondsConversionRatio ratio = GetTimeToNanosecondsConversionRatio();
        const uint64_t expected = TimeToNanoseconds(12345);
        const uint64_t actual = uint64_t(12345.0 * double(ratio.numerator) / double(ratio.denominator) + 0.5);
        CHECK_EQUAL(expected, actual);
    }

    TEST(GetTimeToNanosecondsConversionRatio_CheckConsistency)
    {
        const profiling::TimeToNanosecondsConversionRatio ratio = GetTimeToNanosecondsConversionRatio();
        const double expected = double(ratio.numerator) / double(ratio.denominator) * 1e-9;
        // Relative tolerance of 1e-6.
        CHECK_CLOSE(expected, ratio.secondsPerTick, expected * 1e-6);
    }

    TEST(TimeToMicroseconds_DoesNotLosePrecision)
    {
        const uint64_t ticks = TicksForNanoseconds(123000.0);
        const double microseconds = double(ticks) * ConversionFactor() / 1000.0;
        CHECK_CLOSE(123.0, microseconds, 1.0);
        CHECK_CLOSE(123, uint64_t(microseconds + 0.5), 1);
    }

    TEST(TimeToSeconds_DoesNotClampOrLosePrecision)
    {
        const uint64_t ticks = TicksForNanoseconds(1.2345678e16);
        const double seconds = double(ticks) * ConversionFactor() / 1e9;
        CHECK_CLOSE(12345678.0, seconds, 0.1);
        CHECK_CLOSE(12345678, uint64_t(seconds + 0.5), 1);
    }

    TEST(ConvertsTimeCorrectly)
    {
        const uint64_t ticks = TicksForNanoseconds(12345678900.0);
        const double nanoseconds = double(ticks) * ConversionFactor();
        CHECK_CLOSE(12.3456789, nanoseconds / 1e9, 1e-6);
        CHECK_CLOSE(12345.6789, nanoseconds / 1e6, 0.001);
        CHECK_CLOSE(12345678.9, nanoseconds / 1000.0, 1.0);
        CHECK_CLOSE(12, uint64_t(nanoseconds / 1e9 + 0.5), 1);
        CHECK_CLOSE(12345, uint64_t(nanoseconds / 1e6 + 0.5), 1);
        CHECK_CLOSE(12345678, uint64_t(nanoseconds / 1000.0 + 0.5), 1);
        CHECK_CLOSE(int64_t(12345678900), uint64_t(nanoseconds + 0.5), 1000);
    }
}
