#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
    bool EndsWithNoCase(const char* text, const core::string& suffix)
    {
        const size_t length = strlen(text);
        return length >= suffix.size() && StrICmp(text + length - suffix.size(), suffix.c_str()) == 0;
    }

    bool CollectFolderContents(const core::string& path, std::set<core::string>& out, FolderContentsPathMode mode, const core::string& filter, bool recursive, FileEnumerationFlag flags)
    {
        FileEntryInfoArray listing(kMemTempAlloc);
        if (!GetFileSystem().Enumerate(path.c_str(), &listing, recursive, flags))
            return false;
        for (const FileEntryInfo& info : listing)
        {
            if (!filter.empty() && !EndsWithNoCase(info.path, filter))
                continue;
            // Listing paths are folder as passed + "/" + name.
            out.insert(mode == kFolderContentsAbsolute ? PathToAbsolutePath(info.path) : core::string(info.path));
        }
        return true;
    }
}

bool IsAbsoluteFilePath(const core::string& path)
{
    if (path.empty())
        return false;
    return GetFileSystem().Resolve(path.c_str())->IsAbsoluteFilePath(path.c_str());
}

core::string PathToAbsolutePath(const core::string& path)
{
    return GetFileSystem().ToAbsolute(path);
}

bool IsFileCreated(const core::string& path)
{
    FileSystemEntry entry(path);
    return entry.Exists() && !entry.IsDir();
}

bool IsDirectoryCreated(const core::string& path)
{
    return FileSystemEntry(path).IsDir();
}

bool IsPathCreated(const core::string& path)
{
    return FileSystemEntry(path).Exists();
}

bool IsFileOrDirectoryInUse(const core::string& path)
{
    return FileSystemEntry(path).IsLocked();
}

bool IsSymlink(const core::string& path)
{
    return FileSystemEntry(path).IsSymLink();
}

core::string ResolveSymlinks(const core::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return core::string();
    return core::string(resolved);
}

bool CreateDirectory(const core::string& path)
{
    FileSystemEntry entry(path);
    return entry.CreateAsDir() || entry.IsDir();
}

bool CreateDirectoryRecursive(const core::string& path)
{
    if (path.empty())
        return true;
    return GetFileSystem().CreatePath(path.c_str());
}

bool CreateAsFileIfNotExists(const core::string& path)
{
    FileSystemEntry entry(path);
    return entry.Exists() ? !entry.IsDir() : entry.CreateAsFile();
}

bool CreateAsDirectoryIfNotExists(const core::string& path, bool recursive)
{
    FileSystemEntry entry(path);
    if (entry.Exists())
        return entry.IsDir();
    return recursive ? CreateDirectoryRecursive(path) : entry.CreateAsDir();
}

bool DeleteFile(const core::string& path)
{
    FileSystemEntry entry(path);
    return !entry.IsDir() && entry.Delete(false);
}

bool DeleteFileOrDirectory(const core::string& path)
{
    return FileSystemEntry(path).Delete(true);
}

bool DeleteFileOrDirectoryIfExists(const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    return !entry.Exists() || entry.Delete(recursive);
}

bool MoveFileOrDirectory(const core::string& from, const core::string& to)
{
    FileSystemEntry source(from);
    FileSystemEntry destination(to);
    return source.Move(destination, kKeepBackupOfDestination);
}

bool MoveReplaceFile(const core::string& from, const core::string& to)
{
    FileSystemEntry source(from);
    if (source.IsDir())
    {
        char message[kFileEntryPathCapacity + 32];
        snprintf(message, sizeof(message), "Path %s is a directory", from.c_str());
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
        return false;
    }
    FileSystemEntry destination(to);
    if (destination.IsDir())
        return false;
    return source.Move(destination, kKeepBackupOfDestination);
}

bool SetFileFlags(const core::string& path, uint32_t mask, uint32_t flags)
{
    FileSystemEntry entry(path);
    return entry.SetFlags(mask, flags);
}

uint64_t GetFileLength(const core::string& path)
{
    return FileSystemEntry(PathToAbsolutePath(path)).Size();
}

bool ReadFromFile(const core::string& path, void* buffer, uint64_t position, uint64_t size)
{
    FileAccessor accessor;
    if (!accessor.Open(path.c_str(), kReadPermission))
        return false;
    size_t read = 0;
    if (size == 0)
        return true;
    return accessor.Read(position, size_t(size), buffer, &read) && read == size;
}

bool ReadBufferFromFile(dynamic_array<unsigned char>* out, const core::string& path)
{
    FileAccessor accessor;
    if (out == nullptr || !accessor.Open(path.c_str(), kReadPermission))
        return false;
    const uint64_t size = accessor.Size();
    out->resize_uninitialized(size_t(size));
    size_t read = 0;
    if (size > 0 && (!accessor.Read(size_t(size), out->data(), &read) || read != size))
    {
        out->clear_dealloc();
        return false;
    }
    return true;
}

bool ReadTextFromFile(core::string& out, const core::string& path)
{
    FileAccessor accessor;
    if (!accessor.Open(path.c_str(), kReadPermission))
        return false;
    const uint64_t size = accessor.Size();
    out.resize(size_t(size));
    size_t read = 0;
    if (size > 0 && (!accessor.Read(size_t(size), &out[0], &read) || read != size))
    {
        out.clear();
        return false;
    }
    return true;
}

bool WriteBytesToFile(const void* bytes, size_t length, const core::string& path)
{
    FileAccessor accessor;
    if (!accessor.Open(PathToAbsolutePath(path).c_str(), kWritePermission))
        return false;
    size_t written = 0;
    const bool wrote = length == 0 || (accessor.Write(length, bytes, &written) && written == length);
    return accessor.Close() && wrote;
}

bool GetFolderContentsAtPath(const core::string& path, std::set<core::string>& out, FolderContentsPathMode mode, const core::string& filter)
{
    return CollectFolderContents(path, out, mode, filter, false, kEnumerateAll);
}

bool GetFolderContentsAtPath(const core::string& path, FileEnumerationFlag flags, std::set<core::string>& out)
{
    return CollectFolderContents(path, out, kFolderContentsAsPassed, core::string(), false, flags);
}

bool GetDeepFolderContentsAtPath(const core::string& path, std::set<core::string>& out, FolderContentsPathMode mode, const core::string& filter)
{
    CollectFolderContents(path, out, mode, filter, true, kEnumerateAll);
    return true;
}
