#pragma once
// Native halves of the script-callable Transform operations; their internal
// calls unwrap the arguments and call these. Main thread only.

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

class Transform;

namespace TransformBindings
{
    // "OzmarEngine.Transform::Internal_LookAt_Injected"
    void Internal_LookAt(Transform* transform, const Vector3f& worldPosition, const Vector3f& worldUp);
    // "OzmarEngine.Transform::GetChild": null and "Transform child out of bounds" outside 0..count-1.
    Transform* GetChild(Transform* transform, int index, ScriptingExceptionPtr* exceptionOut);
    // "OzmarEngine.Transform::DetachChildren"
    void DetachChildren(Transform* transform);
    // "OzmarEngine.Transform::internal_getHierarchyCount"
    int GetHierarchyCount(Transform* transform);
    // "OzmarEngine.Transform::internal_getHierarchyCapacity"
    int GetHierarchyCapacity(Transform* transform);
    // "OzmarEngine.Transform::internal_setHierarchyCapacity": never below the count.
    void SetHierarchyCapacity(Transform* transform, int capacity);
    // "OzmarEngine.Transform::SetParent"
    bool SetParent(Transform* transform, Transform* parent, bool worldPositionStays);
    // "OzmarEngine.Transform::IsChildOf"
    bool Internal_IsChildOrSameTransform(Transform& transform, Transform& other);
}

struct _MonoObject;

// "OzmarEngine.Transform::get_position_Injected" and "set_position_Injected":
// the world position; a receiver without a native transform raises a null
// reference exception.
void Transform_CUSTOM_get_position_Injected(_MonoObject* self, Vector3f* position);
void Transform_CUSTOM_set_position_Injected(_MonoObject* self, const Vector3f* position);

void RegisterTransformPositionBindings();
