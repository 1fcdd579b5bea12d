#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    const size_t kLargeArraySize = 1073741824;
    const size_t kLargeGrowthBlocks = 1048576;
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Data.resize_uninitialized(size, kResizePolicyExact);
    if (m_Data.owns_data() && m_Data.capacity() != size)
        m_Data.resize_buffer_nocheck(size, kResizePolicyExact);
    return true;
}

void MemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    if (m_Data.size() < kLargeArraySize)
    {
        const size_t size = kCacheSize * (block + 1);
        if (size > m_Data.capacity())
        {
            const size_t doubled = 2 * m_Data.capacity();
            m_Data.resize_buffer_nocheck(size > doubled ? size : doubled, kResizePolicyExact);
        }
        m_Data.resize_uninitialized(size);
    }
    else
    {
        // Past 1 GiB the array grows by whole 256 MiB steps instead of doubling.
        const size_t blocks = ((block + 1) / kLargeGrowthBlocks + 1) * kLargeGrowthBlocks;
        const size_t size = kCacheSize * blocks;
        if (size > m_Data.capacity())
            m_Data.resize_buffer_nocheck(size, kResizePolicyExact);
        m_Data.resize_uninitialized(size);
    }
    *begin = m_Data.data() + kCacheSize * block;
    *end = *begin + kCacheSize;
    ++m_LockCount;
}

core::string MemoryCacheWriter::GetPathName() const
{
    return core::string("MemoryStream");
}

BlockMemoryCacheWriter::BlockMemoryCacheWriter(const MemLabelId& label)
    : m_Label(label)
    , m_Blocks(label)
    , m_Size(0)
    , m_LockCount(0)
{
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        free_alloc_internal(m_Blocks.back(), m_Label);
        m_Blocks.resize_uninitialized(m_Blocks.size() - 1);
    }
    while (m_Blocks.size() < count)
        m_Blocks.push_back(static_cast<uint8_t*>(malloc_internal(kCacheSize, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__)));
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Size = size;
    ResizeBlocks(size / kCacheSize + 1);
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    if (m_Blocks.size() < block + 1)
        ResizeBlocks(block + 1);
    *begin = m_Blocks[block];
    *end = *begin + kCacheSize;
    ++m_LockCount;
}

core::string BlockMemoryCacheWriter::GetPathName() const
{
    return core::string("MemoryStream");
}
