#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CappedSemaphore.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/Thread.h"

namespace CappedSemaphoreTestsDetail
{
    struct Waiters
    {
        CappedSemaphore* semaphore;
        int woken;
    };

    void* WaitOnce(void* userData)
    {
        Waiters* waiters = static_cast<Waiters*>(userData);
        waiters->semaphore->WaitForSignal();
        atomic_fetch_add(&waiters->woken, 1);
        return nullptr;
    }

    void WaitUntilValue(const CappedSemaphore& semaphore, int64_t value)
    {
        while (semaphore.GetValue() != value)
            CurrentThread::Yield();
    }

    // Half the threads signal, half wait, the same number of times each;
    // the cap is high enough never to drop a signal.
    class BalancedSignalsFixture : public MultiThreadedTestFixture
    {
    public:
        enum
        {
            kOperationsPerThread = 20000
        };

        BalancedSignalsFixture()
            : MultiThreadedTestFixture(8, GetStartProcessor(), 0, 0)
            , m_Semaphore(1u << 20)
        {
        }

        void ThreadFunc(unsigned long threadIndex) override
        {
            for (int i = 0; i < kOperationsPerThread; ++i)
            {
                if (threadIndex % 2 == 0)
                    m_Semaphore.Signal(1);
                else
                    m_Semaphore.WaitForSignal();
            }
        }

        CappedSemaphore m_Semaphore;
    };

    // One signaller keeps a cap-1 semaphore topped up until every waiter has
    // taken its share: signals beyond the cap are dropped, none is lost.
    class CappedHandOverFixture : public MultiThreadedTestFixture
    {
    public:
        enum
        {
            kWaitsPerThread = 5000
        };

        CappedHandOverFixture()
            : MultiThreadedTestFixture(5, GetStartProcessor(), 0, 0)
            , m_Semaphore(1)
            , m_Finished(0)
            , m_AboveCap(0)
        {
        }

        void ThreadFunc(unsigned long threadIndex) override
        {
            if (threadIndex == 0)
            {
                while (atomic_load(&m_Finished) < static_cast<int>(GetThreadsCount()) - 1)
                {
                    m_Semaphore.Signal(2);
                    if (m_Semaphore.GetValue() > 1)
                        atomic_fetch_add(&m_AboveCap, 1);
                    CurrentThread::Yield();
                }
                return;
            }
            for (int i = 0; i < kWaitsPerThread; ++i)
                m_Semaphore.WaitForSignal();
            atomic_fetch_add(&m_Finished, 1);
        }

        CappedSemaphore m_Semaphore;
        int m_Finished;
        int m_AboveCap;
    };
}

using namespace CappedSemaphoreTestsDetail;

UNIT_TEST_SUITE(CappedSemaphore)
{
    TEST(Signal_AtTheCap_AddsNothing)
    {
        CappedSemaphore semaphore(1);
        CHECK_EQUAL(1, semaphore.Signal(1));
        CHECK_EQUAL(0, semaphore.Signal(1));
        CHECK_EQUAL(0, semaphore.Signal(1));
        CHECK_EQUAL(1, semaphore.GetValue());
        semaphore.WaitForSignal();
        CHECK_EQUAL(0, semaphore.GetValue());
    }

    TEST(Signal_AboveTheCap_AddsOnlyUpToIt)
    {
        CappedSemaphore semaphore(4);
        CHECK_EQUAL(3, semaphore.Signal(3));
        CHECK_EQUAL(1, semaphore.Signal(8));
        CHECK_EQUAL(4, semaphore.GetValue());
    }

    TEST(Wait_WithoutSignal_SleepsUntilOneComes)
    {
        CappedSemaphore semaphore(1);
        semaphore.Signal(1);
        semaphore.WaitForSignal();

        Waiters waiters = { &semaphore, 0 };
        Thread thread;
        thread.Run(&WaitOnce, &waiters);
        WaitUntilValue(semaphore, -1);
        CHECK_EQUAL(0, atomic_load(&waiters.woken));
        CHECK_EQUAL(1, semaphore.Signal(1));
        thread.WaitForExit();
        CHECK_EQUAL(1, waiters.woken);
        CHECK_EQUAL(0, semaphore.GetValue());
    }

    TEST(Signal_WithThreeSleepers_WakesAsManyAsItRaises)
    {
        CappedSemaphore semaphore(1);
        Waiters waiters = { &semaphore, 0 };
        Thread threads[3];
        for (Thread& thread : threads)
            thread.Run(&WaitOnce, &waiters);
        WaitUntilValue(semaphore, -3);

        CHECK_EQUAL(2, semaphore.Signal(2));
        CHECK_EQUAL(-1, semaphore.GetValue());
        while (atomic_load(&waiters.woken) < 2)
            CurrentThread::Yield();

        CHECK_EQUAL(1, semaphore.Signal(1));
        for (Thread& thread : threads)
            thread.WaitForExit();
        CHECK_EQUAL(3, waiters.woken);
        CHECK_EQUAL(0, semaphore.GetValue());
    }
}

INTEGRATION_TEST_SUITE(CappedSemaphoreThreads)
{
    // Finishing at all shows that no wake-up was lost.
    TEST_FIXTURE(BalancedSignalsFixture, BalancedSignalsAndWaits_EndAtZero)
    {
        Run();
        CHECK_EQUAL(0, m_Semaphore.GetValue());
    }

    TEST_FIXTURE(CappedHandOverFixture, CappedSignalsFromOneThread_ReleaseEveryWaiter)
    {
        Run();
        CHECK_EQUAL(0, m_AboveCap);
        CHECK(m_Semaphore.GetValue() >= 0);
        CHECK(m_Semaphore.GetValue() <= 1);
    }
}
