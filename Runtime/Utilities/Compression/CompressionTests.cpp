#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

INTEGRATION_TEST_SUITE(Compression)
{
    template<CompressionType Type>
    class CompressionTestsFixture
    {
    public:
        CompressionTestsFixture()
            : compressor(CreateCompressor(Type, kMemResource))
            , decompressor(CreateDecompressor(Type, kMemResource))
            , sourceData(kMemDynamicArray)
        {
            sourceData.resize_uninitialized(524288);
            for (uint32_t j = 0; j < 131072; ++j)
            {
                const uint32_t word = (4 * j) & 0x3FFF;
                memcpy(sourceData.data() + 4 * j, &word, 4);
            }
        }

        ~CompressionTestsFixture()
        {
            delete_internal(compressor, kMemResource);
            delete_internal(decompressor, kMemResource);
        }

        void TestCompressAndDecompressMemory(CompressionLevel level)
        {
            dynamic_array<uint8_t> compressed(kMemTempAlloc);
            dynamic_array<uint8_t> decompressed(kMemTempAlloc);

            const size_t sourceSize = sourceData.size();
            compressed.resize_uninitialized(compressor->CalculateCompressedBufferSize(sourceSize));
            size_t compressedSize = compressed.size();
            bool success = compressor->CompressMemory(sourceData.data(), sourceSize, compressed.data(), &compressedSize, level);
            CHECK(success);

            decompressed.resize_uninitialized(sourceSize);
            size_t decompressedSize = sourceSize;
            size_t compressedSourceSize = compressedSize;
            success = decompressor->DecompressMemory(compressed.data(), &compressedSourceSize, decompressed.data(), &decompressedSize);
            CHECK(success);

            CHECK_EQUAL(sourceSize, decompressedSize);
            CHECK_EQUAL(0, memcmp(decompressed.data(), sourceData.data(), decompressedSize));
        }

        ICompressor* compressor;
        IDecompressor* decompressor;
        dynamic_array<uint8_t> sourceData;
    };

    TEST_FIXTURE(CompressionTestsFixture<kCompressionLz4>, DecompressMemory_Lz4Maximum_ReturnsCorrectData)
    {
        TestCompressAndDecompressMemory(kCompressionLevelMaximum);
    }
}
