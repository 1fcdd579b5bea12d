#include "Runtime/Utilities/Compression/LzmaDecompressor.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <lzma/LzmaDec.h>

#include <string.h>

namespace
{
    void* LzmaAlloc(void*, size_t size)
    {
        return size != 0 ? malloc_internal(size, 16, kMemFile, kAllocateOptionNone, __FILE__, __LINE__) : nullptr;
    }

    void LzmaFree(void*, void* address)
    {
        free_alloc_internal(address, kMemFile);
    }

    ISzAlloc s_LzmaAllocator = { LzmaAlloc, LzmaFree };

    // The header's dictionary size (up to 4 GiB) is what the streaming
    // decoder allocates up front, so a few hostile bytes could ask for all
    // memory. Twice the largest dictionary of the common encoder presets is
    // enough for real data; a stream that refers back further than this
    // fails as corrupt instead.
    const UInt32 kMaxStreamDictionarySize = 128u << 20;

    SRes AllocateStreamDecoder(CLzmaDec& decoder, const Byte* header)
    {
        Byte props[LZMA_PROPS_SIZE];
        memcpy(props, header, LZMA_PROPS_SIZE);
        const UInt32 declared = UInt32(props[1]) | (UInt32(props[2]) << 8) | (UInt32(props[3]) << 16) | (UInt32(props[4]) << 24);
        if (declared > kMaxStreamDictionarySize)
        {
            for (int i = 0; i < 4; ++i)
                props[1 + i] = Byte(kMaxStreamDictionarySize >> (8 * i));
        }
        return LzmaDec_Allocate(&decoder, props, LZMA_PROPS_SIZE, &s_LzmaAllocator);
    }

    struct LzmaStreamState
    {
        CLzmaDec decoder;
        bool headerRead;
    };
}

bool LzmaDecompressor::DecompressMemory(const void* source, size_t* sourceSize, void* destination, size_t* destinationSize)
{
    if (source == nullptr || sourceSize == nullptr || destinationSize == nullptr || *sourceSize < LZMA_PROPS_SIZE)
        return false;
    if (destination == nullptr && *destinationSize != 0)
        return false;
    const Byte* const bytes = static_cast<const Byte*>(source);
    SizeT consumed = *sourceSize - LZMA_PROPS_SIZE;
    SizeT produced = *destinationSize;
    ELzmaStatus status;
    const SRes result = LzmaDecode(static_cast<Byte*>(destination), &produced, bytes + LZMA_PROPS_SIZE, &consumed, bytes, LZMA_PROPS_SIZE,
        LZMA_FINISH_ANY, &status, &s_LzmaAllocator);
    if (result != SZ_OK)
        return false;
    *sourceSize = consumed + LZMA_PROPS_SIZE;
    *destinationSize = produced;
    return true;
}

bool LzmaDecompressor::DecompressStreamInit(void** state)
{
    if (state == nullptr)
        return false;
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(*state);
    if (stream == nullptr)
    {
        stream = new (kMemFile, alignof(LzmaStreamState), __FILE__, __LINE__) LzmaStreamState;
        LzmaDec_Construct(&stream->decoder);
        *state = stream;
    }
    else
    {
        // Freeing a constructed decoder is safe whether or not it allocated.
        LzmaDec_Free(&stream->decoder, &s_LzmaAllocator);
    }
    stream->headerRead = false;
    return true;
}

void LzmaDecompressor::DecompressStreamDeinit(void* state)
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
        return;
    LzmaDec_Free(&stream->decoder, &s_LzmaAllocator);
    free_alloc_internal(stream, kMemFile);
}

bool LzmaDecompressor::DecompressStream(void* state, const void* source, size_t* sourceSize, void* destination, size_t* destinationSize, bool final)
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr || sourceSize == nullptr || destinationSize == nullptr)
        return false;

    const Byte* const input = static_cast<const Byte*>(source);
    Byte* const output = static_cast<Byte*>(destination);
    const size_t available = *sourceSize;
    const size_t capacity = *destinationSize;
    size_t consumed = 0;
    size_t produced = 0;
    if ((input == nullptr && available != 0) || (output == nullptr && capacity != 0))
        return false;

    if (!stream->headerRead)
    {
        if (input == nullptr || available < LZMA_PROPS_SIZE)
            return false;
        if (AllocateStreamDecoder(stream->decoder, input) != SZ_OK)
            return false;
        LzmaDec_Init(&stream->decoder);
        stream->headerRead = true;
        consumed = LZMA_PROPS_SIZE;
    }

    while (produced < capacity)
    {
        SizeT inLength = available - consumed;
        SizeT outLength = capacity - produced;
        ELzmaStatus status;
        const SRes result = LzmaDec_DecodeToBuf(&stream->decoder, output + produced, &outLength, input + consumed, &inLength,
            final ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
        if (result != SZ_OK)
            return false;
        consumed += inLength;
        produced += outLength;
        if (status == LZMA_STATUS_FINISHED_WITH_MARK || status == LZMA_STATUS_NEEDS_MORE_INPUT)
            break;
        // A call that moves nothing would repeat forever.
        if (inLength == 0 && outLength == 0)
            break;
    }

    *sourceSize = consumed;
    *destinationSize = produced;
    return true;
}
