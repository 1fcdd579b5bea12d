#include "Runtime/Scripting/ScriptingManagedObjectProxyRegistry.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    profiling::Marker gInitMarker(1, "ManagedObjectProxy.Init", 0);
    profiling::Marker gCleanupMarker(1, "ManagedObjectProxy.Cleanup", 0);

    ScriptingManagedObjectProxyRegistry* gRegistry = nullptr;

    void CreateRegistry(void*)
    {
        gRegistry = OZMAR_NEW(ScriptingManagedObjectProxyRegistry, kMemScriptingNativeRuntime)();
    }

    void DestroyRegistry(void*)
    {
        OZMAR_DELETE(gRegistry, kMemScriptingNativeRuntime);
    }

    RegisterRuntimeInitializeAndCleanup s_RegistryCallbacks(&CreateRegistry, &DestroyRegistry, -1);
}

ScriptingManagedObjectProxyRegistry::ScriptingManagedObjectProxyRegistry()
    : m_Entries(kMemScriptingNativeRuntime)
{
    m_Entries.reserve(128);
}

void ScriptingManagedObjectProxyRegistry::RegisterProxy(const char* name, ProxyFunction init, ProxyFunction cleanup)
{
    m_Entries.push_back(Entry{ name, init, cleanup });
}

void ScriptingManagedObjectProxyRegistry::InitProxies()
{
    PROFILER_AUTO(gInitMarker);
    for (const Entry& entry : m_Entries)
    {
        if (entry.init != nullptr)
            entry.init();
    }
}

void ScriptingManagedObjectProxyRegistry::CleanupProxies()
{
    PROFILER_AUTO(gCleanupMarker);
    for (const Entry& entry : m_Entries)
    {
        if (entry.cleanup != nullptr)
            entry.cleanup();
    }
}

ScriptingManagedObjectProxyRegistry* GetScriptingManagedObjectProxyRegistry()
{
    return gRegistry;
}
