#pragma once
// SimpleLock: an exclusive lock made of a count of interested threads and a
// semaphore. Uncontended it is one atomic add each way; a thread that finds
// the lock taken sleeps until the holder hands it over with one signal.

#include "Runtime/Threads/Semaphore.h"

#include <atomic>

class SimpleLock
{
public:
    SimpleLock() : m_Count(0) {}

    void Lock()
    {
        if (m_Count.fetch_add(1, std::memory_order_acquire) > 0)
            m_Semaphore.WaitForSignal();
    }

    void Unlock()
    {
        if (m_Count.fetch_sub(1, std::memory_order_release) > 1)
            m_Semaphore.Signal();
    }

    class AutoLock
    {
    public:
        explicit AutoLock(SimpleLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }

        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        SimpleLock& m_Lock;
    };

    SimpleLock(const SimpleLock&) = delete;
    SimpleLock& operator=(const SimpleLock&) = delete;

private:
    std::atomic<int> m_Count;
    Semaphore m_Semaphore;
};
