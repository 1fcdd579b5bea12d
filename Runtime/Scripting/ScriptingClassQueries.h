#pragma once
// The small class and method questions the scripting bridge shares: method
// lookups by name with search options, the override and generic-parent
// walks, whether a managed type is unmanaged, the core library's dictionary
// class, and arrays of managed references. Any thread attached to the
// runtime; no locks.

#include "Runtime/Scripting/ScriptingMethodFiltering.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

namespace Scripting
{
    // Any parameter count, base classes searched; null for a null class.
    ScriptingMethodPtr GetMethod(ScriptingClassPtr klass, const char* name);
    ScriptingMethodPtr GetMethod(const char* assemblyName, const char* namespaceName, const char* className, const char* methodName);
    // The filtered lookup with any parameter count; without kThisClassOnly a
    // miss is asked again of the parent class.
    ScriptingMethodPtr GetMethodWithSearchOptions(ScriptingClassPtr klass, const char* name, ScriptingMethodFiltering::MethodSearchFilter filter);
    // The first method of the name declared in klass or one of its bases
    // below stopClass (stopClass and its bases are not searched).
    ScriptingMethodPtr GetOverrideMethodOnly(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass);
    // klass itself unless it is a generic definition or an instantiated
    // generic class (and not stopClass); then the same asked of its parent.
    ScriptingClassPtr GetFirstNonGenericParentClass(ScriptingClassPtr klass, ScriptingClassPtr stopClass);
    // Unmanaged as unsafe code means it: primitives, pointers and value
    // types made only of unmanaged fields.
    bool IsUnmanaged(ScriptingTypePtr type);
    // A new array of count references of the element class, element i the
    // i-th given object.
    ScriptingArrayPtr CreateScriptingArrayFromScriptingObjects(ScriptingObjectPtr* objects, int count, ScriptingClassPtr elementClass);
}
