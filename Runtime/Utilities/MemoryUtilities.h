#pragma once
// Small memory helpers.

#include <stddef.h>
#include <stdint.h>

// Fills count bytes with a repeating 32-bit pattern, its bytes in memory order;
// a count that is not a multiple of 4 ends with the pattern's first bytes.
void memset32(void* destination, uint32_t value, size_t count);

// Bytes the memory manager's allocators hold for their callers.
size_t GetUsedHeapSize();
