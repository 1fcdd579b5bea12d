#include "Runtime/Misc/LoadScriptingRuntime.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Mono/LoadMono.h"
#include "Runtime/Mono/MonoInitialization.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <vector>

int LoadScriptingRuntime(const core::string& dataFolder, const core::string&, int argc, const char** argv)
{
    DetectMonoVersion();
    core::string libraryPath;
    core::string runtimeFolder;
    GetMonoPaths(libraryPath, runtimeFolder);

    core::string assemblyFolder;
    if (dataFolder.empty())
    {
        const bool latest = ScriptingManager::GetScriptingRuntimeVersion() != kScriptingRuntimeVersionLegacy;
        assemblyFolder = AppendPathName(AppendPathName(GetDeveloperWorkspaceRoot(), "External"), latest ? "MonoBleedingEdge" : "Mono");
        assemblyFolder = AppendPathName(assemblyFolder, "builds/monodistribution/lib");
    }
    else
        assemblyFolder = AppendPathName(dataFolder, "Managed");

    const std::vector<core::string> searchFolders(1, assemblyFolder);
    const core::string configFolder = runtimeFolder + "/etc";
    if (LoadAndInitializeMono(searchFolders, configFolder, assemblyFolder, libraryPath, argc, argv, nullptr))
        return 0;
    printf_console("Failed to load mono\n");
    return 1;
}
