#include "Runtime/Modules/LoadDynamicLibrary.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <dlfcn.h>

#include <map>

namespace
{
    // Path to handle, in byte order of the paths; only successful opens.
    typedef std::map<core::string, void*> LoadedLibraryMap;

    RuntimeStatic<LoadedLibraryMap> gLoaded(kMemManager, "DynamicLibraries", "LoadedLibraries", 0, false);
}

void* LoadDynamicLibrary(const core::string& path, bool globalSymbols)
{
    LoadedLibraryMap::const_iterator found = gLoaded->find(path);
    if (found != gLoaded->end())
        return found->second;
    void* const library = dlopen(path.c_str(), RTLD_NOW | (globalSymbols ? RTLD_GLOBAL : RTLD_LOCAL));
    if (library != nullptr)
        (*gLoaded)[path] = library;
    return library;
}

void* LookupSymbol(void* library, const char* name, SymbolRequirement requirement)
{
    dlerror();
    void* const symbol = dlsym(library, name);
    if (requirement == kOptionalSymbol)
        return symbol;
    const char* const error = dlerror();
    if (symbol == nullptr || error != nullptr)
        DebugStringToFile(Format("Could not load symbol %s : %s\n", name, error != nullptr ? error : ""), __FILE__, __LINE__, -1, kError);
    return symbol;
}

void UnloadDynamicLibrary(void* library)
{
    for (LoadedLibraryMap::iterator it = gLoaded->begin(); it != gLoaded->end(); ++it)
    {
        if (it->second == library)
        {
            dlclose(library);
            gLoaded->erase(it);
            return;
        }
    }
}
