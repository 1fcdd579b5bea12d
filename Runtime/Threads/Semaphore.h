#pragma once
// Semaphore: a counting semaphore that starts at 0. Every wait is a sample of
// the profiler marker "Semaphore.WaitForSignal".

#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/Posix/PlatformSemaphore.h"

class Semaphore
{
public:
    Semaphore() { m_Semaphore.Create(); }
    ~Semaphore() { m_Semaphore.Destroy(); }

    void Signal() { m_Semaphore.Signal(); }

    // -1 waits without limit and returns true. Otherwise waits at most
    // timeoutMs milliseconds: true when signalled, false at the deadline.
    bool WaitForSignal(int timeoutMs = -1)
    {
        profiler_begin(&s_ProfileWaitForSignal);
        const bool signalled = m_Semaphore.WaitForSignal(timeoutMs);
        profiler_end(&s_ProfileWaitForSignal);
        return signalled;
    }

    static profiling::Marker s_ProfileWaitForSignal;

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

private:
    PlatformSemaphore m_Semaphore;
};
