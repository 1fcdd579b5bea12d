#include "Runtime/Math/AnimationCurveUtility.h"

#include <cmath>
#include <stdint.h>

// In this file: tangents and key editing; then in-between keys, clipping,
// Hermite conversion and combining.

namespace
{
    const float kSteppedTangent = std::numeric_limits<float>::infinity();

    template<class T>
    T ZeroCurveValue()
    {
        return CurveValueTraits<T>::Splat(0.0f);
    }

    template<class T>
    T SecantOrZero(const T& delta, float dt)
    {
        if (Abs(dt) > 0.00001f)
            return delta / dt;
        return ZeroCurveValue<T>();
    }

    template<class T>
    bool HasFiniteRange(const AnimationCurveTpl<T>& curve)
    {
        const std::pair<float, float> range = curve.GetRange();
        return IsFinite(range.first) && IsFinite(range.second);
    }

    // Equal values and level tangents: every point of the segment is the same.
    template<class T>
    bool IsFlatSegment(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs)
    {
        typedef CurveValueTraits<T> Traits;
        for (int c = 0; c < Traits::kComponents; ++c)
        {
            if (Traits::Get(lhs.value, c) != Traits::Get(rhs.value, c) || Traits::Get(lhs.outSlope, c) != 0.0f || Traits::Get(rhs.inSlope, c) != 0.0f)
                return false;
        }
        return true;
    }

    // Beyond 0.00001 of the segment's length before or after it, an
    // in-between key is the nearer end's value, held.
    const float kOutsideSegmentBefore = -0.00001f;
    const float kOutsideSegmentAfter = 1.00001f;

    // Whole frames are counted in 64 bits and kept well inside its range, so
    // absurd key times cost time, never undefined conversions.
    int64_t FrameNumber(float frame)
    {
        const float limit = 9.0e18f;
        if (frame > limit)
            frame = limit;
        if (frame < -limit)
            frame = -limit;
        return static_cast<int64_t>(frame);
    }
}

// Tangents and key editing

void RecalculateSplineSlope(AnimationCurve& curve, int index, float bias)
{
    RecalculateSplineSlopeT(curve, index, bias);
}

template<class T>
void RecalculateSplineSlopeT(AnimationCurveTpl<T>& curve, int index, float bias)
{
    const int count = curve.GetKeyCount();
    if (count <= 1)
        return;

    KeyframeTpl<T>& key = curve.GetKey(index);
    if (index == 0)
    {
        // One-sided, without tolerance: equal end times give an infinite slope.
        const KeyframeTpl<T>& next = curve.GetKey(1);
        const T slope = (next.value - key.value) / (next.time - key.time);
        key.inSlope = slope;
        key.outSlope = slope;
        key.outWeight = CurveValueTraits<T>::Splat(kCurveDefaultWeight);
    }
    else if (index == count - 1)
    {
        const KeyframeTpl<T>& previous = curve.GetKey(index - 1);
        const T slope = (key.value - previous.value) / (key.time - previous.time);
        key.inSlope = slope;
        key.outSlope = slope;
        key.inWeight = CurveValueTraits<T>::Splat(kCurveDefaultWeight);
    }
    else
    {
        const KeyframeTpl<T>& previous = curve.GetKey(index - 1);
        const KeyframeTpl<T>& next = curve.GetKey(index + 1);
        const T incoming = SecantOrZero(key.value - previous.value, key.time - previous.time);
        const T outgoing = SecantOrZero(next.value - key.value, next.time - key.time);
        const T slope = incoming * ((1.0f + bias) * 0.5f) + outgoing * ((1.0f - bias) * 0.5f);
        key.inSlope = slope;
        key.outSlope = slope;
        key.inWeight = CurveValueTraits<T>::Splat(kCurveDefaultWeight);
        key.outWeight = CurveValueTraits<T>::Splat(kCurveDefaultWeight);
    }
    curve.InvalidateCache();
}

template<class T>
void RecalculateSplineSlopeLoop(AnimationCurveTpl<T>& curve, int index, float bias)
{
    const int count = curve.GetKeyCount();
    if (count <= 1)
        return;

    // The last key repeats the first, so the first key's predecessor is the
    // one before the last, and both ends continue into key 1.
    const int previousIndex = index == 0 ? count - 2 : index - 1;
    const int nextIndex = (index == 0 || index == count - 1) ? 1 : index + 1;
    KeyframeTpl<T>& key = curve.GetKey(index);
    const KeyframeTpl<T>& previous = curve.GetKey(previousIndex);
    const KeyframeTpl<T>& next = curve.GetKey(nextIndex);

    const T incoming = SecantOrZero(key.value - previous.value, key.time - previous.time);
    const T outgoing = SecantOrZero(next.value - key.value, next.time - key.time);
    const T slope = incoming * ((1.0f + bias) * 0.5f) + outgoing * ((1.0f - bias) * 0.5f);
    key.inSlope = slope;
    key.outSlope = slope;
    curve.InvalidateCache();
}

template<class T>
void RecalculateSplineSlopeLinear(AnimationCurveTpl<T>& curve, int index)
{
    if (curve.GetKeyCount() < 2)
        return;
    KeyframeTpl<T>& left = curve.GetKey(index);
    KeyframeTpl<T>& right = curve.GetKey(index + 1);
    const T slope = (left.value - right.value) / (left.time - right.time);
    left.outSlope = slope;
    right.inSlope = slope;
}

void RecalculateSplineSlopeLinear(AnimationCurve& curve)
{
    for (int i = 0; i + 1 < curve.GetKeyCount(); ++i)
        RecalculateSplineSlopeLinear(curve, i);
}

int AddKeySmoothTangents(AnimationCurve& curve, float time, float value)
{
    const int index = curve.AddKey(Keyframe(time, value));
    if (index == -1)
        return -1;
    if (index > 0)
        RecalculateSplineSlope(curve, index - 1, 0.0f);
    RecalculateSplineSlope(curve, index, 0.0f);
    if (index + 1 < curve.GetKeyCount())
        RecalculateSplineSlope(curve, index + 1, 0.0f);
    return index;
}

template<class T>
void AddLoopingFrame(AnimationCurveTpl<T>& curve, float time)
{
    if (curve.GetKeyCount() == 0 || !HasFiniteRange(curve))
        return;

    const KeyframeTpl<T>& first = curve.GetKey(0);
    KeyframeTpl<T> key(time, first.value);
    key.inSlope = first.outSlope;
    key.outSlope = first.outSlope;
    curve.AddKey(key);  // a key already at that time stays as it is

    RecalculateSplineSlopeLoop(curve, 0, 0.0f);
    RecalculateSplineSlopeLoop(curve, curve.GetKeyCount() - 1, 0.0f);
}

template<class T>
bool IsWeightedCurve(const AnimationCurveTpl<T>& curve)
{
    if (curve.GetKeyCount() < 2)
        return false;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        if (curve.GetKey(i).weightedMode != 0)
            return true;
    }
    return false;
}

void EnsureQuaternionContinuityAndRecalculateSlope(AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0 || !HasFiniteRange(curve))
        return;

    Quaternionf previous = curve.GetKey(count - 1).value;
    for (int i = 0; i < count; ++i)
    {
        Quaternionf& value = curve.GetKey(i).value;
        if (Dot(previous, value) < 0.0f)
            value = -value;
        previous = value;
    }
    for (int i = 0; i < count; ++i)
        RecalculateSplineSlopeT(curve, i, 0.0f);
}

void EnsureQuaternionContinuityLoopFrame(AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    if (count <= 1)
        return;
    Quaternionf& last = curve.GetKey(count - 1).value;
    if (Dot(curve.GetKey(count - 2).value, last) < 0.0f)
        last = -last;
    RecalculateSplineSlopeLoop(curve, count - 1, 0.0f);
}

Quaternionf SafeDeltaDivide(const Quaternionf& q, float dt)
{
    return SecantOrZero(q, dt);
}

int MoveCurveKey(AnimationCurve& curve, int index, const Keyframe& key)
{
    const float oldTime = curve.GetKey(index).time;
    curve.RemoveKeys(index, index + 1);

    Keyframe moved = key;
    const int segment = curve.FindIndex(moved.time);
    if (segment >= 0)
    {
        const int count = curve.GetKeyCount();
        const int last = count - 1;
        const auto tooClose = [&](int i) { return Abs(curve.GetKey(i).time - moved.time) < 0.00001f; };
        const bool collides = (segment > 0 && tooClose(segment - 1 < last ? segment - 1 : last))
            || tooClose(segment < last ? segment : last)
            || (segment + 1 < count && tooClose(segment + 1 < last ? segment + 1 : last))
            || tooClose(last);
        if (collides)
            moved.time = oldTime;
    }

    const int added = curve.AddKey(moved);
    if (added != -1)
        return added;

    // The time is taken (exactly a remaining key's): the key goes back to
    // where it was, with its new value, rather than being lost.
    moved.time = oldTime;
    curve.GetArray().insert(curve.GetArray().begin() + index, moved);
    curve.InvalidateCache();
    return index;
}

// In-between keys, clipping, conversion and combining

template<class T>
int FindClipKey(const AnimationCurveTpl<T>& curve, float t)
{
    const int count = curve.GetKeyCount();
    int first = 0;
    int remaining = count;
    while (remaining > 0)
    {
        const int step = remaining / 2;
        const int middle = first + step;
        if (curve.GetKey(middle).time < t)
        {
            first = middle + 1;
            remaining -= step + 1;
        }
        else
        {
            remaining = step;
        }
    }
    if (first == count)
        return count - 1;
    const int before = first > 0 ? first - 1 : 0;
    return Abs(curve.GetKey(before).time - t) > Abs(curve.GetKey(first).time - t) ? first : before;
}

template<class T>
void HermiteCalculateInbetweenKey(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float t, KeyframeTpl<T>& out)
{
    typedef CurveValueTraits<T> Traits;
    if (IsFlatSegment(lhs, rhs))
    {
        out = KeyframeTpl<T>(t, lhs.value);
        return;
    }

    const float dx = rhs.time - lhs.time;
    const float s = (t - lhs.time) / dx;
    if (s < kOutsideSegmentBefore)
    {
        out = KeyframeTpl<T>(t, lhs.value);
        return;
    }
    if (s > kOutsideSegmentAfter)
    {
        out = KeyframeTpl<T>(t, rhs.value);
        return;
    }

    const float s2 = s * s;
    const float s3 = s * s2;
    const float h00 = (s3 + s3) - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;

    T tangent;
    T value;
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        const float p1 = Traits::Get(lhs.value, c);
        const float p2 = Traits::Get(rhs.value, c);
        const float m1 = Traits::Get(lhs.outSlope, c) * dx;
        const float m2 = Traits::Get(rhs.inSlope, c) * dx;
        if (dx > 0.00000017453293f)
            Traits::Get(tangent, c) = ((6.0f * s2 - 6.0f * s) * p1 + (3.0f * s2 - 4.0f * s + 1.0f) * m1 + (3.0f * s2 - 2.0f * s) * m2 + (-6.0f * s2 + 6.0f * s) * p2) / dx;
        else
            Traits::Get(tangent, c) = 5729578.0f;
        Traits::Get(value, c) = h00 * p1 + h10 * m1 + h11 * m2 + h01 * p2;
    }
    HandleSteppedTangent(lhs, rhs, tangent);
    HandleSteppedCurve(lhs, rhs, value);

    out.time = t;
    out.inSlope = tangent;
    out.outSlope = tangent;
    out.value = value;
}

template<class T>
void BezierCalculateInbetweenKey(const KeyframeTpl<T>& lhsIn, const KeyframeTpl<T>& rhsIn, float t, KeyframeTpl<T>& outKey,
    KeyframeTpl<T>& outLhs, KeyframeTpl<T>& outRhs)
{
    typedef CurveValueTraits<T> Traits;
    // The outputs may be the inputs.
    const KeyframeTpl<T> lhs = lhsIn;
    const KeyframeTpl<T> rhs = rhsIn;
    outLhs = lhs;
    outRhs = rhs;

    if (IsFlatSegment(lhs, rhs))
    {
        outKey = lhs;
        outKey.time = t;
        return;
    }

    const float dx = rhs.time - lhs.time;
    const float s = (t - lhs.time) / dx;
    if (s < kOutsideSegmentBefore)
    {
        outKey = KeyframeTpl<T>(t, lhs.value);
        return;
    }
    if (s > kOutsideSegmentAfter)
    {
        outKey = KeyframeTpl<T>(t, rhs.value);
        return;
    }

    T value, tangent, keyInWeight, keyOutWeight, lhsOutWeight, rhsInWeight;
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        const float p1 = Traits::Get(lhs.value, c);
        const float p2 = Traits::Get(rhs.value, c);
        const float m1 = Traits::Get(lhs.outSlope, c) * dx;
        const float m2 = Traits::Get(rhs.inSlope, c) * dx;
        const float w1 = (lhs.weightedMode & kKeyWeightedOut) != 0 ? Traits::Get(lhs.outWeight, c) : kCurveDefaultWeight;
        const float w2 = (rhs.weightedMode & kKeyWeightedIn) != 0 ? Traits::Get(rhs.inWeight, c) : kCurveDefaultWeight;

        if (IsSteppedSlope(m1) || IsSteppedSlope(m2))
        {
            Traits::Get(value, c) = p1;
            Traits::Get(keyInWeight, c) = 0.0f;
            Traits::Get(keyOutWeight, c) = 0.0f;
            Traits::Get(lhsOutWeight, c) = 0.0f;
            Traits::Get(rhsInWeight, c) = 0.0f;
            Traits::Get(tangent, c) = kSteppedTangent;
            continue;
        }

        // De Casteljau at the parameter of s, on the values and on the
        // normalised times (control abscissae 0, w1, 1 - w2, 1).
        const float control1 = p1 + m1 * w1;
        const float control2 = p2 - m2 * w2;
        const float u = BezierExtractU(s, w1, 1.0f - w2);
        const float v = 1.0f - u;

        const float q0 = p1 * v + control1 * u;
        const float q1 = control1 * v + control2 * u;
        const float q2 = control2 * v + p2 * u;
        const float r0 = q0 * v + q1 * u;
        const float r1 = q1 * v + q2 * u;
        const float split = r0 * v + r1 * u;

        const float a0 = w1 * u;
        const float a1 = w1 * v + (1.0f - w2) * u;
        const float a2 = (1.0f - w2) * v + u;
        const float b0 = a0 * v + a1 * u;
        const float b1 = a1 * v + a2 * u;

        Traits::Get(value, c) = split;
        Traits::Get(tangent, c) = (r1 - r0) / (b1 - b0);
        Traits::Get(keyInWeight, c) = (s - b0) / s;
        Traits::Get(keyOutWeight, c) = (b1 - s) / (1.0f - s);
        Traits::Get(lhsOutWeight, c) = a0 / s;
        Traits::Get(rhsInWeight, c) = (1.0f - a2) / (1.0f - s);
    }

    outKey.time = t;
    outKey.weightedMode = kKeyWeightedBoth;
    outKey.value = value;
    outKey.inSlope = tangent / dx;
    outKey.outSlope = tangent / dx;
    outKey.inWeight = keyInWeight;
    outKey.outWeight = keyOutWeight;

    if ((outLhs.weightedMode & kKeyWeightedOut) == 0)
    {
        outLhs.outWeight = CurveValueTraits<T>::Splat(kCurveDefaultWeight);
        outLhs.weightedMode |= kKeyWeightedOut;
    }
    if ((outRhs.weightedMode & kKeyWeightedIn) == 0)
    {
        outRhs.inWeight = CurveValueTraits<T>::Splat(kCurveDefaultWeight);
        outRhs.weightedMode |= kKeyWeightedIn;
    }
    outLhs.outWeight = lhsOutWeight;
    outRhs.inWeight = rhsInWeight;

    HandleSteppedCurve(lhs, rhs, outKey.value);
}

template<class T>
int AddInbetweenKey(AnimationCurveTpl<T>& curve, float t, typename AnimationCurveTpl<T>::Cache* cache)
{
    typename AnimationCurveTpl<T>::Cache localCache;
    typename AnimationCurveTpl<T>::Cache& hint = cache != nullptr ? *cache : localCache;

    const int count = curve.GetKeyCount();
    // Without keys there is no shape to keep, nor a value to copy.
    if (count == 0)
        return -1;
    if (count < 2)
    {
        const int index = curve.AddKey(KeyframeTpl<T>(t, curve.GetKey(0).value));
        hint.Invalidate();
        return index;
    }

    const int segment = curve.FindIndex(hint, t);
    hint.segmentIndex = segment;
    hint.segmentStart = curve.GetKey(segment).time;
    if (Abs(t - curve.GetKey(segment).time) <= 0.000002f || Abs(t - curve.GetKey(segment + 1).time) <= 0.000002f)
        return -1;

    KeyframeTpl<T> key;
    KeyframeTpl<T>& lhs = curve.GetKey(segment);
    KeyframeTpl<T>& rhs = curve.GetKey(segment + 1);
    if (IsWeightedSegment(lhs, rhs))
        BezierCalculateInbetweenKey(lhs, rhs, t, key, lhs, rhs);
    else
        HermiteCalculateInbetweenKey(lhs, rhs, t, key);

    const int index = curve.AddKey(key);
    hint.Invalidate();
    return index;
}

template<class T>
bool ClipAnimationCurve(const AnimationCurveTpl<T>& src, AnimationCurveTpl<T>& dst, float start, float end)
{
    const int count = src.GetKeyCount();
    if (count == 0 || !HasFiniteRange(src))
        return false;

    const std::pair<float, float> range = src.GetRange();
    const float clampedStart = start < range.first ? range.first : (start < range.second ? start : range.second);
    const float clampedEnd = end < range.first ? range.first : (end < range.second ? end : range.second);
    if (Abs(clampedStart - clampedEnd) <= 0.001f)
        return false;

    int firstKey = FindClipKey(src, clampedStart);
    int lastKey = FindClipKey(src, clampedEnd);
    const float startDistance = Abs(clampedStart - src.GetKey(firstKey).time);
    const float endDistance = Abs(clampedEnd - src.GetKey(lastKey).time);
    if (firstKey > 0 && src.GetKey(firstKey).time - clampedStart > 0.001f)
        --firstKey;
    if (lastKey < count - 1 && clampedEnd - src.GetKey(lastKey).time > 0.001f)
        ++lastKey;

    typename AnimationCurveTpl<T>::KeyframeContainer& keys = dst.GetArray();
    keys.reserve(static_cast<size_t>(lastKey > firstKey ? lastKey - firstKey : 0) + 3);
    const KeyframeTpl<T>* copyBegin = src.GetArray().begin() + firstKey;
    keys.assign(copyBegin, lastKey >= firstKey ? src.GetArray().begin() + lastKey + 1 : copyBegin);
    dst.StripInvalidKeys();
    dst.InvalidateCache();

    if (startDistance > 0.001f && dst.GetKeyCount() >= 2)
    {
        KeyframeTpl<T> key, outLhs, outRhs;
        if (IsWeightedSegment(dst.GetKey(0), dst.GetKey(1)))
        {
            BezierCalculateInbetweenKey(dst.GetKey(0), dst.GetKey(1), clampedStart, key, outLhs, outRhs);
            dst.GetKey(0) = key;
            dst.GetKey(1) = outRhs;
        }
        else
        {
            HermiteCalculateInbetweenKey(dst.GetKey(0), dst.GetKey(1), clampedStart, key);
            dst.GetKey(0) = key;
        }
    }
    if (endDistance > 0.001f && dst.GetKeyCount() >= 2)
    {
        const int last = dst.GetKeyCount() - 1;
        KeyframeTpl<T> key, outLhs, outRhs;
        if (IsWeightedSegment(dst.GetKey(last - 1), dst.GetKey(last)))
        {
            BezierCalculateInbetweenKey(dst.GetKey(last - 1), dst.GetKey(last), clampedEnd, key, outLhs, outRhs);
            dst.GetKey(last - 1) = outLhs;
            dst.GetKey(last) = key;
        }
        else
        {
            HermiteCalculateInbetweenKey(dst.GetKey(last - 1), dst.GetKey(last), clampedEnd, key);
            dst.GetKey(last) = key;
        }
    }

    // The requested start, not the clamped one, becomes time 0.
    for (int i = 0; i < dst.GetKeyCount(); ++i)
        dst.GetKey(i).time -= start;
    dst.InvalidateCache();

    return dst.GetKeyCount() > 0 && HasFiniteRange(dst);
}

template<class T>
bool ConvertToHermiteCurve(const AnimationCurveTpl<T>& src, AnimationCurveTpl<T>& dst, float sampleRate)
{
    const int count = src.GetKeyCount();
    if (count < 2)
        return false;

    typename AnimationCurveTpl<T>::KeyframeContainer& keys = dst.GetArray();
    bool converting = false;
    for (int i = 0; i + 1 < count; ++i)
    {
        const KeyframeTpl<T>& left = src.GetKey(i);
        const KeyframeTpl<T>& right = src.GetKey(i + 1);
        if (!IsWeightedSegment(left, right))
        {
            if (converting)
                keys.push_back(right);
            continue;
        }

        if (!converting)
        {
            for (int k = 0; k < i; ++k)
                keys.push_back(src.GetKey(k));
            KeyframeTpl<T> start(left.time, left.value);
            start.inSlope = left.inSlope;
            keys.push_back(start);
        }

        const float firstFrame = std::floor(left.time * sampleRate + 0.5f) + 1.0f;
        const float endFrame = std::floor(right.time * sampleRate + 0.5f);
        if (IsFinite(firstFrame) && IsFinite(endFrame))
        {
            const int64_t endNumber = FrameNumber(endFrame);
            for (int64_t frame = FrameNumber(firstFrame); frame < endNumber; ++frame)
            {
                const float time = static_cast<float>(frame) / sampleRate;
                keys.push_back(KeyframeTpl<T>(time, src.Evaluate(time)));
                RecalculateSplineSlopeLinear(dst, dst.GetKeyCount() - 2);
            }
        }

        KeyframeTpl<T> finish(right.time, right.value);
        finish.outSlope = right.outSlope;
        keys.push_back(finish);
        RecalculateSplineSlopeLinear(dst, dst.GetKeyCount() - 2);
        converting = true;
    }
    if (converting)
        dst.InvalidateCache();
    return converting;
}

template<class T>
void CombineCurve(const AnimationCurve& curve, int component, AnimationCurveTpl<T>& combined, const T& defaultValue)
{
    typedef CurveValueTraits<T> Traits;
    // A component the value type does not have would write past the value.
    if (component < 0 || component >= Traits::kComponents)
        return;

    if (component == 0)
    {
        combined.SetPreInfinity(curve.GetPreInfinity());
        combined.SetPostInfinity(curve.GetPostInfinity());
    }

    const int curveCount = curve.GetKeyCount();
    if (combined.GetKeyCount() == 0)
    {
        for (int i = 0; i < curveCount; ++i)
        {
            const Keyframe& source = curve.GetKey(i);
            KeyframeTpl<T> key(source.time, defaultValue);
            key.weightedMode = source.weightedMode;
            Traits::Get(key.value, component) = source.value;
            Traits::Get(key.inSlope, component) = source.inSlope;
            Traits::Get(key.outSlope, component) = source.outSlope;
            Traits::Get(key.inWeight, component) = source.inWeight;
            Traits::Get(key.outWeight, component) = source.outWeight;
            combined.GetArray().push_back(key);
        }
        combined.InvalidateCache();
        combined.m_RotationOrder = curve.m_RotationOrder;
        return;
    }

    // Give the combined curve every key time of the float curve.
    if (curveCount > 0)
    {
        if (combined.GetKey(0).time > curve.GetKey(0).time)
            combined.GetKey(0).inSlope = ZeroCurveValue<T>();
        if (curve.GetKey(curveCount - 1).time > combined.GetKey(combined.GetKeyCount() - 1).time)
            combined.GetKey(combined.GetKeyCount() - 1).outSlope = ZeroCurveValue<T>();

        typename AnimationCurveTpl<T>::Cache cache;
        for (int i = 0; i < curveCount; ++i)
        {
            const float time = curve.GetKey(i).time;
            if (combined.GetKeyCount() >= 2 && HasFiniteRange(combined))
            {
                AddInbetweenKey(combined, time, &cache);
            }
            else
            {
                KeyframeTpl<T> moved = combined.GetKey(0);
                moved.time = time;
                combined.AddKey(moved);
                cache.Invalidate();
            }
        }
    }

    if (curveCount <= 1 || !HasFiniteRange(curve))
    {
        const float value = curveCount == 1 ? curve.GetKey(0).value : 0.0f;
        for (int i = 0; i < combined.GetKeyCount(); ++i)
        {
            KeyframeTpl<T>& key = combined.GetKey(i);
            Traits::Get(key.value, component) = value;
            Traits::Get(key.inSlope, component) = 0.0f;
            Traits::Get(key.outSlope, component) = 0.0f;
        }
        combined.InvalidateCache();
        return;
    }

    // And the float curve every key time of the combined one.
    AnimationCurve copy(curve);
    const int combinedCount = combined.GetKeyCount();
    if (copy.GetKey(0).time > combined.GetKey(0).time)
        copy.GetKey(0).inSlope = 0.0f;
    if (combined.GetKey(combinedCount - 1).time > copy.GetKey(copy.GetKeyCount() - 1).time)
        copy.GetKey(copy.GetKeyCount() - 1).outSlope = 0.0f;
    AnimationCurve::Cache floatCache;
    for (int i = 0; i < combinedCount; ++i)
        AddInbetweenKey(copy, combined.GetKey(i).time, &floatCache);

    // Times closer than 0.000002 can leave the counts different; pair what both hold.
    const int pairs = combinedCount < copy.GetKeyCount() ? combinedCount : copy.GetKeyCount();
    for (int i = 0; i < pairs; ++i)
    {
        KeyframeTpl<T>& key = combined.GetKey(i);
        const Keyframe& source = copy.GetKey(i);
        Traits::Get(key.value, component) = source.value;
        Traits::Get(key.inSlope, component) = source.inSlope;
        Traits::Get(key.outSlope, component) = source.outSlope;
        if ((source.weightedMode & kKeyWeightedIn) != 0 && (key.weightedMode & kKeyWeightedIn) == 0)
        {
            key.inWeight = Traits::Splat(kCurveDefaultWeight);
            key.weightedMode |= kKeyWeightedIn;
        }
        if ((source.weightedMode & kKeyWeightedOut) != 0 && (key.weightedMode & kKeyWeightedOut) == 0)
        {
            key.outWeight = Traits::Splat(kCurveDefaultWeight);
            key.weightedMode |= kKeyWeightedOut;
        }
        Traits::Get(key.inWeight, component) = source.inWeight;
        Traits::Get(key.outWeight, component) = source.outWeight;
    }
    combined.InvalidateCache();
}

template void RecalculateSplineSlopeT<float>(AnimationCurve&, int, float);
template void RecalculateSplineSlopeT<Quaternionf>(AnimationCurveQuat&, int, float);

#define INSTANTIATE_CURVE_UTILITY(T)                                                                                        \
    template void RecalculateSplineSlopeLoop<T>(AnimationCurveTpl<T>&, int, float);                                         \
    template void RecalculateSplineSlopeLinear<T>(AnimationCurveTpl<T>&, int);                                              \
    template void AddLoopingFrame<T>(AnimationCurveTpl<T>&, float);                                                         \
    template bool IsWeightedCurve<T>(const AnimationCurveTpl<T>&);                                                          \
    template int FindClipKey<T>(const AnimationCurveTpl<T>&, float);                                                        \
    template void HermiteCalculateInbetweenKey<T>(const KeyframeTpl<T>&, const KeyframeTpl<T>&, float, KeyframeTpl<T>&);    \
    template void BezierCalculateInbetweenKey<T>(const KeyframeTpl<T>&, const KeyframeTpl<T>&, float, KeyframeTpl<T>&,      \
        KeyframeTpl<T>&, KeyframeTpl<T>&);                                                                                  \
    template int AddInbetweenKey<T>(AnimationCurveTpl<T>&, float, AnimationCurveTpl<T>::Cache*);                            \
    template bool ClipAnimationCurve<T>(const AnimationCurveTpl<T>&, AnimationCurveTpl<T>&, float, float);                  \
    template bool ConvertToHermiteCurve<T>(const AnimationCurveTpl<T>&, AnimationCurveTpl<T>&, float);

INSTANTIATE_CURVE_UTILITY(float)
INSTANTIATE_CURVE_UTILITY(Vector3f)
INSTANTIATE_CURVE_UTILITY(Quaternionf)

#undef INSTANTIATE_CURVE_UTILITY

template void CombineCurve<Vector3f>(const AnimationCurve&, int, AnimationCurveVec3&, const Vector3f&);
template void CombineCurve<Quaternionf>(const AnimationCurve&, int, AnimationCurveQuat&, const Quaternionf&);
