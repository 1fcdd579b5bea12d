#pragma once
// The engine half of the scripts' component searches: by engine component
// type, script class or interface, on one game object, over its descendants
// or its ancestors, the first match or all of them, returned as one wrapper,
// a new managed array or a filled managed list. The type is resolved once
// into a way of comparing; the walks visit components in list order and
// game objects in a fixed order. Main thread (the bindings check it); the
// transform hierarchy must not change during a walk.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>

class GameObject;

enum ScriptingGetComponentsDirection : int32_t
{
    kGetComponentsDescendants = 0, // the starting game object, then its children depth first in pre-order
    kGetComponentsAncestors = 1, // the starting game object, then each parent up to the root
};

// Filled by the bindings.
struct ScriptingGetComponentsArgs
{
    GameObject* gameObject; // where the search starts
    ScriptingSystemTypeObjectPtr systemTypeInstance; // the searched type
    ScriptingObjectPtr resultList; // a managed List<T> to fill, or null
    bool recursive; // beyond the starting game object
    bool getOnlyOne; // the first match only
    bool includeInactive;
    int32_t direction; // ScriptingGetComponentsDirection; any other value finds nothing
    // A returned array's element class: the searched class when true,
    // OzmarEngine.Component when false.
    bool useSearchTypeAsArrayReturnType;
    // Set by some bindings; the search does not read them.
    bool bindingFlag0;
    bool bindingFlag1;
};

// First-match mode: the match's wrapper or null. All matches: a new array
// (as an object), or null after filling the list. A null type gives the
// ArgumentException "Type cannot be null."; a child transform without a game
// object ends a descendant walk with an InvalidOperationException. Either is
// stored in *exception; what was found before is still returned.
ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObject(const ScriptingGetComponentsArgs& args, ScriptingExceptionPtr* exception);
// The same; an exception is raised into the calling script.
ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObject(const ScriptingGetComponentsArgs& args);
// The first component of the type on the game object. A class with a native
// type needs only the component list; any other goes through the general
// search (not recursive, inactive included), raising its exception.
ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObjectFastPath(GameObject* gameObject, ScriptingSystemTypeObjectPtr type, bool flag);

namespace Scripting
{
    // The first component whose engine type has the name, else the first
    // script component whose instance is of the script class of the name
    // (the scripting manager's runtime scripts first, then the full class
    // names of the game object's script components, the last one winning);
    // null when none.
    ScriptingObjectPtr GetScriptingWrapperOfComponentOfGameObject(GameObject& gameObject, const core::string& className);
}
