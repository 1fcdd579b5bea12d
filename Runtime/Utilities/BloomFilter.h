#pragma once
// BloomFilter: a set membership test that may answer yes for a key never
// inserted but never answers no for one that was. 2^b bits (b at least 5);
// each key sets two bits taken from one 32-bit hash h: h & (2^b - 1) and
// (h >> b) & (2^b - 1).

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

namespace Bloom
{
    // The engine's standard byte hash: the 4 bytes of an integer key, the
    // characters of a string key without its terminator.
    template<typename T>
    struct GenericHasher;

    template<>
    struct GenericHasher<int>
    {
        uint32_t operator()(int key) const { return core::detail::hash_bytes(&key, sizeof(key)); }
    };

    template<>
    struct GenericHasher<unsigned int>
    {
        uint32_t operator()(unsigned int key) const { return core::detail::hash_bytes(&key, sizeof(key)); }
    };

    template<>
    struct GenericHasher<core::string>
    {
        uint32_t operator()(const core::string& key) const { return core::detail::hash_bytes(key.data(), key.size()); }
    };
}

template<typename Key, int HashCount = 2, typename Hasher = Bloom::GenericHasher<Key> >
class BloomFilter
{
    static_assert(HashCount == 2, "the filter sets two bits per key");

public:
    BloomFilter(size_t sizeExponent, const MemLabelId& label)
        : m_SizeExponent(sizeExponent < 5 ? 5 : sizeExponent)
        , m_Blocks(label)
    {
        m_Blocks.resize_initialized((size_t(1) << m_SizeExponent) / 32);
    }

    void Insert(const Key& key)
    {
        const uint32_t hash = Hasher()(key);
        SetBit(FirstBit(hash));
        SetBit(SecondBit(hash));
    }

    bool Lookup(const Key& key) const
    {
        const uint32_t hash = Hasher()(key);
        return TestBit(FirstBit(hash)) && TestBit(SecondBit(hash));
    }

private:
    size_t Mask() const { return (size_t(1) << m_SizeExponent) - 1; }
    size_t FirstBit(uint32_t hash) const { return hash & Mask(); }
    size_t SecondBit(uint32_t hash) const { return m_SizeExponent >= 32 ? 0 : (hash >> m_SizeExponent) & Mask(); }
    void SetBit(size_t index) { m_Blocks[index / 32] |= 1u << (index % 32); }
    bool TestBit(size_t index) const { return (m_Blocks[index / 32] >> (index % 32)) & 1u; }

    size_t m_SizeExponent;
    dynamic_array<uint32_t> m_Blocks;
};
