#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"

#include "Runtime/Serialize/SerializationCaching/CacheRead.h"

#include <string.h>

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    if (size != 0)
        memcpy(destination, m_Data.data() + position, size);
}

void MemoryCacheReader::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    const size_t start = block * kCacheSize;
    if (start >= m_Data.size())
    {
        *begin = nullptr;
        *end = nullptr;
    }
    else
    {
        const size_t length = m_Data.size() - start < kCacheSize ? m_Data.size() - start : kCacheSize;
        *begin = m_Data.data() + start;
        *end = *begin + length;
    }
    ++m_LockCount;
}

core::string MemoryCacheReader::GetPathName() const
{
    return core::string("MemoryStream");
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    ReadFileCache(*this, destination, position, size);
}

void MemoryCacherReadBlocks::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    const size_t start = block * m_BlockSize;
    const size_t length = GetFileLength();
    if (start >= length)
    {
        *begin = nullptr;
        *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + (length - start < m_BlockSize ? length - start : m_BlockSize);
}

core::string MemoryCacherReadBlocks::GetPathName() const
{
    return core::string("none");
}
