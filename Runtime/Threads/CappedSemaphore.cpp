#include "Runtime/Threads/CappedSemaphore.h"

#include "Runtime/Threads/Semaphore.h"

#include <errno.h>
#include <limits.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include "Runtime/Core/SanitizerBuild.h"

namespace
{
    int64_t Count(const atomic_word2& state) { return static_cast<int64_t>(state.lo); }
    int64_t Tally(const atomic_word2& state) { return static_cast<int64_t>(state.hi); }

    atomic_word2 MakeState(int64_t count, int64_t tally)
    {
        return atomic_word2{ static_cast<uint64_t>(count), static_cast<uint64_t>(tally) };
    }

    void FutexWait(uint32_t* word, uint32_t expected)
    {
#if defined(ENGINE_THREAD_SANITIZER)
        // The thread sanitizer holds back a signal that arrives during a raw
        // system call until the thread next enters one of its interceptors,
        // and the wait restarts after the signal: a sleeping worker would never
        // answer the managed collector's stop-the-world signal. So the wait is
        // cut into slices with an intercepted call between them.
        const timespec slice = { 0, 20 * 1000 * 1000 };
        if (syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, &slice, nullptr, 0) != 0)
            errno = 0;
        const timespec none = { 0, 0 };
        nanosleep(&none, nullptr);
#else
        // A value that changed meanwhile, or an interruption, just returns.
        if (syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0) != 0)
            errno = 0;
#endif
    }

    void FutexWake(uint32_t* word, int count)
    {
        if (syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0) < 0)
            errno = 0;
    }
}

CappedSemaphore::CappedSemaphore(uint32_t cap)
    : m_State{ 0, 0 }
    , m_Futex(0)
    , m_Cap(cap)
{
}

const profiling::Marker* CappedSemaphore::GetWaitMarker()
{
    return &Semaphore::s_ProfileWaitForSignal;
}

int64_t CappedSemaphore::GetValue() const
{
    return static_cast<int64_t>(atomic_load_word2_lo(&m_State));
}

int CappedSemaphore::Signal(int count)
{
    // At the cap the count alone decides, read without taking the line; a
    // torn pair only fails the first exchange.
    atomic_word2 old = atomic_load_word2_unpaired(&m_State);
    int64_t raised;
    for (;;)
    {
        const int64_t wanted = Count(old) + count;
        raised = wanted < static_cast<int64_t>(m_Cap) ? wanted : static_cast<int64_t>(m_Cap);
        if (raised == Count(old))
            return 0;
        if (atomic_compare_exchange_word2(&m_State, &old, MakeState(raised, Tally(old))))
            break;
    }

    __atomic_add_fetch(&m_Futex, 1, __ATOMIC_SEQ_CST);

    const int64_t oldCount = Count(old);
    const int64_t toWake = (raised < 0 ? raised : 0) - (oldCount < 0 ? oldCount : 0);
    if (toWake != 0)
        FutexWake(&m_Futex, static_cast<int>(toWake));
    return static_cast<int>(raised - oldCount);
}

void CappedSemaphore::WaitForSignalImpl()
{
    // The futex value first: a Signal after this read makes the sleep below
    // return at once.
    uint32_t futexValue = __atomic_load_n(&m_Futex, __ATOMIC_SEQ_CST);
    atomic_word2 state = atomic_load_word2(&m_State);
    for (;;)
    {
        const int64_t lowered = Count(state) - 1;
        // The count cannot go lower: give up rather than wrap.
        if (lowered == static_cast<int64_t>(INT_MIN))
            return;
        const int64_t tally = lowered < 0 ? Tally(state) - 1 : Tally(state);
        if (atomic_compare_exchange_word2(&m_State, &state, MakeState(lowered, tally)))
        {
            if (lowered >= 0)
                return;
            break;
        }
    }

    for (;;)
    {
        FutexWait(&m_Futex, futexValue);
        futexValue = __atomic_load_n(&m_Futex, __ATOMIC_SEQ_CST);
        state = atomic_load_word2(&m_State);
        while (Count(state) > Tally(state))
        {
            if (atomic_compare_exchange_word2(&m_State, &state, MakeState(Count(state), Tally(state) + 1)))
                return;
        }
    }
}
