#include "Runtime/Mono/MonoRuntimeFixture.h"

#include "Runtime/Mono/LoadMono.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoInitialization.h"
#include "Runtime/Network/PlayerConnection.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <vector>

namespace
{
    void BindLayer(void* layer)
    {
        const MonoFunctionEntry* const table = GetMonoFunctionTable();
        for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
            table[i].bind(dlsym(layer, table[i].name));
    }

    StartedMonoRuntime gRuntime;
    bool gStarted = false;

    // The layer build the run starts: the one over Boehm unless the run
    // names another (the build over SGen, which moves objects).
    core::string TestLayerLibrary()
    {
        const char* chosen = getenv("OZMAR_TEST_MONO_LAYER_LIBRARY");
        return core::string(chosen != nullptr && chosen[0] != '\0' ? chosen : MONO_LAYER_LIBRARY);
    }
}

const StartedMonoRuntime& MonoLayerRuntime()
{
    if (!gStarted)
    {
        gStarted = true;
        const std::vector<core::string> assemblyFolders(1, core::string("/usr/lib"));
        if (!LoadAndInitializeMono(assemblyFolders, core::string("/etc"), core::string("/usr/lib"), TestLayerLibrary(), 0, nullptr, nullptr))
            return gRuntime;
        gRuntime.layer = g_MonoModule;
        gRuntime.domain = mono_get_root_domain();
        if (gRuntime.domain == nullptr)
            return gRuntime;
        gRuntime.probe = LoadTestAssembly(MONO_LAYER_PROBE_ASSEMBLY);
    }
    if (gRuntime.layer != nullptr)
        BindLayer(gRuntime.layer);
    return gRuntime;
}

void StopMonoLayerRuntime()
{
    if (gRuntime.domain == nullptr || !IsMonoInitialized())
        return;
    // Binding tests may have left other pointers behind.
    BindLayer(gRuntime.layer);
    CleanupMono();
    UnloadMono();
    if (PlayerConnection::IsInitialized())
        PlayerConnection::Cleanup();
    gRuntime = StartedMonoRuntime();
}

MonoImage* LoadTestAssembly(const char* path)
{
    MonoDomain* const domain = MonoLayerRuntime().domain;
    if (domain == nullptr)
        return nullptr;
    MonoAssembly* const assembly = mono_domain_assembly_open(domain, path);
    return assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
}
