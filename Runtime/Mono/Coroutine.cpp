#include "Runtime/Mono/Coroutine.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <math.h>
#include <atomic>
#include <string.h>

namespace
{
    const char kWaitForNaNSeconds[] = "float.NaN has been passed into WaitForSeconds which will result in an infinite wait time.";
    const char kSecondWaiter[] = "Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!";
    const char kOperationYieldedTwice[] =
        "This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be yielded once.";
    const char kContinueFailure[] = "Coroutine continue failure";
    const char kReleasedWhileListed[] = "coroutine->IsInList()";

    const uint32_t kNextFrameModes = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;

    // Records may be released on the collector's finalizer thread.
    std::atomic<int> gLiveRecords(0);

    // The address of the first instance field the engine class declares;
    // null when it has none.
    void* FirstFieldOf(ScriptingObjectPtr object, ScriptingClassPtr engineClass)
    {
        if (object.IsNull() || engineClass == nullptr)
            return nullptr;
        dynamic_array<ScriptingFieldPtr> fields(kMemTempAlloc);
        scripting_class_get_fields(engineClass, fields);
        for (ScriptingFieldPtr field : fields)
        {
            if ((scripting_field_get_flags(field) & 0x10) == 0)
                return reinterpret_cast<char*>(object.GetBackendPointer()) + scripting_field_get_offset(field);
        }
        return nullptr;
    }

    bool IsOfClass(ScriptingClassPtr klass, ScriptingClassPtr engineClass)
    {
        return engineClass != nullptr && (klass == engineClass || scripting_class_is_subclass_of(klass, engineClass));
    }
}

Coroutine::Coroutine()
    : m_Method(nullptr)
    , m_MoveNext(nullptr)
    , m_Current(nullptr)
    , m_Behaviour(nullptr)
    , m_RefCount(1)
    , m_IsDone(false)
    , m_Waiter(nullptr)
    , m_WaitingFor(nullptr)
    , m_AsyncOperation(nullptr)
    , m_IsNested(false)
{
    ++gLiveRecords;
}

Coroutine::~Coroutine()
{
    --gLiveRecords;
}

int Coroutine::GetLiveRecordCount()
{
    return gLiveRecords;
}

int Coroutine::GetContextInstanceID() const
{
    return m_Behaviour != nullptr ? m_Behaviour->GetInstanceID() : 0;
}

int Coroutine::Run(bool* exceptionThrown)
{
    ++m_RefCount;
    bool moved = false;
    ScriptingExceptionPtr exception = nullptr;
    {
        ScriptingInvocation invocation(GetCoreScriptingClasses().SetupCoroutine_InvokeMoveNext);
        invocation.AddObject(m_Enumerator.Resolve());
        invocation.AddIntPtr(&moved);
        invocation.exceptionContextInstanceID = GetContextInstanceID();
        invocation.profilerClass = m_Behaviour != nullptr ? m_Behaviour->GetMonoReference().GetClass() : nullptr;
        invocation.profilerMethod = m_MoveNext;
        invocation.Invoke(&exception);
    }
    const bool threw = exception != nullptr;
    moved = moved && !threw;

    const int count = m_RefCount;
    CleanupCoroutine(this);
    if (count == 1)
        return 0;
    if (exceptionThrown != nullptr)
        *exceptionThrown = threw;
    if (threw)
        return 1;

    if (!moved)
    {
        ++m_RefCount;
        if (Coroutine* waiter = m_Waiter)
        {
            waiter->m_WaitingFor = nullptr;
            m_Waiter = nullptr;
            if (waiter->m_Behaviour != nullptr)
            {
                m_IsDone = true;
                waiter->Run(nullptr);
            }
            CleanupCoroutine(waiter);
        }
        const int remaining = m_RefCount;
        CleanupCoroutine(this);
        return remaining != 1 ? 1 : 0;
    }

    // Stopped during its own step.
    if (m_Behaviour == nullptr)
        return 1;
    ProcessCoroutineCurrent();
    return 1;
}

void Coroutine::ProcessCoroutineCurrent()
{
    ScriptingObjectPtr enumerator = m_Enumerator.Resolve();
    ScriptingInvocation invocation(enumerator, m_Current);
    if (scripting_class_is_valuetype(scripting_object_get_class(enumerator)))
    {
        invocation.object = ScriptingObjectPtr();
        invocation.valueTypeTarget = scripting_object_unbox(enumerator);
    }
    invocation.exceptionContextInstanceID = GetContextInstanceID();
    invocation.profilerClass = m_Behaviour->GetMonoReference().GetClass();
    invocation.profilerMethod = m_Current;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr value = invocation.Invoke(&exception);
    // A script's own Current may have stopped it.
    if (exception != nullptr || m_Behaviour == nullptr)
        return;
    if (value.IsNull())
    {
        ScheduleNextFrame();
        return;
    }
    HandleIEnumerableCurrentReturnValue(value);
}

void Coroutine::HandleIEnumerableCurrentReturnValue(ScriptingObjectPtr value)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    const ScriptingClassPtr klass = scripting_object_get_class(value);

    if (IsOfClass(klass, core.WaitForSeconds))
    {
        float seconds = 0.0f;
        if (const void* field = FirstFieldOf(value, core.WaitForSeconds))
            memcpy(&seconds, field, sizeof(seconds));
        if (isnan(seconds))
            DebugStringToFile(kWaitForNaNSeconds, __FILE__, __LINE__, -1, kError, GetContextInstanceID());
        Schedule(seconds, kNextFrameModes);
        return;
    }
    if (IsOfClass(klass, core.WaitForFixedUpdate))
    {
        Schedule(0.0f, DelayedCallManager::kRunFixedFrameRate);
        return;
    }
    if (IsOfClass(klass, core.WaitForEndOfFrame))
    {
        Schedule(-1.0f, DelayedCallManager::kEndOfFrame);
        return;
    }
    if (IsOfClass(klass, GetCommonScriptingClasses().iEnumerator))
    {
        // The reference of the wait for the nested one, or of the call of
        // the next frame when it finished at once.
        ++m_RefCount;
        Coroutine* child = nullptr;
        if (!m_Behaviour->TryCreateAndRunCoroutine(value, nullptr, &child))
        {
            // Never resumed, so nothing would drop the reference.
            CleanupCoroutine(this);
            return;
        }
        if (child != nullptr)
        {
            m_IsNested = true;
            child->m_IsNested = true;
            child->m_Waiter = this;
            m_WaitingFor = child;
            return;
        }
        --m_RefCount;
        ScheduleNextFrame();
        return;
    }
    if (IsOfClass(klass, core.Coroutine))
    {
        void* const* field = static_cast<void* const*>(FirstFieldOf(value, core.Coroutine));
        Coroutine* other = field != nullptr ? static_cast<Coroutine*>(*field) : nullptr;
        if (other != nullptr && other != this)
        {
            if (other->m_IsDone)
            {
                ContinueCoroutine(m_Behaviour, this);
                return;
            }
            if (other->m_Waiter != nullptr)
            {
                DebugStringToFile(kSecondWaiter, __FILE__, __LINE__, -1, kLog, GetContextInstanceID());
                return;
            }
            ++m_RefCount;
            other->m_Waiter = this;
            m_WaitingFor = other;
            return;
        }
    }
    else if (IsOfClass(klass, core.AsyncOperation))
    {
        void* const* field = static_cast<void* const*>(FirstFieldOf(value, core.AsyncOperation));
        AsyncOperation* operation = field != nullptr ? static_cast<AsyncOperation*>(*field) : nullptr;
        if (operation != nullptr)
        {
            if (operation->IsDone())
            {
                ScheduleNextFrame();
                return;
            }
            if (!operation->HasCoroutineCallback())
            {
                ++m_RefCount;
                operation->SetCoroutineCallback(&Coroutine::ContinueCoroutine, m_Behaviour, this, &Coroutine::CleanupCoroutine);
                operation->AddRef();
                if (m_AsyncOperation != nullptr)
                    m_AsyncOperation->Release();
                m_AsyncOperation = operation;
                return;
            }
            DebugStringToFile(kOperationYieldedTwice, __FILE__, __LINE__, -1, kError, GetContextInstanceID());
            ScheduleNextFrame();
            return;
        }
    }
    ScheduleNextFrame();
}

void Coroutine::Schedule(float seconds, uint32_t modes)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
        return;
    ++m_RefCount;
    calls->CallDelayed(&Coroutine::ContinueCoroutine, PPtr<Object>(m_Behaviour), seconds, this, 0.0f, &Coroutine::CleanupCoroutine,
        DelayedCallManager::DelayedCallMode(modes));
}

void Coroutine::ScheduleNextFrame()
{
    Schedule(0.0f, kNextFrameModes);
}

CallObjectState Coroutine::ContinueCoroutine(Object* behaviour, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (behaviour == nullptr || static_cast<Object*>(coroutine->m_Behaviour) != behaviour)
    {
        DebugStringToFile(kContinueFailure, __FILE__, __LINE__, -1, kError, behaviour != nullptr ? behaviour->GetInstanceID() : 0);
        return kCallObjectStateFinished;
    }
    return CallObjectState(coroutine->Run(nullptr));
}

CallObjectState Coroutine::CleanupCoroutine(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (--coroutine->m_RefCount > 0)
        return kCallObjectStateFinished;
    coroutine->Finish();
    return kCallObjectStateContinue;
}

void Coroutine::Finish()
{
    m_IsDone = true;
    if (Coroutine* waiter = m_Waiter)
    {
        m_Waiter = nullptr;
        waiter->m_WaitingFor = nullptr;
        CleanupCoroutine(waiter);
    }
    if (m_WaitingFor != nullptr)
    {
        m_WaitingFor->m_Waiter = nullptr;
        m_WaitingFor = nullptr;
    }
    RemoveFromList();
    if (m_AsyncOperation != nullptr)
    {
        AsyncOperation* operation = m_AsyncOperation;
        m_AsyncOperation = nullptr;
        operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    m_Enumerator.ReleaseAndClear();
    m_Behaviour = nullptr;
    if (!m_CoroutineGC.HasTarget())
    {
        Coroutine* self = this;
        OZMAR_DELETE(self, kMemDefault);
        return;
    }
    // The managed object frees the record when it lets go of it.
    m_CoroutineGC.ReleaseAndClear();
}

void Coroutine::CleanupCoroutineGC(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (coroutine == nullptr)
        return;
    if (coroutine->m_RefCount > 0)
    {
        coroutine->m_CoroutineGC.ReleaseAndClear();
        return;
    }
    if (coroutine->IsInList())
    {
        DebugStringToFile(kReleasedWhileListed, __FILE__, __LINE__, -1, kError);
        // Its list would keep a dangling node.
        coroutine->RemoveFromList();
    }
    OZMAR_DELETE(coroutine, kMemDefault);
}

bool Coroutine::CompareCoroutineDirect(void* scheduledCoroutine, void* target)
{
    const Coroutine* scheduled = static_cast<const Coroutine*>(scheduledCoroutine);
    return scheduled == target || (scheduled->m_IsNested && scheduled->m_Waiter == target);
}

bool Coroutine::CompareCoroutineMethodName(void* scheduledCoroutine, void* target)
{
    const Coroutine* scheduled = static_cast<const Coroutine*>(scheduledCoroutine);
    return scheduled->m_Method != nullptr && strcmp(scripting_method_get_name(scheduled->m_Method), static_cast<const char*>(target)) == 0;
}

bool Coroutine::CompareCoroutineEnumerator(void* scheduledCoroutine, void* target)
{
    const Coroutine* scheduled = static_cast<const Coroutine*>(scheduledCoroutine);
    if (scheduled->m_Enumerator.Resolve().GetBackendPointer() == target)
        return true;
    return scheduled->m_IsNested && scheduled->m_Waiter != nullptr && scheduled->m_Waiter->m_Enumerator.Resolve().GetBackendPointer() == target;
}

void Coroutine_CUSTOM_ReleaseCoroutine(void* coroutine)
{
    Coroutine::CleanupCoroutineGC(coroutine);
}

void RegisterCoroutineBindings()
{
    mono_add_internal_call("OzmarEngine.Coroutine::ReleaseCoroutine", reinterpret_cast<const void*>(&Coroutine_CUSTOM_ReleaseCoroutine));
}
