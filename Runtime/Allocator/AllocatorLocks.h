#pragma once
// Internal to Runtime/Allocator: the two locks the allocators need, kept here
// until the engine's thread primitives exist. Neither allocates, so both work
// before the memory manager is built.

#include <pthread.h>
#include <sched.h>
#include <stdint.h>
#include <atomic>

// Recursive POSIX mutex.
class AllocatorMutex
{
public:
    AllocatorMutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&m_Mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~AllocatorMutex() { pthread_mutex_destroy(&m_Mutex); }

    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }
    bool TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }

    class AutoLock
    {
    public:
        explicit AutoLock(AllocatorMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        AllocatorMutex& m_Mutex;
    };

    AllocatorMutex(const AllocatorMutex&) = delete;
    AllocatorMutex& operator=(const AllocatorMutex&) = delete;

private:
    pthread_mutex_t m_Mutex;
};

// Reader-writer spin lock in one word: 0 free, 1 and up the number of
// readers, kWriter while a writer holds it.
class AllocatorSpinLock
{
public:
    void WriteLock()
    {
        int failures = 0;
        uint64_t expected = 0;
        while (!m_State.compare_exchange_weak(expected, kWriter, std::memory_order_acquire, std::memory_order_relaxed))
        {
            expected = 0;
            if (++failures < 100)
            {
                __builtin_ia32_pause();
            }
            else
            {
                sched_yield();
                failures = 0;
            }
        }
    }

    void WriteUnlock() { m_State.store(0, std::memory_order_release); }

private:
    static const uint64_t kWriter = 0xFFFFFFF1u;
    std::atomic<uint64_t> m_State{ 0 };
};
