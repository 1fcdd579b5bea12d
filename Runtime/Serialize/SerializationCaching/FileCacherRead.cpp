#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <string.h>

FileCacherRead::FileCacherRead(const MemLabelId& label, const core::string& path, size_t cacheSize, bool readAhead)
    : m_Label(label)
    , m_CacheSize(cacheSize)
    , m_FileSize(0)
    , m_Path(PathToAbsolutePath(path))
    , m_ReadAhead(readAhead)
    , m_SynchronousReads(0)
{
    m_FileSize = static_cast<size_t>(FileSystemEntry(m_Path).Size());
    for (Slot& slot : m_Slots)
    {
        slot.buffer = static_cast<uint8_t*>(malloc_internal(m_CacheSize, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        slot.block = -1;
        slot.size = 0;
        slot.locked = false;
        slot.pending = false;
    }
}

FileCacherRead::~FileCacherRead()
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        WaitForPendingRead(i);
        free_alloc_internal(m_Slots[i].buffer, m_Label);
    }
    AsyncReadForceCloseFile(m_Path);
}

void FileCacherRead::OnAsyncReadDone(AsyncReadCommand& command, AsyncReadCommand::Status status)
{
    // The owner may reuse the command as soon as the semaphore is posted.
    Semaphore* semaphore = static_cast<Semaphore*>(command.userData);
    command.status = status;
    semaphore->Signal();
}

void FileCacherRead::MarkEmpty(int slot)
{
    m_Slots[slot].block = -1;
    m_Slots[slot].size = 0;
}

void FileCacherRead::WaitForPendingRead(int slot)
{
    if (!m_Slots[slot].pending)
        return;
    m_Semaphores[slot].WaitForSignal();
    m_Slots[slot].pending = false;
    if (m_ReadCommands[slot].status.load() != AsyncReadCommand::kReadCompleted)
        MarkEmpty(slot);
}

bool FileCacherRead::Request(size_t block, int slot, bool synchronous)
{
    const size_t offset = block * m_CacheSize;
    if (offset >= m_FileSize)
        return false;
    WaitForPendingRead(slot);
    const size_t size = m_FileSize - offset < m_CacheSize ? m_FileSize - offset : m_CacheSize;

    AsyncReadCommand& command = m_ReadCommands[slot];
    command.fileName = m_Path;
    command.buffer = m_Slots[slot].buffer;
    command.size = size;
    command.offset = offset;
    command.userData = &m_Semaphores[slot];
    command.priority = 1; // block reads hold up a loading thread
    m_Slots[slot].block = static_cast<int64_t>(block);
    m_Slots[slot].size = size;

    if (synchronous)
    {
        command.callback = nullptr;
        ++m_SynchronousReads;
        SyncReadRequest(&command);
        if (command.status.load() == AsyncReadCommand::kReadCompleted)
            return true;
        MarkEmpty(slot);
        return false;
    }
    command.callback = &FileCacherRead::OnAsyncReadDone;
    m_Slots[slot].pending = true;
    AsyncReadRequest(&command);
    return true;
}

int FileCacherRead::RequestBlock(size_t block)
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        if (m_Slots[i].block == static_cast<int64_t>(block))
            return i;
    }
    const int replace = m_ReadCommands[1].status.load() == AsyncReadCommand::kReadInProgress ? 0 : 1;
    WaitForPendingRead(replace);
    Request(block, replace, true);
    return replace;
}

void FileCacherRead::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    if (block * m_CacheSize >= m_FileSize)
    {
        *begin = nullptr;
        *end = nullptr;
        return;
    }
    int slot = RequestBlock(block);
    WaitForPendingRead(slot);
    // A read-ahead that failed left its slot empty: one synchronous retry.
    if (m_Slots[slot].block != static_cast<int64_t>(block))
    {
        slot = m_ReadCommands[1].status.load() == AsyncReadCommand::kReadInProgress ? 0 : 1;
        Request(block, slot, true);
    }
    Slot& locked = m_Slots[slot];
    locked.locked = true;
    *begin = locked.buffer;
    *end = locked.block == static_cast<int64_t>(block) ? locked.buffer + locked.size : locked.buffer;

    if (m_ReadAhead)
    {
        const int other = 1 - slot;
        if (m_ReadCommands[other].status.load() != AsyncReadCommand::kReadInProgress && m_Slots[other].block != static_cast<int64_t>(block + 1))
            Request(block + 1, other, false);
    }
}

void FileCacherRead::UnlockCacheBlock(size_t block)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.block == static_cast<int64_t>(block) && slot.locked)
        {
            slot.locked = false;
            return;
        }
    }
    // The slot was emptied by a failed read: release whichever is locked.
    for (Slot& slot : m_Slots)
        slot.locked = false;
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_FileSize || size > m_FileSize - position)
    {
        AssertMsg(false, "m_FileSize - position < size");
        memset(destination, 0, size);
        return;
    }
    AsyncReadCommand& command = m_ReadCommands[kSlotCount];
    command.fileName = m_Path;
    command.buffer = destination;
    command.size = size;
    command.offset = position;
    command.userData = nullptr;
    command.callback = nullptr;
    SyncReadRequest(&command);
    // Zeros rather than whatever the destination held.
    if (command.status.load() != AsyncReadCommand::kReadCompleted)
        memset(destination, 0, size);
}
