#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingClassQueries.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMethodFiltering.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

namespace
{
    void LogError(const core::string& message)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }

    // Only while playing: outside play mode scripts are often mid-edit.
    void LogPlayingWarning(const core::string& message, Object* host)
    {
        if (IsWorldPlaying())
            DebugStringToFile(message, __FILE__, __LINE__, -1, kScriptingWarning, host != nullptr ? host->GetInstanceID() : 0);
    }

    // The stored identifier is data: what it names need not be a script asset.
    MonoScript* ScriptAssetWithLoading(PPtr<MonoScript> script)
    {
        if (script.IsNull())
            return nullptr;
        Object* object = PPtrToObjectWithLoading(script.GetInstanceID());
        return object != nullptr && object->Is<MonoScript>() ? static_cast<MonoScript*>(object) : nullptr;
    }

    // Names never load: the asset counts only while it is live.
    template<typename Name>
    bool LiveScriptAssetName(PPtr<MonoScript> script, Name name, core::string& result)
    {
        ObjectCreationLockScope lock;
        Object* object = InstanceIDToObjectDontLoad(script.GetInstanceID());
        if (object == nullptr || !object->Is<MonoScript>())
            return false;
        result = name(*static_cast<MonoScript*>(object));
        return true;
    }

    const char* ClassName(ScriptingClassPtr klass)
    {
        return klass != nullptr ? scripting_class_get_name(klass) : "";
    }
}

core::string SerializableManagedRef::GetDisplayName(Object*) const
{
    return GetScriptFullClassName();
}

bool SerializableManagedRef::WillBeDestroyed(Object*)
{
    return true;
}

void SerializableManagedRef::ReleaseMonoInstance(Object* host)
{
    if (IsNotNull(host))
        SetInstance(host, ScriptingObjectPtr());
    ReleaseScriptCache();
}

void SerializableManagedRef::RebuildMonoInstanceFromScriptChange(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    RebuildMonoInstance(host, klass, instance, ScriptAssetWithLoading(m_Script));
}

void SerializableManagedRef::DoScriptRebuildWarning(Object*)
{
}

bool SerializableManagedRef::CanAssignScript(Object*, PPtr<MonoScript>)
{
    return true;
}

int SerializableManagedRef::GetTransferMask(Object*) const
{
    return 0;
}

bool SerializableManagedRef::IsManagedClassCompatible(MonoScript* script, ScriptingClassPtr klass)
{
    const MonoScriptType type = script->GetScriptType();
    if (type == kScriptTypeClassIsAbstract)
    {
        LogError(Format("Can not create instance of abstract class '%s'.", ClassName(klass)));
        return false;
    }
    if (type >= 0 || type == kScriptTypeClassNotDerivedFromMonoBehaviour)
        return true;
    LogError(Format("Incompatible class %s : can't be instantiated.", ClassName(klass)));
    return false;
}

bool SerializableManagedRef::IsValidScriptType(Object*, MonoScriptType type) const
{
    return type >= 0 || type == kScriptTypeClassNotDerivedFromMonoBehaviour;
}

void SerializableManagedRef::DeflatingObject(Object*)
{
}

void SerializableManagedRef::SetScriptCache(MonoScriptCache* cache)
{
    m_ScriptCache = cache;
    if (cache != nullptr)
        cache->Retain();
}

void SerializableManagedRef::SetScript(Object* host, PPtr<MonoScript> script, ScriptingObjectPtr instance)
{
    if (script == m_Script)
    {
        DoScriptRebuildWarning(host);
        return;
    }
    if (!CanAssignScript(host, script))
    {
        m_Script = PPtr<MonoScript>();
        RebuildMonoInstanceFromScriptChange(host, nullptr, instance);
        return;
    }
    m_Script = script;
    MonoScript* asset = ScriptAssetWithLoading(script);
    RebuildMonoInstanceFromScriptChange(host, asset != nullptr ? asset->GetClass() : nullptr, instance);
}

void SerializableManagedRef::SetClass(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    if (klass == nullptr)
    {
        // Logs the missing type.
        FindMonoScriptFromClass(klass);
        DoScriptRebuildWarning(host);
        return;
    }
    if (MonoScript* script = FindMonoScriptFromClass(klass))
        SetScript(host, PPtr<MonoScript>(script), instance);
    else
        RebuildMonoInstanceFromScriptChange(host, klass, instance);
}

void SerializableManagedRef::SetScriptingDataFrom(Object* host, const SerializableManagedRef& other)
{
    if (!other.m_Script.IsNull())
        SetScript(host, other.m_Script, ScriptingObjectPtr());
    else
        SetClass(host, other.GetClass(), ScriptingObjectPtr());
}

MonoScript* SerializableManagedRef::FindMonoScriptFromClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
    {
        LogError("Instance couldn't be created because type was null.");
        return nullptr;
    }
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoScript* script = manager != nullptr ? manager->GetMonoScriptManager().FindRuntimeScript(klass) : nullptr;
    if (script == nullptr || !IsManagedClassCompatible(script, klass))
        return nullptr;
    if (script->GetClass() == nullptr)
    {
        LogError(Format("Instance of %s couldn't be created. All script needs to successfully compile first!", ClassName(klass)));
        return nullptr;
    }
    return script;
}

void SerializableManagedRef::RebuildMonoInstance(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance, MonoScript* script)
{
    ReleaseMonoInstance(host);
    SetupScriptingCache(host, klass, script);

    if (!IsValidScriptType(host, GetScriptType()))
    {
        LogPlayingWarning(FormatScriptTypeError(), host);
        return;
    }
    ScriptingClassPtr instanceClass = GetClass();
    if (instanceClass == nullptr)
        return;

    if (!instance.IsNull())
    {
        Scripting::ConnectScriptingWrapperToObject(instance, host);
        return;
    }

    ThreadAndSerializationSafeCheck::SetObjectConstructorBeingCalled(host);
    ScriptingExceptionPtr exception;
    ScriptingObjectPtr created = scripting_ozmar_engine_object_new_and_invoke_default_constructor(instanceClass, host, &exception);
    ThreadAndSerializationSafeCheck::SetObjectConstructorBeingCalled(nullptr);
    if (created.IsNull())
    {
        LogPlayingWarning(Format("The script '%s' could not be instantiated!", GetScriptFullClassName().c_str()), host);
        return;
    }
    // The instance stays: a throwing constructor leaves fields at their defaults.
    if (!exception.IsNull())
        Scripting::LogException(exception, host->GetInstanceID(), nullptr, true);
}

void SerializableManagedRef::SetupScriptingCache(Object* host, ScriptingClassPtr klass, MonoScript* script)
{
    if (m_ScriptCache != nullptr)
        return;
    MonoScriptCache* cache = nullptr;
    {
        // Found and retained under one lock, so no other thread frees it between.
        MonoScriptCacheLock lock;
        if (script != nullptr)
            cache = FindOrCreateMonoScriptCache(script->GetClass(), host, script->GetExecutionOrder());
        else
            cache = FindOrCreateMonoScriptCache(klass, host, 0);
        SetScriptCache(cache);
        // A new cache's own reference is the registry's; with no registry to
        // take it, this reference is the only one.
        if (GetScriptingManagerPtr() == nullptr)
            cache->Release();
    }
}

void SerializableManagedRef::ReleaseScriptCache()
{
    if (m_ScriptCache == nullptr)
        return;
    MonoScriptCache* cache = m_ScriptCache;
    m_ScriptCache = nullptr;
    cache->Release();
}

core::string SerializableManagedRef::GetScriptClassName() const
{
    core::string name;
    if (LiveScriptAssetName(m_Script, [](MonoScript& script) { return script.GetScriptClassName(); }, name))
        return name;
    ScriptingClassPtr klass = GetClass();
    return klass != nullptr ? core::string(scripting_class_get_name(klass)) : core::string();
}

core::string SerializableManagedRef::GetScriptFullClassName() const
{
    core::string name;
    if (LiveScriptAssetName(m_Script, [](MonoScript& script) { return script.GetScriptFullClassName(); }, name))
        return name;
    ScriptingClassPtr klass = GetClass();
    if (klass == nullptr)
        return core::string();
    const char* nameSpace = scripting_class_get_namespace(klass);
    if (nameSpace != nullptr && nameSpace[0] != '\0')
        name = Format("%s.%s", nameSpace, scripting_class_get_name(klass));
    else
        name = scripting_class_get_name(klass);
    return name;
}

ScriptingMethodPtr SerializableManagedRef::FindMethod(Object* host, const char* name) const
{
    if (IsNull(host) || GetClass() == nullptr)
        return nullptr;
    return Scripting::GetMethodWithSearchOptions(GetClass(), name, ScriptingMethodFiltering::kInstanceMethodsOnly);
}

bool SerializableManagedRef::CallMethod(Object& host, const char* name)
{
    if (GetClass() == nullptr)
        return false;
    ScriptingMethodPtr method = Scripting::GetMethodWithSearchOptions(GetClass(), name, ScriptingMethodFiltering::kNoArguments);
    if (method == nullptr)
        return false;
    CallMethod(host, method);
    return true;
}

bool SerializableManagedRef::CallMethod(Object& host, ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(GetInstance(&host), method);
    invocation.exceptionContextInstanceID = host.GetInstanceID();
    invocation.logException = true;
    invocation.AdjustArgumentsToMatchMethod();
    ScriptingExceptionPtr exception;
    invocation.InvokeChecked(&exception);
    return exception.IsNull();
}
