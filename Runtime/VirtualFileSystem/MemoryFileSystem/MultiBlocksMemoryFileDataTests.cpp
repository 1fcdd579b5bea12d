#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MultiBlocksMemoryFileData.h"

#include <string.h>
#include <algorithm>

UNIT_TEST_SUITE(MultiBlocksMemoryFileData)
{
    const size_t kTestDataSize = 131072;
    const size_t kTestBlockSize = 1024;

    struct MultiBlocksFixture
    {
        MultiBlocksFixture()
            : testData(kMemDynamicArray)
        {
            // Each little-endian word holds its own byte offset.
            testData.resize_uninitialized(kTestDataSize);
            for (size_t offset = 0; offset < kTestDataSize; offset += 4)
            {
                const uint32_t value = uint32_t(offset);
                testData[offset + 0] = uint8_t(value);
                testData[offset + 1] = uint8_t(value >> 8);
                testData[offset + 2] = uint8_t(value >> 16);
                testData[offset + 3] = uint8_t(value >> 24);
            }
        }

        MultiBlocksMemoryFileData* CreateFileData()
        {
            return new (kMemFile, alignof(MultiBlocksMemoryFileData), __FILE__, __LINE__) MultiBlocksMemoryFileData(kMemFile, kTestBlockSize);
        }

        dynamic_array<uint8_t> testData;
    };

    TEST_FIXTURE(MultiBlocksFixture, Write_DataWithSmallChunks_ReturnsTrueAndCorrectActualSize)
    {
        MultiBlocksMemoryFileData* fileData = CreateFileData();
        Rand random(0);
        size_t position = 0;
        while (position < kTestDataSize)
        {
            const size_t count = std::min<size_t>(kTestDataSize - position, random.Get() & 0xFFF);
            const size_t written = fileData->Write(position, count, testData.data() + position);
            CHECK_EQUAL(count, written);
            position += written;
        }
        CHECK_EQUAL(kTestDataSize, fileData->Size());
        fileData->Release();
    }

    TEST_FIXTURE(MultiBlocksFixture, Read_DataInSmallChunks_ReturnsTrueAndMatchesTestData)
    {
        MultiBlocksMemoryFileData* fileData = CreateFileData();
        CHECK_EQUAL(kTestDataSize, fileData->Write(0, kTestDataSize, testData.data()));
        dynamic_array<uint8_t> buffer(kTestDataSize, kMemTempAlloc);
        Rand random(0);
        size_t total = 0;
        while (total < kTestDataSize)
            total += fileData->Read(total, random.Get() & 0xFFF, buffer.data() + total);
        CHECK_EQUAL(kTestDataSize, total);
        CHECK_EQUAL(0, memcmp(testData.data(), buffer.data(), kTestDataSize));
        fileData->Release();
    }

    TEST_FIXTURE(MultiBlocksFixture, Read_AllData_ReturnsTrueAndMatchesTestData)
    {
        MultiBlocksMemoryFileData* fileData = CreateFileData();
        CHECK_EQUAL(kTestDataSize, fileData->Write(0, kTestDataSize, testData.data()));
        dynamic_array<uint8_t> buffer(kTestDataSize, kMemTempAlloc);
        CHECK_EQUAL(kTestDataSize, fileData->Read(0, kTestDataSize, buffer.data()));
        CHECK_EQUAL(0, memcmp(testData.data(), buffer.data(), kTestDataSize));
        fileData->Release();
    }

    TEST_FIXTURE(MultiBlocksFixture, Read_AtOffsetPastTheEnd_ReturnsNoData)
    {
        MultiBlocksMemoryFileData* fileData = CreateFileData();
        CHECK_EQUAL(128, fileData->Write(0, 128, testData.data()));
        dynamic_array<uint8_t> buffer(128, kMemTempAlloc);
        CHECK_EQUAL(0, fileData->Read(256, 128, buffer.data()));
        fileData->Release();
    }

    TEST_FIXTURE(MultiBlocksFixture, SetFileLength_DoesntTruncateWithSmallLength)
    {
        MultiBlocksMemoryFileData* fileData = CreateFileData();
        CHECK_EQUAL(kTestDataSize, fileData->Write(0, kTestDataSize, testData.data()));
        fileData->SetLength(1);
        CHECK_EQUAL(1, fileData->Size());
        CHECK_EQUAL(1, fileData->GetBlockCount());
        fileData->Release();
    }
}
