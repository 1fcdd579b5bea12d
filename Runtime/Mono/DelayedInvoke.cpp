#include "Runtime/Mono/DelayedInvoke.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"

#include <string.h>

namespace
{
    const DelayedCallManager::DelayedCallMode kInvokeModes = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate;

    char* CopyName(const char* name)
    {
        if (name == nullptr)
            return nullptr;
        const size_t size = strlen(name) + 1;
        char* copy = static_cast<char*>(malloc_internal(size, 1, kMemScriptManager, kAllocateOptionNone, __FILE__, __LINE__));
        memcpy(copy, name, size);
        return copy;
    }

    CallObjectState FreeName(void* name)
    {
        if (name != nullptr)
            free_alloc_internal(name, kMemScriptManager);
        return kCallObjectStateFinished;
    }

    // A missing method, or one that takes parameters, is not called.
    CallObjectState ForwardInvokeDelayed(Object* object, void* name)
    {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
        if (name != nullptr && behaviour.HasInstance())
            behaviour.GetMonoReference().CallMethod(behaviour, static_cast<const char*>(name));
        return kCallObjectStateFinished;
    }

    bool SameName(void* callName, void* name)
    {
        return callName != nullptr && strcmp(static_cast<const char*>(callName), static_cast<const char*>(name)) == 0;
    }
}

// Without a delayed call manager (before the managers load, after they
// go) nothing is pending and nothing can be scheduled.
void InvokeDelayed(MonoBehaviour& behaviour, const char* methodName, float time, float repeatRate)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CallDelayed(&ForwardInvokeDelayed, &behaviour, time, CopyName(methodName), repeatRate, &FreeName, kInvokeModes);
}

void CancelInvoke(MonoBehaviour& behaviour, const char* methodName)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls != nullptr && methodName != nullptr)
        calls->CancelCallDelayed(&behaviour, &ForwardInvokeDelayed, &SameName, const_cast<char*>(methodName));
}

void CancelInvoke(MonoBehaviour& behaviour)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(&behaviour, &ForwardInvokeDelayed, nullptr, nullptr);
}

bool IsInvoking(MonoBehaviour& behaviour)
{
    const DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && calls->HasDelayedCall(&behaviour, &ForwardInvokeDelayed, nullptr, nullptr);
}

bool IsInvoking(MonoBehaviour& behaviour, const char* methodName)
{
    const DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && methodName != nullptr && calls->HasDelayedCall(&behaviour, &ForwardInvokeDelayed, &SameName, const_cast<char*>(methodName));
}
