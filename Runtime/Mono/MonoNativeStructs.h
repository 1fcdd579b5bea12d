#pragma once
// Native mirrors of the managed objects handed to scripts as message
// arguments: each field at the offset the managed class has it after the
// object header, references 8 bytes wide and 8-aligned. Each mirror lists
// the offsets of its reference fields, which a copy into a managed object
// stores through the write barrier (CreateScriptingObjectFromNativeStruct).

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stddef.h>
#include <stdint.h>

// OzmarEngine.AnimationEvent: the argument of an animation event.
struct MonoAnimationEvent
{
    float time;
    ScriptingStringPtr functionName;
    ScriptingStringPtr data;
    ScriptingObjectPtr objectReferenceParameter;
    float floatParameter;
    int32_t intParameter;
    int32_t messageOptions;
    int32_t source; // 0 none, 1 a legacy animation state, 2 an animator
    ScriptingObjectPtr stateSender;
    int32_t animatorStateInfo[9]; // copied byte for byte
    int32_t animatorClipInstanceID;
    float animatorClipWeight;

    static const size_t kReferenceOffsets[4];
};

// OzmarEngine.Collision: the argument of a 3D collision message.
struct MonoCollision
{
    Vector3f impulse;
    Vector3f relativeVelocity;
    ScriptingObjectPtr rigidbody;
    ScriptingObjectPtr collider;
    int32_t contactCount;
    ScriptingArrayPtr reusedContacts;
    ScriptingArrayPtr legacyContacts;

    static const size_t kReferenceOffsets[4];
};

// OzmarEngine.Collision2D: the argument of a 2D collision message.
struct ScriptingCollision2D
{
    int32_t colliderInstanceID;
    int32_t otherColliderInstanceID;
    int32_t rigidbodyInstanceID;
    int32_t otherRigidbodyInstanceID;
    Vector2f relativeVelocity;
    int32_t enabled;
    int32_t contactCount;
    ScriptingArrayPtr sharedContacts;
    ScriptingArrayPtr ownContacts;

    static const size_t kReferenceOffsets[2];
};
