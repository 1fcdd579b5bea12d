#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
    // N threads pass counts around until the shared budget is spent; the
    // semaphore starts with one count per thread.
    template<typename SemaphoreType, int N>
    class SemaphoreTestFixtureBase : public MultiThreadedTestFixture
    {
    public:
        SemaphoreTestFixtureBase()
            : MultiThreadedTestFixture(N, GetStartProcessor(), 65536, 0)
            , m_PassBudget(10000)
        {
        }

        void StressTestModeInit() override { m_PassBudget = 10000000; }

        void Before() override
        {
            for (size_t i = 0; i < GetThreadsCount(); ++i)
                m_Semaphore.Signal();
        }

        void ThreadFunc(unsigned long) override
        {
            while (atomic_fetch_sub(&m_PassBudget, 1) - 1 > 0)
            {
                WaitOnce();
                m_Semaphore.Signal();
            }
        }

        // Every pass gave back the count it took: exactly one per thread is
        // left, so a lost or an extra signal fails here instead of hanging.
        void After() override
        {
            size_t left = 0;
            while (left <= GetThreadsCount() && m_Semaphore.WaitForSignal(0))
                ++left;
            CHECK_EQUAL(GetThreadsCount(), left);
        }

    protected:
        virtual void WaitOnce() { m_Semaphore.WaitForSignal(); }

        int m_PassBudget;
        SemaphoreType m_Semaphore;
    };

    // The same pass loop with waits of TimeoutMs, retried until they succeed.
    template<typename SemaphoreType, int N, int TimeoutMs>
    class SemaphoreTimeoutTestFixtureBase : public SemaphoreTestFixtureBase<SemaphoreType, N>
    {
    protected:
        void WaitOnce() override
        {
            while (!this->m_Semaphore.WaitForSignal(TimeoutMs))
            {
            }
        }
    };

    typedef SemaphoreTestFixtureBase<Semaphore, 1> SemaphoreFixture1;
    typedef SemaphoreTestFixtureBase<Semaphore, 2> SemaphoreFixture2;
    typedef SemaphoreTestFixtureBase<Semaphore, 4> SemaphoreFixture4;
    typedef SemaphoreTestFixtureBase<Semaphore, 8> SemaphoreFixture8;
    typedef SemaphoreTimeoutTestFixtureBase<Semaphore, 1, -1> SemaphoreTimeoutMinus1Fixture1;
    typedef SemaphoreTimeoutTestFixtureBase<Semaphore, 8, -1> SemaphoreTimeoutMinus1Fixture8;
    typedef SemaphoreTimeoutTestFixtureBase<Semaphore, 1, 0> SemaphoreTimeoutZeroFixture1;
    typedef SemaphoreTimeoutTestFixtureBase<Semaphore, 8, 0> SemaphoreTimeoutZeroFixture8;
    typedef SemaphoreTimeoutTestFixtureBase<Semaphore, 1, 10> SemaphoreTimeoutTenFixture1;
    typedef SemaphoreTimeoutTestFixtureBase<Semaphore, 8, 10> SemaphoreTimeoutTenFixture8;
}

UNIT_TEST_SUITE(Semaphore)
{
    // A lost count would hang them; the count left is checked after the run.
    TEST_FIXTURE(SemaphoreFixture1, Semaphore_WaitSignal_NoContention_Works)
    {
        Run();
    }

    TEST_FIXTURE(SemaphoreFixture2, Semaphore_WaitSignal_2Threads_Works)
    {
        Run();
    }

    TEST_FIXTURE(SemaphoreFixture4, Semaphore_WaitSignal_4Threads_Works)
    {
        Run();
    }

    TEST_FIXTURE(SemaphoreFixture8, Semaphore_WaitSignal_8Threads_Works)
    {
        Run();
    }
}

UNIT_TEST_SUITE(SemaphoreTimeout)
{
    TEST(SemaphoreTimeout_ZeroTimoutOnUnsignalled_ReturnsUnsignalled)
    {
        Semaphore semaphore;
        CHECK_EQUAL(false, semaphore.WaitForSignal(0));
    }

    TEST(SemaphoreTimeout_TenMsTimoutOnUnsignalled_ReturnsUnsignalled)
    {
        Semaphore semaphore;
        CHECK_EQUAL(false, semaphore.WaitForSignal(10));
    }

    TEST(SemaphoreTimeout_ZeroTimoutOnSignalled_ReturnsSignalled)
    {
        Semaphore semaphore;
        semaphore.Signal();
        CHECK_EQUAL(true, semaphore.WaitForSignal(0));
    }

    TEST(SemaphoreTimeout_TenMsTimoutOnSignalled_ReturnsSignalled)
    {
        Semaphore semaphore;
        semaphore.Signal();
        CHECK_EQUAL(true, semaphore.WaitForSignal(10));
    }

    TEST(SemaphoreTimeout_DefaultTimoutOnSignalled_ReturnsSignalled)
    {
        Semaphore semaphore;
        semaphore.Signal();
        CHECK_EQUAL(true, semaphore.WaitForSignal());
    }

    TEST_FIXTURE(SemaphoreTimeoutMinus1Fixture1, SemaphoreTimeoutMinus1_WaitSignal_NoContention_Works)
    {
        Run();
    }

    TEST_FIXTURE(SemaphoreTimeoutMinus1Fixture8, SemaphoreTimeoutMinus1_WaitSignal_8Threads_Works)
    {
        Run();
    }

    TEST_FIXTURE(SemaphoreTimeoutZeroFixture1, SemaphoreTimeoutZero_WaitSignal_NoContention_Works)
    {
        Run();
    }

    TEST_FIXTURE(SemaphoreTimeoutZeroFixture8, SemaphoreTimeoutZero_WaitSignal_8Threads_Works)
    {
        Run();
    }

    TEST_FIXTURE(SemaphoreTimeoutTenFixture1, SemaphoreTimeoutTen_WaitSignal_NoContention_Works)
    {
        Run();
    }

    TEST_FIXTURE(SemaphoreTimeoutTenFixture8, SemaphoreTimeoutTen_WaitSignal_8Threads_Works)
    {
        Run();
    }
}
