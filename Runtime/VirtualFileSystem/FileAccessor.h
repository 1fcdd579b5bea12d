#pragma once
// FileAccessor: one open file with a position of its own. Constructed
// closed; the destructor closes. All calls go to the accessor handler of the
// record taken from the entry at Open.

#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystemFlags.h"
#include "Runtime/Utilities/NonCopyable.h"

#include <stddef.h>
#include <stdint.h>

class FileSystemEntry;

class FileAccessor : public NonCopyable
{
public:
    FileAccessor();
    ~FileAccessor();

    bool Open(FileSystemEntry& entry, FilePermission permission, FileAutoBehavior behavior = kNormalBehavior);
    bool Open(const char* path, FilePermission permission, FileAutoBehavior behavior = kNormalBehavior);
    // True when not open; otherwise whether the handler closed the file.
    bool Close();
    bool IsOpen() const { return m_IsOpen; }

    // False with *read = 0 at the end of the file.
    bool Read(size_t size, void* buffer, size_t* read);
    bool Read(uint64_t offset, size_t size, void* buffer, size_t* read);
    bool Write(size_t size, const void* data, size_t* written);
    bool Write(uint64_t offset, size_t size, const void* data, size_t* written);
    bool Seek(int64_t offset, FileOrigin origin);
    bool SetLength(uint64_t length);
    uint64_t Position() const;
    // 0 when not open.
    uint64_t Size() const;

    const char* Path() const { return m_Data.path; }
    uint32_t LastError() const { return m_Data.lastError; }

private:
    friend class FileSystemEntry;
    // The record of a locked entry: the file is shared, not owned.
    void AttachShared(const FileEntryData& data);
    // The position a read or write sample reports.
    uint64_t ProfiledPosition() const;

    FileEntryData m_Data;
    bool m_IsOpen;
};
