#pragma once
// Keyframed curves over float, Vector3f and Quaternionf values: the key and
// curve records, wrap modes, the primitive key edits, the serialized form and
// evaluation (cubic Hermite segments, weighted Bezier segments, stepped
// tangents) with a one-segment polynomial cache.
//
// A curve is a plain value and not synchronised. Evaluation without an
// explicit cache writes the curve's own caches, so threads that evaluate one
// curve at the same time pass a Cache each.

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/RotationOrder.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <limits>
#include <type_traits>
#include <utility>

// Public wrap modes, as scripts and the animation system name them. Fixed
// underlying type: stored and scripted values outside the list are legal input.
enum WrapMode : int
{
    kWrapModeDefault = 0,
    kWrapModeOnce = 1,
    kWrapModeClamp = 1,
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClampForever = 8
};

// What a curve stores and evaluates by.
enum InternalWrapMode : int
{
    kInternalWrapModePingPong = 0,
    kInternalWrapModeRepeat = 1,
    kInternalWrapModeClamp = 2,
    kInternalWrapModeDefault = 3  // wraps like repeat, never cached
};

// 0 -> default, 2 -> repeat, 4 -> ping-pong, anything else -> clamp.
InternalWrapMode ToInternalInfinity(WrapMode mode);
// Clamp reads back as 8, whatever public value was stored.
WrapMode FromInternalInfinity(InternalWrapMode mode);

// Per-component access, so one implementation serves the three value types.
template<class T>
struct CurveValueTraits;

template<>
struct CurveValueTraits<float>
{
    enum { kComponents = 1 };
    // One stepped component holds the whole value (only meaningful for quaternions).
    static constexpr bool kStepsAsWhole = false;
    static float& Get(float& v, int) { return v; }
    static float Get(const float& v, int) { return v; }
    static float Splat(float s) { return s; }
};

template<>
struct CurveValueTraits<Vector3f>
{
    enum { kComponents = 3 };
    static constexpr bool kStepsAsWhole = false;
    static float& Get(Vector3f& v, int i) { return v[i]; }
    static float Get(const Vector3f& v, int i) { return v[i]; }
    static Vector3f Splat(float s) { return Vector3f(s, s, s); }
};

template<>
struct CurveValueTraits<Quaternionf>
{
    enum { kComponents = 4 };
    static constexpr bool kStepsAsWhole = true;
    static float& Get(Quaternionf& v, int i) { return v[i]; }
    static float Get(const Quaternionf& v, int i) { return v[i]; }
    static Quaternionf Splat(float s) { return Quaternionf(s, s, s, s); }
};

// Default tangent weight: a third of the neighbouring segment's duration.
const float kCurveDefaultWeight = 1.0f / 3.0f;

// weightedMode bits.
enum
{
    kKeyWeightedIn = 1,
    kKeyWeightedOut = 2,
    kKeyWeightedBoth = 3
};

// One key. The layout is also the plain stream record (28, 68 or 88 bytes),
// so a stream reader may copy a key block in one piece.
template<class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;   // +infinity: the segment before the key is stepped
    T outSlope;  // +infinity: the segment after the key is stepped
    int weightedMode;
    T inWeight;   // fraction of the preceding segment's duration
    T outWeight;  // fraction of the following segment's duration

    KeyframeTpl()
        : time(0.0f)
        , value(CurveValueTraits<T>::Splat(0.0f))
        , inSlope(CurveValueTraits<T>::Splat(0.0f))
        , outSlope(CurveValueTraits<T>::Splat(0.0f))
        , weightedMode(0)
        , inWeight(CurveValueTraits<T>::Splat(kCurveDefaultWeight))
        , outWeight(CurveValueTraits<T>::Splat(kCurveDefaultWeight))
    {
    }

    KeyframeTpl(float inTime, const T& inValue)
        : time(inTime)
        , value(inValue)
        , inSlope(CurveValueTraits<T>::Splat(0.0f))
        , outSlope(CurveValueTraits<T>::Splat(0.0f))
        , weightedMode(0)
        , inWeight(CurveValueTraits<T>::Splat(kCurveDefaultWeight))
        , outWeight(CurveValueTraits<T>::Splat(kCurveDefaultWeight))
    {
    }

    static const char* GetTypeString() { return "Keyframe"; }

    // A field missing from stored data keeps the value it had, so readers
    // that start from default keys leave old data unweighted with 1/3 weights.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
        transfer.Transfer(weightedMode, "weightedMode");
        transfer.Transfer(inWeight, "inWeight");
        transfer.Transfer(outWeight, "outWeight");
    }
};

static_assert(sizeof(KeyframeTpl<float>) == 28, "float keys are 28-byte stream records");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 68, "Vector3f keys are 68-byte stream records");
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 88, "Quaternionf keys are 88-byte stream records");
static_assert(std::is_trivially_copyable<KeyframeTpl<float>>::value, "keys are moved and streamed as bytes");

template<class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Keyframe;
    typedef dynamic_array<Keyframe> KeyframeContainer;

    // One segment as a ready cubic in (t - segmentStart), valid for
    // segmentStart <= t < segmentEnd; segmentStart +infinity means empty.
    struct Cache
    {
        int segmentIndex;  // left key of the segment, and the next search's hint; -1 = no hint
        float segmentStart;
        float segmentEnd;
        T coeff[4];  // cubic, quadratic, linear, constant

        Cache()
            : segmentIndex(0)
            , segmentStart(std::numeric_limits<float>::infinity())
            , segmentEnd(0.0f)
            , coeff{ CurveValueTraits<T>::Splat(0.0f), CurveValueTraits<T>::Splat(0.0f), CurveValueTraits<T>::Splat(0.0f), CurveValueTraits<T>::Splat(0.0f) }
        {
        }

        // The coefficients are left as they are; segmentStart alone marks the cache empty.
        void Invalidate()
        {
            segmentIndex = 0;
            segmentStart = std::numeric_limits<float>::infinity();
        }
    };

    AnimationCurveTpl();
    explicit AnimationCurveTpl(const MemLabelId& label);

    // Keys and wrap modes

    // The new key's index, or -1 (keys unchanged) when a key has exactly that time.
    int AddKey(const Keyframe& key);
    // The half-open range [first, last) of positions in the key array.
    void RemoveKeys(int first, int last);
    // The curve becomes exactly that key (dropped again when invalid).
    void Assign(const Keyframe& key);
    // Removes keys whose time or value has a NaN or infinite component.
    void StripInvalidKeys();
    void InvalidateCache();

    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    void SetPreInfinity(WrapMode mode);
    void SetPostInfinity(WrapMode mode);
    WrapMode GetPreInfinity() const { return FromInternalInfinity(static_cast<InternalWrapMode>(m_PreInfinity)); }
    WrapMode GetPostInfinity() const { return FromInternalInfinity(static_cast<InternalWrapMode>(m_PostInfinity)); }

    // Indices are not checked. Callers that write keys directly call
    // InvalidateCache afterwards.
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    Keyframe& GetKey(int index) { return m_Curve[index]; }
    const KeyframeContainer& GetArray() const { return m_Curve; }
    KeyframeContainer& GetArray() { return m_Curve; }

    // Evaluation. A null cache selects the curve's own.

    // Wrap modes applied.
    T Evaluate(float t, Cache* cache = nullptr) const;
    // Clamped on both sides whatever the wrap modes.
    T EvaluateClamp(float t, Cache* cache = nullptr) const;
    // Writes no cache.
    void EvaluateWithoutCache(float t, T& output) const;
    float WrapTime(float t) const;

    // The segment (lhs, rhs) around t; the cache only gives a starting hint.
    void FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const;
    // The left key of the segment to edit at t, in [0, count - 2].
    int FindIndex(const Cache& cache, float t) const;
    // -1 when t is at or outside the first or last key time.
    int FindIndex(float t) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    T InterpolateKeyframe(const Keyframe& lhs, const Keyframe& rhs, float t) const;

    static const char* GetTypeString() { return "AnimationCurve"; }
    static bool MightContainPPtr() { return false; }

    // Wrap modes are stored as internal values; the members are hidden in the
    // editor. Transfer functions used here: Transfer(value, name, metaFlags)
    // (the key array included), SetVersion(int),
    // Align() and IsReading().
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Derived state, written by evaluation (hence mutable) and emptied by every edit.
    mutable Cache m_EvalCache;
    mutable Cache m_ClampEvalCache;
    KeyframeContainer m_Curve;  // ascending times
    int m_PreInfinity;   // InternalWrapMode before the first key
    int m_PostInfinity;  // InternalWrapMode after the last key
    int m_RotationOrder;  // math::RotationOrder for Euler curves; carried, never interpreted here

private:
    T EvaluateCached(const Cache& cache, float t) const;
    T FillConstantCache(Cache& cache, float start, float end, const T& value) const;
    // What Evaluate and EvaluateClamp share: one key, a cache hit, no keys or
    // end times that are not finite answer without a search (true, value set).
    bool EvaluateWithoutSearch(Cache& cache, float t, T& value) const;
    // The segment holding wrapped, evaluated at t (wrapped + offset).
    T EvaluateSegment(Cache& cache, float wrapped, float t, float offset) const;
};

typedef KeyframeTpl<float> Keyframe;
typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

template<class T>
template<class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", kHideInEditorMask);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", kHideInEditorMask);
    transfer.Transfer(m_RotationOrder, "m_RotationOrder", kHideInEditorMask);
    if (transfer.IsReading())
        InvalidateCache();
}

// Times multiplied by scale, slopes divided by it; weights unchanged. A scale
// of 0 is the caller's concern.
void ScaleCurveTime(AnimationCurve& curve, float scale);

// Segment routines shared by evaluation and the curve utilities.

template<class T>
T HermiteInterpolate(float t, const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs);
template<class T>
T BezierInterpolate(float t, const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs);
// Normalised segment: s in [0, 1], m1 and m2 the slopes times the duration.
float BezierInterpolate(float s, float p1, float m1, float w1, float p2, float m2, float w2);
// The Bezier parameter u in [0, 1] whose normalised time is s; w2c is 1 - the in-weight.
float BezierExtractU(float s, float w1, float w2c);
template<class T>
void SetupStepped(T* coeff, const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs);
template<class T>
void HandleSteppedCurve(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& value);
template<class T>
void HandleSteppedTangent(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& tangent);

template<class T>
inline bool IsWeightedSegment(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs)
{
    return (lhs.weightedMode & kKeyWeightedOut) != 0 || (rhs.weightedMode & kKeyWeightedIn) != 0;
}

// +infinity slopes step; any value above the largest finite float counts.
inline bool IsSteppedSlope(float slope)
{
    return slope > std::numeric_limits<float>::max();
}
