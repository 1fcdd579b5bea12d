#include "Runtime/Mono/MonoNativeStructs.h"

// The managed classes lay their fields out exactly so; a change here must
// change them too.
static_assert(sizeof(ScriptingObjectPtr) == 8, "a reference field is one pointer");

const size_t MonoAnimationEvent::kReferenceOffsets[4] = {
    offsetof(MonoAnimationEvent, functionName),
    offsetof(MonoAnimationEvent, data),
    offsetof(MonoAnimationEvent, objectReferenceParameter),
    offsetof(MonoAnimationEvent, stateSender),
};
static_assert(offsetof(MonoAnimationEvent, functionName) == 8 && offsetof(MonoAnimationEvent, data) == 16, "AnimationEvent layout");
static_assert(offsetof(MonoAnimationEvent, objectReferenceParameter) == 24 && offsetof(MonoAnimationEvent, stateSender) == 48, "AnimationEvent layout");
static_assert(offsetof(MonoAnimationEvent, animatorStateInfo) == 56 && sizeof(MonoAnimationEvent) == 104, "AnimationEvent layout");

const size_t MonoCollision::kReferenceOffsets[4] = {
    offsetof(MonoCollision, rigidbody),
    offsetof(MonoCollision, collider),
    offsetof(MonoCollision, reusedContacts),
    offsetof(MonoCollision, legacyContacts),
};
static_assert(offsetof(MonoCollision, rigidbody) == 24 && offsetof(MonoCollision, collider) == 32, "Collision layout");
static_assert(offsetof(MonoCollision, reusedContacts) == 48 && offsetof(MonoCollision, legacyContacts) == 56, "Collision layout");
static_assert(sizeof(MonoCollision) == 64, "Collision layout");

const size_t ScriptingCollision2D::kReferenceOffsets[2] = {
    offsetof(ScriptingCollision2D, sharedContacts),
    offsetof(ScriptingCollision2D, ownContacts),
};
static_assert(offsetof(ScriptingCollision2D, sharedContacts) == 32 && offsetof(ScriptingCollision2D, ownContacts) == 40, "Collision2D layout");
static_assert(sizeof(ScriptingCollision2D) == 48, "Collision2D layout");
