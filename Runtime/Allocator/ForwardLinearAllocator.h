#pragma once
// Bump allocation through a chain of blocks; single allocations are never
// freed, everything goes at once on reset or destruction.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>

class ForwardLinearAllocator
{
public:
    // blockSize: the usual size of a block; blockLabel: the blocks' memory.
    // The list nodes go under kMemPoolAlloc with the caller's current root.
    ForwardLinearAllocator(size_t blockSize, const MemLabelId& blockLabel);
    ~ForwardLinearAllocator();

    // alignment: a power of two. Never null: a failing block allocation is
    // reported by the memory manager.
    void* allocate(size_t size, size_t alignment);
    // Frees every block.
    void reset();

    size_t GetBlockCount() const;

    ForwardLinearAllocator(const ForwardLinearAllocator&) = delete;
    ForwardLinearAllocator& operator=(const ForwardLinearAllocator&) = delete;

private:
    struct Block
    {
        Block* next;
        char* start;
        char* current;
        size_t size;
        MemLabelId label;
    };

    Block* AppendBlock(size_t size, size_t alignment);

    AllocationRootWithSalt m_Root;
    Block* m_First; // oldest
    Block* m_Last; // in use
    size_t m_BlockSize;
    MemLabelId m_BlockLabel;
};
