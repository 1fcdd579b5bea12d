#pragma once
// The engine halves of the script calls that destroy an object, now or after
// a delay, and that unload one asset from memory: what scripts see at once
// (a behaviour destroyed without delay stops before its destruction runs)
// and which objects may not be destroyed or unloaded. Main thread (the
// bindings check it).

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

class GameObject;
class Object;

namespace Scripting
{
    // Schedules the destruction after delay seconds. Without delay the
    // behaviour, or the behaviours of the game object and of its direct
    // children, are disabled at once. An object that no longer resolves is
    // passed over silently. The exception slot is not written.
    void DestroyObjectFromScripting(PPtr<Object> object, float delay, ScriptingExceptionPtr* exception);
    // Clears the exception slot, then destroys the object now unless its hide
    // flags forbid it. The binding has already decided about assets.
    void DestroyObjectFromScriptingImmediate(Object* object, bool allowDestroyingAssets, ScriptingExceptionPtr* exception);
    // Removes one asset loaded from a file from memory; it can be loaded
    // again. Game objects, components, asset bundles and global managers are
    // refused with an error; null does nothing.
    void UnloadAssetFromScripting(Object* object);
    // SetEnabled(false) on every behaviour of the game object.
    void DisableBehaviours(GameObject* gameObject);
}
