#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include "Runtime/Mono/MonoFunctions.h"

void Scripting::StoreReferenceWithWriteBarrier(void** slot, void* value)
{
    if (mono_gc_wbarrier_set_field != nullptr)
        mono_gc_wbarrier_set_field(nullptr, slot, static_cast<MonoObject*>(value));
    else
        *slot = value;
}
