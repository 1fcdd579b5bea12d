#pragma once
// SerializableManagedRef: the link between an engine object that hosts a
// managed instance (the host) and that instance. It records the script asset
// the host runs, holds the script class's cache, creates, adopts and releases
// the instance, names the script class and calls managed methods on the
// instance. Subclasses decide where the instance lives and the host's rules
// (which script types it accepts, what it warns about).
//
// Script and class changes run on the main thread; the name queries read the
// live objects under the object-creation lock.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class MonoScript;
class Object;

class SerializableManagedRef
{
public:
    virtual bool IsNull(Object* host) const = 0;
    virtual bool IsNotNull(Object* host) const = 0;
    virtual ScriptingObjectPtr GetInstance(Object* host) const = 0;
    // Null drops the instance.
    virtual void SetInstance(Object* host, ScriptingObjectPtr instance) = 0;
    virtual core::string GetDisplayName(Object* host) const;
    // The host is about to be destroyed as an unused asset.
    virtual bool WillBeDestroyed(Object* host);
    // Drops the instance from the host, then releases the script cache.
    virtual void ReleaseMonoInstance(Object* host);
    virtual void RebuildMonoInstanceFromScriptChange(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance);
    // Setting the script the host already runs rebuilds nothing; hosts may warn.
    virtual void DoScriptRebuildWarning(Object* host);
    // The warning logged while playing when the script type is not valid for the host.
    virtual core::string FormatScriptTypeError() const = 0;
    virtual bool CanAssignScript(Object* host, PPtr<MonoScript> script);
    virtual int GetTransferMask(Object* host) const;
    virtual bool IsManagedClassCompatible(MonoScript* script, ScriptingClassPtr klass);
    virtual bool IsValidScriptType(Object* host, MonoScriptType type) const;
    // Called while the host's managed data is deflated before a domain reload.
    virtual void DeflatingObject(Object* host);
    // Takes a reference on the cache; a cache already held is not released.
    virtual void SetScriptCache(MonoScriptCache* cache);

    void SetScript(Object* host, PPtr<MonoScript> script, ScriptingObjectPtr instance);
    void SetClass(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance);
    // Takes the other reference's script (or class), not its field values: a
    // clone runs the same script before anything is read into it.
    void SetScriptingDataFrom(Object* host, const SerializableManagedRef& other);
    // The script asset of the class when it is loaded and compatible; null otherwise.
    MonoScript* FindMonoScriptFromClass(ScriptingClassPtr klass);
    void RebuildMonoInstance(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance, MonoScript* script);
    void SetupScriptingCache(Object* host, ScriptingClassPtr klass, MonoScript* script);
    void ReleaseScriptCache();
    void MainThreadCleanup(Object* host) { ReleaseMonoInstance(host); }
    void ThreadedCleanup() {}

    PPtr<MonoScript> GetScript() const { return m_Script; }
    const MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // Null without a cache.
    ScriptingClassPtr GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr; }
    // Not initialised without a cache.
    MonoScriptType GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptTypeNotInitialized; }
    int GetExecutionOrder() const { return m_ScriptCache != nullptr ? m_ScriptCache->GetExecutionOrder() : 0; }
    // The script asset's class name, else the cached class's ("Player" and
    // "Game.Player"); empty while the host runs no script.
    core::string GetScriptClassName() const;
    core::string GetScriptFullClassName() const;

    // An instance method of the name (base classes searched); null without an instance.
    ScriptingMethodPtr FindMethod(Object* host, const char* name) const;
    // Calls the parameterless method of the name; false only when there is none.
    bool CallMethod(Object& host, const char* name);
    // False when the method threw (the exception is logged with the host).
    bool CallMethod(Object& host, ScriptingMethodPtr method);
    // A tree generated without the instance would miss its fields.
    bool GeneratedTypeTreeIsCachable(Object* host) const { return IsNotNull(host); }

protected:
    SerializableManagedRef() : m_ScriptCache(nullptr) {}
    ~SerializableManagedRef() {}

    // Transfers set the script identifier they read before SetScript compares it.
    friend struct SerializableManagedRefTransfer;

    PPtr<MonoScript> m_Script;
    MonoScriptCache* m_ScriptCache;
};
