#include "Runtime/Threads/CurrentThread.h"

#include "Runtime/Threads/Posix/PlatformThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadHelper.h"

bool CurrentThread::IsMainThread()
{
    return EqualsID(Thread::mainThreadId);
}

void CurrentThread::Yield()
{
    PlatformThread::Yield();
}

void CurrentThread::SleepForSeconds(double seconds)
{
    ThreadHelper::SleepInSeconds(seconds);
}

bool CurrentThreadIsMainThread()
{
    return CurrentThread::IsMainThread();
}
