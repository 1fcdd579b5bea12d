#pragma once
// The engine half of the script calls that list every loaded object of a
// type: which objects each search mode returns, in ascending instance
// identifier order, as a new managed array of the requested class. Main
// thread (the bindings check it).

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

namespace Scripting
{
    enum FindMode
    {
        kFindIncludingAssets = 0, // everything but editor-only objects, assets and inactive objects included
        kFindActiveSceneObjects = 1, // no assets; objects of game objects only when those are active
        kFindAnything = 2, // editor-only objects too
    };

    // The wrappers of the objects found, as an array of the type's class;
    // null, with a logged error, for a type that is not an engine object type.
    ScriptingArrayPtr FindObjectsOfType(ScriptingSystemTypeObjectPtr type, FindMode mode);
}
