// Fuzz target of the LZMA decoder, whole-buffer and streaming: a
// little-endian 32-bit destination capacity (taken modulo 64 KiB + 1: larger
// buffers would make each run slow under the sanitizers), a byte
// that sets the size of the streamed pieces (1 to 256 bytes, the first piece
// at least the header), then the stream: 5 header bytes (properties and a
// dictionary size) and the raw data.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Fuzzing/FuzzBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Utilities/Compression/Compression.h"

#include <string.h>

#include <algorithm>

namespace
{
const size_t kHeaderSize = 5;

void DecompressWhole(IDecompressor& decompressor, const uint8_t* stream, size_t streamSize, size_t capacity)
{
    FuzzBuffer destination(capacity);
    size_t sourceSize = streamSize;
    size_t destinationSize = capacity;
    if (decompressor.DecompressMemory(stream, &sourceSize, destination.data(), &destinationSize))
    {
        FuzzCheck(sourceSize <= streamSize, "LZMA consumed more than its input");
        FuzzCheck(destinationSize <= capacity, "LZMA produced more than its capacity");
    }
}

void DecompressInPieces(IDecompressor& decompressor, const uint8_t* stream, size_t streamSize, size_t capacity, size_t pieceSize)
{
    void* state = nullptr;
    if (!decompressor.DecompressStreamInit(&state))
        return;
    FuzzBuffer destination(capacity);
    size_t consumed = 0;
    size_t produced = 0;
    bool first = true;
    // Every call moves at least one byte or the loop stops, so it ends.
    while (produced < capacity)
    {
        const size_t piece = std::min(streamSize - consumed, first ? std::max(pieceSize, kHeaderSize) : pieceSize);
        const bool final = consumed + piece == streamSize;
        size_t sourceSize = piece;
        size_t destinationSize = capacity - produced;
        if (!decompressor.DecompressStream(state, stream + consumed, &sourceSize, destination.data() + produced, &destinationSize, final))
            break;
        FuzzCheck(sourceSize <= piece, "LZMA stream consumed more than its piece");
        FuzzCheck(destinationSize <= capacity - produced, "LZMA stream produced more than its capacity");
        first = false;
        consumed += sourceSize;
        produced += destinationSize;
        if (sourceSize == 0 && destinationSize == 0)
            break;
    }
    decompressor.DecompressStreamDeinit(state);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    FuzzInput input(data, size);
    const size_t capacity = input.TakeUInt32() % ((1u << 16) + 1);
    const size_t pieceSize = size_t(input.TakeByte()) + 1;

    IDecompressor* decompressor = CreateDecompressor(kCompressionLzma, kMemTempAlloc);
    DecompressWhole(*decompressor, input.Rest(), input.RestSize(), capacity);

    // The streaming decoder allocates the header's dictionary (capped at
    // 128 MiB, which its unit test covers); most mutated headers would ask
    // for the cap and make every run slow, so the streamed copy declares at
    // most 64 KiB.
    FuzzBuffer stream(input.RestSize());
    memcpy(stream.data(), input.Rest(), stream.size());
    if (stream.size() >= kHeaderSize)
    {
        uint8_t* const field = stream.data() + 1;
        const uint32_t declared = uint32_t(field[0]) | (uint32_t(field[1]) << 8) | (uint32_t(field[2]) << 16) | (uint32_t(field[3]) << 24);
        const uint32_t dictionary = declared % ((1u << 16) + 1);
        for (int i = 0; i < 4; ++i)
            field[i] = uint8_t(dictionary >> (8 * i));
    }
    DecompressInPieces(*decompressor, stream.data(), stream.size(), capacity, pieceSize);
    OZMAR_DELETE(decompressor, kMemTempAlloc);
    return 0;
}
