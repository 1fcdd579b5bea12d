#include "PlatformDependent/Linux/LocalFileSystemLinux.h"

#include "PlatformDependent/Linux/UserDataPaths.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <dirent.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

namespace
{
    // A plain std::string: it outlives the engine's memory manager at exit.
    struct KeptDataFolder
    {
        Mutex mutex;
        std::string folder;
    };

    KeptDataFolder& gUserAppDataFolder()
    {
        static KeptDataFolder kept;
        return kept;
    }

    bool PathExists(const core::string& path)
    {
        struct stat status;
        return stat(path.c_str(), &status) == 0;
    }

    // The name of the first entry of the folder that equals the component
    // ignoring ASCII case; false when none does or the folder cannot be read.
    bool FindEntryIgnoringCase(const core::string& folder, const char* component, size_t length, core::string& name)
    {
        DIR* const dir = opendir(folder.c_str());
        if (dir == nullptr)
            return false;
        bool found = false;
        while (const dirent* item = readdir(dir))
        {
            if (strlen(item->d_name) == length && StrNICmp(item->d_name, component, length) == 0)
            {
                name.assign(item->d_name);
                found = true;
                break;
            }
        }
        closedir(dir);
        return found;
    }
}

FileSystemHandler* CreateLocalFileSystemHandler()
{
    return new (kMemFile, 8, __FILE__, __LINE__) LocalFileSystemLinux();
}

core::string GetActualPathSlow(const core::string& path)
{
    if (path.empty() || PathExists(path))
        return path;

    core::string result(kMemString);
    const size_t size = path.size();
    size_t position = 0;
    if (path[0] == '/')
        result.assign("/");
    bool firstComponent = true;
    core::string name(kMemTempAlloc);
    while (true)
    {
        while (position < size && path[position] == '/')
            ++position;
        if (position == size)
            return result;
        size_t end = path.find('/', position);
        if (end == core::string::npos)
            end = size;
        const size_t length = end - position;

        const core::string folder = result.empty() ? core::string(".", kMemTempAlloc) : result;
        if (!firstComponent)
            result.append("/");
        firstComponent = false;
        const size_t componentStart = result.size();
        result.append(path, position, length);
        if (!PathExists(result))
        {
            const bool matched = FindEntryIgnoringCase(folder, path.c_str() + position, length, name);
            if (matched)
                result.replace(componentStart, length, name);
            core::string candidate = result;
            candidate.append(path, end);
            if (!matched || PathExists(candidate))
                return candidate;
        }
        position = end;
    }
}

// The kept data folder goes with the file system that made it.
LocalFileSystemLinux::~LocalFileSystemLinux()
{
    ForgetUserAppDataFolder();
}

void LocalFileSystemLinux::InitializeFileEntry(FileEntryData& entry)
{
    LocalFileSystemPosix::InitializeFileEntry(entry);
    // The common case, a path that exists as written: one stat, nothing
    // copied.
    struct stat status;
    if (entry.path[0] == '\0' || stat(entry.path, &status) == 0)
        return;
    const core::string actual = GetActualPathSlow(core::string(entry.path, kMemTempAlloc));
    entry.SetPath(actual.c_str(), actual.size());
}

bool LocalFileSystemLinux::MoveToTrash(FileEntryData&)
{
    return false;
}

core::string LocalFileSystemLinux::GetApplicationContentsPath()
{
    return ::GetApplicationContentsPath();
}

core::string LocalFileSystemLinux::GetUserAppCacheFolder()
{
    return GetTemporaryCachePath();
}

core::string LocalFileSystemLinux::GetUserAppDataFolder()
{
    KeptDataFolder& kept = gUserAppDataFolder();
    core::string folder(kMemString);
    bool computedNow = false;
    {
        Mutex::AutoLock lock(kept.mutex);
        if (kept.folder.empty())
        {
            const core::string computed = GetXDGCompliantPath(core::string("XDG_DATA_HOME", kMemTempAlloc), core::string(".local/share", kMemTempAlloc), true);
            kept.folder.assign(computed.c_str(), computed.size());
            computedNow = true;
        }
        folder.assign(kept.folder.c_str(), kept.folder.size());
    }
    // Callers write into it straight away.
    if (computedNow && !folder.empty())
        GetFileSystem().CreatePath(folder.c_str());
    return folder;
}

core::string LocalFileSystemLinux::GetUserConfigFolder()
{
    return GetPersistentDataPath();
}

core::string LocalFileSystemLinux::GetSharedApplicationDataFolder()
{
    return core::string("/usr/share", kMemString);
}

void LocalFileSystemLinux::ForgetUserAppDataFolder()
{
    KeptDataFolder& kept = gUserAppDataFolder();
    Mutex::AutoLock lock(kept.mutex);
    std::string().swap(kept.folder);
}
