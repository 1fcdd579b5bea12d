#include "Runtime/Serialize/SerializationCaching/CachedWriter.h"

#include "Runtime/Serialize/SerializationCaching/CacheWriterBase.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

UNIT_TEST_SUITE(CachedWriter)
{
    // Keeps every block in one array and records which blocks are locked.
    class TestCacheWriter : public CacheWriterBase
    {
    public:
        TestCacheWriter()
            : cacheSize(16)
            , data(kMemDynamicArray)
            , lockStates(kMemDynamicArray)
            , completedSize(~size_t(0))
        {
        }

        bool CompleteWriting(size_t size) override
        {
            completedSize = size;
            return true;
        }

        bool WriteHeaderAndCloseFile(void*, size_t, size_t) override { return true; }

        void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override
        {
            if (block >= lockStates.size())
                lockStates.resize_initialized(block + 1, false);
            lockStates[block] = true;
            if (data.size() < (block + 1) * cacheSize)
                data.resize_initialized((block + 1) * cacheSize, 0);
            *begin = data.data() + block * cacheSize;
            *end = data.data() + (block + 1) * cacheSize;
        }

        void UnlockCacheBlock(size_t block) override { lockStates[block] = false; }
        size_t GetCacheSize() const override { return cacheSize; }
        core::string GetPathName() const override { return core::string(kMemString); }

        size_t cacheSize;
        dynamic_array<uint8_t> data;
        dynamic_array<bool> lockStates;
        size_t completedSize;
    };

    struct CachedWriterFixture
    {
        CachedWriter writer;
        TestCacheWriter cacheBase;
    };

    TEST_FIXTURE(CachedWriterFixture, InitWriter_DoesSetPosition_ToZero)
    {
        writer.InitWrite(cacheBase);
        CHECK_EQUAL(size_t(0), writer.GetPosition());
    }

    TEST_FIXTURE(CachedWriterFixture, Write_DoesLockBlock)
    {
        writer.InitWrite(cacheBase);
        writer.Write<uint32_t>(0xF0F0F0F0);
        CHECK(cacheBase.data.data() != NULL);
        CHECK_EQUAL(cacheBase.cacheSize, cacheBase.data.size());
        CHECK(cacheBase.lockStates[0]);
        uint32_t first;
        memcpy(&first, cacheBase.data.data(), sizeof(first));
        CHECK_EQUAL(0xF0F0F0F0u, first);
    }

    TEST_FIXTURE(CachedWriterFixture, Write_DoesUnlockBlock_WhenMovingToNextBlock)
    {
        cacheBase.cacheSize = 8;
        writer.InitWrite(cacheBase);
        writer.Write<uint32_t>(0);
        CHECK(cacheBase.lockStates[0]);
        writer.Write<uint32_t>(0);
        CHECK(!cacheBase.lockStates[0]);
        CHECK(cacheBase.lockStates[1]);
    }

    TEST_FIXTURE(CachedWriterFixture, CompleteWriting_DoesUnlock_LastLockedBlock)
    {
        writer.InitWrite(cacheBase);
        writer.Write<uint32_t>(0);
        CHECK(cacheBase.lockStates[0]);
        CHECK(writer.CompleteWriting());
        CHECK(!cacheBase.lockStates[0]);
    }

    TEST_FIXTURE(CachedWriterFixture, CompleteWriting_DoesSpecify_CorrectWrittenSize)
    {
        writer.InitWrite(cacheBase);
        writer.Write<uint32_t>(0);
        CHECK(writer.CompleteWriting());
        CHECK_EQUAL(size_t(4), cacheBase.completedSize);
    }

    TEST_FIXTURE(CachedWriterFixture, Align4Write_DoesPad_WithZeros)
    {
        writer.InitWrite(cacheBase);
        writer.Write<uint8_t>(1);
        writer.Align4Write();
        CHECK_EQUAL(size_t(4), writer.GetPosition());
        CHECK_EQUAL(1, static_cast<int>(cacheBase.data[0]));
        CHECK_EQUAL(0, static_cast<int>(cacheBase.data[1]));
        CHECK_EQUAL(0, static_cast<int>(cacheBase.data[2]));
        CHECK_EQUAL(0, static_cast<int>(cacheBase.data[3]));
    }

    TEST_FIXTURE(CachedWriterFixture, WritePtr_DoesTraverse_MultipleBlocks)
    {
        cacheBase.cacheSize = 10;
        writer.InitWrite(cacheBase);
        const uint32_t values[4] = { 1, 2, 3, 4 };
        writer.Write(values, sizeof(values));
        writer.CompleteWriting();
        CHECK_EQUAL(2 * cacheBase.cacheSize, cacheBase.data.size());
        uint32_t written[4];
        memcpy(written, cacheBase.data.data(), sizeof(written));
        CHECK_EQUAL(1u, written[0]);
        CHECK_EQUAL(2u, written[1]);
        CHECK_EQUAL(3u, written[2]);
        CHECK_EQUAL(4u, written[3]);
        CHECK_EQUAL(size_t(16), cacheBase.completedSize);
        CHECK_EQUAL(size_t(2), cacheBase.lockStates.size());
    }

    TEST_FIXTURE(CachedWriterFixture, WritePtr_DoesNotLock_UnnecessaryBlocks)
    {
        cacheBase.cacheSize = 16;
        writer.InitWrite(cacheBase);
        const uint64_t value = ~uint64_t(0);
        writer.Write(&value, sizeof(value));
        writer.CompleteWriting();
        CHECK_EQUAL(cacheBase.cacheSize, cacheBase.data.size());
        uint64_t written;
        memcpy(&written, cacheBase.data.data(), sizeof(written));
        CHECK_EQUAL(size_t(value), size_t(written));
        CHECK_EQUAL(size_t(8), cacheBase.completedSize);
        CHECK_EQUAL(size_t(1), cacheBase.lockStates.size());
    }
}
