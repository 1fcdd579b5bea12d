#pragma once
// The managed reference of script components and script objects: the script
// asset, the script method cache with a direct pointer to its method table
// (the life-cycle calls index it on every frame), and the managed instance,
// which is the host object's cached scripting object. Main thread, except
// that a load may set the script and cache on the loading thread.

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"

class MonoScript;

class ManagedMonoBehaviourRef : public SerializableManagedRef
{
public:
    ManagedMonoBehaviourRef();
    // Releases the cache; the instance belongs to the host's handle.
    ~ManagedMonoBehaviourRef();

    bool IsNull(Object* host) const override;
    bool IsNotNull(Object* host) const override { return !IsNull(host); }
    ScriptingObjectPtr GetInstance(Object* host) const override;
    // An unused script object's disable notices.
    void WillBeDestroyed(Object* host) override;

    // Takes a reference of the cache (not null) and its method table; the
    // cache held before is released.
    void SetScriptCache(MonoScriptCache* cache);
    void ReleaseScriptCache();
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // Null without a cache or when the cache has no methods.
    const ScriptingMethodPtr* GetMethodTable() const { return m_MethodTable; }
    // Null for an empty slot, a slot beyond the table and no table.
    ScriptingMethodPtr GetMethod(int slot) const
    {
        return m_MethodTable != nullptr && slot >= 0 && size_t(slot) < m_MethodCount ? m_MethodTable[slot] : nullptr;
    }
    // -1 without a cache.
    MonoScriptType GetScriptType() const;
    // 0 without a cache.
    int GetExecutionOrder() const;

    // The script asset, its class's cache and a new instance of the class
    // (none without a class); null clears the script.
    void SetScript(Object* host, MonoScript* script);
    // The class's cache, and the instance given or else a new one.
    void SetClass(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance = ScriptingObjectPtr());

    // The host's instance becomes the managed object, bound to the host (the
    // object's wrapper is the instance); null releases it.
    void SetInstance(Object* host, ScriptingObjectPtr instance);
    // Releases the instance, detaching it from the host.
    void ReleaseMonoInstance(Object* host) { SetInstance(host, ScriptingObjectPtr()); }

    // Calls the method on the instance; an exception is logged with the
    // host's instance identifier. True when nothing was thrown.
    bool CallMethod(Object& host, ScriptingMethodPtr method);
    // The parameterless method of the name in the class or its bases; false
    // when there is none.
    bool CallMethod(Object& host, const char* name);

    MonoScriptReference& GetScriptReference() { return m_Script; }
    const MonoScriptReference& GetScriptReference() const { return m_Script; }

    void SetScriptingDataFrom(Object* owner, const SerializableManagedRef& other) override;

    ManagedMonoBehaviourRef(const ManagedMonoBehaviourRef&) = delete;
    ManagedMonoBehaviourRef& operator=(const ManagedMonoBehaviourRef&) = delete;

private:
    // A new instance bound to the host before its constructor runs, so the
    // constructor finds it bound; a throwing constructor is logged.
    void CreateInstance(Object* host, ScriptingClassPtr klass);

    MonoScriptReference m_Script;
    MonoScriptCache* m_ScriptCache;
    const ScriptingMethodPtr* m_MethodTable;
    size_t m_MethodCount;
};
