#pragma once
// The global manager under the runtime manager, in manager-context slot 5.
// It owns what the scripting bridge looks up on every call into or out of
// scripts: the common managed classes, the two-way map between native types
// and the managed classes that stand for them, the registry of per-class
// script caches and the assembly lists (names, kinds and loaded images, by
// assembly index, which the runtime manager fills). It also holds the
// process-wide scripting runtime version.
//
// Not a class of the type registry of its own: the runtime manager derives
// from it in C++ and registers directly under GlobalGameManager (this class
// serializes nothing).
//
// Main thread only: the maps have no lock; they are rebuilt while assembly
// reloading has stopped asynchronous loading. The script-cache registry is
// also reached from the loading thread, always under the script caches' own
// lock (MonoScriptCacheLock), which its callers hold.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingRuntimeVersion.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

#include <utility>

class MonoScriptCache;
class TypeManager;

class ScriptingManager : public GlobalGameManager
{
public:
    // Registers itself in context slot 5.
    ScriptingManager(MemLabelId label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // No token is trusted here.
    virtual bool IsTrustedToken(const core::string& token);

    CommonScriptingClasses& GetCommonScriptingClassesTable() { return m_CommonScriptingClasses; }
    // The script assets registered at run time.
    MonoScriptManager& GetMonoScriptManager() { return m_MonoScriptManager; }

    // Both maps from the engine-wide type registry: every type derived from
    // the native Object gets its nearest managed class; each type with a
    // class of its own enters the reverse map. Run at every assembly load,
    // right after the common classes are rebuilt.
    void RebuildNativeTypeToScriptingClass();
    // The same over the subtree of objectType in a registry of
    // runtimeTypeCount runtime types.
    void RebuildNativeTypeToScriptingClass(const TypeManager& registry, const Ozmar::Type& objectType, uint32_t runtimeTypeCount);
    // Indexed by runtime type index; null where no class stands for the type.
    const dynamic_array<ScriptingClassPtr>& GetNativeTypeToScriptingClass() const { return m_NativeTypeToScriptingClass; }
    // The native type a class stands for; null for a class of no native type.
    const Ozmar::Type* NativeTypeForScriptingClass(ScriptingClassPtr klass) const;
    // Appends the pair for a native type outside the object tree; a null
    // class adds nothing. The reverse map is not sorted again.
    void AddOutOfHierarchyNativeTypeToScriptingClass(const Ozmar::Type* type, ScriptingClassPtr klass);

    // Script caches, keyed by the complement of their class handle. The
    // registry holds one reference of each cache it holds.
    MonoScriptCache* GetMonoScriptCache(int64_t key) const;
    // A cache already registered under the key stays; otherwise this one is added.
    void RegisterScriptCache(MonoScriptCache* cache);
    // A cache's release that left its count above zero: when only the
    // registry's reference is left, the entry goes and that reference too,
    // which destroys the cache.
    void NotifyScriptCacheRelease(int64_t key);

    size_t GetAssemblyCount() const { return m_AssemblyNames.size(); }
    // "" when the index is out of range or its image is not loaded.
    core::string GetAssemblyName(int index) const;
    // Kind bits; 32 for an index out of range. 16 marks a user assembly.
    int GetAssemblyType(int index) const;
    // The index of the exactly equal name, or -1.
    int GetAssemblyIndexFromAssemblyName(const core::string& name) const;
    // The class by name and namespace in the assembly of that file name:
    // "mscorlib.dll" is the core library; a name the lists do not hold is
    // looked for among the runtime's loaded assemblies; a class asked for in
    // assembly 0 is also looked for in the other loaded engine assemblies.
    // Null when not found or the runtime is not loaded.
    ScriptingClassPtr GetMonoClassWithAssemblyName(const core::string& name, const core::string& nameSpace, const core::string& assemblyName) const;

    static void SetScriptingRuntimeVersion(ScriptingRuntimeVersion version);
    static ScriptingRuntimeVersion GetScriptingRuntimeVersion();

protected:
    // Filled by the runtime manager, by assembly index.
    dynamic_array<core::string> m_AssemblyNames;
    dynamic_array<int32_t> m_AssemblyTypes;
    dynamic_array<ScriptingImagePtr> m_ScriptImages; // null: not loaded

    typedef std::pair<ScriptingClassPtr, const Ozmar::Type*> ClassAndType;

    MonoScriptManager m_MonoScriptManager;
    CommonScriptingClasses m_CommonScriptingClasses;
    dynamic_array<ScriptingClassPtr> m_NativeTypeToScriptingClass;
    core::hash_map<int64_t, MonoScriptCache*> m_ScriptCaches;
    dynamic_array<ClassAndType> m_ScriptingClassToNativeType; // sorted by class, one pair per class
};

// The manager in context slot 5; it must exist.
ScriptingManager& GetScriptingManager();
// Null before it exists.
ScriptingManager* GetScriptingManagerPtr();
