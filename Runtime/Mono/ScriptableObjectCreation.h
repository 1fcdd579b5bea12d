#pragma once
// Script objects made at a script's request: by a managed System.Type, or
// bound afterwards when a script ran the managed constructor itself. The
// native side is a script component without a game object. Main thread only.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class Object;

namespace Scripting
{
    // The new object's instance, from the runtime script of the class name;
    // null, with the reason logged, when there is none, it is no script
    // object's script, or its class is not loaded.
    ScriptingObjectPtr CreateScriptableObject(const core::string& className);
    // The new object's instance; null when the type object names no class.
    ScriptingObjectPtr CreateScriptableObjectWithType(ScriptingSystemTypeObjectPtr type, bool applyDefaults);
    // Binds an instance made by the managed constructor to a new native
    // object; nothing for one the engine made. Off the main thread it raises
    // the thread error into the calling script.
    void CreateEngineScriptableObject(ScriptingObjectPtr instance);
    // Resets a script component and awakes it as created from code; other
    // objects are left alone.
    void ResetAndApplyDefaultInstances(Object& object);
}

// The managed ScriptableObject constructor's internal call.
void RegisterScriptableObjectBindings();
