#include "Runtime/Threads/ThreadHelper.h"

#include "Runtime/Threads/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <string.h>
#include <time.h>

void ThreadHelper::SecondsToSleepDuration(double seconds, int64_t& wholeSeconds, int64_t& nanoseconds)
{
    const float single = static_cast<float>(seconds);
    wholeSeconds = static_cast<int64_t>(single >= 0.0f ? single : single - 0.99999994f);
    const int64_t microseconds = static_cast<int64_t>((seconds - static_cast<double>(wholeSeconds)) * 1000000.0);
    nanoseconds = microseconds * 1000;
}

void ThreadHelper::SleepInSeconds(double seconds)
{
    int64_t wholeSeconds;
    int64_t nanoseconds;
    SecondsToSleepDuration(seconds, wholeSeconds, nanoseconds);
    timespec duration;
    duration.tv_sec = static_cast<time_t>(wholeSeconds);
    duration.tv_nsec = static_cast<long>(nanoseconds);
    nanosleep(&duration, nullptr);
}

void ThreadHelper::GetSystemThreadName(const char* name, char (&systemName)[16])
{
    size_t length = strlen(name);
    if (length > sizeof(systemName) - 1)
    {
        length = sizeof(systemName) - 1;
        // Back off continuation bytes so the cut falls before a whole character.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    }
    memcpy(systemName, name, length);
    systemName[length] = '\0';
}

void ThreadHelper::SetThreadName(const Thread& thread)
{
    if (thread.GetName().empty())
        return;
    char systemName[16];
    GetSystemThreadName(thread.GetName().c_str(), systemName);
    pthread_setname_np(pthread_self(), systemName);
}

void ThreadHelper::SetThreadAffinity(Thread& thread, int processor)
{
    (void)thread;
    (void)processor;
}

void ThreadHelper::Yield()
{
    sched_yield();
}
