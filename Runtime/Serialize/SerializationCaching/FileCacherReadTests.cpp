#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/CacheTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace CacheTestSupport;

namespace
{
    // Pattern files in a fresh folder, read by the real read thread.
    struct FileCacherFixture
    {
        FileCacherFixture() : ownsManager(GetAsyncReadManager() == nullptr)
        {
            InitializeAsyncReadManager();
        }

        ~FileCacherFixture()
        {
            if (ownsManager)
                CleanupAsyncReadManager();
        }

        core::string WritePatternFile(const char* name, size_t size)
        {
            bytes = PatternBytes(size);
            const core::string path(folder.Join(name).c_str());
            CHECK(WriteBytesToFile(bytes.data(), bytes.size(), path));
            return path;
        }

        ScopedTemporaryFolder folder;
        bool ownsManager;
        std::vector<uint8_t> bytes;
    };

    bool BlockHolds(const uint8_t* begin, const uint8_t* end, const std::vector<uint8_t>& bytes, size_t start, size_t length)
    {
        return static_cast<size_t>(end - begin) == length && std::equal(begin, end, bytes.begin() + start);
    }
}

UNIT_TEST_SUITE(FileCacherRead)
{
    TEST_FIXTURE(FileCacherFixture, Blocks_OfA10000ByteFile_Are7168And2832Bytes_AndBlock2IsNothing)
    {
        const core::string path = WritePatternFile("blocks.bin", 10000);
        FileCacherRead cacher(kMemTempAlloc, path, 7168, false);
        CHECK_EQUAL(size_t(10000), cacher.GetFileLength());
        CHECK_EQUAL(size_t(7168), cacher.GetCacheSize());
        CHECK_EQUAL(PathToAbsolutePath(path), cacher.GetPathName());
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        cacher.LockCacheBlock(0, &begin, &end);
        CHECK(BlockHolds(begin, end, bytes, 0, 7168));
        cacher.UnlockCacheBlock(0);
        cacher.LockCacheBlock(1, &begin, &end);
        CHECK(BlockHolds(begin, end, bytes, 7168, 2832));
        cacher.UnlockCacheBlock(1);
        CHECK_EQUAL(2, cacher.GetSynchronousReadCount());
        cacher.LockCacheBlock(2, &begin, &end);
        CHECK(begin == end);
        CHECK_EQUAL(2, cacher.GetSynchronousReadCount());
    }

    TEST_FIXTURE(FileCacherFixture, ReadAhead_LockingBlock0_FetchesBlock1_WhichTheNextLockWaitsFor)
    {
        const core::string path = WritePatternFile("ahead.bin", 10000);
        FileCacherRead cacher(kMemTempAlloc, path, 7168, true);
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        cacher.LockCacheBlock(0, &begin, &end);
        CHECK(BlockHolds(begin, end, bytes, 0, 7168));
        CHECK_EQUAL(1, cacher.GetSlotBlock(0) == 0 ? cacher.GetSlotBlock(1) : cacher.GetSlotBlock(0));
        cacher.UnlockCacheBlock(0);
        cacher.LockCacheBlock(1, &begin, &end);
        CHECK(BlockHolds(begin, end, bytes, 7168, 2832));
        cacher.UnlockCacheBlock(1);
        CHECK_EQUAL(1, cacher.GetSynchronousReadCount());
    }

    // A whole file loaded at once: 1 MiB blocks, each read ahead of its use.
    TEST_FIXTURE(FileCacherFixture, CachedReader_OverReadAhead_ReadsTheWholeFile_WithOneSynchronousRead)
    {
        const size_t size = 3 * 1048576 + 1000;
        const core::string path = WritePatternFile("whole.bin", size);
        FileCacherRead cacher(kMemTempAlloc, path, 1048576, true);
        CachedReader reader;
        reader.InitRead(cacher, 0, size);
        std::vector<uint8_t> out(size);
        for (size_t position = 0; position < size; position += 4)
        {
            uint32_t word;
            reader.Read(word);
            memcpy(out.data() + position, &word, std::min<size_t>(4, size - position));
        }
        CHECK_EQUAL(size, reader.End());
        CHECK(out == bytes);
        CHECK(!reader.IsOutOfBounds());
        CHECK_EQUAL(1, cacher.GetSynchronousReadCount());
    }

    TEST_FIXTURE(FileCacherFixture, CachedReader_ValueAcrossBlocks_AndBulkReadWithDirectRead)
    {
        const core::string path = WritePatternFile("cross.bin", 30000);
        FileCacherRead cacher(kMemTempAlloc, path, 7168, false);
        CachedReader reader;
        reader.InitRead(cacher, 0, 30000);
        reader.SetPosition(7166);
        uint32_t word = 0;
        reader.Read(word);
        CHECK_EQUAL(0, memcmp(&word, bytes.data() + 7166, 4));
        CHECK_EQUAL(size_t(7170), reader.GetPosition());
        std::vector<uint8_t> out(20000);
        reader.Read(out.data(), out.size());
        CHECK(std::equal(out.begin(), out.end(), bytes.begin() + 7170));
        CHECK_EQUAL(size_t(27170), reader.End());
    }

    // The file came short after it was opened: the block read fails.
    TEST_FIXTURE(FileCacherFixture, ShortBlockRead_GivesZeros_AndReportsTheFile)
    {
        const core::string path = WritePatternFile("short.bin", 10000);
        FileCacherRead cacher(kMemTempAlloc, path, 7168, false);
        CHECK_EQUAL(0, truncate(path.c_str(), 8000));
        CachedReader reader;
        reader.InitRead(cacher, 0, 10000);
        reader.SetPosition(7000);
        const std::string message = "The file '" + std::string(cacher.GetPathName().c_str()) + "' is corrupted! Remove it and launch ozmar again!\n[Position out of bounds!]";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, message.c_str());
        ScopedLogRecorder log;
        std::vector<uint8_t> out(400, 0xAB);
        reader.Read(out.data(), out.size());
        // The rest of block 0 is real; nothing of the failed block 1 is.
        CHECK(std::equal(out.begin(), out.begin() + 168, bytes.begin() + 7000));
        CHECK(std::all_of(out.begin() + 168, out.end(), [](uint8_t b) { return b == 0; }));
        CHECK(reader.IsOutOfBounds());
        CHECK_EQUAL(1u, log.CountOf(message));
        reader.End();
    }

    TEST_FIXTURE(FileCacherFixture, DirectRead_ReadsTheRangeOnTheCallingThread)
    {
        const core::string path = WritePatternFile("direct.bin", 5000);
        FileCacherRead cacher(kMemTempAlloc, path, 1024, false);
        std::vector<uint8_t> out(3000);
        cacher.DirectRead(out.data(), 1500, out.size());
        CHECK(std::equal(out.begin(), out.end(), bytes.begin() + 1500));
        CHECK_EQUAL(0, cacher.GetSynchronousReadCount());
    }
}
