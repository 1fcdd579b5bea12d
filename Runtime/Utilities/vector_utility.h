#pragma once
// resize_trimmed: sets a standard vector to an exact element count and,
// whenever it has to touch the storage, leaves the capacity equal to that
// count, so that vectors sized from serialized data carry no spare storage.

#include "Runtime/Allocator/MemoryLabels.h"

#include <stddef.h>
#include <stdint.h>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vector_utility_detail
{
    // Whether count elements can be had under the label: a count read from
    // damaged data must fail the read, not end the process. Reports a
    // failure through the logging entry.
    bool CanAllocateElements(size_t count, size_t elementSize, size_t alignment, size_t maxCount, const MemLabelId& label);

    // The label a vector's allocator allocates under: its own for the
    // engine's labelled allocator, the global allocation's otherwise.
    template<typename A, typename = void>
    struct allocator_label
    {
        static MemLabelId Get(const A&) { return kMemNewDelete; }
    };

    template<typename A>
    struct allocator_label<A, std::void_t<decltype(std::declval<const A&>().GetLabel())> >
    {
        static MemLabelId Get(const A& allocator) { return allocator.GetLabel(); }
    };
}

// Afterwards the vector holds size elements: the first min(old count, size)
// are the old ones (copies where the storage was replaced), the rest are
// default-constructed. An unchanged count changes nothing, capacity
// included. Returns false, with the vector untouched, when storage for size
// elements cannot be allocated.
template<typename T, typename A>
bool resize_trimmed(std::vector<T, A>& vector, uint32_t size)
{
    const size_t count = size;
    const size_t current = vector.size();
    if (count == current)
        return true;

    if (count < current)
    {
        // Exactly count elements (no storage for 0) under the same allocator.
        std::vector<T, A> trimmed(vector.begin(), vector.begin() + count, vector.get_allocator());
        trimmed.swap(vector);
        return true;
    }

    if (vector.capacity() == count)
    {
        vector.resize(count); // in place, nothing moves
        return true;
    }

    const A allocator = vector.get_allocator();
    const size_t alignment = alignof(T) > 16 ? alignof(T) : 16;
    if (!vector_utility_detail::CanAllocateElements(count, sizeof(T), alignment, std::allocator_traits<A>::max_size(allocator),
            vector_utility_detail::allocator_label<A>::Get(allocator)))
        return false;

    std::vector<T, A> grown(allocator);
    grown.reserve(count);
    grown.assign(vector.begin(), vector.end());
    grown.resize(count);
    grown.swap(vector);
    return true;
}
