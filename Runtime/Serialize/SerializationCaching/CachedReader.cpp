#include "Runtime/Serialize/SerializationCaching/CachedReader.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

namespace
{
    // Where the pointers of an empty block point: no block yet, a block past
    // the source, or a block whose read failed. Never read from.
    uint8_t gNoBytes[4];

    size_t Smaller(size_t a, size_t b)
    {
        return a < b ? a : b;
    }
}

CachedReader::CachedReader()
    : m_Cursor(gNoBytes)
    , m_CacheStart(gNoBytes)
    , m_CacheEnd(gNoBytes)
    , m_CacheReader(nullptr)
    , m_Block(-1)
    , m_CacheSize(0)
    , m_RangeStart(0)
    , m_RangeEnd(0)
    , m_OutOfBoundsRead(false)
    , m_BlockLocked(false)
{
}

void CachedReader::InitRead(CacheReaderBase& cacheReader, size_t position, size_t size)
{
    m_CacheReader = &cacheReader;
    m_CacheSize = cacheReader.GetCacheSize();
    m_RangeStart = position;
    m_RangeEnd = size <= SIZE_MAX - position ? position + size : SIZE_MAX;
    m_Block = -1;
    m_BlockLocked = false;
    m_Cursor = m_CacheStart = m_CacheEnd = gNoBytes;
    SetPosition(position);
}

size_t CachedReader::End()
{
    const size_t position = GetPosition();
    OutOfBoundsError(position, 0);
    UnlockBlock();
    m_Block = -1;
    m_Cursor = m_CacheStart = m_CacheEnd = gNoBytes;
    return position;
}

void CachedReader::ReportCorruptedFile()
{
    DebugStringToFile(Format("The file '%s' is corrupted! Remove it and launch ozmar again!\n[Position out of bounds!]", m_CacheReader->GetPathName().c_str()),
        __FILE__, __LINE__, -1, kError);
    m_OutOfBoundsRead = true;
}

void CachedReader::OutOfBoundsError(size_t position, size_t size)
{
    if (m_OutOfBoundsRead)
        return;
    const size_t length = m_CacheReader->GetFileLength();
    // One report, also for a read that leaves both the source and the range.
    if (size > length || position > length - size || size > m_RangeEnd || position > m_RangeEnd - size || position < m_RangeStart)
        ReportCorruptedFile();
}

void CachedReader::UnlockBlock()
{
    if (m_BlockLocked)
        m_CacheReader->UnlockCacheBlock(static_cast<size_t>(m_Block));
    m_BlockLocked = false;
}

void CachedReader::LockBlock(size_t block)
{
    UnlockBlock();
    m_Block = static_cast<int32_t>(block);
    m_Cursor = m_CacheStart = m_CacheEnd = gNoBytes;

    const size_t length = m_CacheReader->GetFileLength();
    const size_t start = block * m_CacheSize;
    if (start >= length)
        return;
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_CacheReader->LockCacheBlock(block, &begin, &end);
    m_BlockLocked = true;
    const size_t expected = Smaller(m_CacheSize, length - start);
    if (begin == nullptr || end < begin || static_cast<size_t>(end - begin) < expected)
    {
        // Whatever such a block holds belongs to no known position.
        ReportCorruptedFile();
        return;
    }
    m_CacheStart = begin;
    m_CacheEnd = begin + Smaller(expected, m_RangeEnd > start ? m_RangeEnd - start : 0);
    m_Cursor = begin;
}

void CachedReader::SetPosition(size_t position)
{
    OutOfBoundsError(position, 0);
    if (m_OutOfBoundsRead)
        return;
    size_t block = position / m_CacheSize;
    // The end of a source that fills its last block: stay at that block's
    // end rather than lock a block past the source.
    if (block != 0 && position == m_CacheReader->GetFileLength() && position % m_CacheSize == 0)
        --block;
    if (static_cast<int64_t>(block) != m_Block)
        LockBlock(block);
    if (m_CacheStart == gNoBytes)
        return;
    m_Cursor = m_CacheStart + (position - block * m_CacheSize);
}

void CachedReader::UpdateReadCache(void* destination, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t position = GetPosition();
    OutOfBoundsError(position, size);
    if (!m_OutOfBoundsRead)
        SetPosition(position);
    if (m_OutOfBoundsRead)
    {
        memset(out, 0, size);
        return;
    }

    const size_t available = m_Cursor <= m_CacheEnd ? static_cast<size_t>(m_CacheEnd - m_Cursor) : 0;
    const size_t first = Smaller(available, size);
    memcpy(out, m_Cursor, first);
    if (first == size)
    {
        m_Cursor += size;
        return;
    }

    SetPosition(position + size);
    if (m_OutOfBoundsRead)
    {
        // A value that cannot be read whole is not read at all.
        memset(out, 0, size);
        return;
    }
    // The part of [position, position + size) inside the block now locked.
    const size_t blockStart = static_cast<size_t>(m_Block) * m_CacheSize;
    const size_t from = blockStart > position + first ? blockStart : position + first;
    memset(out + first, 0, from - (position + first));
    memcpy(out + (from - position), m_CacheStart + (from - blockStart), position + size - from);
}

void CachedReader::Read(void* destination, size_t size)
{
    if (Fits(size))
    {
        memcpy(destination, m_Cursor, size);
        m_Cursor += size;
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t position = GetPosition();
    OutOfBoundsError(position, size);
    if (m_OutOfBoundsRead)
    {
        memset(out, 0, size);
        return;
    }

    if (position % m_CacheSize != 0)
    {
        const size_t available = m_Cursor <= m_CacheEnd ? static_cast<size_t>(m_CacheEnd - m_Cursor) : 0;
        const size_t first = Smaller(available, size);
        memcpy(out, m_Cursor, first);
        m_Cursor += first;
        out += first;
        size -= first;
        position += first;
    }

    const size_t wholeBlocks = (Smaller(m_CacheReader->GetFileLength(), position + size) - position) / m_CacheSize;
    if (wholeBlocks > 0)
    {
        const size_t direct = wholeBlocks * m_CacheSize;
        m_CacheReader->DirectRead(out, position, direct);
        out += direct;
        size -= direct;
        position += direct;
        SetPosition(position);
    }

    while (size > 0)
    {
        const size_t piece = Smaller(size, m_CacheSize);
        UpdateReadCache(out, piece);
        out += piece;
        size -= piece;
    }
}

void CachedReader::Skip(size_t size)
{
    if (Fits(size))
        m_Cursor += size;
    else
        SetPosition(GetPosition() + size);
}

void CachedReader::Align4Read()
{
    const size_t offset = static_cast<size_t>(m_Cursor - m_CacheStart);
    m_Cursor = m_CacheStart + ((offset + 3) & ~static_cast<size_t>(3));
}
