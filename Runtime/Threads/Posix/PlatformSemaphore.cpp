#include "Runtime/Threads/Posix/PlatformSemaphore.h"

#include "Runtime/Logging/LogAssert.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

void ReportSemaphoreError(const char* operation, int error)
{
    char reason[128];
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(error, reason, sizeof(reason));
    char message[256];
    snprintf(message, sizeof(message), "Failed to %s a semaphore (%s)\n", operation, text);
    DebugStringToFile(message, __FILE__, __LINE__, error, kError);
}

void PlatformSemaphore::Create()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreError("open", errno);
}

void PlatformSemaphore::Destroy()
{
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreError("destroy", errno);
}

void PlatformSemaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreError("post to", errno);
}

void PlatformSemaphore::WaitForSignal()
{
    int result;
    do
        result = sem_wait(&m_Semaphore);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        ReportSemaphoreError("wait on", errno);
}

bool PlatformSemaphore::WaitForSignal(int timeoutMs)
{
    if (timeoutMs < 0)
    {
        WaitForSignal();
        return true;
    }

    timespec deadline;
    if (clock_gettime(CLOCK_REALTIME, &deadline) != 0)
    {
        ReportSemaphoreError("get time on", errno);
        return false;
    }
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }

    int result;
    do
        result = sem_timedwait(&m_Semaphore, &deadline);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno != ETIMEDOUT)
        ReportSemaphoreError("wait on", errno);
    return false;
}
