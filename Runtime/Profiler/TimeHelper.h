#pragma once
// Profiler time: raw ticks of the platform's high-precision timer and their
// conversion. Conversions work on the full 64-bit count in double precision,
// so long runs neither clamp nor lose precision.

#include <stdint.h>

namespace profiling
{
    // The platform's ticks-to-nanoseconds ratio (nanoseconds = ticks x
    // numerator / denominator) and the seconds one tick lasts.
    struct TimeToNanosecondsConversionRatio
    {
        uint64_t numerator;
        uint64_t denominator;
        double secondsPerTick;
    };
}

profiling::TimeToNanosecondsConversionRatio GetTimeToNanosecondsConversionRatio();

// Current tick count of the high-precision timer.
uint64_t GetProfilerTime();

// ticks x nanoseconds-per-tick, rounded to the nearest whole nanosecond.
uint64_t TimeToNanoseconds(uint64_t ticks);

// Seconds of the monotonic clock since start-up; the start is taken while the
// program starts (or at the first call, whichever comes first).
double GetTimeSinceStartup();
