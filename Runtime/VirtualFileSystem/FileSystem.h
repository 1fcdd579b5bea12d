#pragma once
// FileSystem: the process-wide router from paths to handlers. Mounted
// handlers are asked last-mounted first; the first whose CanHandle accepts a
// path serves it, else the local handler does. The file system keeps its own
// current directory (no chdir), against which relative paths are made
// absolute.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/FileSystemFlags.h"

#include <stddef.h>
#include <stdint.h>

class FileSystemHandler;
class MemoryFileSystem;
struct FileEntryData;
struct FileEntryInfo;
template<typename T, size_t N> class dynamic_block_array;

extern const char* const kMemoryFileSystemMountPoint; // "mem:/"

class FileSystem
{
public:
    // Makes the local handler: the platform layer's unless swapped before
    // Start; null restores the platform layer's.
    typedef FileSystemHandler* (*LocalHandlerFactory)();
    static void SetLocalHandlerFactory(LocalHandlerFactory factory);

    // Start creates the global file system with its local handler and the
    // current directory from getcwd; Shutdown destroys it. GetFileSystem
    // starts it on first use.
    static void Start();
    static void Shutdown();

    FileSystem();
    ~FileSystem();

    FileSystemHandler* LocalFileSystem() const { return m_LocalHandler; }

    bool MountHandler(FileSystemHandler* handler);
    bool UnmountHandler(FileSystemHandler* handler);
    // Counted; the handler is made on the first mount and kept.
    MemoryFileSystem* MountMemoryFileSystem();
    void UnmountMemoryFileSystem();

    // The handler that serves the path (never null while started).
    FileSystemHandler* Resolve(const char* path);
    // Fills the record's handlers for its path.
    void InitializeFileEntry(FileEntryData& entry);

    core::string ToAbsolute(const core::string& path);
    core::string CurrentDirectory();
    void SetCurrentDirectory(const core::string& path);

    bool Enumerate(const char* path, dynamic_block_array<FileEntryInfo, 32>* results, bool recursive, FileEnumerationFlag flags, void** userData = nullptr);
    bool CreatePath(const char* path);
    bool Delete(const char* path, bool recursive);
    // Prints "statvfs failed with errno=%d; path was %s\n" on failure.
    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes);

    // Mounts what the data folder's single-file bundle holds; nothing when
    // there is no bundle.
    bool MountDataFolderFileSystem(const core::string& dataFolder, const core::string& bundlePath);

private:
    FileSystemHandler* ResolveLocked(const char* path);

    ReadWriteLock m_HandlersLock;
    dynamic_array<FileSystemHandler*> m_Handlers; // in mount order
    FileSystemHandler* m_LocalHandler;

    Mutex m_Mutex; // current directory and the memory file system's count
    core::string m_CurrentDirectory;
    MemoryFileSystem* m_MemoryFileSystem;
    int m_MemoryFileSystemMountCount;
};

FileSystem& GetFileSystem();
bool FileSystemIsMounted();
