#pragma once
// What the engine keeps per managed script class, shared by every holder of
// that class and registered with the scripting manager under its key (the
// bitwise complement of the class handle). The registry holds one reference
// of each registered cache; the cache goes when its holders have released
// it and only the registry's reference is left. Main thread.

#include "Runtime/Scripting/ScriptingTypes.h"

#include <stdint.h>

#include <atomic>

class MonoScriptCache
{
public:
    // Reference count 1, not yet registered.
    explicit MonoScriptCache(ScriptingClassPtr klass);

    ScriptingClassPtr GetClass() const { return m_Class; }
    int64_t GetKey() const { return m_Key; }
    int RefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    // One more reference, then the cache is registered unless a cache of
    // the same key already is.
    void Retain();
    // One reference less; the last one frees the cache.
    void Release();

    static int64_t KeyForClass(ScriptingClassPtr klass) { return int64_t(~reinterpret_cast<uintptr_t>(klass)); }

private:
    ScriptingClassPtr m_Class;
    int64_t m_Key;
    std::atomic<int> m_RefCount;
};

// A new cache of the class, with one reference for the caller, freed by its
// last Release.
MonoScriptCache* NewMonoScriptCache(ScriptingClassPtr klass);
