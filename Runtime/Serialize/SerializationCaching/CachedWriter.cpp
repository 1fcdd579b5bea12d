#include "Runtime/Serialize/SerializationCaching/CachedWriter.h"

#include "Runtime/Serialize/SerializationCaching/CacheWriterBase.h"

CachedWriter::CachedWriter()
    : m_Cursor(nullptr)
    , m_CacheStart(nullptr)
    , m_CacheEnd(nullptr)
    , m_Block(-1)
    , m_CacheWriter(nullptr)
{
}

void CachedWriter::InitWrite(CacheWriterBase& cacheWriter)
{
    m_CacheWriter = &cacheWriter;
    m_Block = -1;
    LockBlock(0);
}

void CachedWriter::LockBlock(size_t block)
{
    if (m_Block != -1)
        m_CacheWriter->UnlockCacheBlock(static_cast<size_t>(m_Block));
    m_Block = static_cast<int32_t>(block);
    m_CacheWriter->LockCacheBlock(block, &m_CacheStart, &m_CacheEnd);
    m_Cursor = m_CacheStart;
}

size_t CachedWriter::GetPosition() const
{
    return static_cast<size_t>(m_Cursor - m_CacheStart) + static_cast<size_t>(m_Block) * m_CacheWriter->GetCacheSize();
}

void CachedWriter::SetPosition(size_t position)
{
    const size_t cacheSize = m_CacheWriter->GetCacheSize();
    const size_t block = position / cacheSize;
    if (static_cast<int64_t>(block) != m_Block)
        LockBlock(block);
    m_Cursor = m_CacheStart + (position - block * cacheSize);
}

void CachedWriter::UpdateWriteCache(const void* source, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    const size_t position = GetPosition();
    const size_t available = static_cast<size_t>(m_CacheEnd - m_Cursor);
    const size_t first = size < available ? size : available;
    memcpy(m_Cursor, bytes, first);
    SetPosition(position + size);
    // The rest lies at the start of the block now locked.
    if (first < size)
        memcpy(m_Cursor - (size - first), bytes + first, size - first);
}

void CachedWriter::Write(const void* source, size_t size)
{
    if (size < static_cast<size_t>(m_CacheEnd - m_Cursor))
    {
        memcpy(m_Cursor, source, size);
        m_Cursor += size;
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    const size_t cacheSize = m_CacheWriter->GetCacheSize();
    while (size > 0)
    {
        const size_t piece = size < cacheSize ? size : cacheSize;
        UpdateWriteCache(bytes, piece);
        bytes += piece;
        size -= piece;
    }
}

void CachedWriter::Align4Write()
{
    while ((m_Cursor - m_CacheStart) % 4 != 0)
        Write<uint8_t>(0);
}

bool CachedWriter::CompleteWriting()
{
    const size_t position = GetPosition();
    if (m_Block != -1)
        m_CacheWriter->UnlockCacheBlock(static_cast<size_t>(m_Block));
    m_Block = -1;
    return m_CacheWriter->CompleteWriting(position);
}
