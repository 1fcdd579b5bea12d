#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/MultiWriterSingleReaderAtomicCircularBuffer.h"

#include <stdint.h>
#include <string.h>

namespace MultiWriterSingleReaderAtomicCircularBufferThreadingTestsDetail
{
    // Writers publish numbered records of varying size while the test
    // thread reads; each writer's records must come out complete and in its
    // own order.
    class ManyWritersFixture : public MultiThreadedTestFixture
    {
    public:
        enum
        {
            kWriters = 4,
            kRecordsPerWriter = 5000,
            kMaxWords = 12
        };

        ManyWritersFixture()
            : MultiThreadedTestFixture(kWriters, GetStartProcessor(), 0, 0)
            , m_Buffer(4096)
            , m_WritersDone(0)
        {
        }

        void ThreadFunc(unsigned long threadIndex) override
        {
            uint32_t words[kMaxWords];
            for (uint32_t sequence = 0; sequence < kRecordsPerWriter; ++sequence)
            {
                const uint32_t count = 2 + sequence % (kMaxWords - 1);
                words[0] = static_cast<uint32_t>(threadIndex);
                for (uint32_t w = 1; w < count; ++w)
                    words[w] = sequence + w;
                void* handle;
                while ((handle = m_Buffer.ReserveSpaceForData(static_cast<int32_t>(count * 4))) == nullptr)
                    CurrentThread::Yield();
                // Filled in two pieces to exercise the offset copies.
                m_Buffer.CopyDataToBuffer(handle, words, 0, 4);
                m_Buffer.CopyDataAndMakeAvailableForRead(handle, words + 1, 4, (count - 1) * 4);
            }
            atomic_fetch_add(&m_WritersDone, 1);
        }

        void Before() override
        {
            for (uint32_t& next : m_NextSequence)
                next = 0;
            m_Mismatches = 0;
        }

        // Runs on the test thread while the writers work.
        void Drain()
        {
            uint32_t words[kMaxWords];
            for (;;)
            {
                const int32_t size = m_Buffer.GetNextPayloadSize();
                if (size == 0)
                {
                    if (atomic_load(&m_WritersDone) == kWriters && m_Buffer.GetNextPayloadSize() == 0)
                        return;
                    CurrentThread::Yield();
                    continue;
                }
                m_Buffer.ReadNextPayload(words, static_cast<uint32_t>(size));
                const uint32_t writer = words[0];
                const uint32_t count = static_cast<uint32_t>(size) / 4;
                if (writer >= kWriters)
                {
                    ++m_Mismatches;
                    continue;
                }
                const uint32_t sequence = m_NextSequence[writer]++;
                bool good = count == 2 + sequence % (kMaxWords - 1);
                for (uint32_t w = 1; good && w < count; ++w)
                    good = words[w] == sequence + w;
                if (!good)
                    ++m_Mismatches;
            }
        }

        MultiWriterSingleReaderAtomicCircularBuffer m_Buffer;
        int m_WritersDone;
        uint32_t m_NextSequence[kWriters];
        int m_Mismatches;
    };
}

using namespace MultiWriterSingleReaderAtomicCircularBufferThreadingTestsDetail;

UNIT_TEST_SUITE(MultiWriterSingleReaderAtomicCircularBufferSizes)
{
    TEST(SizeNotAPowerOfTwo_IsRoundedUp)
    {
        MultiWriterSingleReaderAtomicCircularBuffer rounded(1000);
        CHECK_EQUAL(1024u, rounded.GetSize());
        MultiWriterSingleReaderAtomicCircularBuffer exact(512);
        CHECK_EQUAL(512u, exact.GetSize());
        MultiWriterSingleReaderAtomicCircularBuffer tiny(0);
        CHECK_EQUAL(8u, tiny.GetSize());
    }

    TEST(ReadNextPayload_OnAnEmptyRing_LeavesTheDestination)
    {
        MultiWriterSingleReaderAtomicCircularBuffer buffer(64);
        uint32_t destination = 0xDEADBEEF;
        CHECK(!buffer.ReadNextPayload(&destination, 4));
        CHECK_EQUAL(0xDEADBEEFu, destination);
        CHECK_EQUAL(0, buffer.GetNextPayloadSize());
    }
}

INTEGRATION_TEST_SUITE(MultiWriterSingleReaderAtomicCircularBufferThreads)
{
    TEST_FIXTURE(ManyWritersFixture, ManyWriters_OneReader_EveryRecordInItsWritersOrder)
    {
        Before();
        StartWorkerThreads();
        Drain();
        WaitForThreads();
        CHECK_EQUAL(0, m_Mismatches);
        for (uint32_t next : m_NextSequence)
            CHECK_EQUAL(static_cast<uint32_t>(kRecordsPerWriter), next);
    }
}
