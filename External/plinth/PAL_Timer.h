#pragma once
// Platform time base: a raw monotonic tick counter.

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

}
