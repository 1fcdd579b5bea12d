#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

namespace
{
    // Written at start-up, read from any thread.
    struct ApplicationFolderState
    {
        Mutex mutex;
        core::string applicationPath;
        core::string contentsPath;
        core::string company;
        core::string product;
    };

    ApplicationFolderState& State()
    {
        static ApplicationFolderState state;
        return state;
    }

    core::string ReadState(core::string ApplicationFolderState::*field)
    {
        ApplicationFolderState& state = State();
        Mutex::AutoLock lock(state.mutex);
        return state.*field;
    }

    // A fresh copy takes the old text's storage away with it: a folder set
    // back to empty holds no memory.
    void WriteState(core::string ApplicationFolderState::*field, const core::string& value)
    {
        core::string copy(value);
        ApplicationFolderState& state = State();
        Mutex::AutoLock lock(state.mutex);
        (state.*field).swap(copy);
    }

    core::string ApplicationSpecificFolder(const core::string& base)
    {
        if (base.empty())
            return core::string();
        const core::string folder = AppendPathName(AppendPathName(base, MakeFileNameValid(ReadState(&ApplicationFolderState::company))),
            MakeFileNameValid(ReadState(&ApplicationFolderState::product)));
        if (!CreateDirectoryRecursive(folder))
            return core::string();
        return folder;
    }
}

void SetApplicationPath(const core::string& path)
{
    WriteState(&ApplicationFolderState::applicationPath, path);
}

core::string GetApplicationPath()
{
    const core::string path = ReadState(&ApplicationFolderState::applicationPath);
    const core::string resolved = ResolveSymlinks(path);
    return resolved.empty() ? path : resolved;
}

core::string GetApplicationFolder()
{
    return DeleteLastPathNameComponent(GetApplicationPath());
}

void SetApplicationContentsPath(const core::string& dataFolder)
{
    WriteState(&ApplicationFolderState::contentsPath, dataFolder);
}

core::string GetApplicationContentsPath()
{
    return ReadState(&ApplicationFolderState::contentsPath);
}

core::string GetAppDataPath()
{
    return GetApplicationContentsPath();
}

core::string GetStreamingAssetsPath()
{
    return AppendPathName(GetApplicationContentsPath(), "StreamingAssets");
}

core::string GetDeveloperWorkspaceRoot()
{
    static const char* const kMarkers[] = { ".hg", "build" };
    for (const char* marker : kMarkers)
    {
        core::string folder = GetApplicationFolder();
        while (!folder.empty())
        {
            if (IsPathCreated(AppendPathName(folder, marker)))
                return folder;
            const core::string parent = DeleteLastPathNameComponent(folder);
            if (parent == folder)
                break;
            folder = parent;
        }
    }
    return core::string();
}

core::string GetUserConfigFolder()
{
    return GetFileSystem().LocalFileSystem()->GetUserConfigFolder();
}

core::string GetUserAppDataFolder()
{
    return GetFileSystem().LocalFileSystem()->GetUserAppDataFolder();
}

core::string GetUserAppCacheFolder()
{
    return GetFileSystem().LocalFileSystem()->GetUserAppCacheFolder();
}

void SetApplicationCompanyAndProductName(const core::string& company, const core::string& product)
{
    core::string companyCopy(company);
    core::string productCopy(product);
    ApplicationFolderState& state = State();
    Mutex::AutoLock lock(state.mutex);
    state.company.swap(companyCopy);
    state.product.swap(productCopy);
}

core::string GetPersistentDataPathApplicationSpecific()
{
    return ApplicationSpecificFolder(GetUserConfigFolder());
}

core::string GetTemporaryCachePathApplicationSpecific()
{
    return ApplicationSpecificFolder(GetUserAppCacheFolder());
}
