#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"

#include "Runtime/Serialize/SerializationCaching/CacheRead.h"
#include "Runtime/Serialize/SerializationCaching/CacheTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializationCaching/CachedWriter.h"
#include "Runtime/Testing/Testing.h"

#include <algorithm>
#include <vector>

using namespace CacheTestSupport;

namespace
{
    class MinimalCacheReader : public CacheReaderBase
    {
    public:
        void DirectRead(void*, size_t, size_t) override {}
        void LockCacheBlock(size_t, uint8_t**, uint8_t**) override {}
        void UnlockCacheBlock(size_t) override {}
        size_t GetCacheSize() const override { return 1; }
        core::string GetPathName() const override { return core::string(); }
        size_t GetFileLength() const override { return 0; }
    };

    class MinimalCacheWriter : public CacheWriterBase
    {
    public:
        bool CompleteWriting(size_t) override { return true; }
        void LockCacheBlock(size_t, uint8_t**, uint8_t**) override {}
        void UnlockCacheBlock(size_t) override {}
        size_t GetCacheSize() const override { return 1; }
        core::string GetPathName() const override { return core::string(); }
    };

    void BlockWriterCompletions(Testing::TestCaseEmitter<size_t, size_t>& emitter)
    {
        emitter.WithValues(size_t(512), size_t(3));
        emitter.WithValues(size_t(511), size_t(2));
        emitter.WithValues(size_t(0), size_t(1));
    }
}

UNIT_TEST_SUITE(MemoryCaches)
{
    TEST(MemoryCacheReader_BlocksPointIntoTheArray_TheLastOneShort)
    {
        dynamic_array<uint8_t> data(600, uint8_t(3), kMemTempAlloc);
        MemoryCacheReader reader(data);
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        reader.LockCacheBlock(2, &begin, &end);
        CHECK(begin == data.data() + 512);
        CHECK_EQUAL(88, end - begin);
        CHECK_EQUAL(1, reader.GetLockCount());
        reader.UnlockCacheBlock(2);
        reader.LockCacheBlock(3, &begin, &end);
        CHECK(begin == NULL);
        reader.UnlockCacheBlock(3);
        CHECK_EQUAL(0, reader.GetLockCount());
        CHECK_EQUAL("MemoryStream", reader.GetPathName());
        CHECK_EQUAL(size_t(600), reader.GetFileLength());
        CHECK(reader.GetAddressOfMemory() == data.data());
    }

    TEST(MemoryCacheWriter_LockingBlock3OfAnEmptyArray_Then_CompleteWriting700)
    {
        dynamic_array<uint8_t> data(kMemTempAlloc);
        MemoryCacheWriter writer(data);
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        writer.LockCacheBlock(3, &begin, &end);
        CHECK_EQUAL(size_t(1024), data.size());
        CHECK(begin == data.data() + 768);
        CHECK_EQUAL(256, end - begin);
        begin[100] = 42; // position 868
        writer.UnlockCacheBlock(3);
        // Locking an earlier block keeps the bytes of later ones.
        writer.LockCacheBlock(0, &begin, &end);
        CHECK_EQUAL(size_t(256), data.size());
        writer.UnlockCacheBlock(0);
        writer.LockCacheBlock(3, &begin, &end);
        CHECK_EQUAL(42, static_cast<int>(begin[100]));
        writer.UnlockCacheBlock(3);
        CHECK(writer.CompleteWriting(700));
        CHECK_EQUAL(size_t(700), data.size());
        CHECK_EQUAL(size_t(700), data.capacity());
        CHECK_EQUAL(0, writer.GetLockCount());
    }

    PARAMETRIC_TEST(BlockMemoryCacheWriter_CompleteWriting_KeepsLengthOver256PlusOneBlocks, BlockWriterCompletions, size_t length, size_t blocks)
    {
        BlockMemoryCacheWriter writer(kMemTempAlloc);
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        writer.LockCacheBlock(4, &begin, &end);
        CHECK_EQUAL(size_t(5), writer.GetBlockCount());
        CHECK_EQUAL(256, end - begin);
        writer.UnlockCacheBlock(4);
        CHECK(writer.CompleteWriting(length));
        CHECK_EQUAL(blocks, writer.GetBlockCount());
        CHECK_EQUAL(length, writer.GetFileLength());
    }

    TEST(CachedWriter_IntAtTheLastFourBytesOfABlock_MovesToTheNextBlock)
    {
        dynamic_array<uint8_t> data(kMemTempAlloc);
        MemoryCacheWriter cache(data);
        CachedWriter writer;
        writer.InitWrite(cache);
        writer.SetPosition(252);
        writer.Write<int>(0x01020304);
        CHECK_EQUAL(size_t(256), writer.GetPosition());
        CHECK_EQUAL(size_t(512), data.size()); // block 1 locked
        CHECK_EQUAL(1, cache.GetLockCount());
        int stored = 0;
        memcpy(&stored, data.data() + 252, sizeof(stored));
        CHECK_EQUAL(0x01020304, stored);
        CHECK(writer.CompleteWriting());
        CHECK_EQUAL(size_t(256), data.size());
        CHECK_EQUAL(0, cache.GetLockCount());
    }

    TEST(WrittenThroughBlocks_ReadsBackThroughTheMemoryReader)
    {
        dynamic_array<uint8_t> data(kMemTempAlloc);
        MemoryCacheWriter cache(data);
        CachedWriter writer;
        writer.InitWrite(cache);
        for (int i = 0; i < 300; ++i)
        {
            writer.Write<unsigned char>(static_cast<unsigned char>(i));
            writer.Write<float>(static_cast<float>(i));
        }
        CHECK(writer.CompleteWriting());
        CHECK_EQUAL(size_t(1500), data.size());

        MemoryCacheReader source(data);
        CachedReader reader;
        reader.InitRead(source, 0, data.size());
        for (int i = 0; i < 300; ++i)
        {
            unsigned char byte = 0;
            float value = 0;
            reader.Read(byte);
            reader.Read(value);
            CHECK_EQUAL(static_cast<unsigned char>(i), byte);
            CHECK_EQUAL(static_cast<float>(i), value);
        }
        CHECK_EQUAL(size_t(1500), reader.End());
        CHECK_EQUAL(0, source.GetLockCount());
    }

    TEST(ReadFileCache_TenBytesAt7165_TakesThreeFromBlock0AndSevenFromBlock1)
    {
        std::vector<uint8_t> bytes = PatternBytes(10000);
        RecordingBlockCache cache(bytes, 7168);
        uint8_t out[10];
        ReadFileCache(cache, out, 7165, sizeof(out));
        CHECK(std::equal(out, out + 10, bytes.begin() + 7165));
        CHECK(cache.lockedBlocks == std::vector<size_t>({ 0, 1 }));
    }

    // A block whose read failed hands out no bytes; the blocks after it
    // still land at their own places.
    TEST(ReadFileCache_FailedMiddleBlock_LeavesItsBytes_AndKeepsTheLaterOnesInPlace)
    {
        std::vector<uint8_t> bytes = PatternBytes(96);
        RecordingBlockCache cache(bytes, 32);
        cache.failingBlock = 1;
        std::vector<uint8_t> out(80, 0xAB);
        ReadFileCache(cache, out.data(), 8, out.size());
        CHECK(std::equal(out.begin(), out.begin() + 24, bytes.begin() + 8));
        CHECK(std::all_of(out.begin() + 24, out.begin() + 56, [](uint8_t b) { return b == 0xAB; }));
        CHECK(std::equal(out.begin() + 56, out.end(), bytes.begin() + 64));
    }

    TEST(MemoryCacherReadBlocks_DirectRead_CopiesAcrossBlocks)
    {
        std::vector<uint8_t> bytes = PatternBytes(1000);
        RecordingBlockCache cache(bytes, 100);
        std::vector<uint8_t> out(450);
        cache.MemoryCacherReadBlocks::DirectRead(out.data(), 275, out.size());
        CHECK(std::equal(out.begin(), out.end(), bytes.begin() + 275));
        CHECK_EQUAL("none", cache.GetPathName());
        CHECK(cache.GetAddressOfMemory() == bytes.data());
    }

    TEST(GetAddressOfMemory_OfTheBaseClasses_LogsAndGivesNull)
    {
        MinimalCacheReader reader;
        MinimalCacheWriter writer;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "GetAddressOfMemory called on CacheReaderBase which does not support it");
        CHECK(reader.GetAddressOfMemory() == NULL);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "GetAddressOfMemory called on CacheWriterBase which does not support it");
        CHECK(writer.GetAddressOfMemory() == NULL);
        CHECK(!writer.WriteHeaderAndCloseFile(nullptr, 0, 0));
    }
}
