#pragma once
// Editing operations on animation curves: tangents from neighbouring keys
// (smooth, looping, linear), loop frames, quaternion hemisphere continuity,
// moving keys; and restructuring without changing the shape: in-between keys
// (Hermite and weighted Bezier splits), clipping a time range, converting
// weighted segments to sampled Hermite keys, and merging per-component float
// curves into one vector or rotation curve.
//
// Indices are the caller's to check (the script bindings do); refusals are
// reported by return values and nothing is logged.

#include "Runtime/Math/AnimationCurve.h"

// Tangents and key editing

// Smooth tangent of one key: both slopes become ((1 + bias) / 2) * incoming
// secant + ((1 - bias) / 2) * outgoing secant; the end keys take their one
// secant. A secant across less than 0.00001 counts as 0 (ends excepted).
void RecalculateSplineSlope(AnimationCurve& curve, int index, float bias = 0.0f);
// float and Quaternionf.
template<class T>
void RecalculateSplineSlopeT(AnimationCurveTpl<T>& curve, int index, float bias = 0.0f);
// As if the last key repeated the first; weights are kept.
template<class T>
void RecalculateSplineSlopeLoop(AnimationCurveTpl<T>& curve, int index, float bias = 0.0f);
// The straight line from key index to index + 1. Leaves the caches alone:
// callers that evaluate afterwards call InvalidateCache.
template<class T>
void RecalculateSplineSlopeLinear(AnimationCurveTpl<T>& curve, int index);
void RecalculateSplineSlopeLinear(AnimationCurve& curve);

// -1 (nothing smoothed) when a key has that time.
int AddKeySmoothTangents(AnimationCurve& curve, float time, float value);
// Appends a copy of the first key at the time and smooths both loop ends.
template<class T>
void AddLoopingFrame(AnimationCurveTpl<T>& curve, float time);
template<class T>
bool IsWeightedCurve(const AnimationCurveTpl<T>& curve);

// Puts every key on the hemisphere of its predecessor (the first key
// follows the last), then smooths all tangents.
void EnsureQuaternionContinuityAndRecalculateSlope(AnimationCurveQuat& curve);
void EnsureQuaternionContinuityLoopFrame(AnimationCurveQuat& curve);
// Zero when |dt| <= 0.00001.
Quaternionf SafeDeltaDivide(const Quaternionf& q, float dt);

// Moves key index to key's time with key's value, slopes and weights. A time
// within 0.00001 of a neighbour keeps the old time; so does a time already
// taken. Returns the key's new index.
int MoveCurveKey(AnimationCurve& curve, int index, const Keyframe& key);

// In-between keys, clipping, conversion and combining

// The key nearest to t (ties go to the earlier key); -1 without keys.
template<class T>
int FindClipKey(const AnimationCurveTpl<T>& curve, float t);
// Key at t on an unweighted segment. Writes time, value and slopes only:
// callers preset out to a default key.
template<class T>
void HermiteCalculateInbetweenKey(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float t, KeyframeTpl<T>& out);
// Key at t on a weighted segment, and the neighbours with their weights
// shortened so that the two halves evaluate like the whole.
template<class T>
void BezierCalculateInbetweenKey(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float t, KeyframeTpl<T>& outKey,
    KeyframeTpl<T>& outLhs, KeyframeTpl<T>& outRhs);
// Inserts a shape-preserving key at t and returns its index; -1 when the
// curve has no keys or t lies within 0.000002 of the keys of its segment.
// A cache passed in is left reset.
template<class T>
int AddInbetweenKey(AnimationCurveTpl<T>& curve, float t, typename AnimationCurveTpl<T>::Cache* cache = nullptr);
// dst becomes src between start and end with exact end keys, shifted so that
// start is time 0; dst's wrap modes are left alone. False (dst unchanged) for
// an empty or non-finite src or a clamped range of at most 0.001.
template<class T>
bool ClipAnimationCurve(const AnimationCurveTpl<T>& src, AnimationCurveTpl<T>& dst, float start, float end);
// Appends to dst a version of src whose weighted segments are sampled on
// whole frames of the rate; false (dst unchanged) when src has none.
// Evaluates src through its own cache.
template<class T>
bool ConvertToHermiteCurve(const AnimationCurveTpl<T>& src, AnimationCurveTpl<T>& dst, float sampleRate);
// Merges a float curve into one component (0 = x ...) of a Vector3f or
// Quaternionf curve; called once per component, component 0 first.
template<class T>
void CombineCurve(const AnimationCurve& curve, int component, AnimationCurveTpl<T>& combined, const T& defaultValue);
