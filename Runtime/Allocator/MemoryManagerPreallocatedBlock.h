#pragma once
// Internal to Runtime/Allocator: the static block that holds the memory
// manager and the allocator objects of its set-up, usable before any
// allocator exists.

#include <stddef.h>

#include <new>
#include <utility>

namespace MemoryManagerDetail
{
    // size bytes at the given alignment (at least 16); a block too small for
    // the set-up is fatal.
    void* TakePreallocatedMemory(size_t size, size_t alignment);

    template<typename T, typename... Args>
    T* CreateInPreallocatedBlock(Args&&... args)
    {
        return new (TakePreallocatedMemory(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
}
