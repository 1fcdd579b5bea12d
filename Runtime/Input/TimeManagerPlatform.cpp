#include "Runtime/Input/TimeManagerPlatform.h"

#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
    void SleepThread(double seconds)
    {
        CurrentThread::SleepForSeconds(seconds);
    }

    void YieldThread()
    {
        CurrentThread::Yield();
    }

    const TimeManagerPlatform kMachinePlatform = { &GetTimeSinceStartup, &SleepThread, &YieldThread };
    const TimeManagerPlatform* gPlatform = &kMachinePlatform;
}

const TimeManagerPlatform& GetTimeManagerPlatform()
{
    return *gPlatform;
}

void SetTimeManagerPlatform(const TimeManagerPlatform* platform)
{
    gPlatform = platform != nullptr ? platform : &kMachinePlatform;
}
