#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Compression/Compression.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

#include <lz4hc.h>
#include <lzma/LzmaEnc.h>

// The factories, LZ4 edges and the LZMA decoder, whole and streamed.
UNIT_TEST_SUITE(CompressionInterface)
{
    std::vector<unsigned char> MakeSample(size_t size)
    {
        // Text-like: repeats with variations, so every codec finds matches.
        std::vector<unsigned char> data(size);
        uint32_t state = 12345;
        for (size_t i = 0; i < size; ++i)
        {
            state = state * 1103515245u + 12345u;
            data[i] = (state >> 28) < 12 ? static_cast<unsigned char>("the quick brown fox "[i % 20]) : static_cast<unsigned char>(state >> 16);
        }
        return data;
    }

    void* TestAlloc(void*, size_t size)
    {
        return malloc(size);
    }

    void TestFree(void*, void* address)
    {
        free(address);
    }

    // A stream in the decoder's format: 5 bytes of properties, then raw LZMA.
    std::vector<unsigned char> LzmaCompress(const std::vector<unsigned char>& data, bool endMark)
    {
        ISzAlloc alloc = { TestAlloc, TestFree };
        CLzmaEncProps props;
        LzmaEncProps_Init(&props);
        props.level = 5;
        props.dictSize = 1 << 16;
        std::vector<unsigned char> out(data.size() + data.size() / 2 + 1024);
        SizeT propsSize = LZMA_PROPS_SIZE;
        SizeT destLength = out.size() - LZMA_PROPS_SIZE;
        const SRes result = LzmaEncode(out.data() + LZMA_PROPS_SIZE, &destLength, data.data(), data.size(), &props, out.data(), &propsSize,
            endMark ? 1 : 0, nullptr, &alloc, &alloc);
        CHECK_EQUAL(SZ_OK, result);
        out.resize(result == SZ_OK ? destLength + LZMA_PROPS_SIZE : 0);
        return out;
    }

    void DestroyCompressor(ICompressor* compressor)
    {
        delete_internal(compressor, kMemTempAlloc);
    }

    void DestroyDecompressor(IDecompressor* decompressor)
    {
        delete_internal(decompressor, kMemTempAlloc);
    }

    TEST(CreateCompressor_ForNone_GivesNullSilently)
    {
        CHECK_NULL(CreateCompressor(kCompressionNone, kMemTempAlloc));
        CHECK_NULL(CreateDecompressor(kCompressionNone, kMemTempAlloc));
    }

    TEST(CreateCompressor_ForLzmaAndLz4HC_LogsAndGivesNull)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Compressing this format (1) is not supported on this platform.");
        CHECK_NULL(CreateCompressor(kCompressionLzma, kMemTempAlloc));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Compressing this format (3) is not supported on this platform.");
        CHECK_NULL(CreateCompressor(kCompressionLz4HC, kMemTempAlloc));
    }

    TEST(CreateDecompressor_ForUnknownType_LogsAndGivesNull)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Decompressing this format (7) is not supported on this platform.");
        CHECK_NULL(CreateDecompressor(CompressionType(7), kMemTempAlloc));
    }

    // A type word as it arrives from a header or a script, past every codec.
    TEST(CompressionTypeReadFromBytes_PastTheKnownTypes_LogsItsNumberAndGivesNull)
    {
        const unsigned char words[][4] = { { 4, 0, 0, 0 }, { 63, 0, 0, 0 }, { 0x00, 0x01, 0, 0 }, { 0xFF, 0xFF, 0xFF, 0x7F }, { 0xFF, 0xFF, 0xFF, 0xFF } };
        for (const unsigned char* bytes : words)
        {
            const uint32_t word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
            int32_t value;
            memcpy(&value, &word, sizeof(value));
            const CompressionType type = CompressionType(value);
            char message[128];
            snprintf(message, sizeof(message), "Decompressing this format (%d) is not supported on this platform.", int(value));
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, message);
            CHECK_NULL(CreateDecompressor(type, kMemTempAlloc));
            snprintf(message, sizeof(message), "Compressing this format (%d) is not supported on this platform.", int(value));
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, message);
            CHECK_NULL(CreateCompressor(type, kMemTempAlloc));
        }
    }

    TEST(Factories_GiveTheirTypes)
    {
        ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
        IDecompressor* lzma = CreateDecompressor(kCompressionLzma, kMemTempAlloc);
        IDecompressor* lz4 = CreateDecompressor(kCompressionLz4, kMemTempAlloc);
        IDecompressor* lz4hc = CreateDecompressor(kCompressionLz4HC, kMemTempAlloc);
        CHECK_EQUAL(int(kCompressionLz4), int(compressor->GetType()));
        CHECK_EQUAL(int(kCompressionLzma), int(lzma->GetType()));
        CHECK_EQUAL(int(kCompressionLz4), int(lz4->GetType()));
        CHECK_EQUAL(int(kCompressionLz4), int(lz4hc->GetType()));
        DestroyCompressor(compressor);
        DestroyDecompressor(lzma);
        DestroyDecompressor(lz4);
        DestroyDecompressor(lz4hc);
    }

    TEST(Lz4_RoundTrips_AtEveryLevel_ThroughBothDecompressors)
    {
        const std::vector<unsigned char> data = MakeSample(100000);
        ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
        const CompressionType decoderTypes[] = { kCompressionLz4, kCompressionLz4HC };
        const CompressionLevel levels[] = { kCompressionLevelNone, kCompressionLevelFastest, kCompressionLevelMaximum };
        std::vector<unsigned char> firstOutput;
        for (CompressionLevel level : levels)
        {
            std::vector<unsigned char> compressed(compressor->CalculateCompressedBufferSize(data.size()));
            size_t compressedSize = compressed.size();
            CHECK(compressor->CompressMemory(data.data(), data.size(), compressed.data(), &compressedSize, level));
            CHECK(compressedSize < data.size());
            compressed.resize(compressedSize);
            if (firstOutput.empty())
                firstOutput = compressed;
            CHECK(compressed == firstOutput); // the level is not used

            for (CompressionType decoderType : decoderTypes)
            {
                IDecompressor* decompressor = CreateDecompressor(decoderType, kMemTempAlloc);
                std::vector<unsigned char> output(data.size());
                size_t sourceSize = compressed.size();
                size_t outputSize = output.size();
                CHECK(decompressor->DecompressMemory(compressed.data(), &sourceSize, output.data(), &outputSize));
                CHECK_EQUAL(compressed.size(), sourceSize);
                CHECK_EQUAL(data.size(), outputSize);
                CHECK(output == data);
                DestroyDecompressor(decompressor);
            }
        }
        DestroyCompressor(compressor);
    }

    TEST(Lz4HC_BlocksDecompressThroughTheLz4HCDecompressor)
    {
        // The player makes no LZ4HC blocks; the library's HC compressor stands
        // in for the tools that do.
        const std::vector<unsigned char> data = MakeSample(100000);
        std::vector<unsigned char> compressed(size_t(LZ4_compressBound(int(data.size()))));
        const int compressedSize = LZ4_compress_HC(reinterpret_cast<const char*>(data.data()), reinterpret_cast<char*>(compressed.data()),
            int(data.size()), int(compressed.size()), LZ4HC_CLEVEL_MAX);
        CHECK(compressedSize > 0);
        compressed.resize(size_t(compressedSize));

        IDecompressor* decompressor = CreateDecompressor(kCompressionLz4HC, kMemTempAlloc);
        std::vector<unsigned char> output(data.size());
        size_t sourceSize = compressed.size();
        size_t outputSize = output.size();
        CHECK(decompressor->DecompressMemory(compressed.data(), &sourceSize, output.data(), &outputSize));
        CHECK_EQUAL(data.size(), outputSize);
        CHECK(output == data);
        DestroyDecompressor(decompressor);
    }

    TEST(Lz4_IntoTooSmallDestination_Fails)
    {
        const std::vector<unsigned char> data = MakeSample(10000);
        ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
        std::vector<unsigned char> compressed(100);
        size_t compressedSize = compressed.size();
        CHECK(!compressor->CompressMemory(data.data(), data.size(), compressed.data(), &compressedSize, kCompressionLevelFastest));
        CHECK_EQUAL(0u, compressedSize);
        DestroyCompressor(compressor);
    }

    TEST(Lz4_WithSizesBeyondSigned32Bit_FailsWithoutCallingTheCodec)
    {
        // Null buffers: reaching the codec would crash.
        ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
        IDecompressor* decompressor = CreateDecompressor(kCompressionLz4, kMemTempAlloc);
        size_t destinationSize = 64;
        CHECK(!compressor->CompressMemory(nullptr, 2147483647u, nullptr, &destinationSize, kCompressionLevelFastest));
        destinationSize = 2147483647u;
        CHECK(!compressor->CompressMemory(nullptr, 64, nullptr, &destinationSize, kCompressionLevelFastest));
        size_t sourceSize = 2147483647u;
        destinationSize = 64;
        CHECK(!decompressor->DecompressMemory(nullptr, &sourceSize, nullptr, &destinationSize));
        sourceSize = 64;
        destinationSize = 4000000000u;
        CHECK(!decompressor->DecompressMemory(nullptr, &sourceSize, nullptr, &destinationSize));
        CHECK_EQUAL(0u, compressor->CalculateCompressedBufferSize(2147483647u));
        DestroyCompressor(compressor);
        DestroyDecompressor(decompressor);
    }

    TEST(Lz4_WithCorruptOrTruncatedBlock_FailsWithoutOverrun)
    {
        const std::vector<unsigned char> data = MakeSample(20000);
        ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
        IDecompressor* decompressor = CreateDecompressor(kCompressionLz4, kMemTempAlloc);
        std::vector<unsigned char> compressed(compressor->CalculateCompressedBufferSize(data.size()));
        size_t compressedSize = compressed.size();
        CHECK(compressor->CompressMemory(data.data(), data.size(), compressed.data(), &compressedSize, kCompressionLevelFastest));

        // Exactly sized buffers, so the sanitizers see any read or write past them.
        std::vector<unsigned char> truncated(compressed.begin(), compressed.begin() + compressedSize / 2);
        std::vector<unsigned char> output(data.size());
        size_t sourceSize = truncated.size();
        size_t outputSize = output.size();
        CHECK(!decompressor->DecompressMemory(truncated.data(), &sourceSize, output.data(), &outputSize));

        std::vector<unsigned char> garbage(compressedSize, 0xF0);
        sourceSize = garbage.size();
        outputSize = output.size();
        CHECK(!decompressor->DecompressMemory(garbage.data(), &sourceSize, output.data(), &outputSize));

        std::vector<unsigned char> smallOutput(100);
        sourceSize = compressedSize;
        outputSize = smallOutput.size();
        CHECK(!decompressor->DecompressMemory(compressed.data(), &sourceSize, smallOutput.data(), &outputSize));
        DestroyCompressor(compressor);
        DestroyDecompressor(decompressor);
    }

    TEST(Lz4_Streaming_IsNotSupported)
    {
        ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
        IDecompressor* decompressor = CreateDecompressor(kCompressionLz4, kMemTempAlloc);
        void* state = nullptr;
        CHECK(!compressor->CompressStreamInit(&state, kCompressionLevelFastest));
        CHECK(!decompressor->DecompressStreamInit(&state));
        size_t a = 0, b = 0;
        CHECK(!compressor->CompressStream(state, nullptr, &a, nullptr, &b, true));
        CHECK(!decompressor->DecompressStream(state, nullptr, &a, nullptr, &b, true));
        compressor->CompressStreamDeinit(state);
        decompressor->DecompressStreamDeinit(state);
        DestroyCompressor(compressor);
        DestroyDecompressor(decompressor);
    }

    TEST(Lzma_DecompressMemory_GivesTheData_WithOrWithoutEndMark)
    {
        const std::vector<unsigned char> data = MakeSample(60000);
        IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemTempAlloc);
        for (int endMark = 0; endMark < 2; ++endMark)
        {
            // The end mark is read only when the output has room past the data.
            const std::vector<unsigned char> compressed = LzmaCompress(data, endMark != 0);
            std::vector<unsigned char> output(data.size() + (endMark != 0 ? 16 : 0));
            size_t sourceSize = compressed.size();
            size_t outputSize = output.size();
            CHECK(decompressor->DecompressMemory(compressed.data(), &sourceSize, output.data(), &outputSize));
            CHECK_EQUAL(compressed.size(), sourceSize);
            CHECK_EQUAL(data.size(), outputSize);
            output.resize(outputSize);
            CHECK(output == data);
        }
        DestroyDecompressor(decompressor);
    }

    // Streams the data through in input pieces of the given sizes (cycled)
    // and output pieces of outputPiece bytes.
    std::vector<unsigned char> StreamLzma(IDecompressor* decompressor, const std::vector<unsigned char>& compressed, size_t expectedSize,
        const size_t* pieces, size_t pieceCount, size_t outputPiece, bool& ok)
    {
        ok = true;
        void* state = nullptr;
        ok &= decompressor->DecompressStreamInit(&state);
        std::vector<unsigned char> output(expectedSize);
        size_t consumed = 0;
        size_t produced = 0;
        size_t piece = 0;
        int guard = 0;
        while (ok && produced < expectedSize && guard++ < 1000000)
        {
            size_t sourceSize = pieces[piece++ % pieceCount];
            if (sourceSize > compressed.size() - consumed)
                sourceSize = compressed.size() - consumed;
            size_t destinationSize = outputPiece < expectedSize - produced ? outputPiece : expectedSize - produced;
            // Final: this piece of output ends the stream (the decoder's finish mode).
            const bool final = produced + destinationSize == expectedSize;
            ok &= decompressor->DecompressStream(state, compressed.data() + consumed, &sourceSize, output.data() + produced, &destinationSize,
                final);
            consumed += sourceSize;
            produced += destinationSize;
        }
        decompressor->DecompressStreamDeinit(state);
        output.resize(produced);
        return output;
    }

    TEST(Lzma_FedInSmallPieces_EqualsOneShot)
    {
        const std::vector<unsigned char> data = MakeSample(50000);
        IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemTempAlloc);
        struct PieceCase
        {
            size_t pieces[3];
            size_t outputPiece;
        };
        const PieceCase cases[] = {
            { { 5, 1, 1 }, 50000 },
            { { 7, 3, 11 }, 50000 },
            { { 64, 64, 64 }, 1000 },
            { { 5, 1000000, 1 }, 17 },
            { { 1000000, 1, 1 }, 50000 },
        };
        for (int endMark = 0; endMark < 2; ++endMark)
        {
            const std::vector<unsigned char> compressed = LzmaCompress(data, endMark != 0);
            std::vector<unsigned char> oneShot(data.size());
            size_t sourceSize = compressed.size();
            size_t outputSize = oneShot.size();
            CHECK(decompressor->DecompressMemory(compressed.data(), &sourceSize, oneShot.data(), &outputSize));
            for (const PieceCase& testCase : cases)
            {
                bool ok = false;
                const std::vector<unsigned char> streamed = StreamLzma(decompressor, compressed, data.size(), testCase.pieces, 3,
                    testCase.outputPiece, ok);
                CHECK(ok);
                CHECK(streamed == oneShot);
            }
        }
        DestroyDecompressor(decompressor);
    }

    TEST(Lzma_StreamWithShortFirstPieceOrNullState_Fails)
    {
        const std::vector<unsigned char> data = MakeSample(1000);
        const std::vector<unsigned char> compressed = LzmaCompress(data, false);
        IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemTempAlloc);
        std::vector<unsigned char> output(data.size());
        size_t sourceSize = 4;
        size_t outputSize = output.size();
        CHECK(!decompressor->DecompressStream(nullptr, compressed.data(), &sourceSize, output.data(), &outputSize, false));
        void* state = nullptr;
        CHECK(decompressor->DecompressStreamInit(&state));
        CHECK(!decompressor->DecompressStream(state, compressed.data(), &sourceSize, output.data(), &outputSize, false));

        // The same state then takes a whole stream, and again after a new Init.
        for (int stream = 0; stream < 2; ++stream)
        {
            CHECK(decompressor->DecompressStreamInit(&state));
            sourceSize = compressed.size();
            outputSize = output.size();
            CHECK(decompressor->DecompressStream(state, compressed.data(), &sourceSize, output.data(), &outputSize, true));
            CHECK_EQUAL(data.size(), outputSize);
            CHECK(output == data);
        }
        decompressor->DecompressStreamDeinit(state);
        decompressor->DecompressStreamDeinit(nullptr);
        DestroyDecompressor(decompressor);
    }

    TEST(Lzma_WithCorruptInput_FailsWithoutCrashing)
    {
        const std::vector<unsigned char> data = MakeSample(20000);
        std::vector<unsigned char> compressed = LzmaCompress(data, true);
        IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemTempAlloc);
        std::vector<unsigned char> output(data.size());

        // Properties the decoder does not support.
        std::vector<unsigned char> badProps = compressed;
        badProps[0] = 0xFF;
        size_t sourceSize = badProps.size();
        size_t outputSize = output.size();
        CHECK(!decompressor->DecompressMemory(badProps.data(), &sourceSize, output.data(), &outputSize));
        void* state = nullptr;
        decompressor->DecompressStreamInit(&state);
        sourceSize = badProps.size();
        outputSize = output.size();
        CHECK(!decompressor->DecompressStream(state, badProps.data(), &sourceSize, output.data(), &outputSize, true));
        decompressor->DecompressStreamDeinit(state);

        // Too short for the header.
        sourceSize = 3;
        outputSize = output.size();
        CHECK(!decompressor->DecompressMemory(compressed.data(), &sourceSize, output.data(), &outputSize));

        // Garbage after a valid header: an error or a wrong result, never a crash.
        std::vector<unsigned char> garbage(compressed.begin(), compressed.begin() + 5);
        for (int i = 0; i < 3000; ++i)
            garbage.push_back(static_cast<unsigned char>(i * 37 + 11));
        sourceSize = garbage.size();
        outputSize = output.size();
        const bool decoded = decompressor->DecompressMemory(garbage.data(), &sourceSize, output.data(), &outputSize);
        CHECK(!decoded || output != data);
        CHECK(sourceSize <= garbage.size());
        CHECK(outputSize <= output.size());
        DestroyDecompressor(decompressor);
    }

    TEST(Lzma_StreamHeaderDeclaringAHugeDictionary_AllocatesAtMostTheCapAndDecodes)
    {
        // A few header bytes must not make the decoder take gigabytes.
        const std::vector<unsigned char> data = MakeSample(30000);
        const std::vector<unsigned char> compressed = LzmaCompress(data, true);
        const uint32_t declaredSizes[] = { 0xFFFFFFFFu, 0x80000001u, (128u << 20) + 1 };
        IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemTempAlloc);
        for (uint32_t declared : declaredSizes)
        {
            std::vector<unsigned char> hostile = compressed;
            for (int i = 0; i < 4; ++i)
                hostile[1 + i] = static_cast<unsigned char>(declared >> (8 * i));
            const size_t fileMemoryBefore = GetMemoryManager().GetAllocatedMemory(kMemFile);
            void* state = nullptr;
            CHECK(decompressor->DecompressStreamInit(&state));
            std::vector<unsigned char> output(data.size());
            size_t sourceSize = hostile.size();
            size_t outputSize = output.size();
            CHECK(decompressor->DecompressStream(state, hostile.data(), &sourceSize, output.data(), &outputSize, true));
            CHECK(GetMemoryManager().GetAllocatedMemory(kMemFile) - fileMemoryBefore <= (128u << 20) + (1u << 20));
            CHECK_EQUAL(data.size(), outputSize);
            CHECK(output == data);
            decompressor->DecompressStreamDeinit(state);
        }
        DestroyDecompressor(decompressor);
    }
}
