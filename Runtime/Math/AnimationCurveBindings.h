#pragma once
// The native side of the script class AnimationCurve (float curves). Its
// internal calls are "OzmarEngine.AnimationCurve::" + the member name; the
// glue resolves the script object to its curve, and raises any exception a
// function stored in its slot once the function returns.

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

#include <stddef.h>

namespace AnimationCurveBindings
{
    // A curve on the engine heap with the given keys (see SetKeys); lives
    // until Internal_Destroy.
    AnimationCurve* Internal_Create(const dynamic_array<Keyframe>& keys);
    // Null is ignored.
    void Internal_Destroy(AnimationCurve* curve);
    // The same object, or equal keys (float comparison, so NaN never equals),
    // stored wrap modes and rotation order. False when either is null.
    bool Internal_Equals(const AnimationCurve* a, const AnimationCurve* b);

    int AddKeySmoothTangents(AnimationCurve& curve, float time, float value);
    // The key's new index; 0 and an exception when index is out of range.
    int MoveKey(AnimationCurve& curve, int index, const Keyframe& key, ScriptingExceptionPtr* exception);
    void RemoveKey(AnimationCurve& curve, int index, ScriptingExceptionPtr* exception);
    // A copy of the keys without invalid ones, sorted by time (duplicates stay).
    void SetKeys(AnimationCurve& curve, const dynamic_array<Keyframe>& keys);
    // Refers to the curve's storage without owning it; valid until the next edit.
    dynamic_array<Keyframe> GetKeys(AnimationCurve& curve);
    // A default key and an exception when index is out of range.
    Keyframe GetKey(const AnimationCurve& curve, int index, ScriptingExceptionPtr* exception);
    void SmoothTangents(AnimationCurve& curve, int index, float weight, ScriptingExceptionPtr* exception);
}

// The internal calls of "OzmarEngine.AnimationCurve" (the script object's
// first field holds its curve; a receiver without one raises a null
// reference exception).
void RegisterAnimationCurveBindings();
