// Fuzz target of the LZ4 block decoder: a little-endian 32-bit destination
// capacity (taken modulo 64 KiB + 1: larger buffers would make each run slow
// under the sanitizers), then the compressed block.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Fuzzing/FuzzBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Utilities/Compression/Compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    FuzzInput input(data, size);
    const size_t capacity = input.TakeUInt32() % ((1u << 16) + 1);
    FuzzBuffer destination(capacity);

    IDecompressor* decompressor = CreateDecompressor(kCompressionLz4, kMemTempAlloc);
    size_t sourceSize = input.RestSize();
    size_t destinationSize = capacity;
    if (decompressor->DecompressMemory(input.Rest(), &sourceSize, destination.data(), &destinationSize))
        FuzzCheck(destinationSize <= capacity, "LZ4 produced more than its capacity");
    OZMAR_DELETE(decompressor, kMemTempAlloc);
    return 0;
}
