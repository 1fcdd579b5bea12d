#include "External/plinth/PAL_Timer.h"

#include <time.h>

double plinth::TimePoint::s_toNanosecondsConversionFactor = 1.0;
uint64_t plinth::TimePoint::s_toNanosecondsNumerator = 1;
uint64_t plinth::TimePoint::s_toNanosecondsDenominator = 1;

extern "C" uint64_t PAL_Timer_GetHighPrecisionTimerTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

extern "C" PAL_TimerRatio PAL_Timer_GetTicksToNanosecondsConversionRatio()
{
    return PAL_TimerRatio{1, 1};
}

extern "C" double PAL_Timer_GetTimeSinceStartupInSeconds()
{
    // A function-local static: exactly one caller records the start.
    static const uint64_t s_StartTicks = PAL_Timer_GetHighPrecisionTimerTicks();
    const uint64_t now = PAL_Timer_GetHighPrecisionTimerTicks();
    return static_cast<double>(now - s_StartTicks) * plinth::TimePoint::s_toNanosecondsConversionFactor / 1e9;
}

namespace
{
    struct TimeBaseStartup
    {
        TimeBaseStartup()
        {
            const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
            plinth::TimePoint::s_toNanosecondsNumerator = ratio.numerator;
            plinth::TimePoint::s_toNanosecondsDenominator = ratio.denominator;
            plinth::TimePoint::s_toNanosecondsConversionFactor =
                static_cast<double>(ratio.numerator) / static_cast<double>(ratio.denominator);
            // Takes the start time while the program starts, not at the first query.
            PAL_Timer_GetTimeSinceStartupInSeconds();
        }
    };

    TimeBaseStartup s_TimeBaseStartup;
}
