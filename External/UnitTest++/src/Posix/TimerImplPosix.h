#pragma once

#include <sys/time.h>

namespace UnitTest
{
    // Wall-clock stopwatch with millisecond resolution.
    class TimerImplPosix
    {
    public:
        TimerImplPosix();

        void Start();
        // Whole milliseconds since Start.
        int GetTimeInMs() const;

    private:
        timeval m_startTime;
    };
}
