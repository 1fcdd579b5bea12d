#include "Runtime/Serialize/SerializationCaching/CacheRead.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

namespace CacherReadTests
{
    class TestCacheBase : public CacheReaderBase
    {
    public:
        TestCacheBase(size_t fileLength, size_t cacheSize)
            : m_FileLength(fileLength), cacheSize(cacheSize), m_BlockBegin(nullptr), m_BlockEnd(nullptr)
        {
        }
        ~TestCacheBase() override {}

        void DirectRead(void*, size_t, size_t) override {}
        void UnlockCacheBlock(size_t) override
        {
            m_BlockBegin = nullptr;
            m_BlockEnd = nullptr;
        }
        size_t GetCacheSize() const override { return cacheSize; }
        size_t GetFileLength() const override { return m_FileLength; }

    protected:
        // Both caches stay inside the file for any block: a block past the
        // end gets no bytes.
        size_t BlockLength(size_t block) const
        {
            const size_t start = block * cacheSize;
            if (start >= GetFileLength())
                return 0;
            return cacheSize < GetFileLength() - start ? cacheSize : GetFileLength() - start;
        }

        size_t m_FileLength;
        size_t cacheSize;
        uint8_t* m_BlockBegin;
        uint8_t* m_BlockEnd;
    };

    class DirectMemoryCache : public TestCacheBase
    {
    public:
        DirectMemoryCache(size_t fileLength, size_t cacheSize, uint8_t* file) : TestCacheBase(fileLength, cacheSize), m_File(file) {}

        void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override
        {
            *begin = m_File + (block * cacheSize < GetFileLength() ? block * cacheSize : GetFileLength());
            *end = *begin + BlockLength(block);
            m_BlockBegin = *begin;
            m_BlockEnd = *end;
        }
        core::string GetPathName() const override { return core::string("MemoryStream", kMemString); }
        uint8_t* GetAddressOfMemory() override { return m_File; }

    private:
        uint8_t* m_File;
    };

    class DoubleBufferedCache : public TestCacheBase
    {
    public:
        DoubleBufferedCache(size_t fileLength, size_t cacheSize, uint8_t* file)
            : TestCacheBase(fileLength, cacheSize), m_Source(file), m_BufferIndex(0)
        {
            m_Buffers[0] = static_cast<uint8_t*>(malloc_internal(cacheSize, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            m_Buffers[1] = static_cast<uint8_t*>(malloc_internal(cacheSize, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        }
        ~DoubleBufferedCache() override
        {
            free_alloc_internal(m_Buffers[0], kMemTempAlloc);
            free_alloc_internal(m_Buffers[1], kMemTempAlloc);
        }

        void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override
        {
            m_BufferIndex = block % 2;
            *begin = m_Buffers[m_BufferIndex];
            *end = *begin + BlockLength(block);
            m_BlockBegin = *begin;
            m_BlockEnd = *end;
            memcpy(*begin, m_Source + block * cacheSize, static_cast<size_t>(*end - *begin));
        }
        core::string GetPathName() const override { return core::string("PingPongStream", kMemString); }
        uint8_t* GetAddressOfMemory() override { return m_Buffers[m_BufferIndex]; }

    private:
        uint8_t* m_Buffers[2];
        uint8_t* m_Source;
        size_t m_BufferIndex;
    };

    // Block addresses of a cache without memory; compared, never read.
    struct DirectMemoryProvider
    {
        static uintptr_t BlockAddress(size_t block, size_t cacheSize) { return block * cacheSize; }
    };
    struct DoubleBufferedProvider
    {
        static uintptr_t BlockAddress(size_t block, size_t cacheSize) { return (block % 2) * cacheSize; }
    };

    void GenerateTestDataForRange(Rand& rand, uint8_t* data, size_t size)
    {
        for (size_t group = 0; group < size; group += 4)
        {
            uint32_t value = rand.Get();
            for (size_t i = group; i < group + 4 && i < size; ++i)
            {
                data[i] = static_cast<uint8_t>(value & 0x0F);
                value >>= 8;
            }
        }
    }

    struct Fixture
    {
        Fixture() : fileData(nullptr), fileSize(0), readBuffer(nullptr), readSize(0) {}
        ~Fixture()
        {
            free_alloc_internal(fileData, kMemTempAlloc);
            free_alloc_internal(readBuffer, kMemTempAlloc);
        }

        void SetUp(size_t fileBytes, size_t readBytes)
        {
            fileSize = fileBytes;
            readSize = readBytes;
            fileData = static_cast<uint8_t*>(malloc_internal(fileSize, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            readBuffer = static_cast<uint8_t*>(malloc_internal(readSize, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            Rand rand(0xBEAFDEAD);
            GenerateTestDataForRange(rand, fileData, fileSize);
        }

        uint8_t* fileData;
        size_t fileSize;
        uint8_t* readBuffer;
        size_t readSize;
    };

    struct IncreasingFileSizeParameters
    {
        size_t fileSize;
        size_t readSize;
        size_t cacheSize;
    };
    typedef IncreasingFileSizeParameters IncreasingReadSizeParameters;
    typedef IncreasingFileSizeParameters IncreasingCacheSizeParameters;

    struct IncreasingOffsetParameters
    {
        size_t fileSize;
        size_t readSize;
        size_t cacheSize;
        size_t position;
    };

    struct AddressCalculationParameters
    {
        size_t fileSize;
        size_t readSize;
        size_t position;
        size_t cacheSize;
    };

    struct RangeParams
    {
        size_t readSize;
        size_t position;
        size_t cacheSize;
    };

    struct RangeExpected
    {
        size_t firstBlock;
        size_t endBlock;
        size_t offset;
    };

    core::string SizesText(size_t fileSize, size_t readSize, size_t cacheSize)
    {
        return Format("size: %zu, copy amount: %zu, cache line size: %zu", fileSize, readSize, cacheSize);
    }

    void EmitSizes(Testing::TestCaseEmitter<IncreasingFileSizeParameters>& emitter, size_t fileSize, size_t readSize, size_t cacheSize)
    {
        emitter.WithName(SizesText(fileSize, readSize, cacheSize)).WithValues(IncreasingFileSizeParameters{ fileSize, readSize, cacheSize });
    }

    void IncreasingFileSizeCases(Testing::TestCaseEmitter<IncreasingFileSizeParameters>& emitter)
    {
        for (size_t k = 0; k <= 7; ++k)
            EmitSizes(emitter, size_t(1024) << k, 1024, 256);
    }

    void IncreasingOffsetCases(Testing::TestCaseEmitter<IncreasingOffsetParameters>& emitter)
    {
        std::vector<size_t> positions = { 16, 32, 64, 128, 256, 512 };
        for (size_t k = 1; k <= 16; ++k)
            positions.push_back(1024 * k);
        positions.insert(positions.end(), { 32768, 65536, 130048 });
        for (size_t position : positions)
        {
            emitter.WithName(SizesText(131072, 1024, 256) + Format(", offset: %zu", position))
                .WithValues(IncreasingOffsetParameters{ 131072, 1024, 256, position });
        }
    }

    void IncreasingReadSizeCases(Testing::TestCaseEmitter<IncreasingFileSizeParameters>& emitter)
    {
        for (size_t k = 1; k <= 25; ++k)
            EmitSizes(emitter, 131072, 1024 * k, 256);
    }

    void IncreasingCacheSizeCases(Testing::TestCaseEmitter<IncreasingFileSizeParameters>& emitter)
    {
        for (size_t k = 0; k <= 14; ++k)
            EmitSizes(emitter, 131072, 20480, size_t(32) << k);
    }

    void AddressCalculationCases(Testing::TestCaseEmitter<AddressCalculationParameters>& emitter)
    {
        for (size_t cacheSize : { 16, 32, 64, 128 })
        {
            for (size_t position : { 0, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024 })
            {
                emitter.WithName(Format("size: %d, copy amount: %d, offset: %zu, cache line size: %zu", 2048, 1024, position, cacheSize))
                    .WithValues(AddressCalculationParameters{ 2048, 1024, position, cacheSize });
            }
        }
    }

    void BlockRangeCases(Testing::TestCaseEmitter<RangeParams, RangeExpected>& emitter)
    {
        const struct
        {
            size_t position, cacheSize, first, end, offset;
        } cases[] = {
            { 0, 32, 0, 320, 0 }, { 8, 32, 0, 321, 8 }, { 16, 32, 0, 321, 16 }, { 32, 32, 1, 321, 0 }, { 40, 32, 1, 322, 8 },
            { 48, 32, 1, 322, 16 }, { 56, 32, 1, 322, 24 }, { 64, 32, 2, 322, 0 }, { 0, 1024, 0, 10, 0 }, { 32, 1024, 0, 11, 32 },
            { 64, 1024, 0, 11, 64 }, { 128, 1024, 0, 11, 128 }, { 256, 1024, 0, 11, 256 }, { 512, 1024, 0, 11, 512 },
            { 1024, 1024, 1, 11, 0 }, { 2048, 1024, 2, 12, 0 }, { 4096, 1024, 4, 14, 0 },
        };
        for (const auto& c : cases)
        {
            emitter.WithName(Format("size: %d, position: %zu, cache line size: %zu, Start: %zu, End: %zu, Offset: %zu", 10240, c.position, c.cacheSize, c.first, c.end, c.offset))
                .WithValues(RangeParams{ 10240, c.position, c.cacheSize }, RangeExpected{ c.first, c.end, c.offset });
        }
    }

    template<class TCache>
    void ReadAndCompare(Fixture& fixture, size_t cacheSize, size_t position)
    {
        TCache cache(fixture.fileSize, cacheSize, fixture.fileData);
        ReadFileCache(cache, fixture.readBuffer, position, fixture.readSize);
        CHECK_ARRAY_EQUAL(fixture.fileData + position, fixture.readBuffer, fixture.readSize);
    }
}

UNIT_TEST_SUITE(ReadCache)
{
    using namespace CacherReadTests;

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(Fixture, IncreasingFileSize_FixedReadAndCacheSize_WithZeroOffset, IncreasingFileSizeCases,
        (IncreasingFileSizeParameters parameters), DirectMemoryCache, DoubleBufferedCache)
    {
        this->SetUp(parameters.fileSize, parameters.readSize);
        ReadAndCompare<T>(*this, parameters.cacheSize, 0);
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(Fixture, FixedFileSizeAndReadAndCacheSize_WithIncreasingOffset, IncreasingOffsetCases,
        (IncreasingOffsetParameters parameters), DirectMemoryCache, DoubleBufferedCache)
    {
        this->SetUp(parameters.fileSize, parameters.readSize);
        ReadAndCompare<T>(*this, parameters.cacheSize, parameters.position);
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(Fixture, FixedFileAndCacheSize_WithZeroOffset_AndIncreasingReadSize, IncreasingReadSizeCases,
        (IncreasingReadSizeParameters parameters), DirectMemoryCache, DoubleBufferedCache)
    {
        this->SetUp(parameters.fileSize, parameters.readSize);
        ReadAndCompare<T>(*this, parameters.cacheSize, 0);
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(Fixture, FixedFileAndReadSize_WithZeroOffset_AndIncreasingCacheLineSize, IncreasingCacheSizeCases,
        (IncreasingCacheSizeParameters parameters), DirectMemoryCache, DoubleBufferedCache)
    {
        this->SetUp(parameters.fileSize, parameters.readSize);
        ReadAndCompare<T>(*this, parameters.cacheSize, 0);
    }

    TEMPLATED_PARAMETRIC_TEST(VerfiyCalculatedAddressesAreAlwaysValid, AddressCalculationCases, (AddressCalculationParameters parameters),
        DirectMemoryProvider, DoubleBufferedProvider)
    {
        const CacheBlockRange range = CalculateBlockRange(parameters.readSize, parameters.position, parameters.cacheSize);
        size_t wanted = parameters.readSize;
        size_t offset = range.offset;
        for (size_t block = range.firstBlock; block < range.endBlock; ++block)
        {
            // Addresses only: a cache mapped at address 0 is never touched.
            const uint8_t* blockStart = reinterpret_cast<const uint8_t*>(T::BlockAddress(block, parameters.cacheSize) + 4096);
            const size_t remainingFile = parameters.fileSize - block * parameters.cacheSize;
            const uint8_t* blockEnd = blockStart + (parameters.cacheSize < remainingFile ? parameters.cacheSize : remainingFile);
            const BlockReadInfo readinfo = CalculateBlockReadInfo(blockStart, blockEnd, offset, wanted);
            CHECK(readinfo.source >= blockStart);
            CHECK(readinfo.source < blockEnd);
            CHECK(readinfo.source + readinfo.length <= blockEnd);
            wanted -= readinfo.length;
            offset = 0;
        }
        CHECK_EQUAL(size_t(0), wanted);
    }

    PARAMETRIC_TEST(VerfiyCorrectBlockRange, BlockRangeCases, RangeParams parameters, RangeExpected expected)
    {
        const CacheBlockRange range = CalculateBlockRange(parameters.readSize, parameters.position, parameters.cacheSize);
        CHECK_EQUAL(expected.firstBlock, range.firstBlock);
        CHECK_EQUAL(expected.endBlock, range.endBlock);
        CHECK_EQUAL(expected.offset, range.offset);
    }
}
