#include "Runtime/Mono/MonoLibraryFallback.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/NativePlugins.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

namespace
{
    // Owned copy, replaced at each start-up; the runtime may call the
    // handlers until the process ends, so it is never freed earlier.
    char* gNativeLibsDir = nullptr;

    bool HasParentComponent(const char* name)
    {
        for (const char* part = name; *part != '\0';)
        {
            const char* end = strchr(part, '/');
            const size_t length = end != nullptr ? size_t(end - part) : strlen(part);
            if (length == 2 && part[0] == '.' && part[1] == '.')
                return true;
            if (end == nullptr)
                break;
            part = end + 1;
        }
        return false;
    }
}

void RegisterMonoLibraryFallbacks(const char* nativeLibsFolder)
{
    mono_set_find_plugin_callback(&FindAndLoadOzmarPluginMonoWrapper);
    free(gNativeLibsDir);
    gNativeLibsDir = strdup(nativeLibsFolder != nullptr ? nativeLibsFolder : "");
    mono_dl_fallback_register(&MonoFallbackOpenLibrary, &MonoFallbackLookupSymbol, &MonoFallbackCloseLibrary, nullptr);
}

const char* FindAndLoadOzmarPluginMonoWrapper(const char* name)
{
    // Absolute names stay the runtime's: it probes files of its own this
    // way, beside every assembly it loads.
    if (name == nullptr || name[0] == '/' || HasParentComponent(name))
        return nullptr;
    return FindAndLoadOzmarPlugin(name, nullptr);
}

void* MonoFallbackOpenLibrary(const char* name, int, char** error, void*)
{
    if (name == nullptr || name[0] == '/')
        return nullptr;
    const core::string path = AppendPathName(core::string(gNativeLibsDir != nullptr ? gNativeLibsDir : "", kMemTempAlloc), name);
    void* const handle = HasParentComponent(name) ? nullptr : dlopen(path.c_str(), RTLD_NOW);
    if (handle == nullptr && error != nullptr)
        printf_console("Fallback handler could not load library %s\n", path.c_str());
    return handle;
}

void* MonoFallbackLookupSymbol(void* handle, const char* name, char** error, void*)
{
    void* const address = dlsym(handle, name);
    if (address == nullptr && error != nullptr)
        printf_console("Fallback handler could not load symbol %s\n", name);
    return address;
}

void* MonoFallbackCloseLibrary(void* handle, void*)
{
    dlclose(handle);
    return nullptr;
}
