#pragma once
// Free file functions over the global file system. Paths are used as given
// unless a function says it makes them absolute; failures return false or
// an empty result and never touch anything outside the path.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/FileSystemFlags.h"

#include <set>
#include <stddef.h>
#include <stdint.h>

bool IsAbsoluteFilePath(const core::string& path);
// Made absolute against the file system's current directory.
core::string PathToAbsolutePath(const core::string& path);

bool IsFileCreated(const core::string& path);        // exists and is not a folder
bool IsDirectoryCreated(const core::string& path);
bool IsPathCreated(const core::string& path);
bool IsFileOrDirectoryInUse(const core::string& path);
bool IsSymlink(const core::string& path);
// The path with links resolved; empty when it cannot be resolved.
core::string ResolveSymlinks(const core::string& path);

bool CreateDirectory(const core::string& path);
// An existing folder is no error; an empty path does nothing.
bool CreateDirectoryRecursive(const core::string& path);
bool CreateAsFileIfNotExists(const core::string& path);
bool CreateAsDirectoryIfNotExists(const core::string& path, bool recursive);

bool DeleteFile(const core::string& path);
bool DeleteFileOrDirectory(const core::string& path);
bool DeleteFileOrDirectoryIfExists(const char* path, bool recursive);
bool MoveFileOrDirectory(const core::string& from, const core::string& to);
// Replaces a file at the destination; logs "Path %s is a directory" for a
// folder source.
bool MoveReplaceFile(const core::string& from, const core::string& to);
// Succeeds and changes nothing on this platform.
bool SetFileFlags(const core::string& path, uint32_t mask, uint32_t flags);

// Made absolute first; 0 when the file cannot be read.
uint64_t GetFileLength(const core::string& path);
bool ReadFromFile(const core::string& path, void* buffer, uint64_t position, uint64_t size);
bool ReadBufferFromFile(dynamic_array<unsigned char>* out, const core::string& path);
bool ReadTextFromFile(core::string& out, const core::string& path);
template<typename TString>
bool ReadStringFromFile(TString* out, const core::string& path)
{
    core::string text;
    if (out == nullptr || !ReadTextFromFile(text, path))
        return false;
    out->assign(text.c_str(), text.size());
    return true;
}
// Creates or replaces the file at the absolute form of the path.
bool WriteBytesToFile(const void* bytes, size_t length, const core::string& path);

enum FolderContentsPathMode
{
    kFolderContentsAsPassed = 0,   // folder as passed + "/" + name
    kFolderContentsAbsolute = 2
};

bool GetFolderContentsAtPath(const core::string& path, std::set<core::string>& out, FolderContentsPathMode mode = kFolderContentsAsPassed, const core::string& filter = core::string());
bool GetFolderContentsAtPath(const core::string& path, FileEnumerationFlag flags, std::set<core::string>& out);
// Every file and folder below the path, recursively.
bool GetDeepFolderContentsAtPath(const core::string& path, std::set<core::string>& out, FolderContentsPathMode mode = kFolderContentsAsPassed, const core::string& filter = core::string());
