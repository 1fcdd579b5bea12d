#pragma once
// The compression interface: readers and writers of archives, bundles and
// serialized data ask for a compressor or decompressor by CompressionType and
// use its whole-buffer or streaming operations. In the player only LZ4
// compresses; LZ4 (and LZ4HC, the same block format) and LZMA decompress.
// Codec failures come back as false without logging; the caller treats the
// block as corrupt.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>

// Stored in archive headers: the numbers are fixed. Headers and scripts
// hand it as a 32-bit value, so the type holds numbers no codec has.
enum CompressionType : int
{
    kCompressionNone = 0,
    kCompressionLzma = 1,
    kCompressionLz4 = 2,
    kCompressionLz4HC = 3,
};

enum CompressionLevel
{
    kCompressionLevelNone = 0,
    kCompressionLevelFastest = 1,
    kCompressionLevelFast = 2,
    kCompressionLevelNormal = 3,
    kCompressionLevelHigh = 4,
    kCompressionLevelMaximum = 5,
};

// Sizes passed by pointer carry the capacity in and the amount consumed or
// produced out.
class ICompressor
{
public:
    virtual ~ICompressor() {}
    virtual CompressionType GetType() const = 0;
    // Worst-case output size for size input bytes.
    virtual size_t CalculateCompressedBufferSize(size_t size) const = 0;
    virtual bool CompressMemory(const void* source, size_t sourceSize, void* destination, size_t* destinationSize, CompressionLevel level) = 0;
    virtual bool CompressStreamInit(void** state, CompressionLevel level) = 0;
    virtual void CompressStreamDeinit(void* state) = 0;
    virtual bool CompressStream(void* state, const void* source, size_t* sourceSize, void* destination, size_t* destinationSize, bool final) = 0;
};

class IDecompressor
{
public:
    virtual ~IDecompressor() {}
    virtual CompressionType GetType() const = 0;
    virtual bool DecompressMemory(const void* source, size_t* sourceSize, void* destination, size_t* destinationSize) = 0;
    // Creates the state when *state is null, else makes it ready for a new stream.
    virtual bool DecompressStreamInit(void** state) = 0;
    virtual void DecompressStreamDeinit(void* state) = 0;
    virtual bool DecompressStream(void* state, const void* source, size_t* sourceSize, void* destination, size_t* destinationSize, bool final) = 0;
};

// Null for kCompressionNone; an unsupported type logs an error and gives
// null. The caller destroys the object and frees it under the same label.
ICompressor* CreateCompressor(CompressionType type, const MemLabelId& label);
IDecompressor* CreateDecompressor(CompressionType type, const MemLabelId& label);
