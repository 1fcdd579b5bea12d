#pragma once
// Mutex: a recursive lock. The thread that holds it may lock it again and
// must unlock it as often.

#include "Runtime/Threads/Posix/PlatformMutex.h"

class Mutex
{
public:
    Mutex() = default;

    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }
    // True when the lock was taken (also by the thread that holds it).
    bool TryLock() { return m_Mutex.TryLock(); }
    // Waits until no other thread holds the lock.
    void BlockUntilUnlocked()
    {
        Lock();
        Unlock();
    }

    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }

        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

private:
    PlatformMutex m_Mutex;
};
