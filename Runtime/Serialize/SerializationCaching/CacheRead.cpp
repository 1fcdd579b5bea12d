#include "Runtime/Serialize/SerializationCaching/CacheRead.h"

#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

#include <string.h>

CacheBlockRange CalculateBlockRange(size_t size, size_t position, size_t cacheSize)
{
    CacheBlockRange range;
    range.firstBlock = position / cacheSize;
    range.endBlock = (size + position - 1) / cacheSize + 1;
    range.offset = position % cacheSize;
    return range;
}

BlockReadInfo CalculateBlockReadInfo(const uint8_t* blockStart, const uint8_t* blockEnd, size_t offset, size_t size)
{
    const size_t blockLength = static_cast<size_t>(blockEnd - blockStart);
    BlockReadInfo info;
    info.source = blockStart + (offset < blockLength ? offset : blockLength);
    info.length = offset < blockLength ? (size < blockLength - offset ? size : blockLength - offset) : 0;
    return info;
}

void ReadFileCache(CacheReaderBase& cache, void* destination, size_t position, size_t size)
{
    if (size == 0)
        return;
    const size_t cacheSize = cache.GetCacheSize();
    const CacheBlockRange range = CalculateBlockRange(size, position, cacheSize);
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t remaining = size;
    size_t offset = range.offset;
    for (size_t block = range.firstBlock; block < range.endBlock && remaining > 0; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        cache.LockCacheBlock(block, &begin, &end);
        const BlockReadInfo info = CalculateBlockReadInfo(begin, end, offset, remaining);
        if (info.length != 0)
            memcpy(out, info.source, info.length);
        cache.UnlockCacheBlock(block);
        // A block that came short (a failed read) must not shift the bytes
        // of the blocks after it: each block has its own place.
        const size_t wanted = remaining < cacheSize - offset ? remaining : cacheSize - offset;
        out += wanted;
        remaining -= wanted;
        offset = 0;
    }
}
