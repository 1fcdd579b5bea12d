#pragma once
// dynamic_bitset: a resizable bit set in 32-bit blocks under a memory label.
// Bit j is bit j % 32 of block j / 32; the bits past the bit count in the
// last block are always 0. No storage for 0 bits.

#include "Runtime/Allocator/MemoryLabels.h"

#include <stddef.h>
#include <stdint.h>

class dynamic_bitset
{
public:
    // The lowest min(bits, 64) bits are taken from value, bit 0 first.
    explicit dynamic_bitset(size_t bits = 0, uint64_t value = 0, const MemLabelId& label = kMemDefault);
    ~dynamic_bitset();

    dynamic_bitset(const dynamic_bitset&) = delete;
    dynamic_bitset& operator=(const dynamic_bitset&) = delete;

    // Common bits are kept; added bits take value.
    void resize(size_t bits, bool value = false);

    size_t size() const { return m_NumBits; }
    size_t num_blocks() const { return m_NumBlocks; }
    const uint32_t* blocks() const { return m_Blocks; }
    const MemLabelId& get_memory_label() const { return m_Label; }

    // Block j takes word j of [first, last); blocks the range does not reach
    // are cleared, as are the bits past the bit count. The size stays.
    void from_blocks(const uint32_t* first, const uint32_t* last);
    // Writes num_blocks() words, block 0 first.
    void to_blocks(uint32_t* out) const;

    bool test(size_t index) const { return ((m_Blocks[index >> 5] >> (index & 31)) & 1u) != 0; }
    void set(size_t index, bool value = true)
    {
        const uint32_t bit = 1u << (index & 31);
        if (value)
            m_Blocks[index >> 5] |= bit;
        else
            m_Blocks[index >> 5] &= ~bit;
    }

private:
    uint32_t* allocate_blocks(size_t count) const;
    void clear_unused_bits();

    MemLabelId m_Label;
    uint32_t* m_Blocks;
    size_t m_NumBits;
    size_t m_NumBlocks;
};
