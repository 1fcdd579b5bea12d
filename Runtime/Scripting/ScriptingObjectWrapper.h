#pragma once
// The managed wrappers of engine objects: each engine object scripts can see
// has at most one wrapper, an instance of the managed class registered for
// its native type, holding the native address in its first word after the
// object header; the engine object keeps the wrapper alive through its
// cached-object handle. Also the two-way mapping between native types and
// managed classes, the wrapper of an instance identifier and the managed
// objects of tracked references.
//
// Binding takes the object-creation lock, so two threads cannot bind two
// wrappers to one object; everything else takes no lock and runs on threads
// attached to the runtime.

#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class Object;

namespace Ozmar
{
    class Type;
}

// A native object that is not an engine object but is visible to scripts
// through a managed object whose first field holds the native address.
struct TrackedReferenceBase
{
    ScriptingGCHandle m_MonoObjectReference;
};

namespace Scripting
{
    // Null for null and for script objects (their managed instance belongs
    // to their managed reference); otherwise the cached wrapper, or a new one
    // of the wrapper class of the object's type, or null without a class.
    ScriptingObjectPtr ScriptingWrapperFor(Object* object);

    // The class of the type's entry in the native-type table, else of its
    // nearest base type's; the walk stops at a type whose base is the root
    // object type (the root is looked up only when asked for directly). Null
    // without a scripting manager.
    ScriptingClassPtr ScriptingWrapperClassForNativeType(const Ozmar::Type* type);
    // The entry of exactly this type.
    ScriptingClassPtr TypeToScriptingType(const Ozmar::Type* type);
    // The native type a managed class stands for: a script class (one
    // derived from the managed MonoBehaviour or ScriptableObject) the script
    // component type, another class its nearest engine base type; null for
    // a class outside the managed Object hierarchy.
    const Ozmar::Type* GetTypeFromScriptingClass(ScriptingClassPtr klass);

    // Binds the wrapper to the object and returns it; when the object
    // already has a wrapper, that one is returned and the given one stays
    // detached. Under the object-creation lock.
    ScriptingObjectPtr ConnectScriptingWrapperToObject(ScriptingObjectPtr wrapper, Object* object);
    // The native address a wrapper holds; null for null or a detached wrapper.
    Object* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr wrapper);
    // 0 for null or a detached wrapper.
    int GetInstanceIDFor(ScriptingObjectPtr wrapper);
    // Null for 0; the object from the identifier map, else loaded through
    // the persistent manager, then its wrapper.
    ScriptingObjectPtr GetScriptingWrapperForInstanceID(int instanceID);

    // The managed object of a tracked reference; a collected one is replaced
    // by a new object of the class (no constructor) under a new strong handle.
    ScriptingObjectPtr TrackedReferenceBaseToScriptingObjectImpl(TrackedReferenceBase* reference, ScriptingClassPtr klass);
}

// A new wrapper of the class bound to the native object (no constructor
// runs); the wrapper bound first when another thread won. Null when the
// runtime cannot allocate.
ScriptingObjectPtr scripting_ozmar_engine_object_new(ScriptingClassPtr klass, Object* nativeObject);
// The same, then the class's parameterless constructor runs; what it throws
// lands in *exception and the bound wrapper is returned all the same.
ScriptingObjectPtr scripting_ozmar_engine_object_new_and_invoke_default_constructor(ScriptingClassPtr klass, Object* nativeObject,
    ScriptingExceptionPtr* exception);
