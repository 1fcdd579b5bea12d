#pragma once
// Small services over game objects that the scripting bindings and other
// subsystems share: finding a game object by tag and the main camera, turning tag names into
// numbers with the right kind of failure, collecting components over a
// hierarchy, finding a component on an object or its ancestors, the
// transform of a component or game object, one message to every active game
// object, and readable text for an object (its hierarchy path, its name with
// its type). Main thread; the walks follow the transforms' parent and child
// links with a heap stack, so hierarchies thousands of levels deep do not
// deepen the call stack.

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

class Camera;
class GameObject;
class MonoScript;
class Object;
class Transform;
namespace Ozmar
{
    class Component;
    class Type;
}

// The first active game object of the tagged list whose tag is the number,
// in the order they joined the list; tag 0 is never found.
GameObject* FindGameObjectWithTag(uint32_t tag);
// The camera of the first game object tagged "MainCamera" whose camera exists
// and is enabled, in the tagged list's order; null when none.
Camera* FindMainCamera();

// The tag number of a name, -1 for an empty or undefined name: the managed
// exception for the scripting bindings is stored in the slot.
int ExtractTagThrowing(const core::string& name, ScriptingExceptionPtr* exception);
// The same for native callers: the failure is logged as an error with the
// object's identifier attached (0 without an object).
int ExtractTagErroringObject(const core::string& name, Object* context);

// Appends, depth-first in pre-order, the components derived from the type
// of each visited game object that is active in the hierarchy (or of every
// one when includeInactive), in list order. A game object without a
// transform ends the descent there.
void GetComponentsInChildren(const GameObject& gameObject, bool includeInactive, const Ozmar::Type* type, dynamic_array<Ozmar::Component*>& result);
// The collection without any activity test; every visited game object has a transform.
template<bool kCheckActive>
void GetComponentsInChildrenImpl(GameObject& gameObject, const Ozmar::Type* type, dynamic_array<Ozmar::Component*>& result);

// The first component derived from the type on the game object, then on its
// ancestors up to the root; null when none or without a transform.
Ozmar::Component* FindAncestorComponentImpl(GameObject& gameObject, const Ozmar::Type* type);

// For MonoBehaviour exactly: the first script host in list order whose
// managed instance is of the script's class or derives from it; null
// without a script or its class. Any other type: the component of that type.
Ozmar::Component* GetComponentWithScript(const GameObject& gameObject, const Ozmar::Type* type, MonoScript* script);

// A component's game object's transform, or a game object's; null otherwise.
Transform* GetTransformFromComponentOrGameObject(const Object* object);

// The message to every live game object active in the hierarchy. The
// identifiers are collected first: game objects created meanwhile get
// nothing, destroyed ones are skipped.
void SendMessageToEveryone(const MessageIdentifier& message, MessageData data);

// The transform names from the root down to the object's game object joined
// with "/"; empty for null, other objects and game objects without a transform.
core::string GetSceneHierarchyPath(const Object* object);
// "Scene hierarchy path \"<path>\"", or empty when the path is.
core::string GetSceneHierarchyPathDescriptive(const Object* object);
// "null", or "<name> (<type>)": the script's full class name for a managed
// host with a managed reference, else "OzmarEngine.<native class>".
core::string OzmarObjectToString(Object* object);
