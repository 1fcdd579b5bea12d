#pragma once
// Bit tricks without tables and without the processor's population count.

#include <stdint.h>

// The smallest power of two not below value; 0 gives 0 and values above
// 2^31 give 0.
inline uint32_t NextPowerOfTwo(uint32_t value)
{
    value -= 1;
    value |= value >> 16;
    value |= value >> 8;
    value |= value >> 4;
    value |= value >> 2;
    value |= value >> 1;
    return value + 1;
}

namespace bit_utility_detail
{
    // Branch-free parallel count: pairs, nibbles, bytes, then one multiply.
    inline int CountBits(uint64_t word)
    {
        word = word - ((word >> 1) & 0x5555555555555555ull);
        word = (word & 0x3333333333333333ull) + ((word >> 2) & 0x3333333333333333ull);
        word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return int((word * 0x0101010101010101ull) >> 56);
    }

    template<typename Word>
    inline void CarrySaveAdd(Word& high, Word& low, Word a, Word b, Word c)
    {
        const Word u = a ^ b;
        high = (a & b) | (u & c);
        low = u ^ c;
    }
}

// The set bits of Count words (Harley-Seal over groups of four words).
template<typename Word, int Count>
inline int BitsInArray(const Word* words)
{
    using bit_utility_detail::CarrySaveAdd;
    using bit_utility_detail::CountBits;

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
        total += 4 * CountBits(uint64_t(fours));
    }
    total += CountBits(uint64_t(ones)) + 2 * CountBits(uint64_t(twos));
    for (; i < Count; ++i)
        total += CountBits(uint64_t(words[i]));
    return total;
}
