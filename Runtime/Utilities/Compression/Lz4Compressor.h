#pragma once
// Private to the compression interface (Compression.cpp creates these): the
// LZ4 block compressor and the decompressor shared by LZ4 and LZ4HC. No data
// of their own; no streaming.

#include "Runtime/Utilities/Compression/Compression.h"

class Lz4Compressor : public ICompressor
{
public:
    CompressionType GetType() const override { return kCompressionLz4; }
    size_t CalculateCompressedBufferSize(size_t size) const override;
    // One block with the default compression; the level is not used.
    bool CompressMemory(const void* source, size_t sourceSize, void* destination, size_t* destinationSize, CompressionLevel level) override;
    bool CompressStreamInit(void** state, CompressionLevel level) override;
    void CompressStreamDeinit(void* state) override;
    bool CompressStream(void* state, const void* source, size_t* sourceSize, void* destination, size_t* destinationSize, bool final) override;
};

class Lz4Decompressor : public IDecompressor
{
public:
    CompressionType GetType() const override { return kCompressionLz4; }
    // LZ4 counts in signed 32-bit values.
    static bool ValidateBufferSize(size_t size);
    // The block is exactly *sourceSize bytes; decoding never reads or writes
    // outside the given sizes.
    bool DecompressMemory(const void* source, size_t* sourceSize, void* destination, size_t* destinationSize) override;
    bool DecompressStreamInit(void** state) override;
    void DecompressStreamDeinit(void* state) override;
    bool DecompressStream(void* state, const void* source, size_t* sourceSize, void* destination, size_t* destinationSize, bool final) override;
};
