#include "Runtime/VirtualFileSystem/FileSystem.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemHandler.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <atomic>
#include <limits.h>
#include <unistd.h>

const char* const kMemoryFileSystemMountPoint = "mem:/";

namespace
{
    FileSystem::LocalHandlerFactory gLocalHandlerFactory = CreateLocalFileSystemHandler;
    std::atomic<FileSystem*> gFileSystem(nullptr);
    Mutex gLifetimeMutex;
}

void FileSystem::SetLocalHandlerFactory(LocalHandlerFactory factory)
{
    gLocalHandlerFactory = factory != nullptr ? factory : CreateLocalFileSystemHandler;
}

void FileSystem::Start()
{
    Mutex::AutoLock lock(gLifetimeMutex);
    if (gFileSystem.load() != nullptr)
        return;
    gFileSystem.store(new (kMemFile, 8, __FILE__, __LINE__) FileSystem());
}

void FileSystem::Shutdown()
{
    Mutex::AutoLock lock(gLifetimeMutex);
    FileSystem* const fileSystem = gFileSystem.exchange(nullptr);
    if (fileSystem != nullptr)
        delete_internal(fileSystem, kMemFile);
}

FileSystem& GetFileSystem()
{
    FileSystem* fileSystem = gFileSystem.load(std::memory_order_acquire);
    if (fileSystem == nullptr)
    {
        FileSystem::Start();
        fileSystem = gFileSystem.load(std::memory_order_acquire);
    }
    return *fileSystem;
}

bool FileSystemIsMounted()
{
    return gFileSystem.load(std::memory_order_acquire) != nullptr;
}

FileSystem::FileSystem()
    : m_Handlers(kMemFile)
    , m_LocalHandler(gLocalHandlerFactory())
    , m_CurrentDirectory(kMemString)
    , m_MemoryFileSystem(nullptr)
    , m_MemoryFileSystemMountCount(0)
{
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer)) != nullptr)
        m_CurrentDirectory.assign(buffer);
}

FileSystem::~FileSystem()
{
    if (m_MemoryFileSystem != nullptr)
        delete_internal(m_MemoryFileSystem, kMemFile);
    delete_internal(m_LocalHandler, kMemFile);
    m_CurrentDirectory.clear();
}

bool FileSystem::MountHandler(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return false;
    AutoWriteLockT<ReadWriteLock> lock(m_HandlersLock);
    for (FileSystemHandler* mounted : m_Handlers)
    {
        if (mounted == handler)
            return false;
    }
    m_Handlers.push_back(handler);
    return true;
}

bool FileSystem::UnmountHandler(FileSystemHandler* handler)
{
    AutoWriteLockT<ReadWriteLock> lock(m_HandlersLock);
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (m_Handlers[i - 1] == handler)
        {
            m_Handlers.erase(m_Handlers.begin() + (i - 1));
            return true;
        }
    }
    return false;
}

MemoryFileSystem* FileSystem::MountMemoryFileSystem()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_MemoryFileSystem == nullptr)
        m_MemoryFileSystem = new (kMemFile, 8, __FILE__, __LINE__) MemoryFileSystem(kMemoryFileSystemMountPoint);
    if (m_MemoryFileSystemMountCount++ <= 0)
        MountHandler(m_MemoryFileSystem);
    return m_MemoryFileSystem;
}

void FileSystem::UnmountMemoryFileSystem()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_MemoryFileSystemMountCount-- == 1)
        UnmountHandler(m_MemoryFileSystem);
}

FileSystemHandler* FileSystem::ResolveLocked(const char* path)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (m_Handlers[i - 1]->CanHandle(path))
            return m_Handlers[i - 1];
    }
    return m_LocalHandler;
}

FileSystemHandler* FileSystem::Resolve(const char* path)
{
    AutoReadLockT<ReadWriteLock> lock(m_HandlersLock);
    return ResolveLocked(path);
}

void FileSystem::InitializeFileEntry(FileEntryData& entry)
{
    FileSystemHandler* const handler = Resolve(entry.path);
    handler->InitializeFileEntry(entry);
}

core::string FileSystem::ToAbsolute(const core::string& path)
{
    {
        AutoReadLockT<ReadWriteLock> lock(m_HandlersLock);
        for (size_t i = m_Handlers.size(); i > 0; --i)
        {
            FileSystemHandler* const handler = m_Handlers[i - 1];
            if (handler->IsAbsoluteFilePath(path.c_str()))
                return path;
            if (handler->CanConvertToAbsolutePath(path.c_str()))
                return handler->ToAbsolute(path.c_str());
        }
    }
    return m_LocalHandler->ToAbsolute(path.c_str());
}

core::string FileSystem::CurrentDirectory()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_CurrentDirectory;
}

void FileSystem::SetCurrentDirectory(const core::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    m_CurrentDirectory = path;
}

bool FileSystem::Enumerate(const char* path, dynamic_block_array<FileEntryInfo, 32>* results, bool recursive, FileEnumerationFlag flags, void** userData)
{
    void* unused = nullptr;
    return Resolve(path)->Enumerate(path, results, recursive, userData != nullptr ? userData : &unused, flags);
}

bool FileSystem::CreatePath(const char* path)
{
    FileSystemEntry entry(path);
    if (entry.IsDir())
        return true;
    if (path[0] == 0 || entry.Exists())
        return false;
    FileSystemEntry parent;
    if (entry.Parent(&parent) && strcmp(parent.Path(), path) != 0 && !parent.IsDir())
        CreatePath(parent.Path());
    return entry.CreateAsDir() || entry.IsDir();
}

bool FileSystem::Delete(const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    return entry.Delete(recursive);
}

bool FileSystem::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    return m_LocalHandler->GetAvailableDiskSpace(path, bytes);
}

bool FileSystem::MountDataFolderFileSystem(const core::string&, const core::string& bundlePath)
{
    // Single-file bundles arrive with the archive reader; without one the
    // data folder is served by the local handler as it is.
    (void)bundlePath;
    return true;
}
