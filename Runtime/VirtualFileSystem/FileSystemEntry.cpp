#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include <stdio.h>
#include <string.h>

namespace
{
    const size_t kCrossHandlerCopyChunkSize = 65536;

    void LogMoveProblem(const char* format, const char* from, const char* to, const char* backup = "")
    {
        char message[3 * kFileEntryPathCapacity + 160];
        snprintf(message, sizeof(message), format, from, to, backup);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }
}

FileSystemEntry::FileSystemEntry()
{
}

FileSystemEntry::FileSystemEntry(const char* path)
{
    Set(path);
}

FileSystemEntry::FileSystemEntry(const core::string& path)
{
    Set(path.c_str());
}

FileSystemEntry::FileSystemEntry(const char* path, FileSystemHandler* handler)
{
    Set(path, handler);
}

FileSystemEntry::FileSystemEntry(const FileEntryData& data)
    : m_Data(data)
{
    if (m_Data.entryHandler == nullptr)
        GetFileSystem().InitializeFileEntry(m_Data);
}

FileSystemEntry::FileSystemEntry(const FileSystemEntry& other)
    : m_Data(other.m_Data)
{
}

FileSystemEntry& FileSystemEntry::operator=(const FileSystemEntry& other)
{
    m_Data = other.m_Data;
    return *this;
}

FileSystemEntry::~FileSystemEntry()
{
}

void FileSystemEntry::Set(const char* path)
{
    Set(path, path != nullptr ? GetFileSystem().Resolve(path) : nullptr);
}

void FileSystemEntry::Set(const char* path, FileSystemHandler* handler)
{
    m_Data = FileEntryData(path != nullptr ? path : "");
    if (handler != nullptr)
        handler->InitializeFileEntry(m_Data);
}

bool FileSystemEntry::Exists() const { return Handler() != nullptr && Handler()->Exists(m_Data); }
bool FileSystemEntry::IsDir() const { return Handler() != nullptr && Handler()->IsDir(m_Data); }
bool FileSystemEntry::IsReadOnly() const { return Handler() != nullptr && Handler()->IsReadOnly(m_Data); }
bool FileSystemEntry::IsHidden() const { return Handler() != nullptr && Handler()->IsHidden(m_Data); }
bool FileSystemEntry::IsSymLink() const { return Handler() != nullptr && Handler()->IsSymLink(m_Data); }
bool FileSystemEntry::IsLocked() const { return Handler() != nullptr && Handler()->IsLocked(m_Data); }

uint64_t FileSystemEntry::Size() const
{
    return m_Data.accessorHandler != nullptr ? m_Data.accessorHandler->Size(m_Data) : 0;
}

DateTime FileSystemEntry::LastModified() const
{
    return Handler() != nullptr ? Handler()->LastModified(m_Data) : DateTime();
}

bool FileSystemEntry::CreateAsFile() { return Handler() != nullptr && Handler()->CreateAsFile(m_Data); }
bool FileSystemEntry::CreateAsDir() { return Handler() != nullptr && Handler()->CreateAsDir(m_Data); }
bool FileSystemEntry::Delete(bool recursive) { return Handler() != nullptr && Handler()->Delete(m_Data, recursive); }
bool FileSystemEntry::SetReadOnly(bool readOnly) { return Handler() != nullptr && Handler()->SetReadOnly(m_Data, readOnly); }
bool FileSystemEntry::SetFlags(uint32_t mask, uint32_t flags) { return Handler() != nullptr && Handler()->SetFlags(m_Data, mask, flags); }

bool FileSystemEntry::Lock(FileLockMode mode, FileAccessor* accessor)
{
    if (Handler() == nullptr || !Handler()->Lock(m_Data, mode))
        return false;
    if (accessor != nullptr && mode != kNoLock)
        accessor->AttachShared(m_Data);
    return true;
}

bool FileSystemEntry::CopyFileContent(FileSystemEntry& destination)
{
    if (Handler() == destination.Handler() && m_Data.accessorHandler == destination.m_Data.accessorHandler)
        return Handler()->Copy(m_Data, destination.m_Data);

    FileAccessor reader;
    FileAccessor writer;
    if (!reader.Open(*this, kReadPermission) || !writer.Open(destination, kWritePermission))
        return false;
    dynamic_array<char> chunk(kMemTempAlloc);
    chunk.resize_uninitialized(kCrossHandlerCopyChunkSize);
    for (;;)
    {
        size_t read = 0;
        if (!reader.Read(kCrossHandlerCopyChunkSize, chunk.data(), &read))
            break;
        size_t written = 0;
        if (!writer.Write(read, chunk.data(), &written) || written != read)
            return false;
    }
    return writer.Close();
}

bool FileSystemEntry::CopyTo(FileSystemEntry& destination, FileSystemCopyMoveFlags flags)
{
    if (Handler() == nullptr || destination.Handler() == nullptr)
        return false;
    if ((flags & kDeleteDestinationFirst) != 0)
        destination.Delete(true);
    if (!IsDir())
        return CopyFileContent(destination);

    if (!destination.CreateAsDir() && !destination.IsDir())
        return false;
    FileEntryInfoArray listing(kMemTempAlloc);
    void* userData = nullptr;
    if (!Handler()->Enumerate(Path(), &listing, false, &userData, kEnumerateAll))
        return false;
    bool success = true;
    for (const FileEntryInfo& info : listing)
    {
        FileSystemEntry from(info.path, Handler());
        const core::string name = GetLastPathNameComponent(info.path, strlen(info.path));
        FileSystemEntry to(AppendPathName(destination.Path(), name).c_str(), destination.Handler());
        success = from.CopyTo(to, flags) && success;
    }
    return success;
}

bool FileSystemEntry::AtomicMove(FileSystemEntry& destination)
{
    if (Handler() == nullptr || Handler() != destination.Handler())
    {
        m_Data.lastError = kFileErrorOtherDevice;
        return false;
    }
    return Handler()->AtomicMove(m_Data, destination.m_Data);
}

bool FileSystemEntry::Move(FileSystemEntry& destination, FileSystemCopyMoveFlags flags)
{
    if (Handler() == nullptr || destination.Handler() == nullptr)
        return false;
    if (AtomicMove(destination))
        return true;
    if (m_Data.lastError != kFileErrorOtherDevice && m_Data.lastError != kFileErrorNotSupported)
        return false;

    // Across handlers: copy, then delete the source; the old destination
    // waits aside as "<dest>.bak" until the copy has succeeded.
    FileSystemEntry backup;
    const bool keepBackup = (flags & kKeepBackupOfDestination) != 0 && (flags & kDeleteDestinationFirst) == 0 && destination.Exists();
    if (keepBackup)
    {
        backup.Set(AppendPathNameExtension(destination.Path(), "bak").c_str(), destination.Handler());
        backup.Delete(true);
        if (!destination.AtomicMove(backup))
            return false;
    }

    if (CopyTo(destination, flags) && Delete(true))
    {
        if (keepBackup && !backup.Delete(true))
            LogMoveProblem("Unable to delete backup after file move operation from '%s' to '%s'.", Path(), destination.Path());
        return true;
    }

    if (destination.Exists() && !destination.Delete(true))
        LogMoveProblem("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", Path(), destination.Path());
    if (keepBackup && !backup.AtomicMove(destination))
        LogMoveProblem("Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'", Path(), destination.Path(), backup.Path());
    return false;
}

bool FileSystemEntry::Parent(FileSystemEntry* parent) const
{
    if (Handler() == nullptr || parent == nullptr)
        return false;
    core::string parentPath;
    if (!Handler()->Parent(m_Data, parentPath))
        return false;
    parent->Set(parentPath.c_str());
    return true;
}

bool FileSystemEntry::ToLocal(core::string& localPath, uint64_t& localOffset, uint64_t& localSize) const
{
    return Handler() != nullptr && Handler()->ToLocal(m_Data, localPath, localOffset, localSize);
}

bool FileSystemEntry::operator==(const FileSystemEntry& other) const
{
    return m_Data.entryHandler == other.m_Data.entryHandler && m_Data.accessorHandler == other.m_Data.accessorHandler && strcmp(m_Data.path, other.m_Data.path) == 0;
}
