#include "External/UnitTest++/src/Posix/TimerImplPosix.h"

namespace UnitTest
{
    TimerImplPosix::TimerImplPosix()
    {
        m_startTime.tv_sec = 0;
        m_startTime.tv_usec = 0;
    }

    void TimerImplPosix::Start()
    {
        gettimeofday(&m_startTime, nullptr);
    }

    int TimerImplPosix::GetTimeInMs() const
    {
        timeval currentTime;
        gettimeofday(&currentTime, nullptr);
        int const seconds = static_cast<int>(currentTime.tv_sec - m_startTime.tv_sec);
        int const microseconds = static_cast<int>(currentTime.tv_usec - m_startTime.tv_usec);
        return seconds * 1000 + microseconds / 1000;
    }
}
