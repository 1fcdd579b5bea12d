#pragma once
// Destroying objects at once the way scripts and the engine's own clean-up
// do. A component is deactivated (when its game object is active), told it
// will be destroyed, detached and deleted; a game object takes its whole
// transform hierarchy along: the hierarchy is deactivated as a whole, every
// game object and component in it is notified (and marked being destroyed)
// and then everything is deleted bottom-up in batches of at most 256 under
// one hold of the object-creation lock each.
//
// Destructions that would break the engine's state are refused with a
// logged error and change nothing: during physics and animation callbacks,
// a second destruction of the same object, while a hierarchy is being
// activated or deactivated, a transform alone, a component that others
// require, an asset bundle. Hierarchies read from files can be thousands of
// levels deep: the walks here keep their own stacks. Main thread only.

#include "Runtime/Core/Containers/String.h"

#include <stddef.h>

class GameObject;
class Object;
struct BatchDelete;

namespace Ozmar
{
    class Component;
    class Type;
}

// CanDestroyObject, then the destruction when it allows. forceDestroy skips
// only the test whether other components depend on a component (joint breaks
// and tile clean-up pass true; scripts and delayed destruction false).
void DestroyObjectHighLevel(Object* object, bool forceDestroy = false);
// False, with the refusal logged as an error, when the object may not be
// destroyed now; null may.
bool CanDestroyObject(Object* object, bool forceDestroy);
// The destruction without the refusal rules; null does nothing.
void DestroyObjectHighLevel_Internal(Object* object, bool forceDestroy);

// The steps of destroying a game object's hierarchy.
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Depth-first from the game object: marks each game object being destroyed,
// tells its components and adds its component count plus 1 to count. A game
// object in the middle of activation is skipped with its descendants.
void PreDestroyRecursive(GameObject& gameObject, size_t* count);
// Bottom-up: every child's game object first, then the components in list
// order, then the game object. A game object in the middle of activation is
// left alive with its descendants.
void DestroyGameObjectRecursive(GameObject& gameObject, BatchDelete& batch);
// A persistent object is first detached from its file (its data dropped).
void AddToBatchDeleteAndMakeUnpersistent(Object& object, BatchDelete& batch);

// Whether the component may leave its game object; reason (optional)
// receives why not, or an empty string. A transform is replaced by a plain
// transform, so components needing only that do not hold a derived one.
bool CanRemoveComponent(Ozmar::Component& component, core::string* reason);
// The same when a component of the replacement type (may be null) takes its
// place: a dependency on the component is harmless while another component
// of exactly its kind remains, or when the replacement satisfies it.
bool CanReplaceComponent(Ozmar::Component& component, const Ozmar::Type* replacement, core::string* reason);
// False, with an error naming the object, for an object whose hide flags
// forbid destruction (64); true otherwise and for null.
bool CheckAllowDestruction(Object* object);

