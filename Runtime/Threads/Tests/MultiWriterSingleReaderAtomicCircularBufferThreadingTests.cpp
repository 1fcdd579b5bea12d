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

    TEST(RoundedSize_IsAPowerOfTwoBetween8AndTheCap)
    {
        struct Case { uint32_t requested; uint32_t rounded; };
        const Case cases[] =
        {
            { 0u, 8u }, { 8u, 8u }, { 9u, 16u }, { 1000u, 1024u }, { 1u << 30, 1u << 30 },
            { (1u << 30) + 1u, 1u << 31 }, { 1u << 31, 1u << 31 }, { (1u << 31) + 1u, 1u << 31 }, { 0xFFFFFFFFu, 1u << 31 },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.rounded, MultiWriterSingleReaderAtomicCircularBuffer::RoundedSize(c.requested));
    }

    // Moves the read offset of a 64-byte ring to 16, then asks for records
    // whose wrapped end would land before the reader.
    TEST(ReserveSpaceForData_RefusesARecordThatDoesNotFit)
    {
        MultiWriterSingleReaderAtomicCircularBuffer buffer(64);
        const uint8_t twelve[12] = {};
        uint8_t sink[12];
        void* first = buffer.ReserveSpaceForData(12);
        CHECK(first != nullptr);
        buffer.CopyDataAndMakeAvailableForRead(first, twelve, 0, sizeof(twelve));
        CHECK(buffer.ReadNextPayload(sink, sizeof(sink)));

        const int32_t refused[] = { 60, 64, 108, 124, 0x7FFFFFFF, -1, -100 };
        for (int32_t size : refused)
            CHECK(buffer.ReserveSpaceForData(size) == nullptr);
        // The largest record that fits: 64 - 1 free byte, rounded down to the 4-byte record grain.
        void* largest = buffer.ReserveSpaceForData(56);
        CHECK(largest != nullptr);
        CHECK(buffer.ReserveSpaceForData(0) == nullptr);
    }

    TEST(ReadNextPayload_CopiesAtMostTheSizeAsked)
    {
        MultiWriterSingleReaderAtomicCircularBuffer buffer(64);
        const uint8_t payload[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
        for (int record = 0; record < 2; ++record)
        {
            void* handle = buffer.ReserveSpaceForData(sizeof(payload));
            CHECK(handle != nullptr);
            if (handle != nullptr)
                buffer.CopyDataAndMakeAvailableForRead(handle, payload, 0, sizeof(payload));
        }
        uint8_t destination[8] = { 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA };
        CHECK(buffer.ReadNextPayload(destination, 4));
        const uint8_t expected[8] = { 1, 2, 3, 4, 0xAA, 0xAA, 0xAA, 0xAA };
        CHECK_ARRAY_EQUAL(expected, destination, 8);
        // The short read consumed the whole first record.
        CHECK_EQUAL(12, buffer.GetNextPayloadSize());
        uint8_t second[12] = {};
        CHECK(buffer.ReadNextPayload(second, sizeof(second)));
        CHECK_ARRAY_EQUAL(payload, second, 12);
        CHECK_EQUAL(0, buffer.GetNextPayloadSize());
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
