#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Threads/SimpleLock.h"

#include <stdint.h>

namespace LockStressTestsDetail
{
    // How a lock is taken for reading and for writing; the exclusive locks
    // take readers exclusively too.
    struct ReadWriteLockPolicy
    {
        typedef ReadWriteLock Lock;
        static void ReadLock(Lock& lock) { lock.ReadLock(); }
        static void ReadUnlock(Lock& lock) { lock.ReadUnlock(); }
        static void WriteLock(Lock& lock) { lock.WriteLock(); }
        static void WriteUnlock(Lock& lock) { lock.WriteUnlock(); }
    };

    struct ReadWriteSpinLockPolicy
    {
        typedef ReadWriteSpinLock Lock;
        static void ReadLock(Lock& lock) { lock.ReadLock(); }
        static void ReadUnlock(Lock& lock) { lock.ReadUnlock(); }
        static void WriteLock(Lock& lock) { lock.WriteLock(); }
        static void WriteUnlock(Lock& lock) { lock.WriteUnlock(); }
    };

    template<typename ExclusiveLock>
    struct ExclusiveLockPolicy
    {
        typedef ExclusiveLock Lock;
        static void ReadLock(Lock& lock) { lock.Lock(); }
        static void ReadUnlock(Lock& lock) { lock.Unlock(); }
        static void WriteLock(Lock& lock) { lock.Lock(); }
        static void WriteUnlock(Lock& lock) { lock.Unlock(); }
    };

    typedef ExclusiveLockPolicy<Mutex> MutexPolicy;
    typedef ExclusiveLockPolicy<SimpleLock> SimpleLockPolicy;

    struct WritersAndReaders
    {
        int writers;
        int readers;
    };

    void WriterReaderMixes(Testing::TestCaseEmitter<WritersAndReaders>& emitter)
    {
        emitter.WithName("45Writers5Readers").WithValues(WritersAndReaders{ 45, 5 });
        emitter.WithName("25Writers25Readers").WithValues(WritersAndReaders{ 25, 25 });
        emitter.WithName("5Writers45Readers").WithValues(WritersAndReaders{ 5, 45 });
    }

    // Writers stamp every word of a record with one value, a word at a time
    // and yielding half-way; a reader that finds two different words saw a
    // half-done update. The words are plain memory: the sanitizer sees any
    // access the lock failed to order.
    template<typename Policy>
    class TornUpdateFixture : public MultiThreadedTestFixture
    {
    public:
        enum
        {
            kWords = 16,
            kUpdatesPerWriter = 200,
            kReadsPerReader = 400
        };

        TornUpdateFixture()
            : MultiThreadedTestFixture(0, GetStartProcessor(), 0, 0)
            , m_Writers(0)
            , m_WritersDone(0)
            , m_TornReads(0)
            , m_Reads(0)
        {
            for (uint64_t& word : m_Record)
                word = 0;
        }

        void ThreadFunc(unsigned long threadIndex) override
        {
            if (static_cast<int>(threadIndex) < m_Writers)
                Write(threadIndex);
            else
                Read();
        }

        void RunMix(const WritersAndReaders& mix)
        {
            m_Writers = mix.writers;
            SetThreadCount(static_cast<size_t>(mix.writers + mix.readers));
            Run();
            CHECK_EQUAL(0, atomic_load(&m_TornReads));
            CHECK_EQUAL(static_cast<long long>(mix.readers) * kReadsPerReader, atomic_load(&m_Reads));
            CHECK_EQUAL(m_Writers, atomic_load(&m_WritersDone));
            for (int w = 1; w < kWords; ++w)
                CHECK_EQUAL(m_Record[0], m_Record[w]);
        }

    private:
        void Write(unsigned long threadIndex)
        {
            for (uint64_t update = 1; update <= kUpdatesPerWriter; ++update)
            {
                const uint64_t stamp = (static_cast<uint64_t>(threadIndex + 1) << 32) | update;
                Policy::WriteLock(m_Lock);
                for (int w = 0; w < kWords; ++w)
                {
                    m_Record[w] = stamp;
                    if (w == kWords / 2)
                        CurrentThread::Yield();
                }
                Policy::WriteUnlock(m_Lock);
            }
            atomic_fetch_add(&m_WritersDone, 1);
        }

        // A fixed number of looks, with a gap after each: the spin lock has
        // no writer preference, so readers that never stopped could keep the
        // writers out for good.
        void Read()
        {
            for (int look = 0; look < kReadsPerReader; ++look)
            {
                Policy::ReadLock(m_Lock);
                const uint64_t first = m_Record[0];
                bool torn = false;
                for (int w = 1; w < kWords; ++w)
                    torn = torn || m_Record[w] != first;
                Policy::ReadUnlock(m_Lock);
                if (torn)
                    atomic_fetch_add(&m_TornReads, 1);
                atomic_fetch_add(&m_Reads, 1);
                CurrentThread::Yield();
            }
        }

        typename Policy::Lock m_Lock;
        int m_Writers;
        int m_WritersDone;
        int m_TornReads;
        long long m_Reads;
        uint64_t m_Record[kWords];
    };
}

INTEGRATION_TEST_SUITE(LockStress)
{
    using namespace LockStressTestsDetail;

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(TornUpdateFixture<T>, ReadersNeverSeeAHalfDoneUpdate, WriterReaderMixes, (WritersAndReaders mix),
        ReadWriteLockPolicy, ReadWriteSpinLockPolicy, MutexPolicy, SimpleLockPolicy)
    {
        this->RunMix(mix);
    }
}
