#include "Runtime/Profiler/TimeHelper.h"

#include "External/plinth/PAL_Timer.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

PERFORMANCE_TEST_SUITE(TimeHelperPerformance)
{
    TEST(GetProfilerTime)
    {
        uint64_t sum = 0;
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            sum += PAL_Timer_GetHighPrecisionTimerTicks();
        }
        PreventOptimization(sum);
    }

    TEST(ConvertToNanoseconds)
    {
        uint64_t t = 0;
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            t += 12345;
            uint64_t nanoseconds = TimeToNanoseconds(t);
            PreventOptimization(nanoseconds);
        }
        PreventOptimization(t);
    }

    TEST(ConvertToSeconds)
    {
        uint64_t t = 0;
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            t += 12345;
            double seconds = double(t) * plinth::TimePoint::s_toNanosecondsConversionFactor / 1000000000.0;
            PreventOptimization(seconds);
        }
        PreventOptimization(t);
    }
}
