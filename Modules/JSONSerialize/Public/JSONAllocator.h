#pragma once
// The allocator of JSON documents, their parse and print stacks: engine
// memory under the label of short-lived allocations, 16-byte aligned. It has
// no state, so any instance frees what another allocated.

#include <stddef.h>

class JSONAllocator
{
public:
    static const bool kNeedFree = true;

    // Null for 0 bytes, as the document expects of its allocators.
    void* Malloc(size_t size);
    void* Realloc(void* pointer, size_t oldSize, size_t newSize);
    static void Free(void* pointer);
};
