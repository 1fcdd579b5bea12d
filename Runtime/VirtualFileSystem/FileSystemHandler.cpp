#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/OzmarGUID.h"

#include <string.h>

// Open-file defaults: nothing can be opened, so nothing can be read.

bool FileAccessorHandler::Open(FileEntryData& entry, FilePermission, FileAutoBehavior)
{
    entry.lastError = kFileErrorNotSupported;
    return false;
}

bool FileAccessorHandler::Close(FileEntryData&)
{
    return true;
}

bool FileAccessorHandler::Read(FileEntryData&, size_t, void*, size_t* read)
{
    if (read != nullptr)
        *read = 0;
    return false;
}

bool FileAccessorHandler::Read(FileEntryData& entry, uint64_t offset, size_t size, void* buffer, size_t* read)
{
    if (!Seek(entry, int64_t(offset), kBeginning))
    {
        if (read != nullptr)
            *read = 0;
        return false;
    }
    return Read(entry, size, buffer, read);
}

bool FileAccessorHandler::Write(FileEntryData&, size_t, const void*, size_t* written)
{
    if (written != nullptr)
        *written = 0;
    return false;
}

bool FileAccessorHandler::Write(FileEntryData& entry, uint64_t offset, size_t size, const void* data, size_t* written)
{
    if (!Seek(entry, int64_t(offset), kBeginning))
    {
        if (written != nullptr)
            *written = 0;
        return false;
    }
    return Write(entry, size, data, written);
}

bool FileAccessorHandler::Seek(FileEntryData&, int64_t, FileOrigin) { return false; }
uint64_t FileAccessorHandler::Position(const FileEntryData&) const { return 0; }
bool FileAccessorHandler::SetLength(FileEntryData&, uint64_t) { return false; }
uint64_t FileAccessorHandler::Size(const FileEntryData&) const { return 0; }

// Entry defaults.

bool FileSystemHandler::CanHandle(const char*) const { return false; }
core::string FileSystemHandler::ToAbsolute(const char* path) const { return core::string(path); }
bool FileSystemHandler::IsAbsoluteFilePath(const char*) const { return false; }
bool FileSystemHandler::CanConvertToAbsolutePath(const char*) const { return false; }
core::string FileSystemHandler::ToPhysicalPath(const char* path) const { return core::string(path); }
core::string FileSystemHandler::ToLogicalPath(const char* path) const { return core::string(path); }
bool FileSystemHandler::MakeLocal(FileEntryData&) { return false; }
bool FileSystemHandler::ToLocal(const FileEntryData&, core::string&, uint64_t&, uint64_t&) { return false; }
const char* FileSystemHandler::Name() const { return ""; }

bool FileSystemHandler::Parent(const FileEntryData& entry, core::string& parentPath) const
{
    const char* const slash = strrchr(entry.path, '/');
    if (slash == nullptr)
        return false;
    const char* end = slash;
    while (end > entry.path && end[-1] == '/')
        --end;
    parentPath.assign(entry.path, size_t(end - entry.path));
    return true;
}

const char* FileSystemHandler::Filename(const FileEntryData& entry) const
{
    const char* const slash = strrchr(entry.path, '/');
    return slash != nullptr ? slash + 1 : entry.path;
}

void FileSystemHandler::InitializeFileEntry(FileEntryData& entry)
{
    entry.entryHandler = this;
    entry.accessorHandler = this;
}

void FileSystemHandler::DestroyFileEntry(FileEntryData&) {}

bool FileSystemHandler::Exists(const FileEntryData&) const { return false; }
bool FileSystemHandler::IsDir(const FileEntryData&) const { return false; }
bool FileSystemHandler::IsHidden(const FileEntryData&) const { return false; }
bool FileSystemHandler::IsSymLink(const FileEntryData&) const { return false; }
bool FileSystemHandler::IsReadOnly(const FileEntryData&) const { return false; }
bool FileSystemHandler::IsLocked(const FileEntryData&) { return false; }
DateTime FileSystemHandler::LastModified(const FileEntryData&) const { return DateTime(); }
bool FileSystemHandler::HasFastHash(const FileEntryData&, Hash128&) const { return false; }
OzmarGUID FileSystemHandler::GetAssetGUID(const FileEntryData&) const { return OzmarGUID(); }
bool FileSystemHandler::SetFlags(FileEntryData&, uint32_t, uint32_t) { return false; }
bool FileSystemHandler::SetReadOnly(FileEntryData&, bool) { return false; }
bool FileSystemHandler::Touch(FileEntryData&) { return false; }
bool FileSystemHandler::SetFileTimeStamp(FileEntryData&, const DateTime&) { return false; }

bool FileSystemHandler::CreateAsFile(FileEntryData&) { return false; }
bool FileSystemHandler::CreateAsDir(FileEntryData&) { return false; }
bool FileSystemHandler::Delete(FileEntryData&, bool) { return false; }
bool FileSystemHandler::MoveToTrash(FileEntryData&) { return false; }
bool FileSystemHandler::Lock(FileEntryData&, FileLockMode) { return false; }
bool FileSystemHandler::Copy(FileEntryData&, FileEntryData&) { return false; }

bool FileSystemHandler::AtomicMove(FileEntryData& source, FileEntryData&)
{
    source.lastError = kFileErrorNotSupported;
    return false;
}

bool FileSystemHandler::CreateWithContentAtomically(FileEntryData&, const void*, size_t) { return false; }
bool FileSystemHandler::Target(const FileEntryData&, core::string&) const { return false; }
bool FileSystemHandler::Enumerate(const char*, FileEntryInfoArray*, bool, void**, FileEnumerationFlag) const { return false; }

core::string FileSystemHandler::GetApplicationContentsPath() { return core::string(); }
core::string FileSystemHandler::GetUserAppCacheFolder() { return core::string(); }
core::string FileSystemHandler::GetUserAppDataFolder() { return core::string(); }
core::string FileSystemHandler::GetUserConfigFolder() { return core::string(); }
core::string FileSystemHandler::GetSharedApplicationDataFolder() { return core::string(); }
bool FileSystemHandler::GetAvailableDiskSpace(const char*, uint64_t&) { return false; }
