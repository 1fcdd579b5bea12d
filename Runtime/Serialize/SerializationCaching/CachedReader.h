#pragma once
// The byte cursor the transfer functions read through: one object's range
// [range start, range end) of a cache reader, one locked block at a time.
// Values inside the current block are read in place; crossings and reads
// that leave the block take the slow path. Every locked block's end is
// clipped to the range end, so the fast path never runs into the next
// object. The first position outside the range or the source, or a block
// that could not be read, is reported once as a corrupted file; from then on
// slow reads give zeros. Belongs to one thread at a time.

#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

class CacheReaderBase;

class CachedReader
{
public:
    CachedReader();

    void InitRead(CacheReaderBase& cacheReader, size_t position, size_t size);
    void InitResourceImages(const ResourceImageGroup& group) { m_ResourceImageGroup = group; }
    // Unlocks the block and returns the position.
    size_t End();

    template<class T>
    void Read(T& value)
    {
        if (Fits(sizeof(T)))
        {
            memcpy(&value, m_Cursor, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
        {
            UpdateReadCache(&value, sizeof(T));
        }
    }

    void Read(void* destination, size_t size);
    void Skip(size_t size);
    void Align4Read();

    void SetPosition(size_t position);
    size_t GetPosition() const { return static_cast<size_t>(m_Cursor - m_CacheStart) + static_cast<size_t>(m_Block) * m_CacheSize; }

    // Slow path of the fixed-size reads; size at most one block.
    void UpdateReadCache(void* destination, size_t size);
    // Checks [position, position + size) against the source and the range.
    void OutOfBoundsError(size_t position, size_t size);

    // For data found inconsistent by its reader (a stored count that cannot
    // fit): the same single corrupted-file report and state.
    void ReportOutOfBounds()
    {
        if (!m_OutOfBoundsRead)
            ReportCorruptedFile();
    }

    bool IsOutOfBounds() const { return m_OutOfBoundsRead; }
    size_t GetRangeStart() const { return m_RangeStart; }
    size_t GetRangeEnd() const { return m_RangeEnd; }
    CacheReaderBase* GetCacheReader() const { return m_CacheReader; }
    const ResourceImageGroup& GetResourceImageGroup() const { return m_ResourceImageGroup; }

    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

private:
    bool Fits(size_t size) const { return m_Cursor <= m_CacheEnd && size <= static_cast<size_t>(m_CacheEnd - m_Cursor); }
    void LockBlock(size_t block);
    void UnlockBlock();
    void ReportCorruptedFile();

    uint8_t* m_Cursor;
    uint8_t* m_CacheStart;
    uint8_t* m_CacheEnd;
    CacheReaderBase* m_CacheReader;
    int32_t m_Block; // -1 before InitRead and after End
    size_t m_CacheSize;
    size_t m_RangeStart;
    size_t m_RangeEnd;
    bool m_OutOfBoundsRead;
    bool m_BlockLocked; // false while no block or an empty one is held
    ResourceImageGroup m_ResourceImageGroup;
};
