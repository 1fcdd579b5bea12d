#include "External/UnitTest++/src/TestProperty.h"
#include "External/plinth/PAL_Timer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadedBlockAllocatingBuffer.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

namespace ThreadedStreamBufferPerformanceTestsDetail
{
    const int kValueCount = 1000000;

    struct TestStruct
    {
        int32_t a, b, c, d;

        // Sums of a million records overflow 32 bits: wrap instead of
        // overflowing, the total only keeps the reads from being optimised out.
        TestStruct& operator+=(const TestStruct& other)
        {
            a = Wrap(a, other.a);
            b = Wrap(b, other.b);
            c = Wrap(c, other.c);
            d = Wrap(d, other.d);
            return *this;
        }

        static int32_t Wrap(int32_t x, int32_t y) { return int32_t(uint32_t(x) + uint32_t(y)); }
    };

    struct alignas(16) TestStructAligned
    {
        int32_t a, b, c, d;
    };

    void SignalModesAndBatchSizes(Testing::TestCaseEmitter<ThreadedStreamBuffer::SignalMode, int>& emitter)
    {
        emitter.WithName("Relaxed signals, batches of 1").WithValues(ThreadedStreamBuffer::kSignalRelaxed, 1);
        emitter.WithName("Relaxed signals, batches of 16").WithValues(ThreadedStreamBuffer::kSignalRelaxed, 16);
        emitter.WithName("Relaxed signals, batches of 256").WithValues(ThreadedStreamBuffer::kSignalRelaxed, 256);
        emitter.WithName("Guaranteed signals, batches of 1").WithValues(ThreadedStreamBuffer::kSignalGuaranteed, 1);
        emitter.WithName("Guaranteed signals, batches of 16").WithValues(ThreadedStreamBuffer::kSignalGuaranteed, 16);
        emitter.WithName("Guaranteed signals, batches of 256").WithValues(ThreadedStreamBuffer::kSignalGuaranteed, 256);
    }

    // The time per test, in milliseconds, around the timed part only.
    void ReportTime(uint64_t startTicks)
    {
        const uint64_t elapsed = PAL_Timer_GetHighPrecisionTimerTicks() - startTicks;
        UnitTest::TestProperty property;
        property.kind = UnitTest::TestProperty::kDouble;
        property.value.asDouble = static_cast<double>(elapsed) * plinth::TimePoint::s_toNanosecondsConversionFactor / 1000000.0;
        (*UnitTest::CurrentTest::Results())->OnTestReportPropery(**UnitTest::CurrentTest::Details(), "Time", property);
    }

    TestStruct MakeRecord(int32_t k) { return TestStruct{ 1, 2, 3, k }; }
    TestStructAligned MakeAlignedRecord(int32_t k) { return TestStructAligned{ 1, 2, 3, k }; }

    template<typename T>
    void Accumulate(T& sum, const T& value) { sum += value; }

    void Accumulate(int32_t& sum, const int32_t& value) { sum = TestStruct::Wrap(sum, value); }

    void Accumulate(TestStruct& sum, const TestStructAligned& value) { sum += TestStruct{ value.a, value.b, value.c, value.d }; }

    // Writes kValueCount values in batches, as the write tests time them.
    template<typename T, typename Make>
    void WriteBatches(ThreadedStreamBuffer& buffer, ThreadedStreamBuffer::SignalMode signalMode, int batchSize, Make make)
    {
        int32_t next = 0;
        const int batches = kValueCount / batchSize;
        for (int batch = 0; batch < batches; ++batch)
        {
            ThreadedStreamBuffer& target = PreventOptimization(buffer);
            for (int i = 0; i < batchSize; ++i)
                target.WriteValueType<T>(make(next++));
            target.PublishWritePosition(signalMode);
        }
    }

    // The source of the read tests: all values written up front.
    template<typename T, typename Make>
    void FillSource(ThreadedStreamBuffer& source, Make make)
    {
        for (int32_t i = 0; i < kValueCount; ++i)
            source.WriteValueType<T>(make(i));
        source.PublishWritePosition(ThreadedStreamBuffer::kSignalRelaxed);
    }

    template<typename T, typename Sum>
    void ReadBatches(ThreadedStreamBuffer& buffer, ThreadedStreamBuffer::SignalMode signalMode, int batchSize, Sum& sum)
    {
        const int batches = kValueCount / batchSize;
        for (int batch = 0; batch < batches; ++batch)
        {
            ThreadedStreamBuffer& source = PreventOptimization(buffer);
            for (int i = 0; i < batchSize; ++i)
                Accumulate(sum, source.ReadValueType<T>());
            source.PublishReadPosition(signalMode);
        }
    }

    // Blocks handed out by the block-allocating tests; filled before the
    // timer starts, so nothing is allocated while timing.
    struct TestBlockAllocator
    {
        static const size_t kBlockSize = 131072;
        static dynamic_array<void*> ms_PreallocatedBlocks;

        static void* BlockAlloc(size_t)
        {
            if (ms_PreallocatedBlocks.empty())
                return malloc_internal(kBlockSize, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
            void* block = ms_PreallocatedBlocks.back();
            ms_PreallocatedBlocks.resize_uninitialized(ms_PreallocatedBlocks.size() - 1);
            return block;
        }

        static void BlockFree(void* block, size_t) { ms_PreallocatedBlocks.push_back(block); }

        static void Preallocate(size_t count)
        {
            for (size_t i = 0; i < count; ++i)
                ms_PreallocatedBlocks.push_back(malloc_internal(kBlockSize, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
        }

        static void FreeAll()
        {
            for (void* block : ms_PreallocatedBlocks)
                free_alloc_internal(block, kMemTest);
            ms_PreallocatedBlocks.clear_dealloc();
        }
    };

    template<typename Buffer>
    struct BufferHolder;

    template<>
    struct BufferHolder<ThreadedStreamBuffer>
    {
        BufferHolder() : buffer(kMemUtility) {}
        void Create(size_t valueSize)
        {
            (void)valueSize;
            buffer.Create(ThreadedStreamBuffer::kModeThreaded, 4194304);
        }
        void Finish() {}
        ThreadedStreamBuffer buffer;
    };

    template<>
    struct BufferHolder<ThreadedBlockAllocatingBuffer>
    {
        void Create(size_t valueSize)
        {
            buffer.CreateBlockAllocating(TestBlockAllocator::kBlockSize, &TestBlockAllocator::BlockAlloc, &TestBlockAllocator::BlockFree);
            // The whole blocks the values fill, plus one.
            TestBlockAllocator::Preallocate(valueSize * kValueCount / TestBlockAllocator::kBlockSize + 1);
        }
        void Finish()
        {
            buffer.ResetBlockAllocating();
            TestBlockAllocator::FreeAll();
        }
        ThreadedBlockAllocatingBuffer buffer;
    };

    template<typename Buffer, typename T>
    class ProduceConsumeFixture
    {
    public:
        ProduceConsumeFixture()
            : m_SignalMode(ThreadedStreamBuffer::kSignalRelaxed)
            , m_BatchSize(1)
        {
        }

        static void* ProducerThread(void* userData)
        {
            ProduceConsumeFixture* fixture = static_cast<ProduceConsumeFixture*>(userData);
            T value = {};
            PreventOptimization(value);
            const int batches = kValueCount / fixture->m_BatchSize;
            for (int batch = 0; batch < batches; ++batch)
            {
                ThreadedStreamBuffer& buffer = PreventOptimization(fixture->m_Buffer.buffer);
                for (int i = 0; i < fixture->m_BatchSize; ++i)
                    buffer.WriteValueType<T>(value);
                buffer.PublishWritePosition(fixture->m_SignalMode);
            }
            fixture->m_Buffer.buffer.PublishWritePosition(ThreadedStreamBuffer::kSignalGuaranteed);
            return nullptr;
        }

        void Run(ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
        {
            m_SignalMode = signalMode;
            m_BatchSize = batchSize;
            m_Buffer.Create(sizeof(T));

            const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
            m_ProducerThread.Run(&ProducerThread, this, 0, -1);
            const int batches = kValueCount / batchSize;
            for (int batch = 0; batch < batches; ++batch)
            {
                ThreadedStreamBuffer& buffer = PreventOptimization(m_Buffer.buffer);
                for (int i = 0; i < batchSize; ++i)
                    PreventOptimization(buffer.ReadValueType<T>());
                buffer.PublishReadPosition(signalMode);
            }
            m_Buffer.buffer.PublishReadPosition(ThreadedStreamBuffer::kSignalGuaranteed);
            m_ProducerThread.WaitForExit(false);
            ReportTime(start);

            m_Buffer.Finish();
        }

    protected:
        Thread m_ProducerThread;
        BufferHolder<Buffer> m_Buffer;
        ThreadedStreamBuffer::SignalMode m_SignalMode;
        int m_BatchSize;
    };

    typedef ProduceConsumeFixture<ThreadedStreamBuffer, int32_t> ProduceConsumeFixtureTSB_Int;
    typedef ProduceConsumeFixture<ThreadedStreamBuffer, TestStruct> ProduceConsumeFixtureTSB_TestStruct;
    typedef ProduceConsumeFixture<ThreadedStreamBuffer, TestStructAligned> ProduceConsumeFixtureTSB_TestStructAligned;
    typedef ProduceConsumeFixture<ThreadedBlockAllocatingBuffer, int32_t> ProduceConsumeFixtureTBAB_Int;
    typedef ProduceConsumeFixture<ThreadedBlockAllocatingBuffer, TestStruct> ProduceConsumeFixtureTBAB_TestStruct;
    typedef ProduceConsumeFixture<ThreadedBlockAllocatingBuffer, TestStructAligned> ProduceConsumeFixtureTBAB_TestStructAligned;

    dynamic_array<void*> TestBlockAllocator::ms_PreallocatedBlocks(kMemDynamicArray);
}

using namespace ThreadedStreamBufferPerformanceTestsDetail;

PERFORMANCE_TEST_SUITE(ThreadedStreamBuffer)
{
    PARAMETRIC_TEST(ThreadedStreamBuffer_Write_Ints, SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        size_t size = 4000000;
        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, PreventOptimization(size), kMemTempAlloc);
        const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
        WriteBatches<int32_t>(buffer, signalMode, batchSize, [](int32_t i) { return i + 1; });
        ReportTime(start);
    }

    PARAMETRIC_TEST(ThreadedStreamBuffer_Write_Structs, SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        size_t size = 16000000;
        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, PreventOptimization(size), kMemTempAlloc);
        const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
        WriteBatches<TestStruct>(buffer, signalMode, batchSize, [](int32_t i) { return MakeRecord(i + 4); });
        ReportTime(start);
    }

    // The same unaligned records as above; only the buffer's label differs.
    PARAMETRIC_TEST(ThreadedStreamBuffer_Write_Structs_16ByteAligned, SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode,
        int batchSize)
    {
        size_t size = 16000000;
        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, PreventOptimization(size), kMemTempJobAlloc);
        const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
        WriteBatches<TestStruct>(buffer, signalMode, batchSize, [](int32_t i) { return MakeRecord(i + 4); });
        ReportTime(start);
    }

    PARAMETRIC_TEST(ThreadedStreamBuffer_Read_Ints, SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        ThreadedStreamBuffer source(ThreadedStreamBuffer::kModeGrowable, 4000000, kMemTempAlloc);
        FillSource<int32_t>(source, [](int32_t i) { return i + 1; });
        ThreadedStreamBuffer input(kMemUtility);
        input.CreateReadOnly(source.GetBuffer(), source.GetCurrentSize());
        int32_t sum = 0;
        const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
        ReadBatches<int32_t>(input, signalMode, batchSize, sum);
        ReportTime(start);
        PreventOptimization(sum);
    }

    PARAMETRIC_TEST(ThreadedStreamBuffer_Read_Structs, SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        ThreadedStreamBuffer source(ThreadedStreamBuffer::kModeGrowable, 16000000, kMemTempAlloc);
        FillSource<TestStruct>(source, [](int32_t i) { return MakeRecord(i + 4); });
        ThreadedStreamBuffer input(kMemUtility);
        input.CreateReadOnly(source.GetBuffer(), source.GetCurrentSize());
        TestStruct sum = {};
        const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
        ReadBatches<TestStruct>(input, signalMode, batchSize, sum);
        ReportTime(start);
        PreventOptimization(sum);
    }

    PARAMETRIC_TEST(ThreadedStreamBuffer_Read_Structs_16ByteAligned, SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode,
        int batchSize)
    {
        ThreadedStreamBuffer source(ThreadedStreamBuffer::kModeGrowable, 16000000, kMemTempJobAlloc);
        FillSource<TestStructAligned>(source, [](int32_t i) { return MakeAlignedRecord(i + 4); });
        ThreadedStreamBuffer input(kMemUtility);
        input.CreateReadOnly(source.GetBuffer(), source.GetCurrentSize());
        TestStruct sum = {};
        const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
        ReadBatches<TestStructAligned>(input, signalMode, batchSize, sum);
        ReportTime(start);
        PreventOptimization(sum);
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTSB_Int, ThreadedStreamBuffer_SimultaneousReadAndWrite_Ints, SignalModesAndBatchSizes,
        ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        Run(signalMode, batchSize);
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTSB_TestStruct, ThreadedStreamBuffer_SimultaneousReadAndWrite_Structs, SignalModesAndBatchSizes,
        ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        Run(signalMode, batchSize);
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTSB_TestStructAligned, ThreadedStreamBuffer_SimultaneousReadAndWrite_Struct_16ByteAligned,
        SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        Run(signalMode, batchSize);
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTBAB_Int, ThreadedBlockAllocatingBuffer_SimultaneousReadAndWrite_Ints, SignalModesAndBatchSizes,
        ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        Run(signalMode, batchSize);
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTBAB_TestStruct, ThreadedBlockAllocatingBuffer_SimultaneousReadAndWrite_Structs,
        SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        Run(signalMode, batchSize);
    }

    PARAMETRIC_TEST_FIXTURE(ProduceConsumeFixtureTBAB_TestStructAligned, ThreadedBlockAllocatingBuffer_SimultaneousReadAndWrite_Struct_16ByteAligned,
        SignalModesAndBatchSizes, ThreadedStreamBuffer::SignalMode signalMode, int batchSize)
    {
        Run(signalMode, batchSize);
    }
}
