#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/PPtr.h"

AsyncOperation::AsyncOperation(MemLabelId label)
    : SharedObject<AsyncOperation, true>(label)
    , m_CoroutineCallback(nullptr)
    , m_CoroutineCleanup(nullptr)
    , m_CoroutineUserData(nullptr)
    , m_CoroutineBehaviour(0)
{
}

AsyncOperation::~AsyncOperation()
{
    ClearCachedScriptingObject();
}

void AsyncOperation::SetCoroutineCallback(CallObjectFunction callback, Object* behaviour, void* userData, CallObjectCleanupFunction cleanup)
{
    m_CoroutineCallback = callback;
    m_CoroutineUserData = userData;
    m_CoroutineCleanup = cleanup;
    SetCoroutineBehaviour(behaviour);
}

void AsyncOperation::SetCoroutineBehaviour(Object* behaviour)
{
    m_CoroutineBehaviour = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
}

void AsyncOperation::CleanupCoroutine()
{
    if (m_CoroutineCallback == nullptr)
        return;
    if (m_CoroutineCleanup != nullptr)
        m_CoroutineCleanup(m_CoroutineUserData);
    m_CoroutineCallback = nullptr;
}

void AsyncOperation::InvokeCoroutine()
{
    if (m_CoroutineCallback != nullptr)
    {
        // A behaviour destroyed meanwhile skips the call but not the clean-up.
        if (Object* const behaviour = PPtrToObjectWithLoading(m_CoroutineBehaviour))
            m_CoroutineCallback(behaviour, m_CoroutineUserData);
        CleanupCoroutine();
    }
    // The managed completion event comes with the operations' script
    // bindings; until then a held wrapper is only let go.
    ClearCachedScriptingObject();
}

void AsyncOperation::SetCachedScriptingObject(ScriptingObjectPtr object)
{
    ClearCachedScriptingObject();
    m_CachedScriptingObject.AcquireStrong(object);
}

void AsyncOperation::ClearCachedScriptingObject()
{
    if (m_CachedScriptingObject.HasTarget())
        m_CachedScriptingObject.ReleaseAndClear();
}
