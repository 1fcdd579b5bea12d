#pragma once
// The scripting manager's set of script assets registered at run time, kept
// as instance identifiers in ascending order without duplicates, and the
// lookups of the script asset of a class or a class name over it. The
// lookups load an asset that is not in memory and pass over identifiers
// that no longer load. Main thread only.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class MonoScript;

class MonoScriptManager
{
public:
    explicit MonoScriptManager(MemLabelId label) : m_RuntimeScripts(label) {}

    // Inserts the asset's identifier at its sorted place unless present.
    void RegisterRuntimeScript(MonoScript& script);
    // The same for an asset not loaded yet (the game's stored scripts); 0 is
    // no asset and is left out.
    void RegisterRuntimeScript(int instanceID);
    // The first script, in identifier order, whose class is klass; null when none.
    MonoScript* FindRuntimeScript(ScriptingClassPtr klass) const;
    // "Namespace.Class" matches both parts, split at the last "."; a name
    // without "." matches the class name in any namespace. Exact and
    // case-sensitive; null when none.
    MonoScript* FindRuntimeScript(const core::string& name) const;

    const dynamic_array<int>& GetRuntimeScripts() const { return m_RuntimeScripts; }

private:
    dynamic_array<int> m_RuntimeScripts;
};
