#include "Runtime/Mono/LazyScriptCache.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingClassQueries.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <string.h>

namespace
{
    LazyScriptCache* gLazyScriptCache = nullptr;

    RegisterRuntimeInitializeAndCleanup gLazyScriptCacheLifetime(&LazyScriptCache::StaticInitialize, &LazyScriptCache::StaticDestroy, 0);

    uint32_t NameHash(const char* name)
    {
        return core::detail::hash_bytes(name, strlen(name));
    }

    void ClearLazyScriptCacheAfterReload(bool)
    {
        if (gLazyScriptCache != nullptr)
            gLazyScriptCache->ClearCache();
    }
}

void LazyScriptCache::StaticInitialize(void*)
{
    if (gLazyScriptCache != nullptr)
        return;
    NewWithLabelConstructor<LazyScriptCache> memory(kMemLazyScriptCache, alignof(LazyScriptCache), "Managers", "LazyScriptCache", __FILE__, __LINE__);
    LazyScriptCache* cache = new (memory.GetMemory()) LazyScriptCache(memory.GetLabel());
    if (memory.HasPushedRoot())
        pop_allocation_root();
    gLazyScriptCache = cache;
    REGISTER_GLOBAL_CALLBACK(didReloadMonoDomain, ClearLazyScriptCacheAfterReload);
}

void LazyScriptCache::StaticDestroy(void*)
{
    if (gLazyScriptCache == nullptr)
        return;
    UNREGISTER_GLOBAL_CALLBACK(didReloadMonoDomain, ClearLazyScriptCacheAfterReload);
    delete_internal(gLazyScriptCache, kMemLazyScriptCache);
    gLazyScriptCache = nullptr;
}

LazyScriptCache* LazyScriptCache::Get()
{
    return gLazyScriptCache;
}

LazyScriptCache::LazyScriptCache(const MemLabelId& label)
    : m_Label(label)
    , m_Methods(label)
{
}

LazyScriptCache::~LazyScriptCache()
{
    ClearCache();
}

uint32_t LazyScriptCache::KeyHash::Hash(ScriptingClassPtr klass, uint32_t nameHash)
{
    unsigned char bytes[sizeof(klass) + sizeof(nameHash)];
    memcpy(bytes, &klass, sizeof(klass));
    memcpy(bytes + sizeof(klass), &nameHash, sizeof(nameHash));
    return core::detail::hash_bytes(bytes, sizeof(bytes));
}

bool LazyScriptCache::KeyEqual::operator()(const Key& a, const Key& b) const
{
    return a.klass == b.klass && a.nameHash == b.nameHash && strcmp(a.name, b.name) == 0;
}

bool LazyScriptCache::KeyEqual::operator()(const Key& a, const Lookup& b) const
{
    return a.klass == b.klass && a.nameHash == b.nameHash && strcmp(a.name, b.name) == 0;
}

ScriptingMethodPtr LazyScriptCache::FindMethod(ScriptingClassPtr klass, const char* name)
{
    if (name == nullptr)
        return nullptr;
    const Lookup lookup = { klass, NameHash(name), name };
    MonoScriptCacheLock lock;
    auto found = m_Methods.find(lookup);
    if (found != m_Methods.end())
        return found->second;

    const ScriptingMethodPtr method = Scripting::GetMethodWithSearchOptions(klass, name, ScriptingMethodFiltering::kInstanceMethodsOnly);
    const size_t length = strlen(name);
    char* const copy = static_cast<char*>(malloc_internal(length + 1, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    memcpy(copy, name, length + 1);
    const Key key = { klass, lookup.nameHash, copy };
    m_Methods.insert(key, method);
    return method;
}

void LazyScriptCache::ClearCache()
{
    MonoScriptCacheLock lock;
    for (auto it = m_Methods.begin(); it != m_Methods.end(); ++it)
        free_alloc_internal(it->first.name, m_Label);
    m_Methods.clear_dealloc();
}

size_t LazyScriptCache::GetEntryCount() const
{
    MonoScriptCacheLock lock;
    return m_Methods.size();
}

ScriptingMethodPtr Scripting::FindMethodCached(ScriptingClassPtr klass, const char* name)
{
    if (LazyScriptCache* cache = LazyScriptCache::Get())
        return cache->FindMethod(klass, name);
    return GetMethodWithSearchOptions(klass, name, ScriptingMethodFiltering::kInstanceMethodsOnly);
}
