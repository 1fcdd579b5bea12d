#include "Runtime/Mono/MonoAssemblyLoader.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <stdint.h>

namespace
{
    const char kOldSymbolExtension[] = "mdb";
    const char kNewSymbolExtension[] = "pdb";
    const char kAssemblyExtension[] = ".dll";

    core::string AbsolutePlatformPath(const core::string& path)
    {
        core::string absolute = PathToAbsolutePath(path);
        ConvertSeparatorsToPlatform(absolute);
        return absolute;
    }

    bool ReadWholeFile(const core::string& absolutePath, dynamic_array<unsigned char>& bytes)
    {
        return ReadBufferFromFile(&bytes, absolutePath) && !bytes.empty();
    }

    // The runtime copies the symbol bytes it keeps; a file it rejects is
    // dropped by it like a missing one.
    bool OpenSymbols(MonoImage* image, const core::string& symbolPath)
    {
        dynamic_array<unsigned char> bytes(kMemTempAlloc);
        if (!ReadWholeFile(AbsolutePlatformPath(symbolPath), bytes) || bytes.size() > size_t(INT32_MAX))
            return false;
        mono_debug_open_image_from_memory(image, bytes.data(), int(bytes.size()));
        return true;
    }
}

core::string GetOldFormatSymbolFilePath(const core::string& assemblyPath)
{
    return AppendPathNameExtension(assemblyPath, core::string(kOldSymbolExtension));
}

core::string GetNewFormatSymbolFilePath(const core::string& assemblyPath)
{
    const size_t dll = assemblyPath.find(kAssemblyExtension);
    if (dll == core::string::npos)
        return AppendPathNameExtension(assemblyPath, core::string(kNewSymbolExtension));
    return AppendPathNameExtension(assemblyPath.substr(0, dll), core::string(kNewSymbolExtension));
}

MonoAssembly* LoadAssemblyWithSymbols(const core::string& path)
{
    const core::string absolutePath = AbsolutePlatformPath(path);
    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    if (!ReadBufferFromFile(&bytes, absolutePath))
        return nullptr;

    // An empty file is no image either, and without a runtime nothing is
    // one; the runtime is not asked.
    MonoImageOpenStatus status = 0;
    MonoImage* image = nullptr;
    if (!bytes.empty() && bytes.size() <= size_t(UINT32_MAX) && mono_image_open_from_data_with_name != nullptr)
        image = mono_image_open_from_data_with_name(reinterpret_cast<char*>(bytes.data()), uint32_t(bytes.size()), true, &status, false, absolutePath.c_str());
    if (status != 0 || image == nullptr)
    {
        printf_console("Failed loading assembly %s\n", path.c_str());
        return nullptr;
    }

    if (!OpenSymbols(image, GetOldFormatSymbolFilePath(path)) && ScriptingManager::GetScriptingRuntimeVersion() == kScriptingRuntimeVersionLatest)
        OpenSymbols(image, GetNewFormatSymbolFilePath(path));

    status = 0;
    MonoAssembly* const assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, false);
    mono_image_close(image);
    if (status != 0 || assembly == nullptr)
    {
        printf_console("Failed loading assembly '%s'\n", path.c_str());
        return nullptr;
    }
    return assembly;
}
