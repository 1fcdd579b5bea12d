// The folder of the player preferences on Linux: the company and product
// folders under the user configuration folder.
#include "Runtime/Utilities/PlayerPrefs.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <string>

namespace
{
    // A plain std::string: it outlives the engine's memory manager at exit.
    // Kept only once the player settings named the folders.
    std::string gPrefsFolder;
}

core::string PlayerPrefs::GetPath()
{
    if (!gPrefsFolder.empty())
        return core::string(gPrefsFolder.c_str(), gPrefsFolder.size(), kMemString);

    core::string folder = GetUserConfigFolder();
    if (folder.empty())
        return folder;
    // Before the settings are loaded the folders are "unknown"; that answer
    // is not kept, so the real names win once the settings exist.
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    const core::string unknown("unknown", kMemTempAlloc);
    const core::string* const names[] = {
        settings != nullptr ? &settings->GetCompanyName() : &unknown,
        settings != nullptr ? &settings->GetProductName() : &unknown,
    };
    for (const core::string* name : names)
    {
        folder = AppendPathName(folder, MakeFileNameValid(*name));
        if (!IsDirectoryCreated(folder))
        {
            printf_console("PlayerPrefs - Creating folder: %s\n", folder.c_str());
            // A folder that cannot be made holds no preferences file.
            if (!CreateDirectoryRecursive(folder))
                return core::string(kMemString);
        }
    }
    if (settings != nullptr)
        gPrefsFolder.assign(folder.c_str(), folder.size());
    return folder;
}

void PlayerPrefs::ForgetPath()
{
    std::string().swap(gPrefsFolder);
}
