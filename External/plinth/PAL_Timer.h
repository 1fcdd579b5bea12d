#pragma once
// Platform time base: a raw monotonic tick counter and the time since the
// program started.

#include <stdint.h>

extern "C" {

// Raw monotonic clock as nanoseconds (seconds * 1e9 + nanoseconds).
uint64_t PAL_Timer_GetHighPrecisionTimerTicks();

struct PAL_TimerRatio
{
    uint64_t numerator;
    uint64_t denominator;
};

// Ticks are already nanoseconds on this platform: the ratio is 1/1.
PAL_TimerRatio PAL_Timer_GetTicksToNanosecondsConversionRatio();

// Seconds since the first call, which a static initialiser makes while the
// program starts.
double PAL_Timer_GetTimeSinceStartupInSeconds();

}

namespace plinth
{
    struct TimePoint
    {
        // Ticks times this factor gives nanoseconds. Constant-initialised to
        // this platform's ratio, so it is right even for callers that run
        // before the static initialisers.
        static double s_toNanosecondsConversionFactor;
        static uint64_t s_toNanosecondsNumerator;
        static uint64_t s_toNanosecondsDenominator;
    };
}
