#pragma once
// System memory policy under the heap and default allocators: nothing is
// counted here.

#include <stddef.h>

struct LowLevelAllocator
{
    static void* Malloc(size_t size);
    static void* Realloc(void* pointer, size_t size, size_t oldSize);
    static void Free(void* pointer, size_t size);
};
