#pragma once
// MonoScript: the asset that names a script class. Script components and
// script objects refer to one; it finds its class in the loaded assemblies
// by class name, namespace and assembly name and holds one reference of the
// class's shared script cache (type, execution order, methods). Script
// assets come from the game's data or, for a class that has none, are made
// at run time and registered with the scripting manager's runtime script set.
//
// Bound on the loading thread when loaded there (the threaded awake), else
// on the main thread; everything else is main-thread only.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/Hash128.h"

class MonoScript : public TextAsset
{
    DECLARE_OBJECT_CLASS(MonoScript, TextAsset)
    DECLARE_OBJECT_SERIALIZE()
public:
    static constexpr int kSerializeVersion = 5;

    MonoScript(MemLabelId label, ObjectCreationMode mode);
    ~MonoScript() override;

    // The text and the three names; the properties hash goes back to zero.
    void Initialize(const core::string& text, const core::string& className, const core::string& namespaceName,
        const core::string& assemblyName);
    // The names of the class (nested classes joined by "/"), no text.
    void Initialize(ScriptingClassPtr klass);

    // The cache's class, or null.
    ScriptingClassPtr GetClass() const;
    // The cache's script type; not initialised without a cache.
    MonoScriptType GetScriptType() const;
    const MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }

    virtual const core::string& GetScriptClassName() const { return m_ClassName; }
    const core::string& GetNameSpace() const { return m_Namespace; }
    const core::string& GetAssemblyName() const { return m_AssemblyName; }
    // "Namespace.Class", or the class name alone without a namespace.
    core::string GetScriptFullClassName() const;

    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(const Hash128& hash) { m_PropertiesHash = hash; }

    // Takes the shared cache of the class (null: a cache of no class) with
    // one reference; a nonzero execution order overrides the cache's order
    // for every holder.
    void Renew(ScriptingClassPtr klass);
    // Release, then Renew.
    void Rebuild(ScriptingClassPtr klass);
    // Looks the class up by the stored names once assemblies are loaded,
    // then Rebuild.
    void RebuildFromAwake();
    // Drops the cache reference.
    void Release() { CleanupScriptCache(); }
    // Adds this asset to the scripting manager's runtime script set.
    void RegisterScript();

    void AwakeFromLoadThreaded() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    // The unused-asset collection neither follows nor collects script assets.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

private:
    void CleanupScriptCache();
    void ThreadedCleanup() {}

    int m_ExecutionOrder;
    Hash128 m_PropertiesHash; // only stored
    MonoScriptCache* m_ScriptCache; // one reference held; not stored
    core::string m_ClassName;
    core::string m_Namespace;
    core::string m_AssemblyName;
};

// A new registered script asset for a class that has none, bound to it.
MonoScript* CreateMonoScriptFromScriptingType(ScriptingClassPtr klass);

namespace MonoScriptClasses
{
    // MonoScript, module "Core".
    void RegisterClasses();
}
