#pragma once
// fixed_bitset: N bits held by value in ceil(N / bits of Word) unsigned
// words; bit i is bit i % bits of word i / bits. Bits above N in the last
// word stay clear, so equality, ordering and none() see only the N bits.
// The ordering reads the set as an unsigned number with bit 0 lowest, so
// arrays of sets sort with the standard algorithms. Indices are not checked.

#include <stddef.h>
#include <type_traits>

template<size_t N, typename Word = unsigned int>
class fixed_bitset
{
    static_assert(std::is_unsigned<Word>::value, "the words of a bit set are unsigned");
    static_assert(N > 0, "a bit set holds at least one bit");

public:
    static const size_t kBitsPerWord = sizeof(Word) * 8;
    static const size_t kWordCount = (N + kBitsPerWord - 1) / kBitsPerWord;

    fixed_bitset() : m_Words() {}

    size_t size() const { return N; }
    Word word(size_t index) const { return m_Words[index]; }

    bool test(size_t bit) const { return (m_Words[bit / kBitsPerWord] & Mask(bit)) != 0; }
    void set(size_t bit) { m_Words[bit / kBitsPerWord] |= Mask(bit); }
    void set(size_t bit, bool value)
    {
        if (value)
            set(bit);
        else
            m_Words[bit / kBitsPerWord] &= Word(~Mask(bit));
    }

    bool none() const
    {
        for (size_t i = 0; i < kWordCount; ++i)
        {
            if (m_Words[i] != 0)
                return false;
        }
        return true;
    }

    bool any() const { return !none(); }

    fixed_bitset& operator|=(const fixed_bitset& other)
    {
        for (size_t i = 0; i < kWordCount; ++i)
            m_Words[i] |= other.m_Words[i];
        return *this;
    }

    fixed_bitset& operator&=(const fixed_bitset& other)
    {
        for (size_t i = 0; i < kWordCount; ++i)
            m_Words[i] &= other.m_Words[i];
        return *this;
    }

    fixed_bitset& operator^=(const fixed_bitset& other)
    {
        for (size_t i = 0; i < kWordCount; ++i)
            m_Words[i] ^= other.m_Words[i];
        return *this;
    }

    fixed_bitset operator~() const
    {
        fixed_bitset result;
        for (size_t i = 0; i < kWordCount; ++i)
            result.m_Words[i] = Word(~m_Words[i]);
        result.m_Words[kWordCount - 1] &= kLastWordMask;
        return result;
    }

    friend fixed_bitset operator|(fixed_bitset a, const fixed_bitset& b) { return a |= b; }
    friend fixed_bitset operator&(fixed_bitset a, const fixed_bitset& b) { return a &= b; }
    friend fixed_bitset operator^(fixed_bitset a, const fixed_bitset& b) { return a ^= b; }

    friend bool operator==(const fixed_bitset& a, const fixed_bitset& b)
    {
        for (size_t i = 0; i < kWordCount; ++i)
        {
            if (a.m_Words[i] != b.m_Words[i])
                return false;
        }
        return true;
    }

    friend bool operator!=(const fixed_bitset& a, const fixed_bitset& b) { return !(a == b); }

    // The highest differing word decides.
    friend bool operator<(const fixed_bitset& a, const fixed_bitset& b)
    {
        for (size_t i = kWordCount; i-- > 0;)
        {
            if (a.m_Words[i] != b.m_Words[i])
                return a.m_Words[i] < b.m_Words[i];
        }
        return false;
    }

private:
    static Word Mask(size_t bit) { return Word(Word(1) << (bit % kBitsPerWord)); }

    static const size_t kUsedBitsInLastWord = N - (kWordCount - 1) * kBitsPerWord;
    static constexpr Word kLastWordMask = kUsedBitsInLastWord == kBitsPerWord ? Word(~Word(0)) : Word((Word(1) << (kUsedBitsInLastWord % kBitsPerWord)) - 1);

    Word m_Words[kWordCount];
};
