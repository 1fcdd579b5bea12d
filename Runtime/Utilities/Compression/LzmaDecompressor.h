#pragma once
// Private to the compression interface (Compression.cpp creates it): the
// LZMA decoder of the LZMA SDK. A stream is a 5-byte properties header and
// the raw LZMA data, without a size field; the end mark is optional. The
// decoder's memory comes from kMemFile.

#include "Runtime/Utilities/Compression/Compression.h"

class LzmaDecompressor : public IDecompressor
{
public:
    CompressionType GetType() const override { return kCompressionLzma; }
    // *sourceSize comes back as the bytes consumed, the header included.
    bool DecompressMemory(const void* source, size_t* sourceSize, void* destination, size_t* destinationSize) override;
    bool DecompressStreamInit(void** state) override;
    void DecompressStreamDeinit(void* state) override;
    // Feeds one piece; the first piece of a stream must hold the whole
    // header. Stops when the destination is full, the stream's end mark is
    // read or the piece is used up.
    bool DecompressStream(void* state, const void* source, size_t* sourceSize, void* destination, size_t* destinationSize, bool final) override;
};
