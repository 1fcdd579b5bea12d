#pragma once
// Small utilities over the runtime's entry points that the scripting API
// builds on: strings in both directions, array length and 2D/3D creation,
// type objects and element classes, parameterless construction, and managed
// objects filled from native structures.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stddef.h>

// Longest string converted on the stack without asking the runtime.
const int kMonoStringFastPathUnits = 256;

// UTF-8 of a managed string: pure ASCII of up to 256 units without a runtime
// call, else through mono_string_to_utf8. False (and `out` empty) when the
// runtime rejects the string; a null string is "" and true.
bool ConvertMonoStringToUtf8(MonoString* string, core::string& out);

// The string as an engine string (kMemString); "" for null or unconvertible text.
core::string MonoStringToCpp(ScriptingStringPtr string);
// The runtime's empty string for ""; text the runtime rejects becomes "".
ScriptingStringPtr MonoStringNew(const char* utf8);
ScriptingStringPtr MonoStringNewLength(const char* text, int length);

uintptr_t mono_array_length(MonoArray* array);
uint32_t mono_array_length_safe(MonoArray* array); // 0 for null
MonoArray* mono_array_new_2d(int size0, int size1, MonoClass* elementClass);
MonoArray* mono_array_new_3d(int size0, int size1, int size2, MonoClass* elementClass);

// The class's System.Type object in the current domain; null for a null
// class or a class without a type.
MonoObject* mono_class_get_object(MonoClass* klass);
// The class of the type; for an array type its element class.
MonoClass* mono_type_get_class_or_element_class(MonoType* type);
MonoClass* FieldTypeOf(MonoClassField* field);

// Runs the object's parameterless constructor, when its class has one and
// the thread is attached; *exception is what it threw, else null.
void mono_runtime_object_init_exception(ScriptingObjectPtr object, MonoException** exception);
// The same for a non-null object, logging what the constructor threw.
void mono_runtime_object_init_log_exception(ScriptingObjectPtr object);

// A new object of klass (no constructor runs) whose data, right after the
// object header, is a copy of the size bytes; the words at the reference
// offsets (ascending) are stored through the write barrier. Null for a null
// class, and null with an error logged when the class's instances are too
// small to hold the bytes.
ScriptingObjectPtr CreateScriptingObjectFromNativeBytes(ScriptingClassPtr klass, const void* data, size_t size,
    const size_t* referenceOffsets, size_t referenceCount);

// The same for a native mirror T of the managed class (MonoNativeStructs.h),
// which lists its reference fields in T::kReferenceOffsets.
template<typename T>
ScriptingObjectPtr CreateScriptingObjectFromNativeStruct(ScriptingClassPtr klass, T& value)
{
    return CreateScriptingObjectFromNativeBytes(klass, &value, sizeof(T), T::kReferenceOffsets,
        sizeof(T::kReferenceOffsets) / sizeof(T::kReferenceOffsets[0]));
}

// The exception's Message property; "" when it has none or reading it throws.
core::string MonoExceptionMessage(MonoException* exception);
