#include "Runtime/Profiler/TimeHelper.h"

#include "External/plinth/PAL_Timer.h"

namespace
{
    // Function-local statics: other start-up code may convert time before
    // this file's statics would be set up.
    double NanosecondsPerTick()
    {
        static const double factor = []() {
            const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
            return double(ratio.numerator) / double(ratio.denominator);
        }();
        return factor;
    }

    uint64_t StartTicks()
    {
        static const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
        return start;
    }

    // Takes the start while the program starts.
    const uint64_t gStartTakenAtStartup = StartTicks();
}

profiling::TimeToNanosecondsConversionRatio GetTimeToNanosecondsConversionRatio()
{
    const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
    profiling::TimeToNanosecondsConversionRatio result;
    result.numerator = ratio.numerator;
    result.denominator = ratio.denominator;
    result.secondsPerTick = double(ratio.numerator) / double(ratio.denominator) * 1e-9;
    return result;
}

uint64_t GetProfilerTime()
{
    return PAL_Timer_GetHighPrecisionTimerTicks();
}

uint64_t TimeToNanoseconds(uint64_t ticks)
{
    return uint64_t(double(ticks) * NanosecondsPerTick() + 0.5);
}

double GetTimeSinceStartup()
{
    (void)gStartTakenAtStartup;
    const uint64_t start = StartTicks();
    return double(PAL_Timer_GetHighPrecisionTimerTicks() - start) * NanosecondsPerTick() / 1e9;
}
