#pragma once
// ShaderKeywordSet: a set of shader keyword indices, 320 bits in five 64-bit
// words. Indices outside the set's range are ignored.

#include <stdint.h>

class ShaderKeywordSet
{
public:
    enum { kWordCount = 5, kMaxKeywords = kWordCount * 64 };

    ShaderKeywordSet() : m_Bits{} {}

    void Enable(int index)
    {
        if (index >= 0 && index < kMaxKeywords)
            m_Bits[index / 64] |= uint64_t(1) << (index % 64);
    }
    bool IsEnabled(int index) const
    {
        return index >= 0 && index < kMaxKeywords && (m_Bits[index / 64] & (uint64_t(1) << (index % 64))) != 0;
    }
    bool IsEmpty() const
    {
        uint64_t any = 0;
        for (uint64_t word : m_Bits)
            any |= word;
        return any == 0;
    }
    // The union with another set.
    void Add(const ShaderKeywordSet& other)
    {
        for (int i = 0; i < kWordCount; ++i)
            m_Bits[i] |= other.m_Bits[i];
    }
    // How many keywords both sets hold.
    int CountCommon(const ShaderKeywordSet& other) const
    {
        int count = 0;
        for (int i = 0; i < kWordCount; ++i)
            count += __builtin_popcountll(m_Bits[i] & other.m_Bits[i]);
        return count;
    }

    uint64_t GetWord(int i) const { return m_Bits[i]; }

private:
    uint64_t m_Bits[kWordCount];
};
