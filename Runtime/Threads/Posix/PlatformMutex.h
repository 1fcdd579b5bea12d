#pragma once
// One recursive POSIX mutex. Its calls report nothing.

#include <pthread.h>

class PlatformMutex
{
public:
    PlatformMutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&m_Mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~PlatformMutex() { pthread_mutex_destroy(&m_Mutex); }

    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }
    bool TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }

    PlatformMutex(const PlatformMutex&) = delete;
    PlatformMutex& operator=(const PlatformMutex&) = delete;

private:
    pthread_mutex_t m_Mutex;
};
