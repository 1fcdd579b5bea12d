#include "Runtime/Utilities/dynamic_bitset.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <string.h>

static size_t BlocksForBits(size_t bits)
{
    return (bits + 31) / 32;
}

dynamic_bitset::dynamic_bitset(size_t bits, uint64_t value, const MemLabelId& label)
    : m_Label(label)
    , m_Blocks(nullptr)
    , m_NumBits(bits)
    , m_NumBlocks(BlocksForBits(bits))
{
    m_Blocks = allocate_blocks(m_NumBlocks);
    if (m_Blocks != nullptr)
        memset(m_Blocks, 0, m_NumBlocks * sizeof(uint32_t));
    const size_t valueBits = bits < 64 ? bits : 64;
    for (size_t j = 0; j < valueBits; ++j)
    {
        if ((value >> j) & 1u)
            set(j);
    }
}

dynamic_bitset::~dynamic_bitset()
{
    if (m_Blocks != nullptr)
        free_alloc_internal(m_Blocks, m_Label);
}

uint32_t* dynamic_bitset::allocate_blocks(size_t count) const
{
    if (count == 0)
        return nullptr;
    return static_cast<uint32_t*>(malloc_internal(count * sizeof(uint32_t), 4, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
}

void dynamic_bitset::resize(size_t bits, bool value)
{
    if (bits == m_NumBits)
        return;
    if (bits == 0)
    {
        free_alloc_internal(m_Blocks, m_Label);
        m_Blocks = nullptr;
        m_NumBits = 0;
        m_NumBlocks = 0;
        return;
    }

    const size_t blockCount = BlocksForBits(bits);
    uint32_t* const blocks = allocate_blocks(blockCount);
    if (bits < m_NumBits)
    {
        memcpy(blocks, m_Blocks, blockCount * sizeof(uint32_t));
    }
    else
    {
        if (m_NumBlocks != 0)
            memcpy(blocks, m_Blocks, m_NumBlocks * sizeof(uint32_t));
        memset(blocks + m_NumBlocks, value ? 0xFF : 0, (blockCount - m_NumBlocks) * sizeof(uint32_t));
        // The unused top of the old last block becomes new bits too.
        if (value && (m_NumBits & 31) != 0)
            blocks[m_NumBlocks - 1] |= ~0u << (m_NumBits & 31);
    }
    if (m_Blocks != nullptr)
        free_alloc_internal(m_Blocks, m_Label);
    m_Blocks = blocks;
    m_NumBits = bits;
    m_NumBlocks = blockCount;
    clear_unused_bits();
}

void dynamic_bitset::from_blocks(const uint32_t* first, const uint32_t* last)
{
    if (m_NumBlocks == 0)
        return;
    const size_t available = first != nullptr && last > first ? size_t(last - first) : 0;
    const size_t copied = available < m_NumBlocks ? available : m_NumBlocks;
    if (copied != 0)
        memcpy(m_Blocks, first, copied * sizeof(uint32_t));
    memset(m_Blocks + copied, 0, (m_NumBlocks - copied) * sizeof(uint32_t));
    clear_unused_bits();
}

void dynamic_bitset::to_blocks(uint32_t* out) const
{
    if (m_NumBlocks != 0)
        memcpy(out, m_Blocks, m_NumBlocks * sizeof(uint32_t));
}

void dynamic_bitset::clear_unused_bits()
{
    if ((m_NumBits & 31) != 0)
        m_Blocks[m_NumBlocks - 1] &= ~(~0u << (m_NumBits & 31));
}
