#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

#include <stdint.h>

UNIT_TEST_SUITE(ReadWriteSpinLock)
{
    class RWLockTestFixture
    {
    public:
        enum : uint32_t
        {
            kInitialValue = 0xABABABAB,
            kWrittenValue = 0xF1F1F1F1
        };

        RWLockTestFixture()
            : m_Value(kInitialValue)
            , m_ReadValue(0)
        {
            m_ReaderThread.Run(&ReaderThreadFunc, this, 0, -1);
            m_WriterThread.Run(&WriterThreadFunc, this, 0, -1);
        }

        virtual ~RWLockTestFixture()
        {
            m_ReaderThread.SignalQuit();
            m_WriterThread.SignalQuit();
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
                fixture->m_Value = kWrittenValue;
                fixture->m_Lock.WriteUnlock();
                fixture->m_WriterDone.Signal();
            }
            return nullptr;
        }

        ReadWriteSpinLock m_Lock;
        Thread m_ReaderThread;
        Thread m_WriterThread;
        Semaphore m_ReaderStart;
        Semaphore m_ReaderDone;
        Semaphore m_WriterStart;
        Semaphore m_WriterDone;
        uint32_t m_Value;
        uint32_t m_ReadValue;
    };

    // Each thread takes its lock once, reports it and holds it until
    // released; the destructor lets both pass through whether used or not.
    class RWTryLockTestFixture
    {
    public:
        RWTryLockTestFixture()
        {
            m_ReaderThread.Run(&ReaderThreadFunc, this, 0, -1);
            m_WriterThread.Run(&WriterThreadFunc, this, 0, -1);
        }

        virtual ~RWTryLockTestFixture()
        {
            m_ReaderStart.Signal();
            m_WriterStart.Signal();
            m_ReaderRelease.Signal();
            m_WriterRelease.Signal();
            m_ReaderThread.WaitForExit(true);
            m_WriterThread.WaitForExit(true);
        }

    protected:
        static void* ReaderThreadFunc(void* userData)
        {
            RWTryLockTestFixture* fixture = static_cast<RWTryLockTestFixture*>(userData);
            fixture->m_ReaderStart.WaitForSignal();
            fixture->m_Lock.ReadLock();
            fixture->m_ReaderLocked.Signal();
            fixture->m_ReaderRelease.WaitForSignal();
            fixture->m_Lock.ReadUnlock();
            return nullptr;
        }

        static void* WriterThreadFunc(void* userData)
        {
            RWTryLockTestFixture* fixture = static_cast<RWTryLockTestFixture*>(userData);
            fixture->m_WriterStart.WaitForSignal();
            fixture->m_Lock.WriteLock();
            fixture->m_WriterLocked.Signal();
            fixture->m_WriterRelease.WaitForSignal();
            fixture->m_Lock.WriteUnlock();
            return nullptr;
        }

        ReadWriteSpinLock m_Lock;
        Thread m_ReaderThread;
        Thread m_WriterThread;
        Semaphore m_ReaderStart;
        Semaphore m_ReaderLocked;
        Semaphore m_ReaderRelease;
        Semaphore m_WriterStart;
        Semaphore m_WriterLocked;
        Semaphore m_WriterRelease;
    };

    TEST_FIXTURE(RWLockTestFixture, ReadLock_DoesntBlockReaders)
    {
        m_Lock.ReadLock();
        CHECK_EQUAL(0u, m_ReadValue);
        m_ReaderStart.Signal();
        m_ReaderDone.WaitForSignal();
        CHECK_EQUAL(kInitialValue, m_Value);
        CHECK_EQUAL(kInitialValue, m_ReadValue);
        m_Lock.ReadUnlock();
    }

    TEST_FIXTURE(RWLockTestFixture, ReadLock_BlocksWriters)
    {
        m_Lock.ReadLock();
        m_WriterStart.Signal();
        CurrentThread::SleepForSeconds(0.01);
        CHECK_EQUAL(kInitialValue, m_Value);
        m_Lock.ReadUnlock();
        m_WriterDone.WaitForSignal();
        CHECK_EQUAL(kWrittenValue, m_Value);
    }

    TEST_FIXTURE(RWLockTestFixture, WriteLock_BlocksReaders)
    {
        m_Lock.WriteLock();
        m_ReaderStart.Signal();
        CurrentThread::SleepForSeconds(0.01);
        CHECK_EQUAL(kInitialValue, m_Value);
        CHECK_EQUAL(0u, m_ReadValue);
        m_Value = kWrittenValue;
        m_Lock.WriteUnlock();
        m_ReaderDone.WaitForSignal();
        CHECK_EQUAL(kWrittenValue, m_ReadValue);
    }

    TEST_FIXTURE(RWLockTestFixture, WriteLock_BlocksWriters)
    {
        m_Lock.WriteLock();
        m_WriterStart.Signal();
        CurrentThread::SleepForSeconds(0.01);
        CHECK_EQUAL(kInitialValue, m_Value);
        CHECK_EQUAL(0u, m_ReadValue);
        m_Value = 0;
        m_Lock.WriteUnlock();
        m_WriterDone.WaitForSignal();
        CHECK_EQUAL(kWrittenValue, m_Value);
    }

    TEST_FIXTURE(RWTryLockTestFixture, TryReadLock_WhenNotLocked_ReturnsTrue)
    {
        const bool result = m_Lock.TryReadLock();
        CHECK(result);
        m_Lock.ReadUnlock();
    }

    TEST_FIXTURE(RWTryLockTestFixture, TryReadLock_WhenReadLocked_ReturnsTrue)
    {
        m_ReaderStart.Signal();
        m_ReaderLocked.WaitForSignal();
        const bool result = m_Lock.TryReadLock();
        CHECK(result);
        m_Lock.ReadUnlock();
    }

    TEST_FIXTURE(RWTryLockTestFixture, TryReadLock_WhenWriteLocked_ReturnsFalse)
    {
        m_WriterStart.Signal();
        m_WriterLocked.WaitForSignal();
        const bool result = m_Lock.TryReadLock();
        CHECK(!result);
    }

    TEST_FIXTURE(RWTryLockTestFixture, TryWriteLock_WhenNotLocked_ReturnsTrue)
    {
        const bool result = m_Lock.TryWriteLock();
        CHECK(result);
        m_Lock.WriteUnlock();
    }

    TEST_FIXTURE(RWTryLockTestFixture, TryWriteLock_WhenReadLocked_ReturnsFalse)
    {
        m_ReaderStart.Signal();
        m_ReaderLocked.WaitForSignal();
        const bool result = m_Lock.TryWriteLock();
        CHECK(!result);
    }

    TEST_FIXTURE(RWTryLockTestFixture, TryWriteLock_WhenWriteLocked_ReturnsFalse)
    {
        m_WriterStart.Signal();
        m_WriterLocked.WaitForSignal();
        const bool result = m_Lock.TryWriteLock();
        CHECK(!result);
    }
}
