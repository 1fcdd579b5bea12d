#pragma once
// The generated managed-object proxies: each registers, during run-time
// initialisation, a name and the functions that set it up and tear it down
// with the common scripting classes. Main thread only, no lock.

#include "Runtime/Utilities/dynamic_array.h"

class ScriptingManagedObjectProxyRegistry
{
public:
    typedef void (*ProxyFunction)();

    ScriptingManagedObjectProxyRegistry();

    // The name is not copied; either function may be null.
    void RegisterProxy(const char* name, ProxyFunction init, ProxyFunction cleanup);
    // Every initialise (then every clean-up) function that is set, in
    // registration order.
    void InitProxies();
    void CleanupProxies();

    ScriptingManagedObjectProxyRegistry(const ScriptingManagedObjectProxyRegistry&) = delete;
    ScriptingManagedObjectProxyRegistry& operator=(const ScriptingManagedObjectProxyRegistry&) = delete;

private:
    struct Entry
    {
        const char* name;
        ProxyFunction init;
        ProxyFunction cleanup;
    };
    dynamic_array<Entry> m_Entries;
};

// Created by a run-time initialisation hook of order -1, before the
// generated registrations of order 0; null outside run time.
ScriptingManagedObjectProxyRegistry* GetScriptingManagedObjectProxyRegistry();
