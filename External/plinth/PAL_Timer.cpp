#include "External/plinth/PAL_Timer.h"

#include <time.h>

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
