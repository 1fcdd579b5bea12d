#include "Runtime/Testing/HarnessWatchdog.h"

#include <chrono>
#include <stdio.h>
#include <stdlib.h>

HarnessWatchdog::HarnessWatchdog(int limitSeconds)
    : m_LimitSeconds(limitSeconds)
{
    m_Wake.Create();
    m_Thread = std::thread(&HarnessWatchdog::Watch, this);
}

HarnessWatchdog::~HarnessWatchdog()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Quit = true;
    }
    m_Wake.Signal();
    m_Thread.join();
    m_Wake.Destroy();
}

void HarnessWatchdog::TestStarted(const char* suiteName, const char* testName)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_TestRunning = true;
        ++m_TestSerial;
        m_CurrentTest = std::string("[") + suiteName + "] " + testName;
    }
    m_Wake.Signal();
}

void HarnessWatchdog::TestFinished()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_TestRunning = false;
    }
    m_Wake.Signal();
}

void HarnessWatchdog::Watch()
{
    typedef std::chrono::steady_clock Clock;
    // The test being timed and when its time runs out. Wake-ups left over
    // from earlier changes do not give it a fresh limit.
    bool timing = false;
    unsigned timedSerial = 0;
    Clock::time_point deadline;
    for (;;)
    {
        m_Mutex.Lock();
        const bool quit = m_Quit;
        const bool running = m_TestRunning;
        const unsigned serial = m_TestSerial;
        m_Mutex.Unlock();
        if (quit)
            return;
        if (!running)
        {
            timing = false;
            m_Wake.WaitForSignal();
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (!timing || timedSerial != serial)
        {
            timing = true;
            timedSerial = serial;
            deadline = now + std::chrono::seconds(m_LimitSeconds);
        }
        if (now < deadline)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
            m_Wake.WaitForSignal(int(left));
            continue;
        }

        Mutex::AutoLock lock(m_Mutex);
        if (m_Quit || !m_TestRunning || m_TestSerial != timedSerial)
            continue;
        fprintf(stderr, "\nNativeTests: %s did not finish within %d seconds; aborting.\n", m_CurrentTest.c_str(), m_LimitSeconds);
        fflush(stdout);
        fflush(stderr);
        abort();
    }
}
