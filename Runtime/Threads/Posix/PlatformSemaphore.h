#pragma once
// One unnamed POSIX semaphore, private to the process. A failing call is
// reported as "Failed to <operation> a semaphore (<reason>)" and the caller
// carries on as if it had succeeded: a failed wait does not block.

#include <semaphore.h>

class PlatformSemaphore
{
public:
    PlatformSemaphore() = default;

    // Count 0.
    void Create();
    void Destroy();
    void Signal();
    // Retried while interrupted by a signal.
    void WaitForSignal();
    // Waits until the real-time deadline now + timeoutMs: true when it took a
    // count (also with 0 when one is there), false at the deadline.
    bool WaitForSignal(int timeoutMs);

    PlatformSemaphore(const PlatformSemaphore&) = delete;
    PlatformSemaphore& operator=(const PlatformSemaphore&) = delete;

private:
    sem_t m_Semaphore;
};

// "Failed to %s a semaphore (%s)\n" with the operation ("open", "destroy",
// "post to", "wait on", "get time on") and the system's text for the error.
void ReportSemaphoreError(const char* operation, int error);
