#include "Runtime/Utilities/BitSetUtility.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <string.h>

namespace BitSetUtility
{
    static void CopyBitByBit(const uint32_t* source, uint32_t sourceStart, uint32_t count, uint32_t* destination, uint32_t destinationStart)
    {
        for (uint32_t i = 0; i < count; ++i)
            SetBit(destination, destinationStart + i, TestBit(source, sourceStart + i));
    }

    uint32_t* CreateBitSet(uint32_t bits, const MemLabelId& label)
    {
        const uint32_t blockCount = GetNumberOfBlocks(bits);
        if (blockCount == 0)
            return nullptr;
        uint32_t* const blocks = static_cast<uint32_t*>(malloc_internal(blockCount * sizeof(uint32_t), 16, label, kAllocateOptionNone, __FILE__, __LINE__));
        memset(blocks, 0, blockCount * sizeof(uint32_t));
        return blocks;
    }

    void DestroyBitSet(uint32_t*& blocks, const MemLabelId& label)
    {
        if (blocks != nullptr)
            free_alloc_internal(blocks, label);
        blocks = nullptr;
    }

    void InitBitSet(uint32_t* blocks, uint32_t bits)
    {
        const uint32_t blockCount = GetNumberOfBlocks(bits);
        if (blockCount != 0)
            memset(blocks, 0, blockCount * sizeof(uint32_t));
    }

    void CopyBitSet(const uint32_t* source, uint32_t bits, uint32_t* destination)
    {
        const uint32_t blockCount = GetNumberOfBlocks(bits);
        if (blockCount != 0)
            memcpy(destination, source, blockCount * sizeof(uint32_t));
    }

    void AndNotBitSet(const uint32_t* mask, uint32_t bits, uint32_t* destination)
    {
        const uint32_t blockCount = GetNumberOfBlocks(bits);
        for (uint32_t i = 0; i < blockCount; ++i)
            destination[i] &= ~mask[i];
    }

    void CopyBits(const uint32_t* source, uint32_t sourceStart, uint32_t count, uint32_t* destination, uint32_t destinationStart)
    {
        // With both ranges at the same offset within a block, the middle
        // moves a block at a time.
        if (count >= 64 && (sourceStart & 31) == (destinationStart & 31))
        {
            const uint32_t leading = (32 - (sourceStart & 31)) & 31;
            CopyBitByBit(source, sourceStart, leading, destination, destinationStart);
            const uint32_t wholeBlocks = (count - leading) >> 5;
            const uint32_t sourceBlock = (sourceStart + leading) >> 5;
            const uint32_t destinationBlock = (destinationStart + leading) >> 5;
            memmove(destination + destinationBlock, source + sourceBlock, wholeBlocks * sizeof(uint32_t));
            const uint32_t done = leading + wholeBlocks * 32;
            CopyBitByBit(source, sourceStart + done, count - done, destination, destinationStart + done);
            return;
        }
        CopyBitByBit(source, sourceStart, count, destination, destinationStart);
    }
}
