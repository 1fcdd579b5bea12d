#pragma once
// Cloning: a live copy of any engine object. An asset is copied alone; a game
// object, or a component on one, is copied with its whole transform
// hierarchy (every descendant game object and every component on each).
// References among the copied objects are redirected to their copies,
// references to anything else keep their targets, and the copies are then
// awoken as if just loaded.
//
// Three phases, each callable on its own: produce (under the object-creation
// lock, every clone made empty and the transform blocks copied block to
// block; the result is the source-to-clone identifier table), copy (every
// other object streamed through one memory buffer into its clone and its
// references remapped through the table) and awake (every clone through one
// awake queue). Main thread only.

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/vector_map.h"

#include <functional>
#include <utility>

class Object;
class Transform;

// Source instance identifier to clone instance identifier, sorted by source
// after the produce phase. Lives for one public call.
typedef vector_map<int, int, std::less<int>, stl_allocator<std::pair<int, int>, kMemTempAllocId, 16> > TempRemapTable;

// The clone, or null when it was destroyed during its own awake.
Object* CloneObject(Object& source);
// A persistent parent is refused with an error and the clone is a root.
// worldPositionStays keeps the source's world pose under the parent; else
// its local values now apply relative to the parent.
Object* CloneObject(Object& source, Transform& parent, bool worldPositionStays);
// The clone placed at the world position and rotation.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// A parent whose game object is being destroyed, or a persistent parent, is
// refused with an error and the clone is a root.
Object* InstantiateObject(Object& source, Transform& parent, const Vector3f& position, const Quaternionf& rotation);

// The phases.
// The clone of source after the produce and copy phases: no name suffix, no
// placement, not awoken.
Object* CloneObjectImpl(Object* source, Transform* parent, TempRemapTable& remappedPtrs);
// Fills the table with the pairs of every object copied with source.
void CollectAndProduceClonedIsland(Object& source, Transform* parent, TempRemapTable& remappedPtrs);
// Copies root's subtree into parent's block (as parent's last child) or into
// a new block of its own, producing every game object and component on it.
void CollectAndProduceGameObjectHierarchy(Transform& root, Transform* parent, TempRemapTable& remappedPtrs);
// An empty, registered object of source's exact type; no field is copied.
Object* ProduceClone(Object& source);
// Gives the clone's transform the source's world pose (and world rectangle
// for a rect transform) without telling anyone; nothing unless both have one.
void CopyWorldSpaceTransformDataWithoutNotifications(Object* source, Object* clone);
// Awakes every clone of the table; *clone becomes null when it was destroyed
// meanwhile, and for a transform follows a replacement made during the awake.
void AwakeAndActivateClonedObjects(Object** clone, const TempRemapTable& remappedPtrs);
// The placing form: the clone with its name suffix, at the world pose, not awoken.
Object* InstantiateObject(Object& source, Transform* parent, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& remappedPtrs);
