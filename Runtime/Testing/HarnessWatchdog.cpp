#include "Runtime/Testing/HarnessWatchdog.h"

#include <chrono>
#include <stdio.h>
#include <stdlib.h>

HarnessWatchdog::HarnessWatchdog(int limitSeconds)
    : m_LimitSeconds(limitSeconds)
    , m_Thread(&HarnessWatchdog::Watch, this)
{
}

HarnessWatchdog::~HarnessWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void HarnessWatchdog::TestStarted(const char* suiteName, const char* testName)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_TestRunning = true;
        ++m_TestSerial;
        m_CurrentTest = std::string("[") + suiteName + "] " + testName;
    }
    m_Wake.notify_all();
}

void HarnessWatchdog::TestFinished()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_TestRunning = false;
    }
    m_Wake.notify_all();
}

void HarnessWatchdog::Watch()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Quit)
    {
        if (!m_TestRunning)
        {
            m_Wake.wait(lock);
            continue;
        }
        const unsigned serial = m_TestSerial;
        const bool changed = m_Wake.wait_for(lock, std::chrono::seconds(m_LimitSeconds),
            [&] { return m_Quit || !m_TestRunning || m_TestSerial != serial; });
        if (!changed)
        {
            fprintf(stderr, "\nNativeTests: %s did not finish within %d seconds; aborting.\n", m_CurrentTest.c_str(), m_LimitSeconds);
            fflush(stdout);
            fflush(stderr);
            abort();
        }
    }
}
