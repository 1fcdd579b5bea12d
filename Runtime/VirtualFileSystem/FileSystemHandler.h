#pragma once
// The handler interface. FileAccessorHandler has the open-file operations,
// FileSystemHandler adds everything asked of an entry. The base answers
// every call an implementation leaves out: queries say no, changes fail,
// paths stay as they are. Positional Read/Write default to Seek plus the
// sequential call; a handler that overrides one overload of a name should
// bring the other in with a using-declaration.

#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/Utilities/NonCopyable.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystemFlags.h"

#include <stddef.h>
#include <stdint.h>

class DateTime;
struct FileEntryInfo;
struct Hash128;
struct OzmarGUID;
template<typename T, size_t N> class dynamic_block_array;

typedef dynamic_block_array<FileEntryInfo, 32> FileEntryInfoArray;

class FileAccessorHandler : public NonCopyable
{
public:
    virtual ~FileAccessorHandler() {}

    virtual bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior);
    virtual bool Close(FileEntryData& entry);
    // At the current position, advancing it. False with *read = 0 when
    // nothing was read (end of file, size 0, error, not open).
    virtual bool Read(FileEntryData& entry, size_t size, void* buffer, size_t* read);
    virtual bool Read(FileEntryData& entry, uint64_t offset, size_t size, void* buffer, size_t* read);
    virtual bool Write(FileEntryData& entry, size_t size, const void* data, size_t* written);
    virtual bool Write(FileEntryData& entry, uint64_t offset, size_t size, const void* data, size_t* written);
    virtual bool Seek(FileEntryData& entry, int64_t offset, FileOrigin origin);
    virtual uint64_t Position(const FileEntryData& entry) const;
    virtual bool SetLength(FileEntryData& entry, uint64_t length);
    virtual uint64_t Size(const FileEntryData& entry) const;
};

class FileSystemHandler : public FileAccessorHandler
{
public:
    // Path questions.
    virtual bool CanHandle(const char* path) const;
    virtual core::string ToAbsolute(const char* path) const;
    virtual bool IsAbsoluteFilePath(const char* path) const;
    virtual bool CanConvertToAbsolutePath(const char* path) const;
    virtual core::string ToPhysicalPath(const char* path) const;
    virtual core::string ToLogicalPath(const char* path) const;
    virtual bool MakeLocal(FileEntryData& entry);
    // Maps the file to a byte range of a file on the local disk.
    virtual bool ToLocal(const FileEntryData& entry, core::string& localPath, uint64_t& localOffset, uint64_t& localSize);
    virtual const char* Name() const;
    // The path without its last component and without a trailing "/".
    virtual bool Parent(const FileEntryData& entry, core::string& parentPath) const;
    virtual const char* Filename(const FileEntryData& entry) const;

    // Sets the record's handlers to this one and attaches what it needs.
    virtual void InitializeFileEntry(FileEntryData& entry);
    virtual void DestroyFileEntry(FileEntryData& entry);

    // Attributes.
    virtual bool Exists(const FileEntryData& entry) const;
    virtual bool IsDir(const FileEntryData& entry) const;
    virtual bool IsHidden(const FileEntryData& entry) const;
    virtual bool IsSymLink(const FileEntryData& entry) const;
    virtual bool IsReadOnly(const FileEntryData& entry) const;
    virtual bool IsLocked(const FileEntryData& entry);
    virtual DateTime LastModified(const FileEntryData& entry) const;
    virtual bool HasFastHash(const FileEntryData& entry, Hash128& hash) const;
    virtual OzmarGUID GetAssetGUID(const FileEntryData& entry) const;
    virtual bool SetFlags(FileEntryData& entry, uint32_t mask, uint32_t flags);
    virtual bool SetReadOnly(FileEntryData& entry, bool readOnly);
    virtual bool Touch(FileEntryData& entry);
    virtual bool SetFileTimeStamp(FileEntryData& entry, const DateTime& time);

    // Changes.
    virtual bool CreateAsFile(FileEntryData& entry);
    virtual bool CreateAsDir(FileEntryData& entry);
    virtual bool Delete(FileEntryData& entry, bool recursive);
    virtual bool MoveToTrash(FileEntryData& entry);
    virtual bool Lock(FileEntryData& entry, FileLockMode mode);
    virtual bool Copy(FileEntryData& source, FileEntryData& destination);
    virtual bool AtomicMove(FileEntryData& source, FileEntryData& destination);
    virtual bool CreateWithContentAtomically(FileEntryData& entry, const void* data, size_t size);

    // Listing.
    virtual bool Target(const FileEntryData& entry, core::string& target) const;
    // Appends one record per entry of the folder (path = folder + "/" + name).
    virtual bool Enumerate(const char* path, FileEntryInfoArray* results, bool recursive, void** userData, FileEnumerationFlag flags) const;

    // Per-user folders (the platform's local handler answers them).
    virtual core::string GetApplicationContentsPath();
    virtual core::string GetUserAppCacheFolder();
    virtual core::string GetUserAppDataFolder();
    virtual core::string GetUserConfigFolder();
    virtual core::string GetSharedApplicationDataFolder();
    // Bytes available to the user on the volume that holds the path.
    virtual bool GetAvailableDiskSpace(const char* path, uint64_t& bytes);
};
