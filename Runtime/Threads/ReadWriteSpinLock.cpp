#include "Runtime/Threads/ReadWriteSpinLock.h"

#include "Runtime/Threads/CurrentThread.h"

namespace
{
    // Called after each failure against the writer: a pause for the first 99
    // in a row, then a yield, and counting starts again.
    inline void BackOff(int& failures)
    {
        if (++failures < 100)
            __builtin_ia32_pause();
        else
        {
            CurrentThread::Yield();
            failures = 0;
        }
    }
}

void ReadWriteSpinLock::ReadLock()
{
    int failures = 0;
    uint64_t expected = 0;
    for (;;)
    {
        if (m_Counter.compare_exchange_weak(expected, expected + 1, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        // Another reader moved the count: retry at once with it.
        if (expected != kWriter)
            continue;
        // Wait on plain reads: they share the line instead of taking it from
        // the holder on every attempt.
        do
            BackOff(failures);
        while ((expected = m_Counter.load(std::memory_order_relaxed)) == kWriter);
    }
}

bool ReadWriteSpinLock::TryReadLock()
{
    uint64_t expected = 0;
    for (int attempt = 0; attempt < 6; ++attempt)
    {
        if (m_Counter.compare_exchange_weak(expected, expected + 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
        if (expected == kWriter)
            return false;
    }
    return false;
}

void ReadWriteSpinLock::WriteLock()
{
    int failures = 0;
    uint64_t expected = 0;
    while (!m_Counter.compare_exchange_weak(expected, kWriter, std::memory_order_acquire, std::memory_order_relaxed))
    {
        // Retried only once a plain read sees the lock free.
        do
            BackOff(failures);
        while (m_Counter.load(std::memory_order_relaxed) != 0);
        expected = 0;
    }
}
