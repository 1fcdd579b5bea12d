// A script component's coroutines: starting them by name or from an
// enumerator, the managed Coroutine objects scripts hold, and stopping.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

#include <string.h>

namespace
{
    bool IsInactive(const MonoBehaviour& behaviour)
    {
        const GameObject* gameObject = behaviour.GetGameObjectPtr();
        return gameObject == nullptr || !gameObject->IsActive();
    }

    void CancelContinueCalls(MonoBehaviour& behaviour, DelayedCallManager::MatchFunction match, void* target)
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(PPtr<Object>(&behaviour), &Coroutine::ContinueCoroutine, match, target);
    }
}

Coroutine* MonoBehaviour::StartCoroutine(const char* methodName, ScriptingObjectPtr argument)
{
    if (IsInactive(*this))
    {
        DebugStringToFile(Format("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", methodName, GetName()), __FILE__,
            __LINE__, -1, kError, GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = m_ManagedReference.FindMethod(this, methodName);
    if (method == nullptr)
    {
        DebugStringToFile(Format("Coroutine '%s' couldn't be started!", methodName), __FILE__, __LINE__, -1, kError, GetInstanceID());
        return nullptr;
    }
    return InvokeMethodOrCoroutineChecked(method, argument);
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged(const char* methodName, ScriptingObjectPtr argument)
{
    return CreateManagedWrapperForCoroutine(StartCoroutine(methodName, argument));
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged2(ScriptingObjectPtr enumerator)
{
    if (IsInactive(*this))
    {
        DebugStringToFile(Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()), __FILE__, __LINE__, -1,
            kError, GetInstanceID());
        return ScriptingObjectPtr();
    }
    return CreateManagedWrapperForCoroutine(CreateCoroutine(enumerator, nullptr));
}

Coroutine* MonoBehaviour::CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    Coroutine* coroutine = nullptr;
    TryCreateAndRunCoroutine(enumerator, method, &coroutine);
    return coroutine;
}

bool MonoBehaviour::TryCreateAndRunCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr method, Coroutine** out)
{
    *out = nullptr;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;

    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    if (!enumerator.IsNull() && common.iEnumeratorMoveNext != nullptr && common.iEnumeratorGetCurrent != nullptr)
    {
        moveNext = scripting_object_get_virtual_method(enumerator, common.iEnumeratorMoveNext);
        current = scripting_object_get_virtual_method(enumerator, common.iEnumeratorGetCurrent);
    }
    const char* name = method != nullptr ? scripting_method_get_name(method) : nullptr;
    if (moveNext == nullptr || current == nullptr)
    {
        const core::string message = name != nullptr ? Format("Coroutine '%s' couldn't be started!", name) : core::string("Coroutine couldn't be started!");
        DebugStringToFile(message, __FILE__, __LINE__, -1, kLog, GetInstanceID());
        return false;
    }
    if ((gameObject->GetActivationState() & GameObject::kDeactivatingComponents) != 0)
    {
        const core::string message = name != nullptr
            ? Format("Coroutine '%s' couldn't be started because the game object '%s' is being deactivated!", name, GetName())
            : Format("Coroutine couldn't be started because the game object '%s' is being deactivated!", GetName());
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError, GetInstanceID());
        return false;
    }

    Coroutine* coroutine = OZMAR_NEW(Coroutine, kMemDefault)();
    coroutine->m_Enumerator.AcquireStrong(enumerator);
    coroutine->m_Method = method;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = this;
    m_ActiveCoroutines.push_back(*coroutine);

    // The creator's reference keeps the record through its first step.
    bool threw = false;
    coroutine->Run(&threw);
    const bool waits = coroutine->GetRefCount() > 1;
    Coroutine::CleanupCoroutine(coroutine);
    if (waits)
    {
        *out = coroutine;
        return true;
    }
    return !threw;
}

ScriptingObjectPtr MonoBehaviour::CreateManagedWrapperForCoroutine(Coroutine* coroutine)
{
    ScriptingClassPtr klass = GetCoreScriptingClasses().Coroutine;
    if (coroutine == nullptr || klass == nullptr)
        return ScriptingObjectPtr();
    ScriptingObjectPtr object = scripting_object_new(klass);
    if (object.IsNull())
        return object;
    ScriptingFieldPtr pointerField = scripting_class_get_field_from_name(klass, "m_Ptr");
    if (pointerField != nullptr)
        memcpy(reinterpret_cast<char*>(object.GetBackendPointer()) + scripting_field_get_offset(pointerField), &coroutine, sizeof(coroutine));
    coroutine->m_CoroutineGC.ReleaseAndClear();
    coroutine->m_CoroutineGC.AcquireStrong(object);
    return object;
}

void MonoBehaviour::StopCoroutine(const char* methodName)
{
    if (methodName == nullptr)
        return;
    CancelContinueCalls(*this, &Coroutine::CompareCoroutineMethodName, const_cast<char*>(methodName));
    for (Coroutine& coroutine : m_ActiveCoroutines)
    {
        if (coroutine.m_Method != nullptr && strcmp(scripting_method_get_name(coroutine.m_Method), methodName) == 0)
        {
            DoStopCoroutine(&coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopCoroutineFromEnumeratorManaged(ScriptingObjectPtr enumerator)
{
    if (enumerator.IsNull())
        return;
    CancelContinueCalls(*this, &Coroutine::CompareCoroutineEnumerator, enumerator.GetBackendPointer());
    for (Coroutine& coroutine : m_ActiveCoroutines)
    {
        if (coroutine.GetEnumerator() == enumerator)
        {
            DoStopCoroutine(&coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopCoroutineManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    // Held, so the cancelled call's clean-up cannot free it under us.
    ++coroutine->m_RefCount;
    CancelContinueCalls(*this, &Coroutine::CompareCoroutineDirect, coroutine);
    DoStopCoroutine(coroutine);
    Coroutine::CleanupCoroutine(coroutine);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.empty())
        return;
    CancelContinueCalls(*this, nullptr, nullptr);
    while (!m_ActiveCoroutines.empty())
        DoStopCoroutine(&*m_ActiveCoroutines.begin());
}

void MonoBehaviour::DoStopCoroutine(Coroutine* coroutine)
{
    ++coroutine->m_RefCount;
    coroutine->RemoveFromList();
    coroutine->m_Behaviour = nullptr;

    Coroutine* deepest = coroutine;
    while (deepest->m_WaitingFor != nullptr && deepest->m_WaitingFor->m_IsNested)
        deepest = deepest->m_WaitingFor;
    CancelContinueCalls(*this, &Coroutine::CompareCoroutineDirect, deepest);

    if (coroutine->m_WaitingFor == nullptr && coroutine->m_AsyncOperation != nullptr)
    {
        // The operation only drops its reference when it completes.
        coroutine->m_AsyncOperation->SetCoroutineBehaviour(nullptr);
        CancelContinueCalls(*this, &Coroutine::CompareCoroutineDirect, coroutine);
    }
    Coroutine::CleanupCoroutine(coroutine);
}
