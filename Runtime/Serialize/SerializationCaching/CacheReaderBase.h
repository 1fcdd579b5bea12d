#pragma once
// A source of serialized bytes handed out one fixed-size block at a time.
// Blocks are numbered from 0; a block's end is one past its last valid byte
// (shorter for the last block of the source). A block that starts at or past
// the source length is never asked for.

#include "Runtime/Core/Containers/String.h"

#include <stddef.h>
#include <stdint.h>

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}
    virtual void DirectRead(void* destination, size_t position, size_t size) = 0;
    virtual void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual core::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // The whole source when it lies in one piece of memory.
    virtual uint8_t* GetAddressOfMemory();
};
