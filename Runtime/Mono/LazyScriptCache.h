#pragma once
// The process-wide cache of method lookups by class and name, for calls by
// name (delayed invoke, coroutine start by name): one runtime lookup per
// class and name, misses cached too. Entries keep their name, so two names
// of one hash never answer for each other. Emptied after every domain
// reload; any thread, under the script-cache lock.

#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stddef.h>
#include <stdint.h>

class LazyScriptCache
{
public:
    // Ordered run-time set-up (order 0) and tear-down of the one cache.
    static void StaticInitialize(void* userData);
    static void StaticDestroy(void* userData);
    // Null outside the run time.
    static LazyScriptCache* Get();

    explicit LazyScriptCache(const MemLabelId& label);
    ~LazyScriptCache();

    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name);
    // Frees every entry and the table's storage.
    void ClearCache();
    size_t GetEntryCount() const;

    LazyScriptCache(const LazyScriptCache&) = delete;
    LazyScriptCache& operator=(const LazyScriptCache&) = delete;

private:
    struct Key
    {
        ScriptingClassPtr klass;
        uint32_t nameHash;
        char* name; // owned
    };
    struct Lookup
    {
        ScriptingClassPtr klass;
        uint32_t nameHash;
        const char* name;
    };
    // XXH32 of the class and the name hash only.
    struct KeyHash
    {
        uint32_t operator()(const Key& key) const { return Hash(key.klass, key.nameHash); }
        uint32_t operator()(const Lookup& key) const { return Hash(key.klass, key.nameHash); }
        static uint32_t Hash(ScriptingClassPtr klass, uint32_t nameHash);
    };
    struct KeyEqual
    {
        bool operator()(const Key& a, const Key& b) const;
        bool operator()(const Key& a, const Lookup& b) const;
    };

    MemLabelId m_Label;
    core::hash_map<Key, ScriptingMethodPtr, KeyHash, KeyEqual> m_Methods;
};

namespace Scripting
{
    // The instance method of the name in the class or its bases, through the
    // lazy cache.
    ScriptingMethodPtr FindMethodCached(ScriptingClassPtr klass, const char* name);
}
