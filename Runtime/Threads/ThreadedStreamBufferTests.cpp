#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadedBlockAllocatingBuffer.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

#include <stdint.h>

namespace ThreadedStreamBufferTestsDetail
{
    struct alignas(16) Record16
    {
        uint8_t bytes[16];
    };

    struct alignas(64) Record64
    {
        uint8_t bytes[64];
    };

    template<typename Record>
    Record MakeCountingRecord()
    {
        Record record;
        for (size_t j = 0; j < sizeof(record.bytes); ++j)
            record.bytes[j] = static_cast<uint8_t>(j);
        return record;
    }

    size_t OffsetInBuffer(const void* value, const ThreadedStreamBuffer& buffer)
    {
        return static_cast<size_t>(static_cast<const char*>(value) - static_cast<const char*>(buffer.GetBuffer()));
    }

    // The wait callbacks are plain functions: they reach the running
    // fixture through these. A trickling side blocks on the other side's
    // "about to sleep" signal instead of spinning on a flag, so progress does
    // not depend on the scheduler preempting a spinning thread.
    struct ProduceConsumeFixtureState
    {
        static Semaphore* writerSleeps; // signalled each time the writer waits for space, and when it is done
        static Semaphore* readerSleeps; // signalled each time the reader waits for data
        static int writerFinished;
    };

    Semaphore* ProduceConsumeFixtureState::writerSleeps = nullptr;
    Semaphore* ProduceConsumeFixtureState::readerSleeps = nullptr;
    int ProduceConsumeFixtureState::writerFinished = 0;

    template<typename Buffer>
    struct BufferMember;

    template<>
    struct BufferMember<ThreadedStreamBuffer>
    {
        BufferMember() : buffer(kMemUtility) {}
        void Setup(size_t size) { buffer.Create(ThreadedStreamBuffer::kModeThreaded, size); }
        ThreadedStreamBuffer buffer;
    };

    template<>
    struct BufferMember<ThreadedBlockAllocatingBuffer>
    {
        static void* BlockAlloc(size_t size) { return malloc_internal(size, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__); }
        static void BlockFree(void* block, size_t) { free_alloc_internal(block, kMemTest); }
        void Setup(size_t size) { buffer.CreateBlockAllocating(size, &BlockAlloc, &BlockFree); }
        ThreadedBlockAllocatingBuffer buffer;
    };

    // A producer thread streams random values to the test thread; the mode
    // makes one side hold back until the other is about to sleep.
    template<typename Buffer>
    class ProduceConsumeFixture
    {
    public:
        enum Mode : int32_t
        {
            kDefault = 0,
            // Each value is published only once the reader is about to sleep.
            kTrickleProduction = 1,
            // Each release waits until the writer sleeps for space (or is done).
            kTrickleConsumption = 2,
        };

        ProduceConsumeFixture()
            : m_Mode(kDefault)
            , m_BufferSize(0)
            , m_ValueCount(0)
        {
        }

        static void WriteWaitCallback(bool waiting)
        {
            if (waiting)
                ProduceConsumeFixtureState::writerSleeps->Signal();
        }

        static void ReadWaitCallback(bool waiting)
        {
            if (waiting)
                ProduceConsumeFixtureState::readerSleeps->Signal();
        }

        static void* ProducerThread(void* userData)
        {
            ProduceConsumeFixture* fixture = static_cast<ProduceConsumeFixture*>(userData);
            ThreadedStreamBuffer& buffer = fixture->m_Buffer.buffer;
            Rand random(0);
            for (uint64_t i = 0; i < fixture->m_ValueCount; ++i)
            {
                buffer.WriteValueType<uint32_t>(random.Get());
                // The reader runs dry before each value and must sleep for it.
                if (fixture->m_Mode == kTrickleProduction)
                    ProduceConsumeFixtureState::readerSleeps->WaitForSignal();
                buffer.PublishWritePosition(ThreadedStreamBuffer::kSignalRelaxed);
            }
            buffer.PublishWritePosition(ThreadedStreamBuffer::kSignalGuaranteed);
            atomic_exchange(&ProduceConsumeFixtureState::writerFinished, 1);
            ProduceConsumeFixtureState::writerSleeps->Signal();
            return nullptr;
        }

        void ConsumeData()
        {
            ThreadedStreamBuffer& buffer = m_Buffer.buffer;
            buffer.SetReaderWaitCallback(&ReadWaitCallback);
            Rand random(0);
            for (uint64_t i = 0; i < m_ValueCount; ++i)
            {
                const uint32_t value = buffer.ReadValueType<uint32_t>();
                CHECK_EQUAL(random.Get(), value);
                // Until it is done, the writer fills the ring and must sleep
                // for the space this release frees.
                if (m_Mode == kTrickleConsumption && atomic_load(&ProduceConsumeFixtureState::writerFinished) == 0)
                    ProduceConsumeFixtureState::writerSleeps->WaitForSignal();
                buffer.PublishReadPosition(ThreadedStreamBuffer::kSignalRelaxed);
            }
            buffer.PublishReadPosition(ThreadedStreamBuffer::kSignalGuaranteed);
        }

        void Produce(Mode mode, uint64_t bufferSize, uint64_t valueCount)
        {
            m_Mode = mode;
            m_BufferSize = bufferSize;
            m_ValueCount = valueCount;
            m_Buffer.Setup(static_cast<size_t>(bufferSize));
            atomic_exchange(&ProduceConsumeFixtureState::writerFinished, 0);
            ProduceConsumeFixtureState::writerSleeps = &m_WriterSleeps;
            ProduceConsumeFixtureState::readerSleeps = &m_ReaderSleeps;
            m_Buffer.buffer.SetWriterWaitCallback(&WriteWaitCallback);
            m_ProducerThread.Run(&ProducerThread, this, 0, -1);
            ConsumeData();
            m_ProducerThread.WaitForExit(false);
        }

    protected:
        Mode m_Mode;
        uint64_t m_BufferSize;
        uint64_t m_ValueCount;
        Semaphore m_WriterSleeps;
        Semaphore m_ReaderSleeps;
        Thread m_ProducerThread;
        BufferMember<Buffer> m_Buffer;
    };

    typedef ProduceConsumeFixture<ThreadedStreamBuffer> ProduceConsumeFixtureTSB;
    typedef ProduceConsumeFixture<ThreadedBlockAllocatingBuffer> ProduceConsumeFixtureTBAB;
    typedef ProduceConsumeFixtureTSB::Mode ProduceConsumeMode;

    void ProduceConsumeModes(Testing::TestCaseEmitter<ProduceConsumeMode>& emitter)
    {
        emitter.WithName("Default").WithValues(ProduceConsumeFixtureTSB::kDefault);
        emitter.WithName("TrickleProduction").WithValues(ProduceConsumeFixtureTSB::kTrickleProduction);
        emitter.WithName("TrickleConsumption").WithValues(ProduceConsumeFixtureTSB::kTrickleConsumption);
    }
}

using namespace ThreadedStreamBufferTestsDetail;

UNIT_TEST_SUITE(ThreadedStreamBuffer)
{
    TEST(CanReadAndWriteValues_WithDifferentAlignment)
    {
        ThreadedStreamBuffer output(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
        const uint8_t bytes[] = { 1, 0, 1 };
        for (uint8_t byte : bytes)
        {
            output.WriteValueType<uint8_t>(byte);
            CHECK_EQUAL(0u, output.GetCurrentSize() % 4);
        }

        const Record16& written16 = output.WriteValueType(MakeCountingRecord<Record16>());
        CHECK_EQUAL(0u, OffsetInBuffer(&written16, output) % 16);
        CHECK_EQUAL(0u, output.GetCurrentSize() % 16);
        const Record64& written64 = output.WriteValueType(MakeCountingRecord<Record64>());
        CHECK_EQUAL(0u, OffsetInBuffer(&written64, output) % 64);
        CHECK_EQUAL(0u, output.GetCurrentSize() % 64);

        {
            ThreadedStreamBuffer input(kMemUtility);
            input.CreateReadOnly(output.GetBuffer(), output.GetCurrentSize());
            for (uint8_t byte : bytes)
                CHECK_EQUAL(static_cast<int>(byte), static_cast<int>(input.ReadValueType<uint8_t>()));

            const Record16& read16 = input.ReadValueType<Record16>();
            CHECK_EQUAL(0u, OffsetInBuffer(&read16, input) % 16);
            for (int j = 0; j < 16; ++j)
                CHECK_EQUAL(j, static_cast<int>(read16.bytes[j]));

            const Record64& read64 = input.ReadValueType<Record64>();
            CHECK_EQUAL(0u, OffsetInBuffer(&read64, input) % 64);
            for (int j = 0; j < 64; ++j)
                CHECK_EQUAL(j, static_cast<int>(read64.bytes[j]));
        }
    }

    TEST(ReadOnly_HasDataToRead)
    {
        ThreadedStreamBuffer output(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
        output.WriteValueType<uint16_t>(123);
        output.WriteValueType<uint32_t>(456);
        output.WriteValueType<uint64_t>(789);

        ThreadedStreamBuffer bufferIn(kMemUtility);
        bufferIn.CreateReadOnly(output.GetBuffer(), output.GetCurrentSize());
        CHECK(bufferIn.HasDataToRead());
        CHECK_EQUAL(123, static_cast<int>(bufferIn.ReadValueType<uint16_t>()));
        CHECK(bufferIn.HasDataToRead());
        CHECK_EQUAL(456u, bufferIn.ReadValueType<uint32_t>());
        CHECK(bufferIn.HasDataToRead());
        CHECK_EQUAL(789ull, bufferIn.ReadValueType<uint64_t>());
        CHECK(!bufferIn.HasDataToRead());
    }

    TEST(Threaded_HasDataToRead)
    {
        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 256, kMemUtility);
        CHECK(!buffer.HasDataToRead());
        buffer.WriteValueType<int32_t>(42);
        buffer.WriteValueType<bool>(true);
        CHECK(!buffer.HasDataToRead());
        buffer.PublishWritePosition(ThreadedStreamBuffer::kSignalGuaranteed);
        CHECK(buffer.HasDataToRead());
        CHECK_EQUAL(42, buffer.ReadValueType<int32_t>());
        CHECK(buffer.HasDataToRead());
        CHECK(buffer.ReadValueType<bool>());
        CHECK(!buffer.HasDataToRead());
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTSB, RingBuffer_CanProduceConsumeInDifferentThreads, ProduceConsumeModes, ProduceConsumeMode mode)
    {
        Produce(mode, 32, 100);
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTBAB, BlockAllocatingBuffer_CanProduceConsumeInDifferentThreads, ProduceConsumeModes,
        ProduceConsumeMode mode)
    {
        Produce(static_cast<ProduceConsumeFixtureTBAB::Mode>(mode), 32, 100);
    }
}

STRESS_TEST_SUITE(ThreadedStreamBuffer)
{
    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTSB, RingBuffer_CanProduceConsumeInDifferentThreads, ProduceConsumeModes, ProduceConsumeMode mode)
    {
        Produce(mode, 1024, 10000000);
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTBAB, BlockAllocatingBuffer_CanProduceConsumeInDifferentThreads, ProduceConsumeModes,
        ProduceConsumeMode mode)
    {
        Produce(static_cast<ProduceConsumeFixtureTBAB::Mode>(mode), 1024, 10000000);
    }
}
