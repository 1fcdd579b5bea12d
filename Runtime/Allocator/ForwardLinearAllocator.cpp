#include "Runtime/Allocator/ForwardLinearAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <stdint.h>

namespace
{
    inline size_t AlignmentGap(const char* position, size_t alignment)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(position);
        return size_t(((address + alignment - 1) & ~uintptr_t(alignment - 1)) - address);
    }
}

ForwardLinearAllocator::ForwardLinearAllocator(size_t blockSize, const MemLabelId& blockLabel)
    : m_Root(get_current_allocation_root_reference_internal())
    , m_First(nullptr)
    , m_Last(nullptr)
    , m_BlockSize(blockSize)
    , m_BlockLabel(blockLabel)
{
}

ForwardLinearAllocator::~ForwardLinearAllocator()
{
    reset();
}

ForwardLinearAllocator::Block* ForwardLinearAllocator::AppendBlock(size_t size, size_t alignment)
{
    // Blocks are 16-aligned; a larger alignment needs room for its gap too.
    const size_t gapRoom = alignment > 16 ? alignment - 16 : 0;
    const size_t blockSize = size + gapRoom > m_BlockSize ? size + gapRoom : m_BlockSize;
    Block* block = static_cast<Block*>(malloc_internal(sizeof(Block), 16, MemLabelId(kMemPoolAllocId, m_Root), kAllocateOptionNone, __FILE__, __LINE__));
    block->next = nullptr;
    block->start = static_cast<char*>(malloc_internal(blockSize, 16, m_BlockLabel, kAllocateOptionNone, __FILE__, __LINE__));
    block->current = block->start;
    block->size = blockSize;
    block->label = m_BlockLabel;
    if (m_Last != nullptr)
        m_Last->next = block;
    else
        m_First = block;
    m_Last = block;
    return block;
}

void* ForwardLinearAllocator::allocate(size_t size, size_t alignment)
{
    Block* block = m_Last != nullptr ? m_Last : AppendBlock(size, alignment);
    size_t gap = AlignmentGap(block->current, alignment);
    if (gap + size > block->size - size_t(block->current - block->start))
    {
        block = AppendBlock(size, alignment);
        gap = AlignmentGap(block->current, alignment);
    }
    char* result = block->current + gap;
    block->current = result + size;
    return result;
}

void ForwardLinearAllocator::reset()
{
    for (Block* block = m_First; block != nullptr;)
    {
        Block* next = block->next;
        free_alloc_internal(block->start, block->label);
        free_alloc_internal(block, MemLabelId(kMemPoolAllocId, m_Root));
        block = next;
    }
    m_First = m_Last = nullptr;
}

size_t ForwardLinearAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}
