#pragma once
// Block arithmetic of reads through a cache reader, and the copy of a byte
// range out of any cache reader block by block.

#include <stddef.h>
#include <stdint.h>

class CacheReaderBase;

struct CacheBlockRange
{
    size_t firstBlock;
    size_t endBlock; // one past the last
    size_t offset; // into the first block
};

// size at least 1.
CacheBlockRange CalculateBlockRange(size_t size, size_t position, size_t cacheSize);

struct BlockReadInfo
{
    const uint8_t* source;
    size_t length;
};

// The bytes to copy from one block: from the offset on, at most size, never
// past the block end (0 when the offset lies at or past it).
BlockReadInfo CalculateBlockReadInfo(const uint8_t* blockStart, const uint8_t* blockEnd, size_t offset, size_t size);

// Copies size bytes from position on. Each block's bytes land at their own
// place; where a block is short (the source's end, a failed read) the
// destination is left as it was.
void ReadFileCache(CacheReaderBase& cache, void* destination, size_t position, size_t size);
