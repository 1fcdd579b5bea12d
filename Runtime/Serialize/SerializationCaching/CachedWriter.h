#pragma once
// The byte cursor the transfer functions write through, over a cache writer
// that hands out one block at a time. A write that would reach the block's
// end exactly already moves into the next block. Belongs to one thread.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

class CacheWriterBase;

class CachedWriter
{
public:
    CachedWriter();

    void InitWrite(CacheWriterBase& cacheWriter);

    template<class T>
    void Write(const T& value)
    {
        if (m_Cursor + sizeof(T) < m_CacheEnd)
        {
            memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
        {
            UpdateWriteCache(&value, sizeof(T));
        }
    }

    void Write(const void* source, size_t size);
    void Align4Write();
    void SetPosition(size_t position);
    size_t GetPosition() const;
    // Unlocks the block and completes the cache writer at the position.
    bool CompleteWriting();

    // Slow path; size at most one block.
    void UpdateWriteCache(const void* source, size_t size);

    CacheWriterBase* GetCacheWriter() const { return m_CacheWriter; }

    CachedWriter(const CachedWriter&) = delete;
    CachedWriter& operator=(const CachedWriter&) = delete;

private:
    void LockBlock(size_t block);

    uint8_t* m_Cursor;
    uint8_t* m_CacheStart;
    uint8_t* m_CacheEnd;
    int32_t m_Block; // -1 before InitWrite
    CacheWriterBase* m_CacheWriter;
};
