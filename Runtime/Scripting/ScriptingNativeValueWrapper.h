#pragma once
// Managed classes that wrap a native value (curves, gradients, insets,
// styles) keep its address in their first field, the word right after the
// managed object header. The wrapper owns the value: its constructor makes
// it through an internal call and its finalizer frees it. A wrapper whose
// constructor never ran, or threw first, holds null.

#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <string.h>

const size_t kScriptingNativeValueWrapperPointerOffset = 2 * sizeof(void*);

// Null for a null wrapper and for one without a value.
template<class T>
inline T* GetNativeValueOfWrapper(const ScriptingObjectPtr& wrapper)
{
    if (wrapper.IsNull())
        return nullptr;
    T* value;
    memcpy(&value, reinterpret_cast<const char*>(wrapper.GetBackendPointer()) + kScriptingNativeValueWrapperPointerOffset, sizeof(value));
    return value;
}

// The value of an internal call's receiver; raises a null reference
// exception, and so does not return, when it has none.
template<class T>
inline T& ReceiverValue(_MonoObject* self)
{
    T* value = GetNativeValueOfWrapper<T>(ScriptingObjectPtr(self));
    if (value == nullptr)
        Scripting::RaiseNullExceptionObject(ScriptingObjectPtr(self));
    return *value;
}
