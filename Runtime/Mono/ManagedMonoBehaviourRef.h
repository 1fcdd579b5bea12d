#pragma once
// The managed reference of script components and script objects: the
// instance is the host's own wrapper, and the reference keeps a direct
// pointer to its script cache's method table, which the life-cycle calls
// index on every frame. It decides which scripts a behaviour accepts, words
// the texts of broken scripts, and keeps the behaviour in its managers across
// a rebuild of the instance (OnDisable and OnEnable bracket the exchange).

#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ManagedReference/ObjectStoredSerializableManagedRef.h"

#include <stddef.h>

// A component on a game object takes neither kind of script-object script;
// a script object takes anything but a component script.
inline bool CanAssignScriptTypeToMonoBehaviour(MonoScriptType type)
{
    return type != kScriptTypeScriptableObjectDerived && type != kScriptTypeEditorScriptableObjectDerived;
}

inline bool CanAssignScriptTypeToScriptableObject(MonoScriptType type)
{
    return type != kScriptTypeMonoBehaviourDerived;
}

class ManagedMonoBehaviourRef : public ObjectStoredSerializableManagedRef
{
public:
    ManagedMonoBehaviourRef() : m_MethodTable(nullptr), m_MethodCount(0) {}

    // The host's name, or "(null)".
    core::string GetDisplayName(Object* host) const override;
    // An unused script object's disable notices; whether its instance
    // survived them.
    bool WillBeDestroyed(Object* host) override;
    core::string FormatScriptTypeError() const override;
    // Null scripts and scripts that cannot be loaded may always be assigned.
    bool CanAssignScript(Object* host, PPtr<MonoScript> script) override;
    // Logs why not.
    bool IsManagedClassCompatible(MonoScript* script, ScriptingClassPtr klass) override;
    // While playing, when the behaviour's script class is missing.
    void DoScriptRebuildWarning(Object* host) override;
    // Out of the managers (OnDisable) before the new instance, back in
    // (OnEnable) after it, when the behaviour was in them.
    void RebuildMonoInstanceFromScriptChange(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance) override;
    bool IsValidScriptType(Object* host, MonoScriptType type) const override;
    int GetTransferMask(Object* host) const override;
    // The base takes the cache, then the table is the cache's.
    void SetScriptCache(MonoScriptCache* cache) override;

    // Null without a cache or when the cache has no methods.
    const ScriptingMethodPtr* GetMethodTable() const { return m_ScriptCache != nullptr ? m_MethodTable : nullptr; }
    // Null for an empty slot, a slot beyond the table and no table.
    ScriptingMethodPtr GetMethod(int slot) const
    {
        const ScriptingMethodPtr* table = GetMethodTable();
        return table != nullptr && slot >= 0 && size_t(slot) < m_MethodCount ? table[slot] : nullptr;
    }

private:
    const ScriptingMethodPtr* m_MethodTable;
    size_t m_MethodCount;
};
