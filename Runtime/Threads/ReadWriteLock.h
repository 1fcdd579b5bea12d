#pragma once
// ReadWriteLock: a blocking reader-writer lock without recursion. Readers
// share it, a writer excludes everybody, and a waiting writer keeps new
// readers out; readers released by a writer come before the next writer.
// Uncontended operations are one compare-exchange and no system call.

#include "Runtime/Threads/ReadWriteLockGuards.h"
#include "Runtime/Threads/Semaphore.h"

#include <stdint.h>
#include <atomic>

class ReadWriteLock
{
public:
    ReadWriteLock() : m_State(0) {}

    void ReadLock();
    void ReadUnlock();
    void WriteLock();
    void WriteUnlock();

    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

private:
    // Bits 0-20: active readers; 21-41: waiting readers; 42-63: writers (the
    // holder and every waiting writer).
    std::atomic<uint64_t> m_State;
    Semaphore m_ReadersWait;
    Semaphore m_WritersWait;
};
