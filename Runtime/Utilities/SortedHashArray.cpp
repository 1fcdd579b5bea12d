#include "Runtime/Utilities/SortedHashArray.h"

#include "External/SpookyHash/SpookyHash.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Profiler/BuiltinCategories.h"

#include <string.h>

profiling::Marker gSortedHashArraySort(profiling::kGi, "SortedHashArray.sort", 0);

namespace sorted_hash_array_detail
{
    void ChainHash(const Hash128& elementHash, Hash128& combined)
    {
        static_assert(sizeof(Hash128) == 16, "a hash is two 64-bit words");
        uint64_t words[2];
        memcpy(words, &combined, sizeof(words));
        SpookyHash::Hash128(&elementHash, sizeof(Hash128), &words[0], &words[1]);
        memcpy(&combined, words, sizeof(words));
    }

    IndexScratch::IndexScratch(size_t count)
        : m_Indices(m_Stack)
    {
        if (count > kStackCount)
            m_Indices = static_cast<uint32_t*>(malloc_internal(count * sizeof(uint32_t), alignof(uint32_t), kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    }

    IndexScratch::~IndexScratch()
    {
        if (m_Indices != m_Stack)
            free_alloc_internal(m_Indices, kMemTempAlloc);
    }
}
