#pragma once
// RingBufferMemoryFileData: a byte stream from one writer thread to one
// reader thread through a small pool of equally sized blocks. The writer
// appends; a block becomes readable once it is full, or when NotifyWriteDone
// hands over the last, partly filled one. The reader reads at absolute stream
// offsets and gives blocks back with ConsumeReadBytes, which lets the writer
// reuse them. In blocking mode each side waits for the other; otherwise
// calls return what they could move at once.

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileData.h"

class RingBufferMemoryFileData : public MemoryFileData
{
public:
    static const size_t kDefaultBlockSize = 32768;
    static const size_t kDefaultMaxAllocatedBlocksCount = 4;

    explicit RingBufferMemoryFileData(const MemLabelId& label);
    ~RingBufferMemoryFileData() override;

    // Ignored once a block has been allocated.
    void SetBlockSize(size_t size);
    // Only raises the limit.
    void SetMaxAllocatedBlocksCount(size_t count);
    // With growth on, the writer allocates past the limit instead of waiting.
    void SetGrowable(bool growable);
    // Switching blocking off wakes both sides.
    void SetBlocking(bool blocking);

    // The offset is not used: the bytes are appended. Returns 0 once the
    // writer is done.
    size_t Write(size_t offset, size_t size, const void* data) override;
    // At an absolute stream offset; 0 for bytes already given back. Blocking:
    // waits until every asked byte is readable, the stream ends, or the
    // writer itself waits for a block (nothing more can arrive then).
    size_t Read(size_t offset, size_t size, void* buffer) const override;
    // Gives back every readable block that ends at or before the absolute
    // position.
    void ConsumeReadBytes(size_t position);
    // Hands the partly filled block to the reader and ends the stream.
    void NotifyWriteDone();

    // A stream has no length to set.
    void SetLength(size_t length) override { (void)length; }
    // Bytes made readable so far, given back or not.
    size_t Size() const override;
    // One reader and one writer own the stream; it cannot be duplicated.
    MemoryFileData* Clone() const override { return nullptr; }

    size_t GetAllocatedBlocksCount() const;

private:
    struct Block
    {
        unsigned char* data;
        size_t start; // stream offset of data[0]
        size_t used;
    };

    // With m_Mutex held: give it up while waiting for the semaphore.
    void WaitLocked(Semaphore& semaphore, int& waiters) const;
    void WakeLocked(Semaphore& semaphore, int& waiters) const;
    // Moves the block being written to the readable list.
    void CompleteWriteBlockLocked();
    // False when no block may be had without waiting.
    bool AcquireWriteBlockLocked();

    size_t m_BlockSize;
    size_t m_MaxAllocatedBlocksCount;
    size_t m_AllocatedBlocksCount;
    bool m_Growable;
    bool m_Blocking;
    bool m_WriteDone;
    bool m_WriterWaitsForBlock;

    dynamic_array<Block> m_Completed; // readable, in stream order
    dynamic_array<Block> m_Free;
    Block m_WriteBlock; // data null while the writer holds none
    size_t m_WrittenBytes; // stream offset of the next byte written
    size_t m_CompletedBytes; // stream offset just after the last readable byte

    mutable Mutex m_Mutex;
    mutable Semaphore m_ReaderWake;
    mutable Semaphore m_WriterWake;
    mutable int m_ReaderWaiters;
    mutable int m_WriterWaiters;
};
