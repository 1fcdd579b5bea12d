#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadedBlockAllocatingBuffer.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

#include <stdint.h>
#include <string.h>

namespace ThreadedStreamBufferThreadingTestsDetail
{
    const uint32_t kStreamedValues = 2000000;

    struct alignas(16) Aligned16
    {
        uint32_t words[4];
    };

    // Every seventh value is a 16-byte aligned record, the rest 4-byte values,
    // so slots wrap and skip at varying places.
    bool IsRecord(uint32_t index) { return index % 7 == 6; }

    void WriteSequence(ThreadedStreamBuffer& buffer, uint32_t count, bool publishEach)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (IsRecord(i))
                buffer.WriteValueType(Aligned16{ { i, ~i, i * 3u, i ^ 0x5A5A5A5Au } });
            else
                buffer.WriteValueType<uint32_t>(i);
            if (publishEach)
                buffer.PublishWritePosition(ThreadedStreamBuffer::kSignalRelaxed);
        }
        buffer.PublishWritePosition(ThreadedStreamBuffer::kSignalGuaranteed);
    }

    // The count of values that did not match.
    uint32_t ReadSequence(ThreadedStreamBuffer& buffer, uint32_t count, bool publishEach)
    {
        uint32_t mismatches = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (IsRecord(i))
            {
                const Aligned16& record = buffer.ReadValueType<Aligned16>();
                if (record.words[0] != i || record.words[1] != ~i || record.words[2] != i * 3u || record.words[3] != (i ^ 0x5A5A5A5Au))
                    ++mismatches;
            }
            else if (buffer.ReadValueType<uint32_t>() != i)
                ++mismatches;
            if (publishEach)
                buffer.PublishReadPosition(ThreadedStreamBuffer::kSignalRelaxed);
        }
        buffer.PublishReadPosition(ThreadedStreamBuffer::kSignalGuaranteed);
        return mismatches;
    }

    struct StreamJob
    {
        ThreadedStreamBuffer* buffer;
        uint32_t count;
        bool publishEach;
        uint32_t mismatches;
    };

    void* ProduceSequence(void* userData)
    {
        StreamJob* job = static_cast<StreamJob*>(userData);
        WriteSequence(*job->buffer, job->count, job->publishEach);
        return nullptr;
    }

    void* ConsumeSequence(void* userData)
    {
        StreamJob* job = static_cast<StreamJob*>(userData);
        job->mismatches = ReadSequence(*job->buffer, job->count, job->publishEach);
        return nullptr;
    }

    void* BlockAlloc(size_t size) { return malloc_internal(size, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__); }
    void BlockFree(void* block, size_t) { free_alloc_internal(block, kMemTest); }

    // Single-threaded record of what the block buffer asks for.
    struct BlockLog
    {
        static int allocations;
        static int frees;
        static size_t lastSize;

        static void* Alloc(size_t size)
        {
            ++allocations;
            lastSize = size;
            return BlockAlloc(size);
        }

        static void Free(void* block, size_t size)
        {
            ++frees;
            BlockFree(block, size);
        }
    };

    int BlockLog::allocations = 0;
    int BlockLog::frees = 0;
    size_t BlockLog::lastSize = 0;

    struct StreamingJob
    {
        ThreadedStreamBuffer* buffer;
        const uint8_t* data;
        uint32_t size;
        int messages;
    };

    void* ProduceStreams(void* userData)
    {
        StreamingJob* job = static_cast<StreamingJob*>(userData);
        for (int message = 0; message < job->messages; ++message)
            job->buffer->WriteStreamingData(job->data, job->size, ThreadedStreamBuffer::kSignalGuaranteed, 4, 256);
        return nullptr;
    }
}

using namespace ThreadedStreamBufferThreadingTestsDetail;

INTEGRATION_TEST_SUITE(ThreadedStreamBufferStreams)
{
    // A small ring: the writer laps the reader thousands of times and both
    // sides sleep now and then.
    TEST(RingMode_MillionsOfValues_ArriveInOrder)
    {
        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 4096, kMemTest);
        StreamJob job = { &buffer, kStreamedValues, true, 0 };
        Thread producer;
        producer.SetName("Test.StreamProducer");
        producer.Run(&ProduceSequence, &job);
        const uint32_t mismatches = ReadSequence(buffer, kStreamedValues, true);
        producer.WaitForExit();
        CHECK_EQUAL(0u, mismatches);
    }

    // One thread fills the growing buffer, another reads it after the join.
    TEST(GrowableMode_MillionsOfValues_HandedToAnotherThread)
    {
        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, 0, kMemTest);
        StreamJob job = { &buffer, kStreamedValues, false, 0 };
        Thread writer;
        writer.Run(&ProduceSequence, &job);
        writer.WaitForExit();
        CHECK(buffer.GetCurrentSize() > kStreamedValues * 4);

        Thread reader;
        reader.Run(&ConsumeSequence, &job);
        reader.WaitForExit();
        CHECK_EQUAL(0u, job.mismatches);
    }

    TEST(BlockMode_MillionsOfValues_ArriveInOrder)
    {
        ThreadedBlockAllocatingBuffer buffer;
        buffer.CreateBlockAllocating(4096, &BlockAlloc, &BlockFree);
        StreamJob job = { &buffer, kStreamedValues, true, 0 };
        Thread producer;
        producer.Run(&ProduceSequence, &job);
        const uint32_t mismatches = ReadSequence(buffer, kStreamedValues, true);
        producer.WaitForExit();
        CHECK_EQUAL(0u, mismatches);
        buffer.ResetBlockAllocating();
    }

    TEST(RingMode_StreamingData_LargerThanTheRing_ArrivesIntact)
    {
        const uint32_t kSize = 10000;
        const int kMessages = 200;
        uint8_t source[kSize];
        for (uint32_t i = 0; i < kSize; ++i)
            source[i] = static_cast<uint8_t>(i * 7 + 3);

        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 1024, kMemTest);
        StreamingJob job = { &buffer, source, kSize, kMessages };
        Thread producer;
        producer.Run(&ProduceStreams, &job);
        int intact = 0;
        for (int message = 0; message < kMessages; ++message)
        {
            uint8_t target[kSize];
            buffer.ReadStreamingData(target, kSize, ThreadedStreamBuffer::kSignalGuaranteed, 4, 256);
            intact += memcmp(target, source, kSize) == 0 ? 1 : 0;
        }
        producer.WaitForExit();
        CHECK_EQUAL(kMessages, intact);
    }
}

UNIT_TEST_SUITE(ThreadedStreamBufferEdges)
{
    TEST(RingOfEightBytes_WrapsAtEverySecondValue_OnBothSides)
    {
        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 8, kMemTest);
        for (uint32_t pair = 0; pair < 4; ++pair)
        {
            uint32_t& first = buffer.WriteValueType<uint32_t>(pair * 2);
            CHECK_EQUAL(buffer.GetBuffer(), static_cast<void*>(&first));
            buffer.WriteValueType<uint32_t>(pair * 2 + 1);
            buffer.PublishWritePosition();

            uint32_t& read = buffer.ReadValueType<uint32_t>();
            CHECK_EQUAL(buffer.GetBuffer(), static_cast<void*>(&read));
            CHECK_EQUAL(pair * 2, read);
            CHECK_EQUAL(pair * 2 + 1, buffer.ReadValueType<uint32_t>());
            buffer.PublishReadPosition();
        }
        CHECK(!buffer.HasDataToRead());
    }

    TEST(Growable_TakesAValueLargerThanItsFirstGrowth)
    {
        struct Large
        {
            uint8_t bytes[5000];
        };
        Large large;
        for (size_t i = 0; i < sizeof(large.bytes); ++i)
            large.bytes[i] = static_cast<uint8_t>(i);

        ThreadedStreamBuffer output(ThreadedStreamBuffer::kModeGrowable, 0, kMemTest);
        output.WriteValueType<uint32_t>(1);
        output.WriteValueType(large);
        CHECK_EQUAL(4u + sizeof(Large), output.GetCurrentSize());

        ThreadedStreamBuffer input(output.GetBuffer(), output.GetCurrentSize());
        CHECK_EQUAL(1u, input.ReadValueType<uint32_t>());
        CHECK_EQUAL(0, memcmp(&input.ReadValueType<Large>(), &large, sizeof(Large)));
    }

    TEST(StreamingData_WritesItsLengthFirst)
    {
        uint8_t source[1000];
        for (size_t i = 0; i < sizeof(source); ++i)
            source[i] = static_cast<uint8_t>(255 - i);
        ThreadedStreamBuffer output(ThreadedStreamBuffer::kModeGrowable, 0, kMemTest);
        output.WriteStreamingData(source, sizeof(source), ThreadedStreamBuffer::kSignalRelaxed, 16, 96);

        ThreadedStreamBuffer input(output.GetBuffer(), output.GetCurrentSize());
        CHECK_EQUAL(1000u, *static_cast<const uint32_t*>(input.GetBuffer()));
        uint8_t target[1000];
        input.ReadStreamingData(target, sizeof(target), ThreadedStreamBuffer::kSignalRelaxed, 16, 96);
        CHECK_EQUAL(0, memcmp(target, source, sizeof(source)));
        CHECK(!input.HasDataToRead());
    }

    TEST(BlockAllocating_AsksForABlockAsLargeAsTheValue_AndFreesAllOnReset)
    {
        struct Chunk200
        {
            uint8_t bytes[200];
        };
        struct Chunk300
        {
            uint8_t bytes[300];
        };
        BlockLog::allocations = 0;
        BlockLog::frees = 0;
        {
            ThreadedBlockAllocatingBuffer buffer;
            buffer.CreateBlockAllocating(256, &BlockLog::Alloc, &BlockLog::Free);
            CHECK_EQUAL(128u, buffer.GetMaxNonStreamSize());
            Chunk200 small;
            memset(small.bytes, 2, sizeof(small.bytes));
            Chunk300 large;
            memset(large.bytes, 3, sizeof(large.bytes));

            buffer.WriteValueType(small);
            CHECK_EQUAL(256u, BlockLog::lastSize);
            buffer.WriteValueType(large);
            CHECK_EQUAL(300u, BlockLog::lastSize);
            buffer.PublishWritePosition();
            CHECK_EQUAL(2, BlockLog::allocations);

            CHECK_EQUAL(2, static_cast<int>(buffer.ReadValueType<Chunk200>().bytes[199]));
            CHECK_EQUAL(3, static_cast<int>(buffer.ReadValueType<Chunk300>().bytes[299]));
            buffer.PublishReadPosition();

            buffer.ResetBlockAllocating();
            CHECK_EQUAL(2, BlockLog::frees);

            buffer.WriteValueType(small);
            CHECK_EQUAL(3, BlockLog::allocations);
        }
        // The destructor hands back what is left.
        CHECK_EQUAL(3, BlockLog::frees);
    }
}
