#pragma once
// Raw bit sets: arrays of 32-bit blocks whose owner keeps the bit count.
// Bit i is bit i % 32, counted from the least significant, of block i / 32.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <stdint.h>

namespace BitSetUtility
{
    inline uint32_t GetNumberOfBlocks(uint32_t bits)
    {
        return (bits + 31) >> 5;
    }

    // Cleared blocks, 16-byte aligned; null for 0 bits.
    uint32_t* CreateBitSet(uint32_t bits, const MemLabelId& label);
    // Frees the blocks and nulls the pointer.
    void DestroyBitSet(uint32_t*& blocks, const MemLabelId& label);

    void InitBitSet(uint32_t* blocks, uint32_t bits);
    void CopyBitSet(const uint32_t* source, uint32_t bits, uint32_t* destination);
    // destination &= ~mask, block by block.
    void AndNotBitSet(const uint32_t* mask, uint32_t bits, uint32_t* destination);

    // Destination bits destinationStart to destinationStart + count - 1 take
    // the values of the source bits from sourceStart; no other bit changes.
    void CopyBits(const uint32_t* source, uint32_t sourceStart, uint32_t count, uint32_t* destination, uint32_t destinationStart);
}

// Bit index % 32 of block index / 32 of a raw bit set.
inline bool TestBit(const uint32_t* blocks, uint32_t index)
{
    return ((blocks[index >> 5] >> (index & 31)) & 1u) != 0;
}

inline void SetBit(uint32_t* blocks, uint32_t index, bool value)
{
    const uint32_t bit = 1u << (index & 31);
    if (value)
        blocks[index >> 5] |= bit;
    else
        blocks[index >> 5] &= ~bit;
}
