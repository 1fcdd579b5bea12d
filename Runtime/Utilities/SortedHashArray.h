#pragma once
// SortedHashArray: elements keyed by a 128-bit content hash, kept sorted by
// that hash and free of duplicate hashes so that membership is a binary
// search and two collections compare by one combined hash. Appends are cheap;
// the order is restored lazily, on the next read.
//
// Not thread-safe, reads included: the const readers may sort and rewrite
// the array, so the owner guards every access.

#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/algorithm_utility.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <algorithm>

// Maps an element to its hash. Element types specialise it; a Hash128 is
// its own hash.
template<typename T>
struct DefaultHashFunctor;

template<>
struct DefaultHashFunctor<Hash128>
{
    const Hash128& operator()(const Hash128& hash) const { return hash; }
};

// First 64-bit word (the first eight bytes) as an unsigned number, then the
// second.
inline bool SortedHashLess(const Hash128& a, const Hash128& b)
{
    uint64_t wordsA[2];
    uint64_t wordsB[2];
    memcpy(wordsA, &a, sizeof(wordsA));
    memcpy(wordsB, &b, sizeof(wordsB));
    if (wordsA[0] != wordsB[0])
        return wordsA[0] < wordsB[0];
    return wordsA[1] < wordsB[1];
}

template<typename T, typename H>
struct SortByHashPred
{
    bool operator()(const T& a, const T& b) const { return SortedHashLess(H()(a), H()(b)); }
};

// "SortedHashArray.sort": brackets every sort of more than one element.
extern profiling::Marker gSortedHashArraySort;

namespace sorted_hash_array_detail
{
    // Combined hash step: SpookyHash V2 over the 16 bytes, chained through
    // the running pair of words.
    void ChainHash(const Hash128& elementHash, Hash128& combined);

    // Scratch for the indices of a batch removal: on the stack below 2000
    // bytes, else temporary memory.
    class IndexScratch
    {
    public:
        explicit IndexScratch(size_t count);
        ~IndexScratch();
        uint32_t* Indices() { return m_Indices; }

        IndexScratch(const IndexScratch&) = delete;
        IndexScratch& operator=(const IndexScratch&) = delete;

    private:
        static const size_t kStackCount = 499; // 4 x 499 + 3 < 2000
        uint32_t m_Stack[kStackCount];
        uint32_t* m_Indices;
    };
}

template<typename T, typename H = DefaultHashFunctor<T> >
class SortedHashArray
{
public:
    typedef const T* const_iterator;

    explicit SortedHashArray(const MemLabelId& label)
        : m_Data(label)
        , m_NeedsSort(false)
        , m_CombinedHashStale(false)
    {
    }

    void push_back(const T& value)
    {
        m_Data.push_back(value);
        MarkChanged();
    }

    // Replaces the contents by copies of the source's elements.
    void assign(const dynamic_array<T>& source)
    {
        m_Data.reserve(source.size());
        m_Data.erase(m_Data.begin(), m_Data.end());
        m_Data.assign(source.begin(), source.end());
        MarkChanged();
    }

    // Destroys the elements and keeps the buffer.
    void clear()
    {
        m_Data.erase(m_Data.begin(), m_Data.end());
        MarkChanged();
    }

    void clear_dealloc()
    {
        m_Data.clear_dealloc();
        MarkChanged();
    }

    // Sorts by hash and drops every element whose hash equals its
    // predecessor's, keeping the first of each run.
    void sort() const
    {
        if (!m_NeedsSort)
            return;
        if (m_Data.size() > 1)
        {
            PROFILER_AUTO(gSortedHashArraySort);
            std::sort(m_Data.begin(), m_Data.end(), SortByHashPred<T, H>());
            T* const kept = std::unique(m_Data.begin(), m_Data.end(), [this](const T& a, const T& b) { return !SortedHashLess(m_Hasher(a), m_Hasher(b)); });
            m_Data.erase(kept, m_Data.end());
        }
        m_NeedsSort = false;
    }

    // The element with the hash, or end().
    const T* find(const Hash128& hash) const
    {
        sort();
        const T* const first = LowerBound(m_Data.begin(), m_Data.size(), hash,
            [this](const T& element, const Hash128& key) { return SortedHashLess(m_Hasher(element), key); });
        if (first != m_Data.end() && !SortedHashLess(hash, m_Hasher(*first)))
            return first;
        return m_Data.end();
    }

    bool exists(const Hash128& hash) const { return find(hash) != end(); }

    // Swap with the last element; the order is restored by the next sort.
    void remove(const Hash128& hash)
    {
        const T* const found = find(hash);
        if (found == m_Data.end())
            return;
        RemoveAt(size_t(found - m_Data.begin()));
        MarkChanged();
    }

    // Removes every element whose hash is among the given ones.
    void remove(const Hash128* hashes, size_t count)
    {
        sorted_hash_array_detail::IndexScratch scratch(count);
        uint32_t* const indices = scratch.Indices();
        size_t found = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const T* const element = find(hashes[i]);
            if (element != m_Data.end())
                indices[found++] = uint32_t(element - m_Data.begin());
        }
        if (found == 0)
            return;

        // Largest index first, so every pending index stays valid; a hash
        // named twice is removed once.
        std::sort(indices, indices + found);
        const uint32_t* const last = std::unique(indices, indices + found);
        for (const uint32_t* index = last; index != indices;)
            RemoveAt(*--index);
        MarkChanged();
    }

    // One hash over all element hashes in sorted order; cached until the
    // contents change. Zero for an empty array.
    const Hash128& GetCombinedHash() const
    {
        if (m_CombinedHashStale)
        {
            sort();
            Hash128 combined;
            for (const T& element : m_Data)
                sorted_hash_array_detail::ChainHash(m_Hasher(element), combined);
            m_CombinedHash = combined;
            m_CombinedHashStale = false;
        }
        return m_CombinedHash;
    }

    // Appends every element's hash, in sorted order.
    void GetHashes(dynamic_array<Hash128>& hashes) const
    {
        sort();
        hashes.reserve(hashes.size() + m_Data.size());
        for (const T& element : m_Data)
            hashes.push_back(m_Hasher(element));
    }

    size_t size() const
    {
        sort();
        return m_Data.size();
    }
    bool empty() const { return size() == 0; }

    const T* begin() const
    {
        sort();
        return m_Data.begin();
    }
    const T* end() const
    {
        sort();
        return m_Data.end();
    }

    const MemLabelId& get_memory_label() const { return m_Data.get_memory_label(); }

private:
    void MarkChanged()
    {
        m_NeedsSort = true;
        m_CombinedHashStale = true;
    }

    // Overwrites the element with the last one and destroys the last.
    void RemoveAt(size_t index)
    {
        const size_t lastIndex = m_Data.size() - 1;
        if (index != lastIndex)
            m_Data[index] = m_Data[lastIndex];
        m_Data.erase(m_Data.begin() + lastIndex, m_Data.end());
    }

    H m_Hasher;
    mutable dynamic_array<T> m_Data;
    mutable bool m_NeedsSort;
    mutable Hash128 m_CombinedHash;
    mutable bool m_CombinedHashStale;
};
