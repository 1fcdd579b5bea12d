#pragma once
// LocalFileSystemLinux: the local handler the file system mounts on Linux.
// The POSIX handler's operations, the per-user folders of this platform, and
// paths corrected to the letter case found on disk (game content is often
// authored on file systems that ignore case).

#include "Runtime/Core/Containers/String.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemPosix.h"

class LocalFileSystemLinux : public LocalFileSystemPosix
{
public:
    ~LocalFileSystemLinux() override;

    // The POSIX preparation, then the path as GetActualPathSlow corrects it.
    void InitializeFileEntry(FileEntryData& entry) override;
    // No trash on this platform: false, the file stays.
    bool MoveToTrash(FileEntryData& entry) override;

    core::string GetApplicationContentsPath() override;
    core::string GetUserAppCacheFolder() override;
    // Kept once it is not empty, and created.
    core::string GetUserAppDataFolder() override;
    core::string GetUserConfigFolder() override;
    core::string GetSharedApplicationDataFolder() override;

    // Forgets the kept data folder: when the file system that made it ends,
    // and for tests that start afresh.
    static void ForgetUserAppDataFolder();
};

// The path with each component that does not exist as written replaced by
// the first entry of its folder that equals it ignoring ASCII case. Costs one
// stat when the path exists as written. Best effort: the answer may still
// not exist. Keeps no state; safe on any thread.
core::string GetActualPathSlow(const core::string& path);
