#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/Utilities/dynamic_array.h"

#include "External/UnitTest++/src/TestProperty.h"

#include <string.h>

PERFORMANCE_TEST_SUITE(CompressionPerformance)
{
    enum DataType
    {
        kDataTypeCompressible = 0,
        kDataTypeUncompressible = 1,
    };

    struct DataTypeTestCase
    {
        DataType dataType;
        const char* name;
    };

    const DataTypeTestCase kDataTypeTestCases[] = {
        { kDataTypeCompressible, "Compressible data" },
        { kDataTypeUncompressible, "Uncompressible data" },
    };

    struct CompressionTestCase
    {
        CompressionType compressionType;
        CompressionLevel compressionLevel;
        const char* name;
        unsigned long long desiredIterations;
    };

    const CompressionTestCase kCompressionTestCases[] = {
        { kCompressionLz4, kCompressionLevelFastest, "Lz4, fastest", 1000 },
        { kCompressionLz4, kCompressionLevelMaximum, "Lz4, maximum", 1000 },
    };

    const size_t kSampleSize = 131072;

    // The pass-through pair for kCompressionNone, which has no codec.
    class CompressorNone : public ICompressor
    {
    public:
        CompressionType GetType() const override { return kCompressionNone; }
        size_t CalculateCompressedBufferSize(size_t size) const override { return size; }
        bool CompressMemory(const void* source, size_t sourceSize, void* destination, size_t* destinationSize, CompressionLevel) override
        {
            const size_t n = *destinationSize < sourceSize ? *destinationSize : sourceSize;
            memcpy(destination, source, n);
            *destinationSize = n;
            return true;
        }
        bool CompressStreamInit(void**, CompressionLevel) override { return false; }
        void CompressStreamDeinit(void*) override {}
        bool CompressStream(void*, const void*, size_t*, void*, size_t*, bool) override { return false; }
    };

    class DecompressorNone : public IDecompressor
    {
    public:
        CompressionType GetType() const override { return kCompressionNone; }
        bool DecompressMemory(const void* source, size_t* sourceSize, void* destination, size_t* destinationSize) override
        {
            const size_t n = *destinationSize < *sourceSize ? *destinationSize : *sourceSize;
            memcpy(destination, source, n);
            *sourceSize = n;
            *destinationSize = n;
            return true;
        }
        bool DecompressStreamInit(void**) override { return false; }
        void DecompressStreamDeinit(void*) override {}
        bool DecompressStream(void*, const void*, size_t*, void*, size_t*, bool) override { return false; }
    };

    ICompressor* CreateCompressorForCase(CompressionType type, const MemLabelId& label)
    {
        if (type == kCompressionNone)
            return new (label, alignof(CompressorNone), __FILE__, __LINE__) CompressorNone();
        return CreateCompressor(type, label);
    }

    IDecompressor* CreateDecompressorForCase(CompressionType type, const MemLabelId& label)
    {
        if (type == kCompressionNone)
            return new (label, alignof(DecompressorNone), __FILE__, __LINE__) DecompressorNone();
        return CreateDecompressor(type, label);
    }

    void BuildSampleData(DataType dataType, dynamic_array<uint8_t>& data)
    {
        data.resize_uninitialized(kSampleSize);
        if (dataType == kDataTypeCompressible)
        {
            for (uint32_t j = 0; j < kSampleSize / 2; ++j)
            {
                const uint16_t word = uint16_t((2 * j) & 0x7FFF);
                memcpy(data.data() + 2 * j, &word, 2);
            }
        }
        else
        {
            // xorshift128 from the seeding of the engine's generator with 123.
            uint32_t x = 123, y = 3885958024u, z = 4082642089u, w = 3058634670u;
            for (uint32_t j = 0; j < kSampleSize / 4; ++j)
            {
                const uint32_t t = x ^ (x << 11);
                x = y;
                y = z;
                z = w;
                w = w ^ (w >> 19) ^ t ^ (t >> 8);
                memcpy(data.data() + 4 * j, &w, 4);
            }
        }
    }

    void CompressionCasesProvider(Testing::TestCaseEmitter<DataType, CompressionType, CompressionLevel, unsigned long long>& emitter)
    {
        emitter.WithName("Uncompressed").WithValues(kDataTypeCompressible, kCompressionNone, kCompressionLevelNone, 1000);
        for (const DataTypeTestCase& dataCase : kDataTypeTestCases)
        {
            for (const CompressionTestCase& compressionCase : kCompressionTestCases)
            {
                core::string name(dataCase.name, kMemTempAlloc);
                name += ", ";
                name += compressionCase.name;
                emitter.WithName(name).WithValues(dataCase.dataType, compressionCase.compressionType, compressionCase.compressionLevel,
                    compressionCase.desiredIterations);
            }
        }
    }

    class Fixture
    {
    };

    PARAMETRIC_TEST_FIXTURE(Fixture, CompressMemory, CompressionCasesProvider, DataType dataType, CompressionType compressionType,
        CompressionLevel compressionLevel, unsigned long long desiredIterations)
    {
        ICompressor* compressor = CreateCompressorForCase(compressionType, kMemTempAlloc);
        size_t size = compressor->CalculateCompressedBufferSize(kSampleSize);
        dynamic_array<uint8_t> source(kMemTempAlloc);
        BuildSampleData(dataType, source);
        dynamic_array<uint8_t> output(kMemTempAlloc);
        output.resize_uninitialized(size);
        size_t inputSize = kSampleSize;
        uint8_t* outputData = output.data();
        uint8_t* sourceData = source.data();
        size_t* sizeAddress = &size;
        {
            PERFORMANCE_TEST_LOOP(size_t(desiredIterations), -1)
            {
                compressor->CompressMemory(PreventOptimization(sourceData), PreventOptimization(inputSize), PreventOptimization(outputData),
                    PreventOptimization(sizeAddress), PreventOptimization(compressionLevel));
            }
        }
        delete_internal(compressor, kMemTempAlloc);
        UnitTest::TestProperty ratio;
        ratio.kind = UnitTest::TestProperty::kFloat;
        ratio.value.asFloat = float(size) * (1.0f / 131072.0f);
        UNITTEST_CURRENT_RESULTS().OnTestReportPropery(**UnitTest::CurrentTest::Details(), "Ratio", ratio);
    }

    PARAMETRIC_TEST_FIXTURE(Fixture, DecompressMemory, CompressionCasesProvider, DataType dataType, CompressionType compressionType,
        CompressionLevel compressionLevel, unsigned long long desiredIterations)
    {
        IDecompressor* decompressor = CreateDecompressorForCase(compressionType, kMemTempAlloc);
        dynamic_array<uint8_t> source(kMemTempAlloc);
        BuildSampleData(dataType, source);

        ICompressor* compressor = CreateCompressorForCase(compressionType, kMemTest);
        dynamic_array<uint8_t> compressed(kMemTempAlloc);
        compressed.resize_uninitialized(compressor->CalculateCompressedBufferSize(kSampleSize));
        size_t compressedSize = compressed.size();
        compressor->CompressMemory(source.data(), kSampleSize, compressed.data(), &compressedSize, compressionLevel);
        compressed.resize_uninitialized(compressedSize);
        delete_internal(compressor, kMemTest);

        dynamic_array<uint8_t> output(kSampleSize, kMemDynamicArray);
        size_t sourceSize = compressed.size();
        size_t destinationSize = kSampleSize;
        uint8_t* compressedData = compressed.data();
        uint8_t* outputData = output.data();
        size_t* sourceSizeAddress = &sourceSize;
        size_t* destinationSizeAddress = &destinationSize;
        {
            PERFORMANCE_TEST_LOOP(size_t(desiredIterations), -1)
            {
                decompressor->DecompressMemory(PreventOptimization(compressedData), PreventOptimization(sourceSizeAddress),
                    PreventOptimization(outputData), PreventOptimization(destinationSizeAddress));
            }
        }
        delete_internal(decompressor, kMemTempAlloc);

        CHECK_EQUAL(compressed.size(), sourceSize);
        CHECK_EQUAL(kSampleSize, destinationSize);
        CHECK_EQUAL(0, memcmp(source.data(), output.data(), kSampleSize));
    }
}
