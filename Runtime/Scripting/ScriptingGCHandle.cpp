#include "Runtime/Scripting/ScriptingGCHandle.h"

#include <atomic>

namespace
{
    std::atomic<const ScriptingGCHandleBackend*> gBackend(nullptr);
}

void SetScriptingGCHandleBackend(const ScriptingGCHandleBackend* backend)
{
    gBackend.store(backend, std::memory_order_release);
}

const ScriptingGCHandleBackend* GetScriptingGCHandleBackend()
{
    return gBackend.load(std::memory_order_acquire);
}

void ScriptingGCHandle::Acquire(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness)
{
    m_Weakness = weakness;
    const ScriptingGCHandleBackend* backend = GetScriptingGCHandleBackend();
    if (object == nullptr || backend == nullptr)
    {
        m_Handle = kScriptingNoGCHandle;
        return;
    }
    m_Handle = backend->acquire(object, weakness);
    m_Object = weakness == kGCHandleWeak ? ScriptingObjectPtr(nullptr) : object;
}

void ScriptingGCHandle::Release() const
{
    const ScriptingGCHandleBackend* backend = GetScriptingGCHandleBackend();
    if (m_Handle != kScriptingNoGCHandle && backend != nullptr)
        backend->release(m_Handle);
}

void ScriptingGCHandle::ReleaseAndClear()
{
    Release();
    Clear();
}

ScriptingObjectPtr ScriptingGCHandle::Resolve() const
{
    if (m_Weakness == kGCHandleStrong)
        return m_Object;
    if (m_Handle == kScriptingNoGCHandle)
        return nullptr;
    return ResolveBackendNativeGCHandle(m_Handle);
}

ScriptingObjectPtr ScriptingGCHandle::ResolveBackendNativeGCHandle(ScriptingBackendNativeGCHandle handle)
{
    const ScriptingGCHandleBackend* backend = GetScriptingGCHandleBackend();
    if (handle == kScriptingNoGCHandle || backend == nullptr)
        return nullptr;
    return backend->resolve(handle);
}

ScriptingGCHandle ScriptingGCHandle::FromScriptingBackendNativeGCHandle(ScriptingBackendNativeGCHandle handle)
{
    ScriptingGCHandle adopted;
    adopted.m_Handle = handle;
    adopted.m_Weakness = kGCHandleNone;
    return adopted;
}

bool Scripting::HasScriptingRuntime()
{
    return GetScriptingGCHandleBackend() != nullptr;
}

void Scripting::SetCachedPtrOnScriptingWrapper(ScriptingObjectPtr wrapper, void* nativeObject)
{
    const ScriptingGCHandleBackend* backend = GetScriptingGCHandleBackend();
    if (wrapper != nullptr && backend != nullptr)
        backend->setCachedPtr(wrapper, nativeObject);
}
