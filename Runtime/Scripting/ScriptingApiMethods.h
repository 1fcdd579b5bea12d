#pragma once
// The scripting API's methods: iteration, lookup by name with filters,
// signatures, attributes and invocation. Every method handed out passes the
// signature check: a method whose signature cannot be loaded (it names a
// type that does not load) is logged once each time it is met and treated as
// absent.

#include "Runtime/Scripting/ScriptingMethodFiltering.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class ScriptingArguments;

// Null for null or for a method whose signature does not load.
ScriptingMethodPtr scripting_produce_method_from_backend(MonoMethod* method);

// Appends the class's own methods that pass the signature check.
void scripting_class_get_methods(ScriptingClassPtr klass, dynamic_array<ScriptingMethodPtr>& methods);
// One step of the iteration; a method failing the check also gives null.
ScriptingMethodPtr scripting_class_get_methods_iter(ScriptingClassPtr klass, void** iterator);
// argCount -1: any count, open generic method definitions skipped. Searches
// base classes unless the filter has kThisClassOnly; argTypes, when given,
// apply to the searched class only.
ScriptingMethodPtr scripting_class_get_method_from_name(ScriptingClassPtr klass, const char* name, int argCount);
ScriptingMethodPtr scripting_class_get_method_from_name_filter(ScriptingClassPtr klass, const char* name, int argCount, int filter,
    const ScriptingTypePtr* argTypes);

const char* scripting_method_get_name(ScriptingMethodPtr method);
ScriptingClassPtr scripting_method_get_class(ScriptingMethodPtr method);
int scripting_method_get_argument_count(ScriptingMethodPtr method);
ScriptingTypePtr scripting_method_get_returntype(ScriptingMethodPtr method);
// Null for a negative index or past the last parameter.
ScriptingTypePtr scripting_method_get_nth_argumenttype(ScriptingMethodPtr method, int index);
bool scripting_method_is_instance(ScriptingMethodPtr method);
ScriptingMethodPtr scripting_method_get_from_reflection(ScriptingObjectPtr methodInfo);
ScriptingMethodPtr scripting_object_get_virtual_method(ScriptingObjectPtr object, ScriptingMethodPtr method);
// Runs the method on the receiver (null for a static method) with the
// arguments; *exception is what it threw, else null. The flag has no effect.
ScriptingObjectPtr scripting_method_invoke(ScriptingMethodPtr method, void* receiver, ScriptingArguments& arguments,
    ScriptingExceptionPtr* exception, bool convertArguments);
