#pragma once
// Variable-size blocks from one fixed buffer used as a ring, for data that is
// released in roughly the order it was taken. Freeing only marks a block;
// space is reclaimed from the oldest end while the oldest blocks are marked.
// Not routed by label and not locked: callers serialise access.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <stdint.h>

// The 8 bytes in front of every block.
struct QueueAllocInfo
{
    uint16_t marker; // 0xABCD, for reading memory dumps
    uint8_t freed;
    uint8_t wraps; // the next block starts at the buffer start
    uint32_t totalSize; // 8 + the requested size, aligned up to 4
};

class QueueAllocator
{
public:
    // The buffer: `size` aligned up to 4 bytes, taken once under the label.
    QueueAllocator(uint32_t size, const MemLabelId& label);
    ~QueueAllocator();

    // Null when no contiguous room is left.
    void* Alloc(size_t size);
    void Free(void* pointer);
    // Reclaims freed blocks from the oldest end; true when none is left.
    bool ReleasePendingFreedBlocks();
    // Forgets every block, freed or not.
    void FreeAll();

    uint32_t GetBufferSize() const { return m_BufferSize; }

    QueueAllocator(const QueueAllocator&) = delete;
    QueueAllocator& operator=(const QueueAllocator&) = delete;

private:
    QueueAllocInfo* GetNext(QueueAllocInfo* info) const;
    void ClearFreedAllocations(bool force);
    size_t OffsetOf(const QueueAllocInfo* info) const { return size_t(reinterpret_cast<const char*>(info) - m_Buffer); }

    QueueAllocInfo* m_Newest; // null when none
    QueueAllocInfo* m_Oldest; // oldest live block, null when the queue is empty
    char* m_Buffer;
    uint32_t m_BufferSize;
    MemLabelId m_Label;
};
