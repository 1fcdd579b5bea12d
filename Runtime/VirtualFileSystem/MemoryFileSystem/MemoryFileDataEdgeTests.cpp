#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MultiBlocksMemoryFileData.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/RingBufferMemoryFileData.h"

#include <string.h>

// What the file data suites leave open: gaps, regrowth after a cut, copies,
// and the ring buffer's limits without a second thread.
UNIT_TEST_SUITE(MultiBlocksMemoryFileDataEdges)
{
    MultiBlocksMemoryFileData* CreateFileData(size_t blockSize)
    {
        return new (kMemFile, alignof(MultiBlocksMemoryFileData), __FILE__, __LINE__) MultiBlocksMemoryFileData(kMemFile, blockSize);
    }

    TEST(Write_PastTheEnd_LeavesAGapThatReadsAsZero)
    {
        MultiBlocksMemoryFileData* fileData = CreateFileData(16);
        const uint8_t bytes[4] = { 1, 2, 3, 4 };
        CHECK_EQUAL(4, fileData->Write(0, 4, bytes));
        CHECK_EQUAL(4, fileData->Write(60, 4, bytes));
        CHECK_EQUAL(64, fileData->Size());
        uint8_t buffer[64];
        memset(buffer, 0xAA, sizeof(buffer));
        CHECK_EQUAL(64, fileData->Read(0, 64, buffer));
        for (size_t i = 4; i < 60; ++i)
            CHECK_EQUAL(0, buffer[i]);
        CHECK_EQUAL(4, buffer[63]);
        fileData->Release();
    }

    TEST(SetLength_ShorterThenLonger_ReadsZeroPastTheCut)
    {
        MultiBlocksMemoryFileData* fileData = CreateFileData(16);
        uint8_t bytes[40];
        memset(bytes, 7, sizeof(bytes));
        fileData->Write(0, sizeof(bytes), bytes);
        fileData->SetLength(5);
        fileData->SetLength(40);
        uint8_t buffer[40];
        CHECK_EQUAL(40, fileData->Read(0, 40, buffer));
        CHECK_EQUAL(7, buffer[4]);
        for (size_t i = 5; i < 40; ++i)
            CHECK_EQUAL(0, buffer[i]);
        fileData->Release();
    }

    TEST(Clone_IsIndependentOfTheOriginal)
    {
        MultiBlocksMemoryFileData* fileData = CreateFileData(16);
        const uint8_t original[20] = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };
        fileData->Write(0, sizeof(original), original);
        MemoryFileData* copy = fileData->Clone();
        CHECK(copy != nullptr);
        CHECK_EQUAL(1, copy->GetRefCount());
        const uint8_t changed = 1;
        copy->Write(3, 1, &changed);
        uint8_t buffer[20];
        CHECK_EQUAL(20, fileData->Read(0, 20, buffer));
        CHECK_EQUAL(9, buffer[3]);
        CHECK_EQUAL(20, copy->Read(0, 20, buffer));
        CHECK_EQUAL(1, buffer[3]);
        copy->Release();
        fileData->Release();
    }
}

UNIT_TEST_SUITE(RingBufferMemoryFileDataEdges)
{
    RingBufferMemoryFileData* CreateRingBuffer(size_t blockSize, bool blocking)
    {
        RingBufferMemoryFileData* fileData = new (kMemFile, 16, __FILE__, __LINE__) RingBufferMemoryFileData(kMemFile);
        fileData->SetBlockSize(blockSize);
        fileData->SetGrowable(false);
        fileData->SetBlocking(blocking);
        return fileData;
    }

    TEST(ReadAndWrite_AtTheEdgesOfTheStream_MoveNothing)
    {
        RingBufferMemoryFileData* fileData = CreateRingBuffer(4, false);
        const uint8_t bytes[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
        uint8_t buffer[8];
        CHECK_EQUAL(8, fileData->Write(0, 8, bytes));
        CHECK_EQUAL(8, fileData->Size());
        fileData->ConsumeReadBytes(4);
        // Bytes given back are gone.
        CHECK_EQUAL(0, fileData->Read(0, 4, buffer));
        CHECK_EQUAL(4, fileData->Read(4, 8, buffer));
        CHECK_EQUAL(4, buffer[0]);
        CHECK_EQUAL(0, fileData->Read(8, 4, buffer));
        fileData->NotifyWriteDone();
        CHECK_EQUAL(0, fileData->Write(8, 8, bytes));
        CHECK(fileData->Clone() == nullptr);
        fileData->Release();
    }

    struct ReadMoreThanThePoolHolds
    {
        static void* WriteTwentyBytes(void* userData)
        {
            ReadMoreThanThePoolHolds* self = static_cast<ReadMoreThanThePoolHolds*>(userData);
            self->written = self->fileData->Write(0, sizeof(self->bytes), self->bytes);
            self->fileData->NotifyWriteDone();
            return nullptr;
        }

        RingBufferMemoryFileData* fileData;
        uint8_t bytes[20];
        size_t written;
    };

    // Four 4-byte blocks cannot hold the 20 bytes asked: the blocking reader
    // returns the 16 there are instead of waiting for a writer that waits
    // for it.
    TEST(BlockingRead_LargerThanThePool_ReturnsWhatThePoolHolds)
    {
        ReadMoreThanThePoolHolds shared;
        shared.fileData = CreateRingBuffer(4, true);
        for (uint8_t i = 0; i < sizeof(shared.bytes); ++i)
            shared.bytes[i] = i;
        shared.written = 0;
        Thread writer;
        writer.Run(ReadMoreThanThePoolHolds::WriteTwentyBytes, &shared, 0, -1);

        uint8_t buffer[20];
        CHECK_EQUAL(16, shared.fileData->Read(0, 20, buffer));
        shared.fileData->ConsumeReadBytes(16);
        CHECK_EQUAL(4, shared.fileData->Read(16, 4, buffer + 16));
        writer.WaitForExit(true);
        CHECK_EQUAL(20, shared.written);
        CHECK_EQUAL(0, memcmp(shared.bytes, buffer, sizeof(buffer)));
        shared.fileData->Release();
    }
}
