#pragma once
// A cache reader over a file with two block slots. A lock reads its block
// synchronously unless a slot holds it already; with read-ahead, each lock
// asks the asynchronous read thread for the next block into the other slot.
// Used by one thread at a time; the read thread only stores a command's
// status and posts the slot's semaphore. A block whose read failed or came
// short leaves its slot empty, and its lock hands out no bytes, so the
// cached reader reports the file instead of returning stale bytes.

#include "Runtime/File/AsyncReadCommand.h"
#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"
#include "Runtime/Threads/Semaphore.h"

class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const MemLabelId& label, const core::string& path, size_t cacheSize, bool readAhead);
    ~FileCacherRead() override;

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t block) override;
    size_t GetCacheSize() const override { return m_CacheSize; }
    core::string GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_FileSize; }

    // The block a slot holds, -1 for none (waits for nothing).
    int64_t GetSlotBlock(int slot) const { return m_Slots[slot].block; }
    // Blocks read on the calling thread so far.
    int GetSynchronousReadCount() const { return m_SynchronousReads; }

    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

private:
    static constexpr int kSlotCount = 2;

    struct Slot
    {
        uint8_t* buffer;
        int64_t block; // -1: empty
        size_t size; // bytes of its last read
        bool locked;
        bool pending; // an asynchronous read was issued and not waited for
    };

    int RequestBlock(size_t block);
    bool Request(size_t block, int slot, bool synchronous);
    void WaitForPendingRead(int slot);
    void MarkEmpty(int slot);
    static void OnAsyncReadDone(AsyncReadCommand& command, AsyncReadCommand::Status status);

    MemLabelId m_Label;
    size_t m_CacheSize;
    size_t m_FileSize;
    core::string m_Path;
    bool m_ReadAhead;
    int m_SynchronousReads;
    Slot m_Slots[kSlotCount];
    AsyncReadCommand m_ReadCommands[kSlotCount + 1]; // the last one for direct reads
    Semaphore m_Semaphores[kSlotCount];
};
