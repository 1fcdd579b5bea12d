#include "Runtime/Math/AnimationCurve.h"

#include <cmath>

// In this file: wrap-mode mapping; key edits; evaluation (wrapping, the two
// segment searches, the cached polynomial); the Hermite and Bezier segments
// and stepped tangents. Every search returns indices inside the key array
// whatever the key order, so corrupt stored keys give odd values, never a
// read out of bounds.

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    template<class T>
    T Zero()
    {
        return CurveValueTraits<T>::Splat(0.0f);
    }

    template<class T>
    bool HasNonFiniteComponent(const T& value)
    {
        for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        {
            if (!IsFinite(CurveValueTraits<T>::Get(value, c)))
                return true;
        }
        return false;
    }

    // First key whose time is greater than t; the count when there is none
    // (always so for a NaN t).
    template<class T>
    int FirstKeyAfter(const dynamic_array<KeyframeTpl<T>>& keys, float t)
    {
        int first = 0;
        int count = static_cast<int>(keys.size());
        while (count > 0)
        {
            const int step = count / 2;
            const int middle = first + step;
            if (!(t < keys[middle].time))
            {
                first = middle + 1;
                count -= step + 1;
            }
            else
            {
                count = step;
            }
        }
        return first;
    }

    // First key whose time is not less than t (0 for a NaN t).
    template<class T>
    int FirstKeyNotBefore(const dynamic_array<KeyframeTpl<T>>& keys, float t)
    {
        int first = 0;
        int count = static_cast<int>(keys.size());
        while (count > 0)
        {
            const int step = count / 2;
            const int middle = first + step;
            if (keys[middle].time < t)
            {
                first = middle + 1;
                count -= step + 1;
            }
            else
            {
                count = step;
            }
        }
        return first;
    }

    inline float ClampTime(float t, float first, float last)
    {
        if (t < first)
            return first;
        if (t > last)
            return last;
        return t;
    }

    // sign(x) * exp(ln|x| / 3), the exponential taken in double precision.
    float CubeRoot(float x)
    {
        if (x == 0.0f)
            return 0.0f;
        const float logarithm = std::log(Abs(x));
        const float root = static_cast<float>(std::exp(static_cast<double>(logarithm) / 3.0));
        return x < 0.0f ? -root : root;
    }

    // The held segment before the first key starts 1000 before t; never at
    // -infinity, where the cached polynomial would be read at x = NaN.
    inline float ClampedSegmentStart(float t)
    {
        const float start = t - 1000.0f;
        return start < -std::numeric_limits<float>::max() ? -std::numeric_limits<float>::max() : start;
    }

    inline bool IsInUnitRange(float u)
    {
        return u >= 0.0f && u <= 1.0f;
    }
}

InternalWrapMode ToInternalInfinity(WrapMode mode)
{
    switch (mode)
    {
        case kWrapModeDefault: return kInternalWrapModeDefault;
        case kWrapModeLoop: return kInternalWrapModeRepeat;
        case kWrapModePingPong: return kInternalWrapModePingPong;
        default: return kInternalWrapModeClamp;
    }
}

WrapMode FromInternalInfinity(InternalWrapMode mode)
{
    switch (mode)
    {
        case kInternalWrapModeRepeat: return kWrapModeLoop;
        case kInternalWrapModePingPong: return kWrapModePingPong;
        case kInternalWrapModeDefault: return kWrapModeDefault;
        default: return kWrapModeClampForever;
    }
}

// Keys and wrap modes

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_Curve(kMemDynamicArray)
    , m_PreInfinity(kInternalWrapModeClamp)
    , m_PostInfinity(kInternalWrapModeClamp)
    , m_RotationOrder(math::kOrderZXY)
{
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl(const MemLabelId& label)
    : m_Curve(label)
    , m_PreInfinity(kInternalWrapModeClamp)
    , m_PostInfinity(kInternalWrapModeClamp)
    , m_RotationOrder(math::kOrderZXY)
{
}

template<class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    InvalidateCache();

    int first = 0;
    int count = GetKeyCount();
    while (count > 0)
    {
        const int step = count / 2;
        const int middle = first + step;
        if (key.time > m_Curve[middle].time)
        {
            first = middle + 1;
            count -= step + 1;
        }
        else
        {
            count = step;
        }
    }

    // Not greater: the same time, or unordered because one of them is NaN.
    if (first < GetKeyCount() && !(m_Curve[first].time > key.time))
        return -1;

    m_Curve.insert(m_Curve.begin() + first, key);
    return first;
}

template<class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::Assign(const Keyframe& key)
{
    const Keyframe copy = key;
    m_Curve.assign(&copy, &copy + 1);
    StripInvalidKeys();
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::StripInvalidKeys()
{
    size_t kept = 0;
    for (size_t i = 0; i < m_Curve.size(); ++i)
    {
        const Keyframe& key = m_Curve[i];
        if (!IsFinite(key.time) || HasNonFiniteComponent(key.value))
            continue;
        if (kept != i)
            m_Curve[kept] = key;
        ++kept;
    }
    m_Curve.resize_uninitialized(kept);
}

template<class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_EvalCache.Invalidate();
    m_ClampEvalCache.Invalidate();
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve[0].time, m_Curve[m_Curve.size() - 1].time);
}

template<class T>
void AnimationCurveTpl<T>::SetPreInfinity(WrapMode mode)
{
    m_PreInfinity = ToInternalInfinity(mode);
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::SetPostInfinity(WrapMode mode)
{
    m_PostInfinity = ToInternalInfinity(mode);
    InvalidateCache();
}

void ScaleCurveTime(AnimationCurve& curve, float scale)
{
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        Keyframe& key = curve.GetKey(i);
        key.time *= scale;
        key.inSlope /= scale;
        key.outSlope /= scale;
    }
    curve.InvalidateCache();
}

// Evaluation

template<class T>
T AnimationCurveTpl<T>::EvaluateCached(const Cache& cache, float t) const
{
    const float x = t - cache.segmentStart;
    return ((cache.coeff[0] * x + cache.coeff[1]) * x + cache.coeff[2]) * x + cache.coeff[3];
}

template<class T>
T AnimationCurveTpl<T>::FillConstantCache(Cache& cache, float start, float end, const T& value) const
{
    cache.segmentStart = start;
    cache.segmentEnd = end;
    cache.coeff[0] = Zero<T>();
    cache.coeff[1] = Zero<T>();
    cache.coeff[2] = Zero<T>();
    cache.coeff[3] = value;
    return value;
}

template<class T>
bool AnimationCurveTpl<T>::EvaluateWithoutSearch(Cache& cache, float t, T& value) const
{
    const int count = GetKeyCount();
    if (count == 1)
    {
        value = m_Curve[0].value;
        return true;
    }
    if (t >= cache.segmentStart && t < cache.segmentEnd)
    {
        value = EvaluateCached(cache, t);
        return true;
    }
    // Ends that are not finite leave no segment to wrap or clamp into.
    if (count == 0 || !IsFinite(m_Curve[0].time) || !IsFinite(m_Curve[count - 1].time))
    {
        value = Zero<T>();
        return true;
    }
    return false;
}

template<class T>
T AnimationCurveTpl<T>::EvaluateSegment(Cache& cache, float wrapped, float t, float offset) const
{
    int lhs, rhs;
    FindIndexForSampling(cache, wrapped, lhs, rhs);
    // Bezier segments have no polynomial form; the cache keeps what it held.
    if (IsWeightedSegment(m_Curve[lhs], m_Curve[rhs]))
    {
        T value;
        EvaluateWithoutCache(t, value);
        return value;
    }
    // The offset shifts the segment by whole periods, so later samples of
    // the same repetition hit the cache.
    CalculateCacheData(cache, lhs, rhs, offset);
    return EvaluateCached(cache, t);
}

template<class T>
T AnimationCurveTpl<T>::Evaluate(float t, Cache* cache) const
{
    Cache& c = cache != nullptr ? *cache : m_EvalCache;
    T value;
    if (EvaluateWithoutSearch(c, t, value))
        return value;

    const int count = GetKeyCount();
    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    float wrapped = t;
    float offset = 0.0f;
    if (t >= last)
    {
        if (m_PostInfinity == kInternalWrapModeClamp)
            return FillConstantCache(c, last, kInfinity, m_Curve[count - 1].value);
        if (m_PostInfinity != kInternalWrapModeRepeat)
        {
            EvaluateWithoutCache(t, value);
            return value;
        }
        const float length = last - first;
        wrapped = (t - first) - std::floor((t - first) / length) * length + first;
        wrapped = ClampTime(wrapped, first, last);
        offset = t - wrapped;
    }
    else if (t < first)
    {
        if (m_PreInfinity == kInternalWrapModeClamp)
            return FillConstantCache(c, ClampedSegmentStart(t), first, m_Curve[0].value);
        if (m_PreInfinity != kInternalWrapModeRepeat)
        {
            EvaluateWithoutCache(t, value);
            return value;
        }
        const float length = last - first;
        wrapped = (t - first) - std::floor((t - first) / length) * length + first;
        offset = t - wrapped;
    }
    return EvaluateSegment(c, wrapped, t, offset);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateClamp(float t, Cache* cache) const
{
    Cache& c = cache != nullptr ? *cache : m_ClampEvalCache;
    T value;
    if (EvaluateWithoutSearch(c, t, value))
        return value;

    const int count = GetKeyCount();
    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    if (t > last)
        return FillConstantCache(c, last, kInfinity, m_Curve[count - 1].value);
    if (t < first)
        return FillConstantCache(c, ClampedSegmentStart(t), first, m_Curve[0].value);
    return EvaluateSegment(c, t, t, 0.0f);
}

template<class T>
void AnimationCurveTpl<T>::EvaluateWithoutCache(float t, T& output) const
{
    const int count = GetKeyCount();
    if (count == 0)
    {
        output = Zero<T>();
        return;
    }
    if (count == 1)
    {
        output = m_Curve[0].value;
        return;
    }
    const float wrapped = WrapTime(t);
    int lhs, rhs;
    FindIndexForSampling(m_EvalCache, wrapped, lhs, rhs);
    output = InterpolateKeyframe(m_Curve[lhs], m_Curve[rhs], wrapped);
}

template<class T>
float AnimationCurveTpl<T>::WrapTime(float t) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return t;
    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;

    int mode;
    if (t < first)
        mode = m_PreInfinity;
    else if (t > last)
        mode = m_PostInfinity;
    else
        return t;  // also NaN

    if (mode == kInternalWrapModeClamp)
        return t < first ? first : last;

    const float length = last - first;
    const float x = t - first;
    if (mode == kInternalWrapModePingPong)
    {
        const float doubleLength = length + length;
        const float y = x - doubleLength * std::floor(x / doubleLength) - length;
        return length - Abs(y) + first;
    }
    return x - std::floor(x / length) * length + first;
}

template<class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const
{
    const int count = GetKeyCount();
    if (count == 0)
    {
        lhs = rhs = 0;
        return;
    }

    // Time usually moves by less than three keys between samples.
    const int hint = cache.segmentIndex;
    if (hint >= 0 && hint < count)
    {
        if (t > m_Curve[hint].time)
        {
            for (int j = hint + 1; j <= hint + 3; ++j)
            {
                if (j < count && m_Curve[j].time > t)
                {
                    lhs = j - 1;
                    rhs = j < count - 1 ? j : count - 1;
                    return;
                }
            }
        }
        else
        {
            for (int j = hint; j >= hint - 2; --j)
            {
                if (j >= 0 && t >= m_Curve[j].time)
                {
                    lhs = j;
                    rhs = j + 1 < count - 1 ? j + 1 : count - 1;
                    return;
                }
            }
        }
    }

    const int after = FirstKeyAfter(m_Curve, t);
    if (after == 0)
    {
        lhs = rhs = 0;
        return;
    }
    lhs = after - 1;
    rhs = after < count - 1 ? after : count - 1;
}

template<class T>
int AnimationCurveTpl<T>::FindIndex(const Cache& cache, float t) const
{
    const int count = GetKeyCount();
    const int hint = cache.segmentIndex;
    if (hint >= 0 && hint < count)
    {
        const float hintTime = m_Curve[hint].time;
        if (t > hintTime && hint + 3 < count)
        {
            for (int j = 0; j < 3; ++j)
            {
                if (t < m_Curve[hint + j + 1].time)
                    return hint + j;
            }
        }
        if (t <= hintTime && hint > 2)
        {
            for (int j = 0; j < 3; ++j)
            {
                if (t > m_Curve[hint - j - 1].time)
                    return hint - j - 1;
            }
        }
    }

    const int index = FirstKeyNotBefore(m_Curve, t) - 1;
    if (index > count - 2)
        return count - 2 > 0 ? count - 2 : 0;
    return index < 0 ? 0 : index;
}

template<class T>
int AnimationCurveTpl<T>::FindIndex(float t) const
{
    const int count = GetKeyCount();
    if (count == 0 || t <= m_Curve[0].time || t >= m_Curve[count - 1].time)
        return -1;
    const int index = FirstKeyNotBefore(m_Curve, t) - 1;
    if (index > count - 2)
        return count - 2 > 0 ? count - 2 : 0;
    return index < 0 ? 0 : index;
}

template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    typedef CurveValueTraits<T> Traits;
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];

    cache.segmentIndex = lhs;
    cache.segmentStart = left.time + timeOffset;
    cache.segmentEnd = timeOffset + right.time;

    // Equal neighbouring times get a short segment instead of a division by zero.
    float dx = right.time - left.time;
    float inverseSquared;
    if (dx < 0.0001f)
    {
        dx = 0.0001f;
        inverseSquared = 100000008.0f;
    }
    else
    {
        inverseSquared = 1.0f / (dx * dx);
    }

    for (int c = 0; c < Traits::kComponents; ++c)
    {
        const float m1 = Traits::Get(left.outSlope, c);
        const float m2 = Traits::Get(right.inSlope, c);
        const float p1 = Traits::Get(left.value, c);
        const float dy = Traits::Get(right.value, c) - p1;
        Traits::Get(cache.coeff[0], c) = ((dx * m1 + m2 * dx) - dy - dy) * inverseSquared / dx;
        Traits::Get(cache.coeff[1], c) = (dy + dy + dy - dx * m1 - dx * m1 - m2 * dx) * inverseSquared;
        Traits::Get(cache.coeff[2], c) = m1;
        Traits::Get(cache.coeff[3], c) = p1;
    }
    SetupStepped(cache.coeff, left, right);
}

template<class T>
T AnimationCurveTpl<T>::InterpolateKeyframe(const Keyframe& lhs, const Keyframe& rhs, float t) const
{
    T value = IsWeightedSegment(lhs, rhs) ? BezierInterpolate(t, lhs, rhs) : HermiteInterpolate(t, lhs, rhs);
    HandleSteppedCurve(lhs, rhs, value);
    return value;
}

// Segments

template<class T>
T HermiteInterpolate(float t, const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs)
{
    typedef CurveValueTraits<T> Traits;
    const float dx = rhs.time - lhs.time;
    if (dx == 0.0f)
        return lhs.value;

    const float s = (t - lhs.time) / dx;
    const float s2 = s * s;
    const float s3 = s * s2;
    const float h00 = (s3 + s3) - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;

    T value;
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        const float p1 = Traits::Get(lhs.value, c);
        const float p2 = Traits::Get(rhs.value, c);
        const float m1 = Traits::Get(lhs.outSlope, c);
        const float m2 = Traits::Get(rhs.inSlope, c);
        Traits::Get(value, c) = h00 * p1 + (m1 * dx) * h10 + (dx * m2) * h11 + h01 * p2;
    }
    return value;
}

template<class T>
T BezierInterpolate(float t, const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs)
{
    typedef CurveValueTraits<T> Traits;
    const float dx = rhs.time - lhs.time;
    if (dx == 0.0f)
        return lhs.value;

    const float s = (t - lhs.time) / dx;
    T value;
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        // One weightedMode per key selects the weights of every component;
        // each component solves its own parameter from its own weights.
        const float w1 = (lhs.weightedMode & kKeyWeightedOut) != 0 ? Traits::Get(lhs.outWeight, c) : kCurveDefaultWeight;
        const float w2 = (rhs.weightedMode & kKeyWeightedIn) != 0 ? Traits::Get(rhs.inWeight, c) : kCurveDefaultWeight;
        Traits::Get(value, c) = BezierInterpolate(s, Traits::Get(lhs.value, c), dx * Traits::Get(lhs.outSlope, c), w1,
            Traits::Get(rhs.value, c), Traits::Get(rhs.inSlope, c) * dx, w2);
    }
    return value;
}

float BezierInterpolate(float s, float p1, float m1, float w1, float p2, float m2, float w2)
{
    // Control points (0, p1), (w1, p1 + w1 m1), (1 - w2, p2 - w2 m2), (1, p2).
    const float u = BezierExtractU(s, w1, 1.0f - w2);
    const float n = 1.0f - u;
    return n * n * n * p1 + 3.0f * u * n * n * (w1 * m1 + p1) + 3.0f * u * u * n * (p2 - m2 * w2) + u * u * u * p2;
}

float BezierExtractU(float s, float w1, float w2c)
{
    // x(u) = 3 w1 (1-u)^2 u + 3 w2c (1-u) u^2 + u^3 = s as a u^3 + b u^2 + c u - s = 0.
    const float a = 3.0f * w1 - 3.0f * w2c + 1.0f;
    const float b = 3.0f * w2c - 6.0f * w1;
    const float c = 3.0f * w1;

    if (Abs(a) > 0.001f)
    {
        const float p = -b / (3.0f * a);
        const float q = p * p * p + (b * c + 3.0f * a * s) / (6.0f * a * a);
        const float r = c / (3.0f * a) - p * p;
        const float d = q * q + r * r * r;
        if (d < 0.0f)
        {
            const float m = CubeRoot(std::sqrt(q * q - d));
            const float phi = std::atan2(std::sqrt(-d), q) / 3.0f;
            const float candidates[3] = {
                p + 2.0f * m * std::cos(phi),
                p + 2.0f * m * std::cos(phi + 2.0943952f),
                p + 2.0f * m * std::cos(phi - 2.0943952f)
            };
            for (float u : candidates)
            {
                if (IsInUnitRange(u))
                    return u;
            }
        }
        else
        {
            const float root = std::sqrt(d);
            const float u = CubeRoot(q + root) + CubeRoot(q - root) + p;
            if (IsInUnitRange(u))
                return u;
        }
    }
    else if (Abs(b) > 0.001f)
    {
        const float e = std::sqrt(c * c + 4.0f * b * s);
        const float u1 = (-c - e) / (2.0f * b);
        if (IsInUnitRange(u1))
            return u1;
        const float u2 = (e - c) / (2.0f * b);
        if (IsInUnitRange(u2))
            return u2;
    }
    else if (Abs(c) > 0.001f)
    {
        return s / c;
    }
    else
    {
        return 0.0f;
    }

    return s < 0.5f ? 0.0f : 1.0f;
}

template<class T>
void SetupStepped(T* coeff, const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs)
{
    typedef CurveValueTraits<T> Traits;
    if (Traits::kStepsAsWhole)
    {
        bool stepped = false;
        for (int c = 0; c < Traits::kComponents; ++c)
            stepped = stepped || IsSteppedSlope(Traits::Get(lhs.outSlope, c)) || IsSteppedSlope(Traits::Get(rhs.inSlope, c));
        if (!stepped)
            return;
        for (int c = 0; c < Traits::kComponents; ++c)
        {
            Traits::Get(coeff[0], c) = 0.0f;
            Traits::Get(coeff[1], c) = 0.0f;
            Traits::Get(coeff[2], c) = 0.0f;
            Traits::Get(coeff[3], c) = Traits::Get(lhs.value, c);
        }
        return;
    }
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        if (IsSteppedSlope(Traits::Get(lhs.outSlope, c)) || IsSteppedSlope(Traits::Get(rhs.inSlope, c)))
        {
            Traits::Get(coeff[0], c) = 0.0f;
            Traits::Get(coeff[1], c) = 0.0f;
            Traits::Get(coeff[2], c) = 0.0f;
            Traits::Get(coeff[3], c) = Traits::Get(lhs.value, c);
        }
    }
}

template<class T>
void HandleSteppedCurve(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& value)
{
    typedef CurveValueTraits<T> Traits;
    if (Traits::kStepsAsWhole)
    {
        for (int c = 0; c < Traits::kComponents; ++c)
        {
            if (IsSteppedSlope(Traits::Get(lhs.outSlope, c)) || IsSteppedSlope(Traits::Get(rhs.inSlope, c)))
            {
                value = lhs.value;
                return;
            }
        }
        return;
    }
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        if (IsSteppedSlope(Traits::Get(lhs.outSlope, c)) || IsSteppedSlope(Traits::Get(rhs.inSlope, c)))
            Traits::Get(value, c) = Traits::Get(lhs.value, c);
    }
}

template<class T>
void HandleSteppedTangent(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& tangent)
{
    // Per component for every value type, quaternions included.
    typedef CurveValueTraits<T> Traits;
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        if (IsSteppedSlope(Traits::Get(lhs.outSlope, c)) || IsSteppedSlope(Traits::Get(rhs.inSlope, c)))
            Traits::Get(tangent, c) = kInfinity;
    }
}

#define INSTANTIATE_ANIMATION_CURVE(T)                                                                   \
    template class AnimationCurveTpl<T>;                                                                 \
    template T HermiteInterpolate<T>(float, const KeyframeTpl<T>&, const KeyframeTpl<T>&);               \
    template T BezierInterpolate<T>(float, const KeyframeTpl<T>&, const KeyframeTpl<T>&);                \
    template void SetupStepped<T>(T*, const KeyframeTpl<T>&, const KeyframeTpl<T>&);                     \
    template void HandleSteppedCurve<T>(const KeyframeTpl<T>&, const KeyframeTpl<T>&, T&);               \
    template void HandleSteppedTangent<T>(const KeyframeTpl<T>&, const KeyframeTpl<T>&, T&);

INSTANTIATE_ANIMATION_CURVE(float)
INSTANTIATE_ANIMATION_CURVE(Vector3f)
INSTANTIATE_ANIMATION_CURVE(Quaternionf)

#undef INSTANTIATE_ANIMATION_CURVE
