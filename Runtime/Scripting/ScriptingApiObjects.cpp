#include "Runtime/Scripting/ScriptingApiObjects.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
    // Managed array layout (64-bit): elements from byte 32.
    const size_t kArrayElementsOffset = 32;
}

ScriptingObjectPtr scripting_object_new(ScriptingClassPtr klass)
{
    return mono_object_new(mono_domain_get(), klass);
}

void scripting_object_invoke_default_constructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    MonoException* thrown = nullptr;
    mono_runtime_object_init_exception(object, &thrown);
    *exception = thrown;
}

ScriptingObjectPtr scripting_object_new_and_invoke_default_constructor(ScriptingClassPtr klass, ScriptingExceptionPtr* exception)
{
    ScriptingObjectPtr object = scripting_object_new(klass);
    if (object.IsNull())
        return nullptr;
    scripting_object_invoke_default_constructor(object, exception);
    return object;
}

ScriptingClassPtr scripting_object_get_class(ScriptingObjectPtr object) { return mono_object_get_class(object); }
unsigned int scripting_object_get_size(ScriptingObjectPtr object) { return mono_object_get_size(object); }
void* scripting_object_unbox(ScriptingObjectPtr object) { return mono_object_unbox(object); }
ScriptingArrayPtr scripting_cast_object_to_array(ScriptingObjectPtr object) { return reinterpret_cast<MonoArray*>(object.GetBackendPointer()); }

void Scripting::RuntimeObjectInitLogException(ScriptingObjectPtr object)
{
    mono_runtime_object_init_log_exception(object);
}

ScriptingArrayPtr scripting_array_new(ScriptingClassPtr elementClass, int, uint32_t length)
{
    return mono_array_new(mono_domain_get(), elementClass, length);
}

ScriptingArrayPtr scripting_array_new_2d(ScriptingClassPtr elementClass, int, int size0, int size1)
{
    return mono_array_new_2d(size0, size1, elementClass);
}

ScriptingArrayPtr scripting_array_new_3d(ScriptingClassPtr elementClass, int, int size0, int size1, int size2)
{
    return mono_array_new_3d(size0, size1, size2, elementClass);
}

ScriptingClassPtr scripting_array_class_get(ScriptingClassPtr elementClass, uint32_t rank) { return mono_array_class_get(elementClass, rank); }
int32_t scripting_array_element_size(ScriptingClassPtr arrayClass) { return mono_array_element_size(arrayClass); }
int32_t scripting_class_array_element_size(ScriptingClassPtr klass) { return mono_class_array_element_size(klass); }
intptr_t scripting_array_length(ScriptingArrayPtr array) { return intptr_t(mono_array_length(array)); }
intptr_t scripting_array_length_safe(ScriptingArrayPtr array) { return intptr_t(mono_array_length_safe(array)); }

void* scripting_array_element_ptr(const ScriptingArrayPtr& array, int32_t index, int elementSize)
{
    return reinterpret_cast<char*>(array.GetBackendPointer()) + kArrayElementsOffset + intptr_t(index) * elementSize;
}

void* Scripting::GetScriptingArrayObjectStartImpl(ScriptingArrayPtr array)
{
    return scripting_array_element_ptr(array, 0, sizeof(MonoObject*));
}

MonoObject** Scripting::GetScriptingArrayObjectElementImpl(const ScriptingArrayPtr& array, int32_t index)
{
    return static_cast<MonoObject**>(scripting_array_element_ptr(array, index, sizeof(MonoObject*)));
}

MonoString** Scripting::GetScriptingArrayStringElementImpl(const ScriptingArrayPtr& array, int32_t index)
{
    return static_cast<MonoString**>(scripting_array_element_ptr(array, index, sizeof(MonoString*)));
}

MonoObject* Scripting::GetScriptingArrayObjectElementNoRefImpl(ScriptingArrayPtr array, int32_t index)
{
    return *GetScriptingArrayObjectElementImpl(array, index);
}

MonoString* Scripting::GetScriptingArrayStringElementNoRefImpl(ScriptingArrayPtr array, int32_t index)
{
    return *GetScriptingArrayStringElementImpl(array, index);
}

void Scripting::SetScriptingArrayObjectElementImpl(const ScriptingArrayPtr& array, int32_t index, const ScriptingObjectPtr& object)
{
    mono_gc_wbarrier_set_field(nullptr, GetScriptingArrayObjectElementImpl(array, index), object);
}

void Scripting::SetScriptingArrayStringElementImpl(const ScriptingArrayPtr& array, int32_t index, const ScriptingStringPtr& string)
{
    mono_gc_wbarrier_set_field(nullptr, GetScriptingArrayStringElementImpl(array, index), reinterpret_cast<MonoObject*>(string.GetBackendPointer()));
}
