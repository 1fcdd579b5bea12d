#include "Runtime/Serialize/SerializationCaching/CachedReader.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/CacheTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace CacheTestSupport;

namespace
{
    const char kCorruptedUnnamedFileMessage[] = "The file 'none' is corrupted! Remove it and launch ozmar again!\n[Position out of bounds!]";

    uint32_t WordAt(size_t position)
    {
        const uint8_t bytes[4] = { ByteAt(position), ByteAt(position + 1), ByteAt(position + 2), ByteAt(position + 3) };
        uint32_t word;
        memcpy(&word, bytes, sizeof(word));
        return word;
    }

    bool IsAllZero(const uint8_t* bytes, size_t size)
    {
        return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
    }

    // A 10000-byte source in 7168-byte blocks.
    struct TwoBlockSource
    {
        TwoBlockSource() : bytes(PatternBytes(10000)), cache(bytes, 7168) {}

        std::vector<uint8_t> bytes;
        RecordingBlockCache cache;
        CachedReader reader;
    };

    void AlignCases(Testing::TestCaseEmitter<size_t, size_t>& emitter)
    {
        emitter.WithValues(size_t(8), size_t(8));
        emitter.WithValues(size_t(9), size_t(12));
        emitter.WithValues(size_t(11), size_t(12));
        emitter.WithValues(size_t(7166), size_t(7168)); // stays in block 0, at its end
    }
}

UNIT_TEST_SUITE(CachedReader)
{
    TEST_FIXTURE(TwoBlockSource, Read_ValueAcrossBlocks_TakesTwoPlusTwoBytes_AndMovesIntoTheNextBlock)
    {
        reader.InitRead(cache, 0, 10000);
        reader.SetPosition(7166);
        uint32_t value = 0;
        reader.Read(value);
        CHECK_EQUAL(WordAt(7166), value);
        CHECK_EQUAL(size_t(7170), reader.GetPosition());
        CHECK(cache.lockedBlocks == std::vector<size_t>({ 0, 1 }));
        CHECK_EQUAL(size_t(7170), reader.End());
        CHECK(!reader.IsOutOfBounds());
    }

    PARAMETRIC_TEST_FIXTURE(TwoBlockSource, Align4Read_MovesToTheNextMultipleOfFour, AlignCases, size_t position, size_t aligned)
    {
        reader.InitRead(cache, 0, 10000);
        reader.SetPosition(position);
        reader.Align4Read();
        CHECK_EQUAL(aligned, reader.GetPosition());
        reader.End();
    }

    TEST_FIXTURE(TwoBlockSource, ReadPastTheRangeEnd_ReportsOnce_GivesZeros_AndKeepsThePosition)
    {
        reader.InitRead(cache, 100, 50);
        reader.SetPosition(146);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedUnnamedFileMessage);
        ScopedLogRecorder log;
        uint8_t buffer[8];
        memset(buffer, 0xAB, sizeof(buffer));
        reader.Read(buffer, sizeof(buffer));
        CHECK(IsAllZero(buffer, sizeof(buffer)));
        CHECK_EQUAL(size_t(146), reader.GetPosition());
        uint64_t value = 1;
        reader.Read(value);
        CHECK_EQUAL(0u, value);
        CHECK_EQUAL(size_t(1), log.Messages().size());
        CHECK_EQUAL(1u, log.CountOf(kCorruptedUnnamedFileMessage));
        CHECK(reader.IsOutOfBounds());
        CHECK_EQUAL(size_t(146), reader.End());
    }

    // The range ends inside its second block: a value there that crosses the
    // range end must not be read from the next object's bytes.
    TEST_FIXTURE(TwoBlockSource, EveryLockedBlock_EndsAtTheRangeEnd)
    {
        reader.InitRead(cache, 7000, 400);
        reader.Skip(396);
        CHECK_EQUAL(size_t(7396), reader.GetPosition());
        uint32_t last = 0;
        reader.Read(last);
        CHECK_EQUAL(WordAt(7396), last);
        reader.SetPosition(7396);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedUnnamedFileMessage);
        uint64_t crossing = 1;
        reader.Read(crossing);
        CHECK_EQUAL(0u, crossing);
        CHECK(reader.IsOutOfBounds());
        CHECK_EQUAL(size_t(7396), reader.End());
    }

    TEST_FIXTURE(TwoBlockSource, PositionBeforeTheRangeStart_IsReported)
    {
        reader.InitRead(cache, 100, 50);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedUnnamedFileMessage);
        reader.SetPosition(99);
        CHECK(reader.IsOutOfBounds());
        CHECK_EQUAL(size_t(100), reader.End());
    }

    TEST_FIXTURE(TwoBlockSource, FailedBlockRead_GivesZeros_AndIsReported_InsteadOfStaleBytes)
    {
        cache.failingBlock = 1;
        reader.InitRead(cache, 0, 10000);
        reader.SetPosition(7166);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedUnnamedFileMessage);
        uint32_t value = 0xFFFFFFFF;
        reader.Read(value);
        CHECK_EQUAL(0u, value);
        CHECK(reader.IsOutOfBounds());
        uint8_t buffer[16];
        memset(buffer, 0xAB, sizeof(buffer));
        reader.Read(buffer, sizeof(buffer));
        CHECK(IsAllZero(buffer, sizeof(buffer)));
        reader.End();
        CHECK_EQUAL(cache.lockedBlocks.size(), cache.unlockedBlocks.size());
    }

    TEST(BulkRead_CopiesTheBlockRest_ThenWholeBlocksDirectly_ThenThroughTheCache)
    {
        std::vector<uint8_t> bytes = PatternBytes(30000);
        RecordingBlockCache bigCache(bytes, 7168);
        CachedReader reader;
        reader.InitRead(bigCache, 0, 30000);
        reader.SetPosition(100);
        std::vector<uint8_t> out(20000);
        reader.Read(out.data(), out.size());
        CHECK(std::equal(out.begin(), out.end(), bytes.begin() + 100));
        CHECK_EQUAL(size_t(20100), reader.GetPosition());
        CHECK_EQUAL(1u, bigCache.directReads.size());
        CHECK(bigCache.directReads[0] == std::make_pair(size_t(7168), size_t(7168)));
        // Block 1 only inside the direct read, which this source serves
        // through its own blocks.
        CHECK(bigCache.lockedBlocks == std::vector<size_t>({ 0, 1, 2 }));
        reader.End();
    }

    // A source of exactly two 256-byte blocks read to its end.
    TEST(ReadToTheSourceEnd_NeverLocksTheBlockPastIt)
    {
        std::vector<uint8_t> bytes = PatternBytes(512);
        RecordingBlockCache cache(bytes, 256);
        CachedReader reader;
        reader.InitRead(cache, 0, 512);
        uint32_t value = 0;
        for (size_t position = 0; position < 512; position += 4)
        {
            reader.Read(value);
            CHECK_EQUAL(WordAt(position), value);
        }
        reader.Skip(0);
        reader.SetPosition(512);
        CHECK_EQUAL(size_t(512), reader.GetPosition());
        reader.SetPosition(0);
        reader.SetPosition(512);
        CHECK_EQUAL(size_t(512), reader.End());
        CHECK(!reader.IsOutOfBounds());
        CHECK(std::find(cache.lockedBlocks.begin(), cache.lockedBlocks.end(), size_t(2)) == cache.lockedBlocks.end());
        CHECK_EQUAL(cache.lockedBlocks.size(), cache.unlockedBlocks.size());
    }

    TEST(EmptyRangeAtTheEnd_AndEmptySource_LockNothing)
    {
        std::vector<uint8_t> bytes = PatternBytes(256);
        RecordingBlockCache cache(bytes, 256);
        CachedReader reader;
        reader.InitRead(cache, 256, 0);
        CHECK_EQUAL(size_t(256), reader.End());

        std::vector<uint8_t> nothing;
        RecordingBlockCache empty(nothing, 256);
        reader.InitRead(empty, 0, 0);
        CHECK_EQUAL(size_t(0), reader.End());
        CHECK(!reader.IsOutOfBounds());
        CHECK(empty.lockedBlocks.empty());
    }

    TEST_FIXTURE(TwoBlockSource, Skip_InsideAndAcrossBlocks)
    {
        reader.InitRead(cache, 0, 10000);
        reader.Skip(7000);
        CHECK_EQUAL(size_t(7000), reader.GetPosition());
        reader.Skip(1000);
        CHECK_EQUAL(size_t(8000), reader.GetPosition());
        uint8_t value = 0;
        reader.Read(value);
        CHECK_EQUAL(ByteAt(8000), value);
        CHECK_EQUAL(size_t(8001), reader.End());
    }
}
