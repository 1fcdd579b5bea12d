#pragma once
// ReadWriteSpinLock: a reader-writer lock that never sleeps. One word on a
// cache line of its own: 0 free, n for n readers, kWriter for one writer.
// Waiters pause 99 times, then yield the thread, and start over.

#include "Runtime/Threads/ReadWriteLockGuards.h"

#include <stdint.h>
#include <atomic>

class alignas(64) ReadWriteSpinLock
{
public:
    ReadWriteSpinLock() : m_Counter(0) {}

    void ReadLock();
    // At most six attempts; false at once while a writer holds the lock.
    bool TryReadLock();
    void ReadUnlock() { m_Counter.fetch_sub(1, std::memory_order_release); }

    void WriteLock();
    // One attempt.
    bool TryWriteLock()
    {
        uint64_t expected = 0;
        return m_Counter.compare_exchange_strong(expected, kWriter, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void WriteUnlock() { m_Counter.store(0, std::memory_order_release); }

    ReadWriteSpinLock(const ReadWriteSpinLock&) = delete;
    ReadWriteSpinLock& operator=(const ReadWriteSpinLock&) = delete;

private:
    // Zero-extended 32-bit pattern, so no reader count reaches it.
    static const uint64_t kWriter = 0xFFFFFFF1u;

    std::atomic<uint64_t> m_Counter;
    [[maybe_unused]] char m_Padding[64 - sizeof(std::atomic<uint64_t>)];
};
