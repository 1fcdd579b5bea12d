#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/AllocatorLabels.h"

#include <string.h>

namespace dynamic_array_detail
{
    namespace
    {
        // Byte size of a capacity; one the capacity word cannot hold, or
        // whose bytes overflow, is asked for as the largest size, which the
        // memory manager reports as a failed allocation.
        inline size_t BufferBytes(size_t capacity, size_t elementSize)
        {
            if (elementSize != 0 && capacity > (SIZE_MAX >> 1) / elementSize)
                return SIZE_MAX;
            return capacity * elementSize;
        }

        inline size_t Doubled(size_t capacity)
        {
            return capacity > (SIZE_MAX >> 2) ? (SIZE_MAX >> 1) : capacity * 2;
        }
    }

    dynamic_array_data::dynamic_array_data(const MemLabelId& label)
        : m_data(nullptr)
        , m_label(SetCurrentMemoryOwner(label))
        , m_size(0)
        , m_capacity(0)
    {
    }

    void* dynamic_array_data::allocate(size_t capacity, size_t elementSize, size_t alignment, int line) const
    {
        return malloc_internal(BufferBytes(capacity, elementSize), alignment, m_label, kAllocateOptionNone, __FILE__, line);
    }

    void* dynamic_array_data::resize_buffer(size_t n, ResizePolicy policy, size_t elementSize, size_t alignment)
    {
        size_t newCapacity = n;
        if (policy == kResizePolicyDoubling)
        {
            const size_t doubled = Doubled(capacity());
            if (doubled > newCapacity)
                newCapacity = doubled;
        }

        if (!owns_data())
        {
            // The external block is copied out and never touched again.
            void* const block = newCapacity != 0 ? allocate(newCapacity, elementSize, alignment, __LINE__) : nullptr;
            if (m_size != 0)
                memcpy(block, m_data, m_size * elementSize);
            m_data = block;
        }
        else if (newCapacity == 0)
        {
            // An owning array without capacity has no buffer.
            free_alloc_internal(m_data, m_label);
            m_data = nullptr;
        }
        else
        {
            m_data = realloc_internal(m_data, BufferBytes(newCapacity, elementSize), alignment, m_label, kAllocateOptionNone, __FILE__, __LINE__);
        }
        m_capacity = newCapacity << 1;
        return m_data;
    }

    void dynamic_array_data::reserve(size_t n, size_t elementSize, size_t alignment)
    {
        resize_buffer(n, kResizePolicyExact, elementSize, alignment);
    }

    void dynamic_array_data::grow(size_t elementSize, size_t alignment)
    {
        const size_t current = capacity();
        resize_buffer(current == 0 ? 1 : Doubled(current), kResizePolicyExact, elementSize, alignment);
    }

    void dynamic_array_data::swap(dynamic_array_data& other)
    {
        if (m_data != nullptr && owns_data())
            transfer_ownership(m_data, m_label, other.m_label.m_RootReference);
        if (other.m_data != nullptr && other.owns_data())
            transfer_ownership(other.m_data, other.m_label, m_label.m_RootReference);

        void* const data = m_data;
        const MemLabelId label = m_label;
        const size_t size = m_size;
        const size_t capacityWord = m_capacity;
        m_data = other.m_data;
        m_label = other.m_label;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_data = data;
        other.m_label = label;
        other.m_size = size;
        other.m_capacity = capacityWord;
    }

    void dynamic_array_data::deallocate()
    {
        if (m_data != nullptr && owns_data())
            free_alloc_internal(m_data, m_label);
        m_data = nullptr;
    }

    void take_over(dynamic_array_data& destination, dynamic_array_data& source)
    {
        destination.m_data = source.m_data;
        destination.m_size = source.m_size;
        destination.m_capacity = source.m_capacity;
        if (source.m_data == nullptr || !source.owns_data())
            return; // external storage is shared, the source left as it was

        transfer_ownership(source.m_data, source.m_label, destination.m_label.m_RootReference);
        source.m_data = nullptr;
        source.m_size = 0;
        source.m_capacity = 0;
    }
}
