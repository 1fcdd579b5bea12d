#include "Runtime/Transform/ScriptBindings/TransformBindings.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/Marshalling/OzmarObjectMarshallers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Transform/Transform.h"

#include <math.h>

namespace TransformBindings
{
    void Internal_LookAt(Transform* transform, const Vector3f& worldPosition, const Vector3f& worldUp)
    {
        const Vector3f position = transform->GetPosition();
        const Vector3f forward(worldPosition.x - position.x, worldPosition.y - position.y, worldPosition.z - position.z);
        Quaternionf rotation = Quaternionf::identity();
        if (!LookRotationToQuaternion(forward, worldUp, &rotation))
        {
            const float length = sqrtf(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
            if (length <= 0.00001f)
                return;
            Matrix3x3f turn;
            turn.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), Vector3f(forward.x / length, forward.y / length, forward.z / length));
            MatrixToQuaternion(turn, rotation);
        }
        transform->SetRotation(rotation);
    }

    Transform* GetChild(Transform* transform, int index, ScriptingExceptionPtr* exceptionOut)
    {
        if (index >= 0 && index < transform->GetChildrenCount())
            return &transform->GetChild(index);
        *exceptionOut = Scripting::CreateOzmarException("Transform child out of bounds");
        return nullptr;
    }

    void DetachChildren(Transform* transform)
    {
        while (transform->GetChildrenCount() > 0)
        {
            if (!transform->GetChild(0).SetParent(nullptr, Transform::kKeepWorldPose))
                return;
        }
    }

    int GetHierarchyCount(Transform* transform)
    {
        return int(transform->GetHierarchyCount());
    }

    int GetHierarchyCapacity(Transform* transform)
    {
        return int(transform->GetHierarchyCapacity());
    }

    void SetHierarchyCapacity(Transform* transform, int capacity)
    {
        const int count = int(transform->GetHierarchyCount());
        if (capacity < count)
        {
            DebugStringToFile(Format("Changing desired transform hierarchy capacity (%i) to the current transform count (%i)", capacity, count),
                __FILE__, __LINE__, -1, kScriptingWarning, transform->GetInstanceID());
            capacity = count;
        }
        transform->SetHierarchyCapacity(size_t(capacity));
    }

    bool SetParent(Transform* transform, Transform* parent, bool worldPositionStays)
    {
        return transform->SetParent(parent, worldPositionStays ? Transform::kKeepWorldPose : Transform::kKeepLocalPose);
    }

    bool Internal_IsChildOrSameTransform(Transform& transform, Transform& other)
    {
        return IsChildOrSameTransform(&transform, &other);
    }
}

namespace
{
    // Raises, and so does not return, for a receiver without a transform.
    Transform& ReceiverTransform(_MonoObject* self)
    {
        Transform* const transform = Marshalling::NativeOfWrapper<Transform>(ScriptingObjectPtr(self));
        if (transform == nullptr)
            Scripting::RaiseNullExceptionObject(ScriptingObjectPtr(self));
        return *transform;
    }
}

void Transform_CUSTOM_get_position_Injected(_MonoObject* self, Vector3f* position)
{
    *position = ReceiverTransform(self).GetPosition();
}

void Transform_CUSTOM_set_position_Injected(_MonoObject* self, const Vector3f* position)
{
    ReceiverTransform(self).SetPosition(*position);
}

void RegisterTransformPositionBindings()
{
    scripting_add_internal_call("OzmarEngine.Transform::get_position_Injected", reinterpret_cast<const void*>(&Transform_CUSTOM_get_position_Injected));
    scripting_add_internal_call("OzmarEngine.Transform::set_position_Injected", reinterpret_cast<const void*>(&Transform_CUSTOM_set_position_Injected));
}
