#pragma once
// The scripting API's managed values: objects with and without their
// constructor, boxed values and arrays of one to three dimensions. Element
// access never checks the index or the array: callers check bounds first.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stdint.h>

class Object;

// Objects. Null when the runtime cannot allocate.
ScriptingObjectPtr scripting_object_new(ScriptingClassPtr klass); // no constructor runs
void scripting_object_invoke_default_constructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
// The object is returned even when its constructor threw (*exception then holds it).
ScriptingObjectPtr scripting_object_new_and_invoke_default_constructor(ScriptingClassPtr klass, ScriptingExceptionPtr* exception);
ScriptingClassPtr scripting_object_get_class(ScriptingObjectPtr object);
unsigned int scripting_object_get_size(ScriptingObjectPtr object);
void* scripting_object_unbox(ScriptingObjectPtr object); // the boxed value's payload
ScriptingArrayPtr scripting_cast_object_to_array(ScriptingObjectPtr object);

namespace Scripting
{
    // Runs the parameterless constructor, logging what it throws.
    void RuntimeObjectInitLogException(ScriptingObjectPtr object);
}

// Arrays. The element size arguments are the callers' and not needed here.
ScriptingArrayPtr scripting_array_new(ScriptingClassPtr elementClass, int elementSize, uint32_t length);
ScriptingArrayPtr scripting_array_new_2d(ScriptingClassPtr elementClass, int elementSize, int size0, int size1);
ScriptingArrayPtr scripting_array_new_3d(ScriptingClassPtr elementClass, int elementSize, int size0, int size1, int size2);
ScriptingClassPtr scripting_array_class_get(ScriptingClassPtr elementClass, uint32_t rank);
int32_t scripting_array_element_size(ScriptingClassPtr arrayClass);
int32_t scripting_class_array_element_size(ScriptingClassPtr klass); // a pointer for reference types
intptr_t scripting_array_length(ScriptingArrayPtr array);
intptr_t scripting_array_length_safe(ScriptingArrayPtr array); // 0 for null
void* scripting_array_element_ptr(const ScriptingArrayPtr& array, int32_t index, int elementSize);

namespace Scripting
{
    // Elements of reference arrays (8 bytes each).
    void* GetScriptingArrayObjectStartImpl(ScriptingArrayPtr array);
    MonoObject** GetScriptingArrayObjectElementImpl(const ScriptingArrayPtr& array, int32_t index);
    MonoString** GetScriptingArrayStringElementImpl(const ScriptingArrayPtr& array, int32_t index);
    MonoObject* GetScriptingArrayObjectElementNoRefImpl(ScriptingArrayPtr array, int32_t index);
    MonoString* GetScriptingArrayStringElementNoRefImpl(ScriptingArrayPtr array, int32_t index);
    // Stores through the write barrier; no bounds or type check.
    void SetScriptingArrayObjectElementImpl(const ScriptingArrayPtr& array, int32_t index, const ScriptingObjectPtr& object);
    void SetScriptingArrayStringElementImpl(const ScriptingArrayPtr& array, int32_t index, const ScriptingStringPtr& string);
}
