#include "Runtime/Mono/MonoRuntimeFixture.h"

#include "Runtime/Mono/MonoFunctions.h"

#include <dlfcn.h>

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
        runtime.layer = dlopen(MONO_LAYER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (runtime.layer == nullptr)
            return runtime;
        BindLayer(runtime.layer);
        mono_set_dirs("/usr/lib", "/etc");
        mono_config_parse(nullptr);
        runtime.domain = mono_jit_init_version("Ozmar Root Domain", "v4.0.30319");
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
