#pragma once
// MultiBlocksMemoryFileData: file content in a table of equally sized blocks,
// allocated when first written. Bytes never written read as 0. Every
// operation holds the object's own lock, so an open file may be read on one
// thread while another writes it.

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileData.h"

class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    static const size_t kDefaultBlockSize = 8192;

    MultiBlocksMemoryFileData(const MemLabelId& label, size_t blockSize = kDefaultBlockSize);
    ~MultiBlocksMemoryFileData() override;

    size_t Read(size_t offset, size_t size, void* buffer) const override;
    size_t Write(size_t offset, size_t size, const void* data) override;
    void SetLength(size_t length) override;
    size_t Size() const override;
    MemoryFileData* Clone() const override;

    size_t GetBlockSize() const { return m_BlockSize; }
    // Slots of the block table, allocated or not.
    size_t GetBlockCount() const;

private:
    // Calls visit(slot, offset in the block, bytes before the span, span
    // size) for each block-sized span of [offset, offset + count), until it
    // returns false; returns the bytes of the spans visited with success.
    template<typename Visit>
    size_t ForEachSpan(size_t offset, size_t count, Visit visit) const
    {
        size_t done = 0;
        while (done < count)
        {
            const size_t position = offset + done;
            const size_t inBlock = position % m_BlockSize;
            const size_t chunk = count - done < m_BlockSize - inBlock ? count - done : m_BlockSize - inBlock;
            if (!visit(position / m_BlockSize, inBlock, done, chunk))
                break;
            done += chunk;
        }
        return done;
    }

    // Frees the blocks from slot `first` on and shortens the table to it.
    void FreeBlocksFrom(size_t first);

    const size_t m_BlockSize;
    dynamic_array<unsigned char*> m_Blocks; // null: never written, reads as 0
    size_t m_Size;
    mutable Mutex m_Mutex;
};
