#include "Runtime/Utilities/Compression/Lz4Compressor.h"

#include <lz4.h>

namespace
{
    const size_t kLz4SizeLimit = 2147483647;
}

size_t Lz4Compressor::CalculateCompressedBufferSize(size_t size) const
{
    if (size >= kLz4SizeLimit)
        return 0;
    return size_t(LZ4_compressBound(int(size)));
}

bool Lz4Compressor::CompressMemory(const void* source, size_t sourceSize, void* destination, size_t* destinationSize, CompressionLevel)
{
    if (destinationSize == nullptr || sourceSize >= kLz4SizeLimit || *destinationSize >= kLz4SizeLimit)
        return false;
    if ((source == nullptr && sourceSize != 0) || (destination == nullptr && *destinationSize != 0))
        return false;
    const int compressed = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination), int(sourceSize),
        int(*destinationSize));
    *destinationSize = compressed > 0 ? size_t(compressed) : 0;
    return compressed > 0;
}

bool Lz4Compressor::CompressStreamInit(void**, CompressionLevel)
{
    return false;
}

void Lz4Compressor::CompressStreamDeinit(void*)
{
}

bool Lz4Compressor::CompressStream(void*, const void*, size_t*, void*, size_t*, bool)
{
    return false;
}

bool Lz4Decompressor::ValidateBufferSize(size_t size)
{
    return size < kLz4SizeLimit;
}

bool Lz4Decompressor::DecompressMemory(const void* source, size_t* sourceSize, void* destination, size_t* destinationSize)
{
    if (sourceSize == nullptr || destinationSize == nullptr || !ValidateBufferSize(*sourceSize) || !ValidateBufferSize(*destinationSize))
        return false;
    if ((source == nullptr && *sourceSize != 0) || (destination == nullptr && *destinationSize != 0))
        return false;
    const int produced = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination), int(*sourceSize),
        int(*destinationSize));
    if (produced < 0)
        return false;
    *destinationSize = size_t(produced);
    return produced > 0;
}

bool Lz4Decompressor::DecompressStreamInit(void**)
{
    return false;
}

void Lz4Decompressor::DecompressStreamDeinit(void*)
{
}

bool Lz4Decompressor::DecompressStream(void*, const void*, size_t*, void*, size_t*, bool)
{
    return false;
}
