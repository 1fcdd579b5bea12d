// Stand-in for the Linux platform layer's preferences folder.
#include "Runtime/Utilities/PlayerPrefsPlatformSeams.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

namespace PlayerPrefsPlatformSeams
{
    core::string GetPath()
    {
        core::string folder = GetUserConfigFolder();
        if (folder.empty())
            return folder;
        // Company and product come from the player settings, which do not
        // exist yet; "unknown" is not kept, so the real names win later.
        const char* const names[] = { "unknown", "unknown" };
        for (const char* name : names)
        {
            folder = AppendPathName(folder, MakeFileNameValid(core::string(name, kMemString)));
            if (!IsDirectoryCreated(folder))
            {
                printf_console("PlayerPrefs - Creating folder: %s\n", folder.c_str());
                if (!CreateDirectoryRecursive(folder))
                    return core::string();
            }
        }
        return folder;
    }
}
