#pragma once
// Aborts the process when one test runs longer than the limit, naming the
// test, so a deadlocked test fails its CTest shard at once with a clear cause
// instead of waiting for the shard's timeout.

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Posix/PlatformSemaphore.h"

#include <string>
#include <thread>

class HarnessWatchdog
{
public:
    explicit HarnessWatchdog(int limitSeconds);
    ~HarnessWatchdog();

    HarnessWatchdog(const HarnessWatchdog&) = delete;
    HarnessWatchdog& operator=(const HarnessWatchdog&) = delete;

    void TestStarted(const char* suiteName, const char* testName);
    void TestFinished();

private:
    void Watch();

    const int m_LimitSeconds;
    Mutex m_Mutex;
    // Signalled on every change of the state below. The platform semaphore,
    // not the engine's: its waits would show up in the profiler captures of
    // the tests being watched.
    PlatformSemaphore m_Wake;
    bool m_Quit = false;
    bool m_TestRunning = false;
    unsigned m_TestSerial = 0;
    std::string m_CurrentTest;
    std::thread m_Thread;
};
