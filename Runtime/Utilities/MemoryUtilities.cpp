#include "Runtime/Utilities/MemoryUtilities.h"

#include "Runtime/Allocator/MemoryManager.h"

#include <string.h>

void memset32(void* destination, uint32_t value, size_t count)
{
    unsigned char* bytes = static_cast<unsigned char*>(destination);
    const size_t words = count / sizeof(uint32_t);
    for (size_t i = 0; i < words; ++i)
        memcpy(bytes + i * sizeof(uint32_t), &value, sizeof(uint32_t));
    const unsigned char* pattern = reinterpret_cast<const unsigned char*>(&value);
    for (size_t j = words * sizeof(uint32_t); j < count; ++j)
        bytes[j] = pattern[j % sizeof(uint32_t)];
}

size_t GetUsedHeapSize()
{
    return GetMemoryManager().GetTotalAllocatedMemory();
}
