#pragma once
// A sink of serialized bytes filled one fixed-size block at a time by the
// cached writer; CompleteWriting receives the final length.

#include "Runtime/Core/Containers/String.h"

#include <stddef.h>
#include <stdint.h>

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}
    virtual bool CompleteWriting(size_t size) = 0;
    virtual bool WriteHeaderAndCloseFile(void* header, size_t headerPosition, size_t headerSize);
    virtual void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual core::string GetPathName() const = 0;
    virtual uint8_t* GetAddressOfMemory();
};
