#include "Runtime/VirtualFileSystem/FileSystemEnumerator.h"

#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

FileSystemEnumerator::FileSystemEnumerator()
    : m_MountPoints(kMemDynamicArray)
{
}

FileSystemEnumerator::~FileSystemEnumerator()
{
}

void FileSystemEnumerator::Mount(const core::string& path, FileSystemHandler* handler)
{
    MountPoint mountPoint;
    mountPoint.path = path;
    mountPoint.handler = handler != nullptr ? handler : GetFileSystem().LocalFileSystem();
    m_MountPoints.push_back(mountPoint);
}

void FileSystemEnumerator::Mount(const char* path, FileSystemHandler* handler)
{
    Mount(core::string(path), handler);
}

void FileSystemEnumerator::Clear()
{
    m_MountPoints.clear_dealloc();
}

void FileSystemEnumerator::EnumerateFolder(const char* path, Callback callback, void* userData, FileEnumerationFlag flags)
{
    FileEntryInfoArray listing(kMemTempAlloc);
    GetFileSystem().Enumerate(path, &listing, false, flags);
    dynamic_array<size_t> descend(kMemTempAlloc);
    for (size_t i = 0; i < listing.size(); ++i)
    {
        // A linked folder is not entered: a link to a parent would never end.
        if (callback(listing[i], userData) && listing[i].m_isDir && !listing[i].m_isSymLink)
            descend.push_back(i);
    }
    for (size_t index : descend)
        EnumerateFolder(listing[index].path, callback, userData, flags);
}

bool FileSystemEnumerator::Enumerate(Callback callback, void* userData, FileEnumerationFlag flags)
{
    for (const MountPoint& mountPoint : m_MountPoints)
        EnumerateFolder(mountPoint.path.c_str(), callback, userData, flags);
    return true;
}
