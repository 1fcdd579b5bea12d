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
    const ScriptingGCHandleBackend* backend = GetScriptingGCHandleBackend();
    if (object == nullptr || backend == nullptr || weakness == GCHANDLE_INVALID)
    {
        m_Handle = kScriptingNoGCHandle;
        m_Weakness = GCHANDLE_INVALID;
        m_Object = nullptr;
        return;
    }
    m_Handle = backend->acquire(object, weakness);
    m_Weakness = weakness;
    m_Object = weakness == GCHANDLE_STRONG ? object : nullptr;
}

void ScriptingGCHandle::ReleaseAndClear()
{
    const ScriptingGCHandleBackend* backend = GetScriptingGCHandleBackend();
    if (m_Handle != kScriptingNoGCHandle && backend != nullptr)
        backend->release(m_Handle);
    m_Handle = kScriptingNoGCHandle;
    m_Weakness = GCHANDLE_INVALID;
    m_Object = nullptr;
}

ScriptingObjectPtr ScriptingGCHandle::Resolve() const
{
    if (m_Handle == kScriptingNoGCHandle)
        return nullptr;
    if (m_Weakness == GCHANDLE_STRONG)
        return m_Object;
    return ResolveBackendNativeGCHandle(m_Handle);
}

ScriptingObjectPtr ScriptingGCHandle::ResolveBackendNativeGCHandle(ScriptingBackendNativeGCHandle handle)
{
    const ScriptingGCHandleBackend* backend = GetScriptingGCHandleBackend();
    if (handle == kScriptingNoGCHandle || backend == nullptr)
        return nullptr;
    return backend->resolve(handle);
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
