#pragma once
// LocalFileSystemPosix: the local disk through POSIX calls (open, read,
// write, flock, rename, stat, statvfs, opendir). System calls interrupted by
// a signal are retried. The platform layer derives its handler from it and
// adds the per-user folders.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemHandler.h"

class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    LocalFileSystemPosix();
    ~LocalFileSystemPosix() override;

    using FileAccessorHandler::Read;
    using FileAccessorHandler::Write;

    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Close(FileEntryData& entry) override;
    bool Read(FileEntryData& entry, size_t size, void* buffer, size_t* read) override;
    bool Read(FileEntryData& entry, uint64_t offset, size_t size, void* buffer, size_t* read) override;
    bool Write(FileEntryData& entry, size_t size, const void* data, size_t* written) override;
    bool Write(FileEntryData& entry, uint64_t offset, size_t size, const void* data, size_t* written) override;
    bool Seek(FileEntryData& entry, int64_t offset, FileOrigin origin) override;
    uint64_t Position(const FileEntryData& entry) const override;
    bool SetLength(FileEntryData& entry, uint64_t length) override;
    uint64_t Size(const FileEntryData& entry) const override;

    bool CanHandle(const char* path) const override;
    core::string ToAbsolute(const char* path) const override;
    bool IsAbsoluteFilePath(const char* path) const override;
    bool CanConvertToAbsolutePath(const char* path) const override;
    bool Parent(const FileEntryData& entry, core::string& parentPath) const override;
    const char* Filename(const FileEntryData& entry) const override;

    bool Exists(const FileEntryData& entry) const override;
    bool IsDir(const FileEntryData& entry) const override;
    bool IsHidden(const FileEntryData& entry) const override;
    bool IsSymLink(const FileEntryData& entry) const override;
    bool IsReadOnly(const FileEntryData& entry) const override;
    bool IsLocked(const FileEntryData& entry) override;
    DateTime LastModified(const FileEntryData& entry) const override;
    bool SetFlags(FileEntryData& entry, uint32_t mask, uint32_t flags) override;
    bool SetReadOnly(FileEntryData& entry, bool readOnly) override;
    bool Touch(FileEntryData& entry) override;
    bool SetFileTimeStamp(FileEntryData& entry, const DateTime& time) override;

    bool CreateAsFile(FileEntryData& entry) override;
    bool CreateAsDir(FileEntryData& entry) override;
    bool Delete(FileEntryData& entry, bool recursive) override;
    bool Lock(FileEntryData& entry, FileLockMode mode) override;
    bool Copy(FileEntryData& source, FileEntryData& destination) override;
    bool AtomicMove(FileEntryData& source, FileEntryData& destination) override;
    bool Target(const FileEntryData& entry, core::string& target) const override;
    bool Enumerate(const char* path, FileEntryInfoArray* results, bool recursive, void** userData, FileEnumerationFlag flags) const override;

    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) override;
};
