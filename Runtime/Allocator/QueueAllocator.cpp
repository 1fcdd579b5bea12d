#include "Runtime/Allocator/QueueAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    const uint16_t kQueueAllocMarker = 0xABCD;

    uint32_t BufferSizeFor(uint32_t size)
    {
        const uint64_t aligned = (uint64_t(size) + 3) & ~uint64_t(3);
        return aligned > UINT32_MAX ? UINT32_MAX & ~3u : uint32_t(aligned);
    }
}

QueueAllocator::QueueAllocator(uint32_t size, const MemLabelId& label)
    : m_Newest(nullptr)
    , m_Oldest(nullptr)
    , m_Buffer(nullptr)
    , m_BufferSize(BufferSizeFor(size))
    , m_Label(label)
{
    m_Buffer = static_cast<char*>(malloc_internal(m_BufferSize, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
}

QueueAllocator::~QueueAllocator()
{
    ClearFreedAllocations(false);
    free_alloc_internal(m_Buffer, m_Label);
}

QueueAllocInfo* QueueAllocator::GetNext(QueueAllocInfo* info) const
{
    if (info == m_Newest)
        return nullptr;
    if (info->wraps)
        return reinterpret_cast<QueueAllocInfo*>(m_Buffer);
    return reinterpret_cast<QueueAllocInfo*>(reinterpret_cast<char*>(info) + info->totalSize);
}

void QueueAllocator::ClearFreedAllocations(bool force)
{
    while (m_Oldest != nullptr && (force || m_Oldest->freed))
        m_Oldest = GetNext(m_Oldest);
    if (m_Oldest == nullptr)
        m_Newest = nullptr;
}

void* QueueAllocator::Alloc(size_t size)
{
    ClearFreedAllocations(false);
    if (m_Buffer == nullptr || size > m_BufferSize)
        return nullptr;
    const size_t total = (size + sizeof(QueueAllocInfo) + 3) & ~size_t(3);

    size_t offset = 0;
    if (m_Oldest == nullptr)
    {
        if (total > m_BufferSize)
            return nullptr;
    }
    else
    {
        const size_t newestOffset = OffsetOf(m_Newest);
        const size_t oldestOffset = OffsetOf(m_Oldest);
        const size_t end = newestOffset + m_Newest->totalSize;
        if (newestOffset < oldestOffset)
        {
            // Wrapped: the free room lies between the newest and the oldest.
            if (oldestOffset - end < total)
                return nullptr;
            offset = end;
        }
        else if (m_BufferSize - end >= total)
            offset = end;
        else if (oldestOffset >= total)
            offset = 0;
        else
            return nullptr;
    }

    QueueAllocInfo* info = reinterpret_cast<QueueAllocInfo*>(m_Buffer + offset);
    info->marker = kQueueAllocMarker;
    info->freed = 0;
    info->wraps = 0;
    info->totalSize = uint32_t(total);
    if (m_Newest != nullptr)
        m_Newest->wraps = offset == 0 ? 1 : 0;
    else
        m_Oldest = info;
    m_Newest = info;
    return info + 1;
}

void QueueAllocator::Free(void* pointer)
{
    if (pointer != nullptr)
        (static_cast<QueueAllocInfo*>(pointer) - 1)->freed = 1;
}

bool QueueAllocator::ReleasePendingFreedBlocks()
{
    ClearFreedAllocations(false);
    return m_Oldest == nullptr;
}

void QueueAllocator::FreeAll()
{
    ClearFreedAllocations(true);
}
