#pragma once
// FileSystemEnumerator: walks the folders mounted on it, calling back for
// each listed entry in listing order and descending into each listed folder
// for which the callback returned true.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/FileSystemFlags.h"

class FileSystemHandler;
struct FileEntryInfo;

class FileSystemEnumerator
{
public:
    typedef bool (*Callback)(FileEntryInfo& info, void* userData);

    struct MountPoint
    {
        core::string path;
        FileSystemHandler* handler;
    };

    FileSystemEnumerator();
    ~FileSystemEnumerator();

    // A null handler stands for the local handler.
    void Mount(const core::string& path, FileSystemHandler* handler);
    void Mount(const char* path, FileSystemHandler* handler);
    void Clear();

    bool Enumerate(Callback callback, void* userData, FileEnumerationFlag flags);

private:
    void EnumerateFolder(const char* path, Callback callback, void* userData, FileEnumerationFlag flags);

    dynamic_array<MountPoint> m_MountPoints;
};
