#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/RingBufferMemoryFileData.h"

#include <string.h>
#include <algorithm>

INTEGRATION_TEST_SUITE(RingBufferMemoryFileData)
{
    RingBufferMemoryFileData* CreateRingBuffer()
    {
        return new (kMemFile, 16, __FILE__, __LINE__) RingBufferMemoryFileData(kMemFile);
    }

    struct BasicFunctionalityFixture
    {
        // Whose turn it is in the mixed-blocking exchange; each value is
        // written by the side that holds the turn.
        enum State
        {
            kStart = 0,
            kFirstWriteDone = 1,
            kSecondWriteDone = 2,
            kGrowthOff = 3,
            kBlockedWriteDone = 4,
            kFinishWriting = 5,
            kWriterFinished = 6,
        };

        BasicFunctionalityFixture()
            : fileData(CreateRingBuffer())
            , state(kStart)
            , data(kMemDynamicArray)
            , readBuffer(kMemDynamicArray)
        {
            for (uint8_t i = 0; i < 8; ++i)
                data.push_back(i);
        }

        ~BasicFunctionalityFixture()
        {
            delete_internal(fileData, kMemFile);
        }

        void Setup(size_t blockSize, bool growable)
        {
            fileData->SetBlockSize(blockSize);
            fileData->SetBlocking(false);
            fileData->SetGrowable(growable);
        }

        bool ReadBufferMatchesData(size_t at) const { return memcmp(readBuffer.data() + at, data.data(), data.size()) == 0; }

        static void* WriteThreadFunc(void* fixture)
        {
            static_cast<BasicFunctionalityFixture*>(fixture)->Writer();
            return nullptr;
        }

        void Writer()
        {
            writerSemaphore.WaitForSignal();
            CHECK_EQUAL(kStart, state);
            CHECK_EQUAL(8, fileData->Write(0, 8, data.data()));
            state = kFirstWriteDone;
            readerSemaphore.Signal();
            writerSemaphore.WaitForSignal();

            CHECK_EQUAL(8, fileData->Write(8, 8, data.data()));
            state = kSecondWriteDone;
            readerSemaphore.Signal();
            writerSemaphore.WaitForSignal();

            CHECK_EQUAL(kGrowthOff, state);
            // Every block is full and growth is off: waits for the reader.
            CHECK_EQUAL(1, fileData->Write(16, 1, data.data()));
            state = kBlockedWriteDone;
            readerSemaphore.Signal();
            writerSemaphore.WaitForSignal();

            CHECK_EQUAL(kFinishWriting, state);
            fileData->NotifyWriteDone();
            CHECK_EQUAL(0, fileData->Write(17, 1, data.data()));
            state = kWriterFinished;
            readerSemaphore.Signal();
        }

        RingBufferMemoryFileData* fileData;
        volatile int state;
        Semaphore writerSemaphore;
        Semaphore readerSemaphore;
        dynamic_array<uint8_t> data;
        dynamic_array<uint8_t> readBuffer;
    };

    const size_t kStreamSize = 1048576;

    // Both loops draw chunk sizes the same way from their own generator.
    size_t NextChunk(Rand& random, size_t position)
    {
        const size_t drawn = random.Get() & 0x3FFF;
        return drawn == 0 ? 1 : std::min(drawn, kStreamSize - position);
    }

    template<bool Blocking>
    struct ReadWriteRandomSizeTestFixture
    {
        ReadWriteRandomSizeTestFixture()
            : testData(kMemDynamicArray)
            , readBuffer(kMemDynamicArray)
            , fileData(CreateRingBuffer())
        {
            Rand random(0);
            testData.resize_uninitialized(kStreamSize);
            for (size_t offset = 0; offset < kStreamSize; offset += 4)
            {
                const uint32_t value = random.Get();
                testData[offset + 0] = uint8_t(value);
                testData[offset + 1] = uint8_t(value >> 8);
                testData[offset + 2] = uint8_t(value >> 16);
                testData[offset + 3] = uint8_t(value >> 24);
            }
            readBuffer.resize_initialized(kStreamSize, uint8_t(0));
            fileData->SetBlockSize(16384);
            fileData->SetBlocking(Blocking);
            fileData->SetGrowable(false);
        }

        ~ReadWriteRandomSizeTestFixture()
        {
            delete_internal(fileData, kMemFile);
        }

        static void* WriteThreadFunc(void* userData)
        {
            ReadWriteRandomSizeTestFixture* fixture = static_cast<ReadWriteRandomSizeTestFixture*>(userData);
            Rand random(0);
            size_t position = 0;
            while (position < kStreamSize)
            {
                const size_t chunk = NextChunk(random, position);
                position += fixture->fileData->Write(position, chunk, fixture->testData.data() + position);
            }
            fixture->fileData->NotifyWriteDone();
            return nullptr;
        }

        void ReadAll()
        {
            Thread writer;
            writer.Run(WriteThreadFunc, this, 0, -1);
            Rand random(0);
            size_t total = 0;
            while (total < kStreamSize)
            {
                const size_t chunk = NextChunk(random, total);
                const size_t read = fileData->Read(total, chunk, readBuffer.data() + total);
                if (Blocking)
                    Thread::Sleep(0.005);
                total += read;
                fileData->ConsumeReadBytes(total);
            }
            writer.WaitForExit(true);
            CHECK_EQUAL(0, memcmp(testData.data(), readBuffer.data(), kStreamSize));
        }

        dynamic_array<uint8_t> testData;
        dynamic_array<uint8_t> readBuffer;
        RingBufferMemoryFileData* fileData;
    };

    TEST_FIXTURE(BasicFunctionalityFixture, Read_WithMixedBlocking_MatchesTestData)
    {
        fileData->SetBlockSize(2);
        fileData->SetGrowable(true);
        fileData->SetBlocking(true);
        Thread writer;
        writer.Run(WriteThreadFunc, this, 0, -1);
        state = kStart;
        writerSemaphore.Signal();
        readerSemaphore.WaitForSignal();

        CHECK_EQUAL(kFirstWriteDone, state);
        CHECK_EQUAL(4, fileData->GetAllocatedBlocksCount());
        writerSemaphore.Signal();
        readerSemaphore.WaitForSignal();

        CHECK_EQUAL(kSecondWriteDone, state);
        CHECK_EQUAL(8, fileData->GetAllocatedBlocksCount());
        fileData->SetGrowable(false);
        state = kGrowthOff;
        writerSemaphore.Signal();
        Thread::Sleep(0.1);

        CHECK_EQUAL(kGrowthOff, state);
        CHECK_EQUAL(8, fileData->GetAllocatedBlocksCount());
        readBuffer.resize_initialized(8, uint8_t(0));
        CHECK_EQUAL(8, fileData->Read(0, 8, readBuffer.data()));
        CHECK(ReadBufferMatchesData(0));
        fileData->ConsumeReadBytes(8);
        readerSemaphore.WaitForSignal();

        CHECK_EQUAL(kBlockedWriteDone, state);
        CHECK_EQUAL(8, fileData->GetAllocatedBlocksCount());
        state = kFinishWriting;
        writerSemaphore.Signal();
        readerSemaphore.WaitForSignal();

        CHECK_EQUAL(kWriterFinished, state);
        CHECK_EQUAL(8, fileData->GetAllocatedBlocksCount());
        CHECK_EQUAL(8, fileData->Read(8, 8, readBuffer.data()));
        CHECK(ReadBufferMatchesData(0));
        CHECK_EQUAL(1, fileData->Read(16, 1, readBuffer.data()));
        CHECK_EQUAL(data[0], readBuffer[0]);
        fileData->SetBlocking(false);
        CHECK_EQUAL(0, fileData->Read(17, 1, readBuffer.data()));
        writer.WaitForExit(true);
    }

    TEST_FIXTURE(ReadWriteRandomSizeTestFixture<false>, Read_WithNonBlockingWrite_MatchesTestData)
    {
        ReadAll();
    }

    TEST_FIXTURE(ReadWriteRandomSizeTestFixture<true>, Read_WithBlockingWrite_MatchesTestData)
    {
        ReadAll();
    }

    TEST_FIXTURE(BasicFunctionalityFixture, Write_AfterConsumeReadBytes_WritesRequiredNumberOfBytes)
    {
        Setup(8, false);
        CHECK_EQUAL(8, fileData->Write(0, 8, data.data()));
        fileData->ConsumeReadBytes(8);
        CHECK_EQUAL(8, fileData->Write(8, 8, data.data()));
    }

    TEST_FIXTURE(BasicFunctionalityFixture, Read_AfterConsumeReadBytesAndWrite_MatchesTestData)
    {
        Setup(7, false);
        fileData->Write(0, 8, data.data());
        fileData->ConsumeReadBytes(8);
        fileData->Write(8, 8, data.data());
        fileData->NotifyWriteDone();
        readBuffer.resize_initialized(8, uint8_t(0));
        CHECK_EQUAL(8, fileData->Read(8, 8, readBuffer.data()));
        CHECK(ReadBufferMatchesData(0));
    }

    TEST_FIXTURE(BasicFunctionalityFixture, Write_WithGrowEnabled_AllocatesNewBlocks)
    {
        Setup(4, true);
        CHECK_EQUAL(8, fileData->Write(0, 8, data.data()));
        CHECK_EQUAL(2, fileData->GetAllocatedBlocksCount());
        CHECK_EQUAL(8, fileData->Write(8, 8, data.data()));
        CHECK_EQUAL(4, fileData->GetAllocatedBlocksCount());
        CHECK_EQUAL(8, fileData->Write(16, 8, data.data()));
        CHECK_EQUAL(6, fileData->GetAllocatedBlocksCount());
        fileData->NotifyWriteDone();
        readBuffer.resize_initialized(24, uint8_t(0));
        CHECK_EQUAL(24, fileData->Read(0, 24, readBuffer.data()));
        CHECK(ReadBufferMatchesData(0));
        CHECK(ReadBufferMatchesData(8));
        CHECK(ReadBufferMatchesData(16));
    }

    TEST_FIXTURE(BasicFunctionalityFixture, Write_WithGrowDisabled_DoesnotAllocateNewBlocks)
    {
        Setup(4, false);
        CHECK_EQUAL(8, fileData->Write(0, 8, data.data()));
        CHECK_EQUAL(2, fileData->GetAllocatedBlocksCount());
        CHECK_EQUAL(8, fileData->Write(8, 8, data.data()));
        CHECK_EQUAL(4, fileData->GetAllocatedBlocksCount());
        CHECK_EQUAL(0, fileData->Write(16, 8, data.data()));
        CHECK_EQUAL(4, fileData->GetAllocatedBlocksCount());
        fileData->NotifyWriteDone();
        readBuffer.resize_initialized(16, uint8_t(0));
        CHECK_EQUAL(16, fileData->Read(0, 16, readBuffer.data()));
        CHECK(ReadBufferMatchesData(0));
        CHECK(ReadBufferMatchesData(8));
    }
}
