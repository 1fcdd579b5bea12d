#include "Runtime/Scripting/ScriptingInternalCalls.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    dynamic_array<ScriptingInternalCallObserver>& Observers()
    {
        static dynamic_array<ScriptingInternalCallObserver> observers(kMemDynamicArray);
        return observers;
    }

    void DropObservers(void*)
    {
        Observers().clear_dealloc();
    }

    RegisterRuntimeInitializeAndCleanup s_ObserverCallbacks(nullptr, &DropObservers, 1);
}

void scripting_add_icall_registration_callback(ScriptingInternalCallObserver observer)
{
    Observers().push_back(observer);
}

void scripting_add_internal_call(const char* name, const void* function)
{
    for (ScriptingInternalCallObserver observer : Observers())
        observer(name, function);
    // Without a bound runtime (the module hooks run alone) there is nothing
    // to register into; the observers have seen the call.
    if (mono_add_internal_call != nullptr)
        mono_add_internal_call(name, function);
}
