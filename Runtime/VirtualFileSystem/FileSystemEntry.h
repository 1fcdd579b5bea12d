#pragma once
// FileSystemEntry: a path bound to the handler that serves it. Making one
// resolves the handler through the file system and touches nothing on disk;
// every query and change is forwarded to the entry handler, sizes to the
// accessor handler. Without a handler every call fails softly.

#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystemFlags.h"

#include <stdint.h>

class DateTime;
class FileAccessor;
class FileSystemHandler;

class FileSystemEntry
{
public:
    FileSystemEntry();
    explicit FileSystemEntry(const char* path);
    explicit FileSystemEntry(const core::string& path);
    // Bound to the given handler whatever the path says.
    FileSystemEntry(const char* path, FileSystemHandler* handler);
    explicit FileSystemEntry(const FileEntryData& data);
    FileSystemEntry(const FileSystemEntry& other);
    FileSystemEntry& operator=(const FileSystemEntry& other);
    ~FileSystemEntry();

    // Re-points the entry at a path, resolving its handler again.
    void Set(const char* path);
    void Set(const char* path, FileSystemHandler* handler);

    const char* Path() const { return m_Data.path; }
    FileEntryData& Data() { return m_Data; }
    const FileEntryData& Data() const { return m_Data; }
    FileSystemHandler* Handler() const { return m_Data.entryHandler; }
    uint32_t LastError() const { return m_Data.lastError; }

    bool Exists() const;
    bool IsDir() const;
    bool IsReadOnly() const;
    bool IsHidden() const;
    bool IsSymLink() const;
    bool IsLocked() const;
    uint64_t Size() const;
    DateTime LastModified() const;

    bool CreateAsFile();
    bool CreateAsDir();
    bool Delete(bool recursive);
    bool SetReadOnly(bool readOnly);
    bool SetFlags(uint32_t mask, uint32_t flags);
    // On success with an accessor, the accessor shares the locked file
    // without owning it: its Close leaves file and lock with the entry.
    bool Lock(FileLockMode mode, FileAccessor* accessor = nullptr);

    bool CopyTo(FileSystemEntry& destination, FileSystemCopyMoveFlags flags);
    bool Move(FileSystemEntry& destination, FileSystemCopyMoveFlags flags);
    // A rename inside one handler; error 10 when the handlers differ.
    bool AtomicMove(FileSystemEntry& destination);
    bool Parent(FileSystemEntry* parent) const;
    bool ToLocal(core::string& localPath, uint64_t& localOffset, uint64_t& localSize) const;

    bool operator==(const FileSystemEntry& other) const;
    bool operator!=(const FileSystemEntry& other) const { return !(*this == other); }

private:
    bool CopyFileContent(FileSystemEntry& destination);

    // Mutable: handlers record errors in the record from const queries.
    mutable FileEntryData m_Data;
};
