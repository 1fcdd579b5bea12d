#pragma once
// The adaptor through which standard containers allocate: every block comes
// from malloc_internal under the template label and the root the allocator
// was given by its creator.

#include "Runtime/Allocator/MemoryMacros.h"

#include <stddef.h>
#include <stdint.h>
#include <new>

template<typename T, MemLabelIdentifier LabelId = kMemSTLId, size_t Alignment = 16>
class stl_allocator
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;

    template<typename U>
    struct rebind
    {
        typedef stl_allocator<U, LabelId, Alignment> other;
    };

    // Takes the calling thread's current root, so that a container made while
    // a root is current keeps its storage there.
    stl_allocator() : m_RootReferenceWithSalt(get_current_allocation_root_reference_internal()) {}
    explicit stl_allocator(const AllocationRootWithSalt& root) : m_RootReferenceWithSalt(root) {}
    template<typename U>
    stl_allocator(const stl_allocator<U, LabelId, Alignment>& other) : m_RootReferenceWithSalt(other.m_RootReferenceWithSalt) {}

    MemLabelId GetLabel() const { return MemLabelId(LabelId, m_RootReferenceWithSalt); }

    T* allocate(size_t count)
    {
        // An element count whose byte size overflows fails like any oversized request.
        const size_t bytes = count > SIZE_MAX / sizeof(T) ? SIZE_MAX : count * sizeof(T);
        return static_cast<T*>(malloc_internal(bytes, Alignment, GetLabel(), kAllocateOptionNone, "./Runtime/Allocator/STLAllocator", 83));
    }

    void deallocate(T* pointer, size_t)
    {
        if (pointer != nullptr)
            free_alloc_internal(pointer, GetLabel());
    }

    void construct(T* pointer, const T& value) { new (static_cast<void*>(pointer)) T(value); }

    // Storage of one allocator can be handed to another of the same label.
    template<typename U>
    bool operator==(const stl_allocator<U, LabelId, Alignment>&) const { return true; }
    template<typename U>
    bool operator!=(const stl_allocator<U, LabelId, Alignment>&) const { return false; }

    AllocationRootWithSalt m_RootReferenceWithSalt;
};
