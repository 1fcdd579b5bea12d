#include "Runtime/Threads/ReadWriteLock.h"

namespace
{
    const int kWaitingReadersShift = 21;
    const int kWritersShift = 42;
    const uint64_t kFieldMask = (uint64_t(1) << 21) - 1;
    const uint64_t kOneActiveReader = 1;
    const uint64_t kOneWaitingReader = uint64_t(1) << kWaitingReadersShift;
    const uint64_t kOneWriter = uint64_t(1) << kWritersShift;

    uint64_t ActiveReaders(uint64_t state) { return state & kFieldMask; }
    uint64_t WaitingReaders(uint64_t state) { return (state >> kWaitingReadersShift) & kFieldMask; }
    uint64_t Writers(uint64_t state) { return state >> kWritersShift; }
}

void ReadWriteLock::ReadLock()
{
    uint64_t old = m_State.load(std::memory_order_relaxed);
    uint64_t next;
    do
        next = Writers(old) != 0 ? old + kOneWaitingReader : old + kOneActiveReader;
    while (!m_State.compare_exchange_weak(old, next, std::memory_order_acq_rel, std::memory_order_relaxed));

    if (Writers(old) != 0)
        m_ReadersWait.WaitForSignal();
}

void ReadWriteLock::ReadUnlock()
{
    const uint64_t old = m_State.fetch_sub(kOneActiveReader, std::memory_order_acq_rel);
    // The last reader hands the lock to a waiting writer.
    if (ActiveReaders(old) == 1 && Writers(old) != 0)
        m_WritersWait.Signal();
}

void ReadWriteLock::WriteLock()
{
    const uint64_t old = m_State.fetch_add(kOneWriter, std::memory_order_acq_rel);
    if (ActiveReaders(old) > 0 || Writers(old) != 0)
        m_WritersWait.WaitForSignal();
}

void ReadWriteLock::WriteUnlock()
{
    uint64_t old = m_State.load(std::memory_order_relaxed);
    uint64_t next;
    uint64_t released;
    do
    {
        next = old - kOneWriter;
        released = WaitingReaders(old);
        // Every waiting reader becomes active at once.
        if (released > 0)
            next = (next & ~((kFieldMask << kWaitingReadersShift) | kFieldMask)) | released;
    } while (!m_State.compare_exchange_weak(old, next, std::memory_order_acq_rel, std::memory_order_relaxed));

    if (released > 0)
    {
        for (uint64_t i = 0; i < released; ++i)
            m_ReadersWait.Signal();
    }
    else if (Writers(next) > 0)
        m_WritersWait.Signal();
}
