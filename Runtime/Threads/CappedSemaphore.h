#pragma once
// CappedSemaphore: a futex-based counting semaphore whose count never rises
// above a cap set at construction (1 for the blocking ring buffers, the
// worker count for the job queue). It sleeps in the kernel only when it must;
// a signal at the cap costs one 128-bit compare-exchange and nothing else.

#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/AtomicWord2.h"

#include <stdint.h>

class alignas(16) CappedSemaphore
{
public:
    explicit CappedSemaphore(uint32_t cap);

    // Raises the count by count but not above the cap, wakes as many sleepers
    // as the raise covers and returns by how much the count rose.
    int Signal(int count = 1);

    // Takes one signal, sleeping while none is available; the wait is a sample
    // of "Semaphore.WaitForSignal".
    void WaitForSignal()
    {
        profiler_begin(GetWaitMarker());
        WaitForSignalImpl();
        profiler_end(GetWaitMarker());
    }
    void WaitForSignalImpl();

    // The count, read atomically with the tally: negative while waiters sleep.
    int64_t GetValue() const;

    CappedSemaphore(const CappedSemaphore&) = delete;
    CappedSemaphore& operator=(const CappedSemaphore&) = delete;

private:
    static const profiling::Marker* GetWaitMarker();

    // lo: the count (signed): available signals, or minus the sleeping waiters.
    // hi: the wake tally (signed): lowered by each waiter that goes to sleep,
    // raised by each that consumes a wake-up; a waiter may leave only while the
    // count is above the tally. Both change together.
    mutable atomic_word2 m_State;
    // Bumped by every effective Signal; waiters sleep on it.
    uint32_t m_Futex;
    uint32_t m_Cap;
};
