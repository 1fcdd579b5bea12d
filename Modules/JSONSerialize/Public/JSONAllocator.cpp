#include "Modules/JSONSerialize/Public/JSONAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    const size_t kJSONAlignment = 16;
}

void* JSONAllocator::Malloc(size_t size)
{
    if (size == 0)
        return nullptr;
    return malloc_internal(size, kJSONAlignment, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
}

void* JSONAllocator::Realloc(void* pointer, size_t, size_t newSize)
{
    if (newSize == 0)
    {
        Free(pointer);
        return nullptr;
    }
    return realloc_internal(pointer, newSize, kJSONAlignment, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
}

void JSONAllocator::Free(void* pointer)
{
    free_alloc_internal(pointer, kMemTempAlloc);
}
