#include "Runtime/Utilities/Compression/Compression.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Compression/Lz4Compressor.h"
#include "Runtime/Utilities/Compression/LzmaDecompressor.h"

#include <stdio.h>

namespace
{
    void LogUnsupported(const char* format, CompressionType type)
    {
        char message[128];
        snprintf(message, sizeof(message), format, int(type));
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }
}

ICompressor* CreateCompressor(CompressionType type, const MemLabelId& label)
{
    switch (type)
    {
        case kCompressionNone:
            return nullptr;
        case kCompressionLz4:
            return new (label, alignof(Lz4Compressor), __FILE__, __LINE__) Lz4Compressor();
        default:
            LogUnsupported("Compressing this format (%d) is not supported on this platform.", type);
            return nullptr;
    }
}

IDecompressor* CreateDecompressor(CompressionType type, const MemLabelId& label)
{
    switch (type)
    {
        case kCompressionNone:
            return nullptr;
        case kCompressionLzma:
            return new (label, alignof(LzmaDecompressor), __FILE__, __LINE__) LzmaDecompressor();
        case kCompressionLz4:
        case kCompressionLz4HC:
            return new (label, alignof(Lz4Decompressor), __FILE__, __LINE__) Lz4Decompressor();
        default:
            LogUnsupported("Decompressing this format (%d) is not supported on this platform.", type);
            return nullptr;
    }
}
