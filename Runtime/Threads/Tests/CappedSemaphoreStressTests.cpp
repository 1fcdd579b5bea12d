#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CappedSemaphore.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"

#include <stdint.h>

namespace CappedSemaphoreStressTestsDetail
{
    int SemaphoreInternalGetValue(const CappedSemaphore& semaphore)
    {
        return static_cast<int>(semaphore.GetValue());
    }

    // Thread 0 signals, the others wait (and now and then signal); all draw
    // the same random sequence. Every operation is bracketed by probes that
    // count values outside [-threads, threads].
    class CappedSemaphoreStressFixture : public MultiThreadedTestFixture
    {
    public:
        CappedSemaphoreStressFixture()
            : MultiThreadedTestFixture(GetSuggestedThreadsCount(), GetStartProcessor(), 65536, 0)
            , m_Semaphore(nullptr)
            , m_FinishedThreads(0)
            , m_ThreadCount(0)
            , m_OperationsLeft(0)
            , m_TotalSignalled(0)
            , m_WaitsStarted(0)
            , m_BelowRange(0)
            , m_AboveCap(0)
            , m_Details(nullptr)
        {
        }

        void Before() override
        {
            m_ThreadCount = static_cast<int>(GetThreadsCount());
            m_Semaphore = new CappedSemaphore(static_cast<uint32_t>(m_ThreadCount));
        }

        void ThreadFunc(unsigned long threadIndex) override
        {
            Rand random(0);
            if (threadIndex == 0)
            {
                while (atomic_load(&m_OperationsLeft) > 0)
                {
                    const int a = RangedRandomImplInt32(random, 0, 100);
                    const int b = RangedRandomImplInt32(random, 0, 100);
                    if (a <= 4)
                    {
                        SignalAndCount(b >= 20 ? 1 : 2 * m_ThreadCount);
                        atomic_fetch_sub(&m_OperationsLeft, 1);
                    }
                    CurrentThread::Yield();
                }
                // Waiters may still sleep: keep signalling until they are all done.
                while (atomic_load(&m_FinishedThreads) < m_ThreadCount - 1)
                {
                    RangedRandomImplInt32(random, 0, 100);
                    RangedRandomImplInt32(random, 0, 100);
                    SignalAndCount(1);
                    CurrentThread::Yield();
                }
            }
            else
            {
                while (atomic_load(&m_OperationsLeft) > 0)
                {
                    Probe();
                    atomic_fetch_add(&m_WaitsStarted, 1);
                    m_Semaphore->WaitForSignal();
                    Probe();
                    const int a = RangedRandomImplInt32(random, 0, 100);
                    const int b = RangedRandomImplInt32(random, 0, 100);
                    if (a == 0)
                        SignalAndCount(b >= 5 ? 1 : 2 * m_ThreadCount);
                    Probe();
                    atomic_fetch_sub(&m_OperationsLeft, 1);
                }
            }
            atomic_fetch_add(&m_FinishedThreads, 1);
        }

        void After() override
        {
            CHECK_EQUAL(atomic_load(&m_TotalSignalled) - atomic_load(&m_WaitsStarted), static_cast<long long>(SemaphoreInternalGetValue(*m_Semaphore)));
            CHECK_EQUAL(0, atomic_load(&m_BelowRange));
            CHECK_EQUAL(0, atomic_load(&m_AboveCap));
            delete m_Semaphore;
            m_Semaphore = nullptr;
        }

        void RunWith(int threadCount, long long operations)
        {
            m_Details = *UnitTest::CurrentTest::Details();
            SetThreadCount(static_cast<size_t>(threadCount));
            m_OperationsLeft = operations;
            Run();
        }

    private:
        void Probe()
        {
            const int value = SemaphoreInternalGetValue(*m_Semaphore);
            if (value > m_ThreadCount)
                atomic_fetch_add(&m_AboveCap, 1);
            if (value < -m_ThreadCount)
                atomic_fetch_add(&m_BelowRange, 1);
        }

        void SignalAndCount(int count)
        {
            Probe();
            const int added = m_Semaphore->Signal(count);
            Probe();
            if (added > 0)
                atomic_fetch_add(&m_TotalSignalled, added);
        }

        CappedSemaphore* m_Semaphore;
        long long m_FinishedThreads;
        int m_ThreadCount;
        long long m_OperationsLeft;
        long long m_TotalSignalled;
        long long m_WaitsStarted;
        long long m_BelowRange;
        long long m_AboveCap;
        const UnitTest::TestDetails* m_Details;
    };

    void AllCappedSemaphoreStressTests(Testing::TestCaseEmitter<int>& emitter)
    {
        for (int threads = 2; threads <= 16; ++threads)
            emitter.WithValues(threads);
    }
}

using namespace CappedSemaphoreStressTestsDetail;

INTEGRATION_TEST_SUITE(CappedSemaphoreRandom)
{
    TEST_FIXTURE(CappedSemaphoreStressFixture, Random_Quick)
    {
        RunWith(8, 10000);
    }
}

STRESS_TEST_SUITE(CappedSemaphoreRandomStress)
{
    PARAMETRIC_TEST_FIXTURE(CappedSemaphoreStressFixture, Random_Long, AllCappedSemaphoreStressTests, int threads)
    {
        RunWith(threads, threads * 10000ll);
    }
}
