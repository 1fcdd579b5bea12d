#pragma once
// A script method called by name on every script component of a game object
// (a message), of it and its ancestors (upwards) or of it and its descendants
// (a broadcast), each through the script component's checked invocation,
// which also passes the optional value. The result says whether any receiver
// was called. Receivers may destroy or rearrange what is being walked: game
// objects are looked up again by identifier after every call, and a
// broadcast copies each child list right after that object's own message.
// Main thread.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

class GameObject;

namespace Scripting
{
    // False for an inactive game object, which receives nothing.
    bool SendScriptingMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
    bool SendScriptingMessageUpwards(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
    // Depth first, children in order.
    bool BroadcastScriptingMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);

    // The options change nothing.
    bool SendScriptingMessage(GameObject& gameObject, const core::string& methodName, ScriptingObjectPtr value, int options);
    bool SendScriptingMessageUpwards(GameObject& gameObject, const core::string& methodName, ScriptingObjectPtr value, int options);
    bool BroadcastScriptingMessage(GameObject& gameObject, const core::string& methodName, ScriptingObjectPtr value, int options);
}
