#include "Runtime/Mono/ManagedMonoBehaviourRef.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

ManagedMonoBehaviourRef::ManagedMonoBehaviourRef()
    : m_ScriptCache(nullptr)
    , m_MethodTable(nullptr)
    , m_MethodCount(0)
{
}

ManagedMonoBehaviourRef::~ManagedMonoBehaviourRef()
{
    ReleaseScriptCache();
}

bool ManagedMonoBehaviourRef::IsNull(Object* host) const
{
    return host == nullptr || !host->GetCachedScriptingObjectHandle().HasTarget();
}

ScriptingObjectPtr ManagedMonoBehaviourRef::GetInstance(Object* host) const
{
    return host != nullptr ? host->GetCachedScriptingObject() : ScriptingObjectPtr();
}

void ManagedMonoBehaviourRef::WillBeDestroyed(Object* host)
{
    if (host != nullptr && host->Is<MonoBehaviour>())
        static_cast<MonoBehaviour*>(host)->WillUnloadScriptableObject();
}

void ManagedMonoBehaviourRef::SetScriptCache(MonoScriptCache* cache)
{
    if (cache == m_ScriptCache || cache == nullptr)
        return;
    {
        MonoScriptCacheLock lock;
        cache->Retain();
    }
    ReleaseScriptCache();
    m_ScriptCache = cache;
    m_Class = cache->GetClass();
    const dynamic_array<ScriptingMethodPtr>& methods = cache->GetMethods();
    m_MethodTable = methods.empty() ? nullptr : methods.data();
    m_MethodCount = methods.size();
}

void ManagedMonoBehaviourRef::ReleaseScriptCache()
{
    if (m_ScriptCache == nullptr)
        return;
    MonoScriptCache* cache = m_ScriptCache;
    m_ScriptCache = nullptr;
    m_MethodTable = nullptr;
    m_MethodCount = 0;
    m_Class = nullptr;
    MonoScriptCacheLock lock;
    cache->Release();
}

MonoScriptType ManagedMonoBehaviourRef::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptTypeNotInitialized;
}

int ManagedMonoBehaviourRef::GetExecutionOrder() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetExecutionOrder() : 0;
}

void ManagedMonoBehaviourRef::SetInstance(Object* host, ScriptingObjectPtr instance)
{
    if (host == nullptr)
        return;
    if (instance.IsNull())
    {
        host->SetCachedScriptingObject(ScriptingObjectPtr());
        return;
    }
    Scripting::ConnectScriptingWrapperToObject(instance, host);
}

bool ManagedMonoBehaviourRef::CallMethod(Object& host, ScriptingMethodPtr method)
{
    ScriptingObjectPtr instance = GetInstance(&host);
    if (instance.IsNull() || method == nullptr)
        return false;
    ScriptingInvocation invocation(instance, method);
    invocation.exceptionContextInstanceID = host.GetInstanceID();
    invocation.AdjustArgumentsToMatchMethod();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

bool ManagedMonoBehaviourRef::CallMethod(Object& host, const char* name)
{
    for (ScriptingClassPtr klass = m_Class; klass != nullptr; klass = scripting_class_get_parent(klass))
    {
        if (ScriptingMethodPtr method = scripting_class_get_method_from_name(klass, name, 0))
            return CallMethod(host, method);
    }
    return false;
}

void ManagedMonoBehaviourRef::SetScriptingDataFrom(Object* owner, const SerializableManagedRef& other)
{
    SerializableManagedRef::SetScriptingDataFrom(owner, other);
    const ManagedMonoBehaviourRef& script = static_cast<const ManagedMonoBehaviourRef&>(other);
    m_Script = script.m_Script;
    if (script.m_ScriptCache != nullptr)
        SetScriptCache(script.m_ScriptCache);
}

void ManagedMonoBehaviourRef::SetScript(Object* host, MonoScript* script)
{
    m_Script.instanceID = script != nullptr ? script->GetInstanceID() : 0;
    ScriptingClassPtr klass = script != nullptr ? script->GetClass() : nullptr;
    if (klass == nullptr)
    {
        ReleaseMonoInstance(host);
        ReleaseScriptCache();
        return;
    }
    SetClass(host, klass);
}

void ManagedMonoBehaviourRef::SetClass(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    if (klass == nullptr)
        return;
    {
        MonoScriptCacheLock lock;
        SetScriptCache(FindOrCreateMonoScriptCache(klass, host, 0));
    }
    if (!instance.IsNull())
        SetInstance(host, instance);
    else
        CreateInstance(host, klass);
}

void ManagedMonoBehaviourRef::CreateInstance(Object* host, ScriptingClassPtr klass)
{
    ScriptingObjectPtr instance = scripting_object_new(klass);
    if (instance.IsNull())
        return;
    SetInstance(host, instance);
    ScriptingExceptionPtr exception = nullptr;
    scripting_object_invoke_default_constructor(instance, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, host != nullptr ? host->GetInstanceID() : 0, nullptr, true);
}
