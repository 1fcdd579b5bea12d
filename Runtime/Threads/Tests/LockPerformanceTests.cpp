#include "Runtime/Testing/MultiThreadedPerformanceTestFixture.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Threads/SimpleLock.h"
#include "Runtime/Threads/Thread.h"

namespace LockPerformanceTestsDetail
{
    struct SimpleLockPolicy
    {
        typedef SimpleLock Lock;
        typedef SimpleLock::AutoLock Guard;
        static const int kTotalIterations = 50000;
    };

    struct MutexPolicy
    {
        typedef Mutex Lock;
        typedef Mutex::AutoLock Guard;
        static const int kTotalIterations = 50000;
    };

    struct ReadWriteSpinLockPolicy
    {
        typedef ReadWriteSpinLock Lock;
        typedef AutoWriteLockT<ReadWriteSpinLock> Guard;
        static const int kTotalIterations = 100000;
    };

    // Each worker takes the lock, pauses inside, lets go and pauses outside.
    template<typename Lock, typename Guard>
    class LockTypeTest : public MultiThreadedPerformanceTestFixture
    {
    public:
        LockTypeTest(int threads, int totalIterations, unsigned int pausesInside, unsigned int pausesOutside)
            : MultiThreadedPerformanceTestFixture(static_cast<size_t>(threads), GetStartProcessor(), 0)
            , m_IterationsPerThread(totalIterations / threads)
            , m_PausesInside(pausesInside)
            , m_PausesOutside(pausesOutside)
        {
        }

        void ThreadFunc(unsigned long) override
        {
            PERFORMANCE_TEST_LOOP(m_IterationsPerThread, -1)
            {
                {
                    Guard guard(m_Lock);
                    for (unsigned int i = 0; i < m_PausesInside; ++i)
                        Thread::YieldProcessor();
                }
                for (unsigned int i = 0; i < m_PausesOutside; ++i)
                    Thread::YieldProcessor();
            }
        }

    private:
        int m_IterationsPerThread;
        unsigned int m_PausesInside;
        unsigned int m_PausesOutside;
        Lock m_Lock;
    };

    void MultiThreadedExclusiveLock(Testing::TestCaseEmitter<int, unsigned int, unsigned int>& emitter)
    {
        emitter.WithValues(1, 0u, 0u);
        emitter.WithValues(2, 200u, 200u);
        emitter.WithValues(4, 200u, 200u);
        emitter.WithValues(8, 200u, 200u);
    }
}

PERFORMANCE_TEST_SUITE(LockPerformance)
{
    using namespace LockPerformanceTestsDetail;

    TEMPLATED_PARAMETRIC_TEST(ExclusiveLock, MultiThreadedExclusiveLock, (int threads, unsigned int pausesInside, unsigned int pausesOutside),
        SimpleLockPolicy, MutexPolicy, ReadWriteSpinLockPolicy)
    {
        LockTypeTest<typename T::Lock, typename T::Guard> fixture(threads, T::kTotalIterations, pausesInside, pausesOutside);
        fixture.Run();
    }
}
