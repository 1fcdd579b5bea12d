#include "Runtime/Misc/DataFolder.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

namespace
{
    // Main thread: written by the first SelectDataFolder, freed by the
    // run-time clean-up so that a later start searches again.
    core::string* gDataFolder = nullptr;

    void StaticInitializePlayer(void*)
    {
    }

    void StaticCleanupPlayer(void*)
    {
        if (gDataFolder == nullptr)
            return;
        OZMAR_DELETE(gDataFolder, kMemUtility);
        gDataFolder = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup gPlayerDataFolderLifetime(&StaticInitializePlayer, &StaticCleanupPlayer);

    core::string SearchDataFolder()
    {
        const core::string option("datafolder", kMemTempAlloc);
        if (HasARGV(option))
        {
            const core::string chosen = GetFirstValueForARGV(option);
            // Made absolute against the folder it was checked in: the engine
            // later makes the data folder its current directory, against
            // which a relative path would no longer lead anywhere.
            if (!chosen.empty() && IsValidDataFolder(chosen))
                return PathToAbsolutePath(chosen);
        }

        // Without a known executable there is nothing to search beside; the
        // current folder is never taken instead.
        const core::string executable = GetApplicationPath();
        if (executable.empty())
            return core::string(kMemTempAlloc);
        const core::string folder = DeleteLastPathNameComponent(executable);
        core::string withSuffix = DeletePathNameExtension(GetLastPathNameComponent(executable));
        withSuffix.append("_Data");
        const core::string candidates[] = { withSuffix, core::string("DataSource", kMemTempAlloc), core::string("Data", kMemTempAlloc) };
        for (const core::string& candidate : candidates)
        {
            const core::string path = AppendPathName(folder, candidate);
            if (IsValidDataFolder(path))
                return path;
        }
        return core::string(kMemTempAlloc);
    }
}

core::string SelectDataFolder()
{
    if (gDataFolder == nullptr)
        gDataFolder = OZMAR_NEW(core::string, kMemUtility)(SearchDataFolder(), kMemUtility);
    return core::string(*gDataFolder);
}

bool IsValidDataFolder(const core::string& path)
{
    static const char* const kMarkers[] = { "globalgamemanagers", "boot.config", "data.ozmar3d" };
    for (const char* marker : kMarkers)
    {
        if (IsFileCreated(AppendPathName(path, core::string(marker, kMemTempAlloc))))
            return true;
    }
    return false;
}

void AddPathRemapsForBuiltinResources(const core::string& resourcesFolder)
{
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathRemap(core::string("library/ozmar default resources", kMemTempAlloc),
        AppendPathName(resourcesFolder, core::string("Resources/ozmar default resources", kMemTempAlloc)));
    const core::string extra("Resources/ozmar_builtin_extra", kMemTempAlloc);
    manager.SetPathRemap(ToLower(extra), extra);
}

core::string GetApplicationNativeLibsPath()
{
    const core::string mono = AppendPathName(SelectDataFolder(), core::string("Mono", kMemTempAlloc));
    const core::string withArchitecture = AppendPathName(mono, core::string("x86_64", kMemTempAlloc));
    return IsDirectoryCreated(withArchitecture) ? withArchitecture : mono;
}
