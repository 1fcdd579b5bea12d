#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

#include <stdint.h>

namespace
{
    // A reader and a writer thread that each make one locked access per
    // start signal and answer with a done signal.
    class RWLockTestFixture
    {
    public:
        RWLockTestFixture()
            : m_Value(11)
            , m_ReadValue(0)
        {
            m_ReaderThread.Run(&ReaderThreadFunc, this, 0, -1);
            m_WriterThread.Run(&WriterThreadFunc, this, 0, -1);
        }

        virtual ~RWLockTestFixture()
        {
            m_ReaderThread.SignalQuit();
            m_WriterThread.SignalQuit();
            // A thread blocked on its start semaphore makes one last pass.
            m_ReaderStart.Signal();
            m_WriterStart.Signal();
            m_ReaderThread.WaitForExit(true);
            m_WriterThread.WaitForExit(true);
        }

    protected:
        static void* ReaderThreadFunc(void* userData)
        {
            RWLockTestFixture* fixture = static_cast<RWLockTestFixture*>(userData);
            while (!fixture->m_ReaderThread.IsQuitSignaled())
            {
                fixture->m_ReaderStart.WaitForSignal();
                fixture->m_Lock.ReadLock();
                fixture->m_ReadValue = fixture->m_Value;
                fixture->m_Lock.ReadUnlock();
                fixture->m_ReaderDone.Signal();
            }
            return nullptr;
        }

        static void* WriterThreadFunc(void* userData)
        {
            RWLockTestFixture* fixture = static_cast<RWLockTestFixture*>(userData);
            while (!fixture->m_WriterThread.IsQuitSignaled())
            {
                fixture->m_WriterStart.WaitForSignal();
                fixture->m_Lock.WriteLock();
                fixture->m_Value = 127;
                fixture->m_Lock.WriteUnlock();
                fixture->m_WriterDone.Signal();
            }
            return nullptr;
        }

        ReadWriteLock m_Lock;
        Thread m_ReaderThread;
        Thread m_WriterThread;
        Semaphore m_ReaderStart;
        Semaphore m_ReaderDone;
        Semaphore m_WriterStart;
        Semaphore m_WriterDone;
        volatile int64_t m_Value;
        volatile int64_t m_ReadValue;
    };

    // 50 threads, the first P percent readers, all waiting for the start
    // flag; they stop once 1000 writes are done.
    template<unsigned int P>
    class RWLockBaseStressTestFixture
    {
    public:
        enum
        {
            kThreadCount = 50
        };

        RWLockBaseStressTestFixture()
            : m_LiveThreads(0)
            , m_Start(0)
        {
            for (int i = 0; i < kThreadCount; ++i)
            {
                m_Threads[i].SetPriority(kNormalPriority);
                const bool reader = i < static_cast<int>(kThreadCount * P / 100);
                m_Threads[i].Run(reader ? &ReaderThreadFunc : &WriterThreadFunc, this, 0, -1);
            }
            while (atomic_load(&m_LiveThreads) != kThreadCount)
                CurrentThread::SleepForSeconds(0.001);
        }

        virtual ~RWLockBaseStressTestFixture()
        {
            for (int i = 0; i < kThreadCount; ++i)
                m_Threads[i].WaitForExit(true);
        }

        virtual void ReaderFunc() = 0;
        virtual void WriterFunc() = 0;

    protected:
        static void* ReaderThreadFunc(void* userData)
        {
            RWLockBaseStressTestFixture* fixture = static_cast<RWLockBaseStressTestFixture*>(userData);
            atomic_fetch_add(&fixture->m_LiveThreads, 1);
            while (atomic_load(&fixture->m_Start) == 0)
                CurrentThread::SleepForSeconds(0);
            fixture->ReaderFunc();
            atomic_fetch_sub(&fixture->m_LiveThreads, 1);
            return nullptr;
        }

        static void* WriterThreadFunc(void* userData)
        {
            RWLockBaseStressTestFixture* fixture = static_cast<RWLockBaseStressTestFixture*>(userData);
            atomic_fetch_add(&fixture->m_LiveThreads, 1);
            while (atomic_load(&fixture->m_Start) == 0)
                CurrentThread::SleepForSeconds(0);
            fixture->WriterFunc();
            atomic_fetch_sub(&fixture->m_LiveThreads, 1);
            return nullptr;
        }

        void RunStress()
        {
            atomic_store(&m_Start, 1);
            while (atomic_load(&m_LiveThreads) != 0)
                CurrentThread::SleepForSeconds(0.001);
        }

        Thread m_Threads[kThreadCount];
        long long m_LiveThreads;
        long long m_Start;
    };

    template<typename Lock, unsigned int P>
    class BasicRWLockStressTestFixture : public RWLockBaseStressTestFixture<P>
    {
    public:
        BasicRWLockStressTestFixture()
            : m_WritesDone(0)
            , m_ReadersInside(0)
            , m_WritersInside(0)
            , m_MultipleWriterViolations(0)
            , m_ReadWhileWritingViolations(0)
            , m_WriteWhileReadingViolations(0)
        {
        }

        void ReaderFunc() override
        {
            for (;;)
            {
                m_Lock.ReadLock();
                atomic_fetch_add(&m_ReadersInside, 1);
                if (m_WritersInside > 0)
                    ++m_ReadWhileWritingViolations;
                if (m_WritesDone >= 1000)
                {
                    atomic_fetch_sub(&m_ReadersInside, 1);
                    m_Lock.ReadUnlock();
                    return;
                }
                CurrentThread::SleepForSeconds(0);
                atomic_fetch_sub(&m_ReadersInside, 1);
                m_Lock.ReadUnlock();
            }
        }

        void WriterFunc() override
        {
            for (;;)
            {
                m_Lock.WriteLock();
                ++m_WritersInside;
                if (atomic_load(&m_ReadersInside) > 0)
                    ++m_WriteWhileReadingViolations;
                if (m_WritersInside > 1)
                    ++m_MultipleWriterViolations;
                if (m_WritesDone >= 1000)
                {
                    --m_WritersInside;
                    m_Lock.WriteUnlock();
                    return;
                }
                ++m_WritesDone;
                CurrentThread::SleepForSeconds(0);
                --m_WritersInside;
                m_Lock.WriteUnlock();
            }
        }

        void RunAndCheck()
        {
            this->RunStress();
            CHECK_EQUAL(1000, m_WritesDone);
            CHECK_EQUAL(0, m_MultipleWriterViolations);
            CHECK_EQUAL(0, m_ReadWhileWritingViolations);
            CHECK_EQUAL(0, m_WriteWhileReadingViolations);
        }

    protected:
        Lock m_Lock;
        int m_WritesDone;
        int m_ReadersInside;
        int m_WritersInside;
        int m_MultipleWriterViolations;
        int m_ReadWhileWritingViolations;
        int m_WriteWhileReadingViolations;
    };

    typedef BasicRWLockStressTestFixture<ReadWriteLock, 10> RWLockStress10;
    typedef BasicRWLockStressTestFixture<ReadWriteLock, 50> RWLockStress50;
    typedef BasicRWLockStressTestFixture<ReadWriteLock, 90> RWLockStress90;
}

STRESS_TEST_SUITE(ReadWriteLockStress)
{
    // P is the share of readers: 5 readers and 45 writers here.
    TEST_FIXTURE(RWLockStress10, ReadWriteLock_With5Writers45Readers_LocksCorrectly)
    {
        RunAndCheck();
    }

    TEST_FIXTURE(RWLockStress50, ReadWriteLock_With25Writers25Readers_LocksCorrectly)
    {
        RunAndCheck();
    }

    // 45 readers and 5 writers.
    TEST_FIXTURE(RWLockStress90, ReadWriteLock_With45Writers5Readers_LocksCorrectly)
    {
        RunAndCheck();
    }
}

UNIT_TEST_SUITE(ReadWriteLock)
{
    TEST_FIXTURE(RWLockTestFixture, ReadLock_DoesntBlockReaders)
    {
        m_Lock.ReadLock();
        CHECK_EQUAL(0, static_cast<int64_t>(m_ReadValue));
        m_ReaderStart.Signal();
        m_ReaderDone.WaitForSignal();
        CHECK_EQUAL(11, static_cast<int64_t>(m_Value));
        CHECK_EQUAL(11, static_cast<int64_t>(m_ReadValue));
        m_Lock.ReadUnlock();
    }

    TEST_FIXTURE(RWLockTestFixture, ReadLock_BlocksWriters)
    {
        m_Lock.ReadLock();
        m_WriterStart.Signal();
        CHECK_EQUAL(11, static_cast<int64_t>(m_Value));
        m_Lock.ReadUnlock();
        m_WriterDone.WaitForSignal();
        CHECK_EQUAL(127, static_cast<int64_t>(m_Value));
    }

    TEST_FIXTURE(RWLockTestFixture, WriteLock_BlocksReaders)
    {
        m_Lock.WriteLock();
        m_ReaderStart.Signal();
        CHECK_EQUAL(11, static_cast<int64_t>(m_Value));
        CHECK_EQUAL(0, static_cast<int64_t>(m_ReadValue));
        m_Value = 127;
        m_Lock.WriteUnlock();
        m_ReaderDone.WaitForSignal();
        CHECK_EQUAL(127, static_cast<int64_t>(m_ReadValue));
    }

    TEST_FIXTURE(RWLockTestFixture, WriteLock_BlocksWriters)
    {
        m_Lock.WriteLock();
        m_WriterStart.Signal();
        CHECK_EQUAL(11, static_cast<int64_t>(m_Value));
        CHECK_EQUAL(0, static_cast<int64_t>(m_ReadValue));
        m_Value = 0;
        m_Lock.WriteUnlock();
        m_WriterDone.WaitForSignal();
        CHECK_EQUAL(127, static_cast<int64_t>(m_Value));
    }
}
