#pragma once
// Bit tricks on 32- and 64-bit words. Counting needs no table and no
// population-count instruction, so it runs the same on every x86-64.
// Bit indices count from 0 at the least significant bit.

#include <stdint.h>

namespace bit_utility_detail
{
    // value - 1 with its highest set bit smeared into every lower bit, plus 1.
    template<typename Word>
    inline Word NextPowerOfTwo(Word value)
    {
        value -= 1;
        for (unsigned shift = 1; shift < sizeof(Word) * 8; shift <<= 1)
            value |= value >> shift;
        return value + 1;
    }
}

// The smallest power of two not below value; 0 gives 0 and values above
// 2^31 give 0.
inline uint32_t NextPowerOfTwo(uint32_t value)
{
    return bit_utility_detail::NextPowerOfTwo(value);
}

// The same over 64 bits: values above 2^63 give 0.
inline uint64_t NextPowerOfTwo64(uint64_t value)
{
    return bit_utility_detail::NextPowerOfTwo(value);
}

// Index of the highest set bit; -1 when no bit is set.
inline int HighestBit(uint32_t mask)
{
    return mask == 0 ? -1 : 31 - __builtin_clz(mask);
}

inline int HighestBit64(uint64_t mask)
{
    return mask == 0 ? -1 : 63 - __builtin_clzll(mask);
}

// Index of the lowest set bit; -1 when no bit is set.
inline int LowestBit(uint32_t mask)
{
    return mask == 0 ? -1 : __builtin_ctz(mask);
}

// Number of set bits: pairs, nibbles, bytes, then one multiply.
inline int BitsInMask64(uint64_t mask)
{
    mask = mask - ((mask >> 1) & 0x5555555555555555ull);
    mask = (mask & 0x3333333333333333ull) + ((mask >> 2) & 0x3333333333333333ull);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((mask * 0x0101010101010101ull) >> 56);
}

inline int BitsInMask32(uint32_t mask)
{
    mask = mask - ((mask >> 1) & 0x55555555u);
    mask = (mask & 0x33333333u) + ((mask >> 2) & 0x33333333u);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0Fu;
    return int((mask * 0x01010101u) >> 24);
}

namespace bit_utility_detail
{
    inline int BitsInWord(uint32_t word) { return BitsInMask32(word); }
    inline int BitsInWord(uint64_t word) { return BitsInMask64(word); }

    template<typename Word>
    inline void CarrySaveAdd(Word& high, Word& low, Word a, Word b, Word c)
    {
        const Word u = a ^ b;
        high = (a & b) | (u & c);
        low = u ^ c;
    }
}

// The set bits of Count consecutive 32- or 64-bit words. Groups of four
// words go through carry-save adders (Harley-Seal), so a group costs one
// count instead of four.
template<int Count, typename Word>
inline int BitsInMask(const Word* words)
{
    using bit_utility_detail::BitsInWord;
    using bit_utility_detail::CarrySaveAdd;

    Word ones = 0;
    Word twos = 0;
    int total = 0;
    int i = 0;
    for (; i + 4 <= Count; i += 4)
    {
        Word twosA, twosB, fours;
        CarrySaveAdd(twosA, ones, ones, words[i], words[i + 1]);
        CarrySaveAdd(twosB, ones, ones, words[i + 2], words[i + 3]);
        CarrySaveAdd(fours, twos, twos, twosA, twosB);
        total += 4 * BitsInWord(fours);
    }
    total += BitsInWord(ones) + 2 * BitsInWord(twos);
    for (; i < Count; ++i)
        total += BitsInWord(words[i]);
    return total;
}
