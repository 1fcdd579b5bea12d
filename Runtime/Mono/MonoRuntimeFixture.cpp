#include "Runtime/Mono/MonoRuntimeFixture.h"

#include "Runtime/Mono/LoadMono.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoInitialization.h"

#include <dlfcn.h>

#include <vector>

namespace
{
    void BindLayer(void* layer)
    {
        const MonoFunctionEntry* const table = GetMonoFunctionTable();
        for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
            table[i].bind(dlsym(layer, table[i].name));
    }
}

const StartedMonoRuntime& MonoLayerRuntime()
{
    static StartedMonoRuntime runtime;
    static bool started = false;
    if (!started)
    {
        started = true;
        const std::vector<core::string> assemblyFolders(1, core::string("/usr/lib"));
        if (!LoadAndInitializeMono(assemblyFolders, core::string("/etc"), core::string("/usr/lib"), core::string(MONO_LAYER_LIBRARY), 0, nullptr, nullptr))
            return runtime;
        runtime.layer = g_MonoModule;
        runtime.domain = mono_get_root_domain();
        if (runtime.domain == nullptr)
            return runtime;
        runtime.probe = LoadTestAssembly(MONO_LAYER_PROBE_ASSEMBLY);
    }
    if (runtime.layer != nullptr)
        BindLayer(runtime.layer);
    return runtime;
}

MonoImage* LoadTestAssembly(const char* path)
{
    MonoDomain* const domain = MonoLayerRuntime().domain;
    if (domain == nullptr)
        return nullptr;
    MonoAssembly* const assembly = mono_domain_assembly_open(domain, path);
    return assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
}
