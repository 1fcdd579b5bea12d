#include "Runtime/Misc/NativePlugins.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Misc/PluginEvents.h"
#include "Runtime/Modules/LoadDynamicLibrary.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <dlfcn.h>
#include <string.h>

#include <map>
#include <set>

const char kMonoBleedingEdgeFrameworkDirectory[] = "MonoBleedingEdge";
const char kMonoFrameworkDirectory[] = "Mono";

namespace
{
    const char kArchitectureFolder[] = "x86_64";

    // Requested name to resolved path, byte order; entries are never removed,
    // so a stored path stays put until run-time clean-up.
    struct PluginPathNameContainer
    {
        std::map<core::string, core::string> gPathNameMap;
        // Held through a whole resolution, file-system probes included.
        Mutex gPathNameMapLock;
    };

    RuntimeStatic<PluginPathNameContainer> gPluginPaths(kMemManager, "Plugins", "PluginPathNameContainer");

    core::string FindInPluginFolder(const core::string& folder, const core::string& nameFolder, const core::string& last)
    {
        static const char* const kPrefixes[] = { "lib", "" };
        for (const char* prefix : kPrefixes)
        {
            const core::string candidate = AppendPathName(AppendPathName(folder, nameFolder), Format("%s%s.so", prefix, last.c_str()));
            if (IsFileCreated(candidate))
                return candidate;
        }
        return core::string(kMemTempAlloc);
    }

    // Only the first library extension that matches is removed.
    core::string WithoutLibraryExtension(const char* name)
    {
        core::string stripped(name, kMemTempAlloc);
        if (strchr(name, '.') == nullptr)
            return stripped;
        static const char* const kExtensions[] = { ".dll", ".so", ".lib", ".dylib", ".bundle" };
        for (const char* extension : kExtensions)
        {
            const size_t length = strlen(extension);
            if (stripped.size() >= length && EndsWithCaseInsensitive(stripped.c_str(), extension))
            {
                stripped.erase(stripped.size() - length);
                break;
            }
        }
        return stripped;
    }

    core::string ResolvePluginPath(const char* name)
    {
        const char* const runtimeFolder = ScriptingManager::GetScriptingRuntimeVersion() == kScriptingRuntimeVersionLatest
            ? kMonoBleedingEdgeFrameworkDirectory : kMonoFrameworkDirectory;
        const core::string last = GetLastPathNameComponent(core::string(name, kMemTempAlloc));
        const core::string runtimeLibrary = AppendPathName(AppendPathName(AppendPathName(SelectDataFolder(),
            core::string(runtimeFolder, kMemTempAlloc)), core::string(kArchitectureFolder, kMemTempAlloc)), last);
        if (!runtimeLibrary.empty() && IsFileCreated(runtimeLibrary))
            return runtimeLibrary;
        return FindPluginExecutable(WithoutLibraryExtension(name).c_str());
    }

    // Ends with ".so" or holds ".so." (a versioned library); no ".meta"
    // companion file and no folder.
    bool IsPreloadCandidate(const core::string& path)
    {
        const bool sharedLibraryName = EndsWith(path.c_str(), ".so") || path.find(".so.") != core::string::npos;
        return sharedLibraryName && !EndsWithCaseInsensitive(path.c_str(), ".meta") && !IsDirectoryCreated(path);
    }
}

core::string GetBasePluginPath()
{
    return AppendPathName(SelectDataFolder(), core::string("Plugins", kMemTempAlloc));
}

core::string FindPluginExecutable(const char* name)
{
    const core::string base = GetBasePluginPath();
    const core::string architecture = Format("%s/%s", base.c_str(), kArchitectureFolder);
    const core::string folders[] = { IsDirectoryCreated(architecture) ? architecture : base, base };

    core::string converted(name, kMemTempAlloc);
    ConvertSeparatorsToPlatform(converted);
    const core::string nameFolder = DeleteLastPathNameComponent(converted);
    const core::string last = GetLastPathNameComponent(converted);
    for (const core::string& folder : folders)
    {
        const core::string found = FindInPluginFolder(folder, nameFolder, last);
        if (!found.empty())
            return found;
    }
    return core::string(name, kMemTempAlloc);
}

const char* GetOzmarPluginPath(const char* name)
{
    PluginPathNameContainer& paths = *gPluginPaths;
    Mutex::AutoLock lock(paths.gPathNameMapLock);
    const core::string key(name, kMemTempAlloc);
    std::map<core::string, core::string>::const_iterator found = paths.gPathNameMap.find(key);
    if (found == paths.gPathNameMap.end())
        found = paths.gPathNameMap.insert(std::make_pair(key, ResolvePluginPath(name))).first;
    return found->second.c_str();
}

const char* FindAndLoadOzmarPlugin(const char* name, void** handle)
{
    if (handle != nullptr)
        *handle = nullptr;
    const char* const path = GetOzmarPluginPath(name);
    // A bare name no folder holds stays unloaded; a name that lost its
    // extension goes on to the system's own library search.
    if (path[0] == '\0' || strcmp(path, name) == 0)
        return path;
    void* const library = LoadPluginExecutable(path, true);
    if (library == nullptr)
        return name;
    InitializePlugin(library);
    if (handle != nullptr)
        *handle = library;
    return path;
}

void* LoadPluginExecutable(const char* path, bool reportFailure)
{
    void* const library = LoadDynamicLibrary(core::string(path, kMemTempAlloc), false);
    if (library == nullptr && reportFailure)
    {
        const char* const error = dlerror();
        DebugStringToFile(Format("Plugins: Couldn't open %s, error: %s", path, error != nullptr ? error : ""), __FILE__,
            __LINE__, -1, kOtherWarning);
    }
    return library;
}

void* LoadPluginFunction(void* handle, const char* name)
{
    return LookupSymbol(handle, name, kOptionalSymbol);
}

void InitializePlugin(void* handle)
{
    OzmarPluginFunctions functions;
    functions.setGraphicsDevice = reinterpret_cast<OzmarPluginSetGraphicsDeviceFunc>(LoadPluginFunction(handle, "OzmarSetGraphicsDevice"));
    functions.renderEvent = reinterpret_cast<OzmarPluginRenderEventFunc>(LoadPluginFunction(handle, "OzmarRenderEvent"));
    functions.getAudioEffectDefinitions = reinterpret_cast<OzmarPluginGetAudioEffectDefinitionsFunc>(
        LoadPluginFunction(handle, "OzmarGetAudioEffectDefinitions"));
    functions.pluginLoad = reinterpret_cast<OzmarPluginLoadFunc>(LoadPluginFunction(handle, "OzmarPluginLoad"));
    functions.pluginUnload = reinterpret_cast<OzmarPluginUnloadFunc>(LoadPluginFunction(handle, "OzmarPluginUnload"));
    functions.renderingExtEvent = reinterpret_cast<OzmarRenderingExtEventFunction>(LoadPluginFunction(handle, "OzmarRenderingExtEvent"));
    functions.renderingExtQuery = reinterpret_cast<OzmarRenderingExtQueryFunction>(LoadPluginFunction(handle, "OzmarRenderingExtQuery"));
    functions.shaderCompilerExtEvent = reinterpret_cast<OzmarShaderCompilerExtEventFunction>(
        LoadPluginFunction(handle, "OzmarShaderCompilerExtEvent"));
    RegisterPlugin(handle, functions);
}

bool PreloadPlugins()
{
    std::set<core::string> entries;
    GetDeepFolderContentsAtPath(GetBasePluginPath(), entries, kFolderContentsAbsolute);
    std::set<core::string> remaining;
    for (const core::string& entry : entries)
    {
        if (IsPreloadCandidate(entry))
            remaining.insert(entry);
    }

    bool openedAny = false;
    for (;;)
    {
        std::set<core::string> opened;
        for (const core::string& path : remaining)
        {
            if (LoadDynamicLibrary(path, false) == nullptr)
                continue;
            printf_console("Preloaded '%s'\n", GetLastPathNameComponent(path).c_str());
            opened.insert(path);
        }
        if (opened.empty())
            break;
        openedAny = true;
        for (const core::string& path : opened)
            remaining.erase(path);
    }

    if (!remaining.empty())
    {
        printf_console("Unable to preload the following plugins:\n");
        for (const core::string& path : remaining)
            printf_console("\t%s\n", GetLastPathNameComponent(path).c_str());
    }
    return openedAny;
}

void PluginsInitializePreloadedPlugins()
{
    const BuildSettings* const settings = GetBuildSettingsPtr();
    if (settings == nullptr)
        return;
    for (const core::string& name : settings->GetPreloadedPlugins())
    {
        FindAndLoadOzmarPlugin(name.c_str(), nullptr);
        PluginsSetGraphicsDevice(nullptr, kGfxRendererNull, kOzmarGfxDeviceEventInitialize);
    }
}
