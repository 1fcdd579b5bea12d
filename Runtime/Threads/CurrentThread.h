#pragma once
// What a thread asks about itself.

#include <pthread.h>
#include <stdint.h>

// The platform thread id: the POSIX thread handle.
typedef pthread_t ThreadId;

namespace CurrentThread
{
    inline ThreadId GetID() { return pthread_self(); }
    inline bool EqualsID(ThreadId id) { return pthread_equal(pthread_self(), id) != 0; }
    // What thread checks in assertions use.
    inline bool EqualsIDForAssert(ThreadId id) { return EqualsID(id); }

    // Whether the caller is the thread that started the engine (Thread::mainThreadId).
    bool IsMainThread();

    // Gives up the rest of the time slice.
    void Yield();
    // 0 gives up the rest of the time slice; an interrupted sleep is not resumed.
    void SleepForSeconds(double seconds);
}

bool CurrentThreadIsMainThread();
