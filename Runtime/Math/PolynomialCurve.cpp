#include "Runtime/Math/PolynomialCurve.h"

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/AnimationCurveUtility.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Simd/vec-math.h"

#include <cmath>

// In this file: segment helpers and the extreme candidates of an integral;
// PolynomialCurve; OptimizedPolynomialCurve; replacing a curve.

namespace
{
    typedef math::float4_storage_aligned Segment;

    // The last segment ends a little past 1, so a time of exactly 1 never
    // falls off the end through rounding.
    const float kLastSegmentEnd = 1.01f;

    float Polynomial(const Segment& s, float x)
    {
        return ((s.x * x + s.y) * x + s.z) * x + s.w;
    }

    // The integral over [0, length] of a segment with plain coefficients.
    float IntegralOfPlain(const Segment& s, float length)
    {
        return length * ((((s.x / 4.0f) * length + s.y / 3.0f) * length + s.z / 2.0f) * length + s.w);
    }

    void SetConstant(Segment& s, float value)
    {
        s.x = 0.0f;
        s.y = 0.0f;
        s.z = 0.0f;
        s.w = value;
    }

    void ScaleSegment(Segment& s, float cubic, float quadratic, float linear, float constant)
    {
        s.x *= cubic;
        s.y *= quadratic;
        s.z *= linear;
        s.w *= constant;
    }

    void IntegrateSegment(Segment& s)
    {
        ScaleSegment(s, 0.25f, 1.0f / 3.0f, 0.5f, 1.0f);
    }

    void DoubleIntegrateSegment(Segment& s)
    {
        ScaleSegment(s, 0.05f, 1.0f / 12.0f, 1.0f / 6.0f, 0.5f);
    }

    // The animation curve's own polynomial of segment (key, key + 1).
    Segment KeySegment(const AnimationCurve& curve, int key)
    {
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, key, key + 1, 0.0f);
        Segment s;
        s.x = cache.coeff[0];
        s.y = cache.coeff[1];
        s.z = cache.coeff[2];
        s.w = cache.coeff[3];
        return s;
    }

    // Segments of the general form for a curve of two or more keys.
    int SegmentsNeeded(const AnimationCurve& curve)
    {
        const int count = curve.GetKeyCount();
        int segments = count - 1;
        if (curve.GetKey(0).time != 0.0f)
            ++segments;
        if (curve.GetKey(count - 1).time != 1.0f)
            ++segments;
        return segments;
    }

    float Lane(const math::float4& v, int lane)
    {
        return math::extract(v, lane);
    }

    // Times where an integral with these coefficients may have an extreme:
    // the real roots of its derivative, the plain segment polynomial.
    int ExtremeCandidates(const Segment& integrated, float* roots)
    {
        const float a3 = 4.0f * integrated.x;
        const float a2 = 3.0f * integrated.y;
        const float a1 = 2.0f * integrated.z;
        const float a0 = integrated.w;

        int count = 0;
        if (std::fabs(static_cast<double>(a3)) >= 0.0001)
        {
            const double b2 = static_cast<double>(a2) / a3;
            const double b1 = static_cast<double>(a1) / a3;
            const double b0 = static_cast<double>(a0) / a3;
            const double p = b2 / 3.0;
            const double e = p * p * p - b1 * p / 2.0 + b0 / 2.0;
            const double f = b1 / 3.0 - p * p;
            const double g = e * e + f * f * f;

            double root;
            if (g > 0.0)
            {
                const double v = std::sqrt(g) - e;
                const double u = v < 0.0 ? -std::pow(-v, 1.0 / 3.0) : std::pow(v, 1.0 / 3.0);
                root = u - f / u - p;
            }
            else
            {
                const double m = std::sqrt(-f * f * f);
                const double theta = std::acos(-e / m);
                const double k = std::pow(m, 1.0 / 3.0);
                const double w = k - f / k;
                const double first = w * std::cos(theta / 3.0) - p;
                const double second = w * std::cos((theta + 6.2831855f) / 3.0) - p;
                const double third = w * std::cos((theta + 12.566371f) / 3.0) - p;
                const double smaller = second < third ? second : third;
                root = first > smaller ? first : smaller;
            }

            const float r = static_cast<float>(root);
            roots[count++] = r;
            // The quadratic left after dividing out (x - r).
            const float n = a3 * r + a2;
            const float m = a2 * r + a1 + a3 * r * r;
            const float d = n * n - 4.0f * a3 * m;
            if (d >= 0.0f)
            {
                const float sq = std::sqrt(d);
                roots[count++] = (sq - n) * (0.5f / a3);
                roots[count++] = (-sq - n) * (0.5f / a3);
            }
        }
        else if (Abs(a2) < 0.00001f)
        {
            if (Abs(a1) > 0.00001f)
                roots[count++] = -a0 / a1;
        }
        else
        {
            const float d = a1 * a1 - 4.0f * a2 * a0;
            if (d >= 0.0f)
            {
                const float sq = std::sqrt(d);
                roots[count++] = (sq - a1) * (0.5f / a2);
                roots[count++] = (-sq - a1) * (0.5f / a2);
            }
        }
        return count;
    }

    // The extremes of an integral over its segments, starting from its
    // value 0 at t = 0.
    template<class Record>
    math::float2 FindMinMaxOfIntegral(const Record& record, const Segment* segments, const float* starts, const float* ends, int count)
    {
        math::float2 result(0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            float roots[3];
            const int rootCount = ExtremeCandidates(segments[i], roots);
            for (int r = 0; r < rootCount; ++r)
            {
                const float t = roots[r] + starts[i];
                if (starts[i] <= t && t < ends[i])
                    result = CalculateMinMax(result, math::float4(record.EvaluateIntegrated(t)));
            }
            result = CalculateMinMax(result, math::float4(record.EvaluateIntegrated(ends[i])));
        }
        return result;
    }

    // Twenty samples, 0.05 to 1.00, four at a time.
    template<class Record>
    math::float2 SampleMinMaxOfDoubleIntegral(const Record& record)
    {
        math::float2 result(0.0f, 0.0f);
        math::float4 t(0.05f, 0.1f, 0.15f, 0.2f);
        for (int round = 0; round < 5; ++round)
        {
            result = CalculateMinMax(result, record.EvaluateDoubleIntegrated(t));
            t += 0.2f;
        }
        return result;
    }
}

math::float2 CalculateMinMax(const math::float2& current, const math::float4& values)
{
    const float smallest = math::cmin(values);
    const float largest = math::cmax(values);
    const float x = math::extract(current, 0);
    const float y = math::extract(current, 1);
    return math::float2(smallest < x ? smallest : x, largest > y ? largest : y);
}

// PolynomialCurve

namespace
{
    // A record that was never built has no count; stay inside the arrays anyway.
    int SegmentsInUse(const PolynomialCurve& curve)
    {
        if (curve.segmentCount < 1)
            return 1;
        return curve.segmentCount > PolynomialCurve::kMaxNumSegments ? PolynomialCurve::kMaxNumSegments : curve.segmentCount;
    }

    float SegmentStart(const PolynomialCurve& curve, int segment)
    {
        return segment == 0 ? 0.0f : curve.times[segment - 1];
    }

    // The first segment whose end is not before t; -1 past the last end (or for NaN).
    int FindSegment(const PolynomialCurve& curve, float t)
    {
        const int count = SegmentsInUse(curve);
        for (int i = 0; i < count; ++i)
        {
            if (t <= curve.times[i])
                return i;
        }
        return -1;
    }

    float IntegratedAt(const PolynomialCurve& curve, int segment, float t)
    {
        const float x = t - SegmentStart(curve, segment);
        return curve.integrationCache[segment] + x * Polynomial(curve.segments[segment], x);
    }

    float DoubleIntegratedAt(const PolynomialCurve& curve, int segment, float t)
    {
        const float x = t - SegmentStart(curve, segment);
        return curve.doubleIntegrationCache[segment] + curve.integrationCache[segment] * x + x * x * Polynomial(curve.segments[segment], x);
    }

    // Lanes past every end take the last segment, unless all four are past it.
    template<class Evaluator>
    math::float4 EvaluateLanes(const PolynomialCurve& curve, const math::float4& t, Evaluator evaluate)
    {
        int segment[4];
        bool anyInside = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            segment[lane] = FindSegment(curve, Lane(t, lane));
            anyInside = anyInside || segment[lane] >= 0;
        }
        if (!anyInside)
            return math::float4(1.0f);

        float values[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            const int s = segment[lane] >= 0 ? segment[lane] : SegmentsInUse(curve) - 1;
            values[lane] = evaluate(curve, s, Lane(t, lane));
        }
        return math::float4(values[0], values[1], values[2], values[3]);
    }
}

int PolynomialCurve::IsValidPolynomialCurve(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return 0;

    int segments = count - 1;
    if (curve.GetKey(0).time != 0.0f)
    {
        const WrapMode pre = curve.GetPreInfinity();
        if (pre == kWrapModeLoop || pre == kWrapModePingPong)
            return 1;
        segments = count;
    }
    if (curve.GetKey(count - 1).time != 1.0f)
    {
        const WrapMode post = curve.GetPostInfinity();
        if (post == kWrapModeLoop || post == kWrapModePingPong)
            return 2;
        ++segments;
    }
    return segments > kMaxNumSegments ? 3 : 0;
}

bool PolynomialCurve::BuildCurve(const AnimationCurve& curve, float scale)
{
    const int keyCount = curve.GetKeyCount();
    if (keyCount >= 2 && SegmentsNeeded(curve) > kMaxNumSegments)
        return false;

    for (int i = 0; i < kMaxNumSegments; ++i)
    {
        SetConstant(segments[i], 0.0f);
        integrationCache[i] = 0.0f;
        doubleIntegrationCache[i] = 0.0f;
        times[i] = 0.0f;
    }
    segmentCount = 1;
    times[0] = kLastSegmentEnd;

    if (keyCount == 0)
    {
        SetConstant(segments[0], scale);
        return true;
    }
    if (keyCount == 1)
    {
        SetConstant(segments[0], scale * curve.GetKey(0).value);
        return true;
    }

    int segment = 0;
    // Constant up to a first key after 0, and after a last key before 1.
    if (curve.GetKey(0).time != 0.0f)
    {
        SetConstant(segments[0], curve.GetKey(0).value);
        times[0] = curve.GetKey(0).time;
        segment = 1;
    }
    for (int key = 0; key + 1 < keyCount; ++key)
    {
        segments[segment] = KeySegment(curve, key);
        times[segment] = curve.GetKey(key + 1).time;
        ++segment;
    }
    if (curve.GetKey(keyCount - 1).time != 1.0f)
    {
        SetConstant(segments[segment], curve.GetKey(keyCount - 1).value);
        ++segment;
    }

    times[segment - 1] = kLastSegmentEnd;
    segmentCount = segment;
    for (int i = 0; i < segment; ++i)
        ScaleSegment(segments[i], scale, scale, scale, scale);
    return true;
}

void GenerateIntegrationCache(PolynomialCurve& curve)
{
    const int count = SegmentsInUse(curve);
    curve.integrationCache[0] = 0.0f;
    for (int i = 0; i + 1 < count; ++i)
    {
        const float length = curve.times[i] - SegmentStart(curve, i);
        curve.integrationCache[i + 1] = curve.integrationCache[i] + IntegralOfPlain(curve.segments[i], length);
    }
}

void GenerateDoubleIntegrationCache(PolynomialCurve& curve)
{
    const int count = SegmentsInUse(curve);
    float sum = 0.0f;
    float previousEnd = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        curve.doubleIntegrationCache[i] = sum;
        float length = curve.times[i] - previousEnd;
        if (length < 0.0f)
            length = 0.0f;
        sum += length * length * Polynomial(curve.segments[i], length) + curve.integrationCache[i] * length;
        previousEnd = curve.times[i];
    }
}

void PolynomialCurve::Integrate()
{
    GenerateIntegrationCache(*this);
    for (int i = 0; i < SegmentsInUse(*this); ++i)
        IntegrateSegment(segments[i]);
}

void PolynomialCurve::DoubleIntegrate()
{
    GenerateIntegrationCache(*this);
    for (int i = 0; i < SegmentsInUse(*this); ++i)
        DoubleIntegrateSegment(segments[i]);
    GenerateDoubleIntegrationCache(*this);
}

float PolynomialCurve::EvaluateIntegrated(float t) const
{
    const int segment = FindSegment(*this, t);
    if (segment < 0)
        return 1.0f;
    return IntegratedAt(*this, segment, t);
}

math::float4 PolynomialCurve::EvaluateIntegrated(const math::float4& t) const
{
    return EvaluateLanes(*this, t, IntegratedAt);
}

math::float4 PolynomialCurve::EvaluateDoubleIntegrated(const math::float4& t) const
{
    return EvaluateLanes(*this, t, DoubleIntegratedAt);
}

math::float2 PolynomialCurve::FindMinMaxIntegrated() const
{
    const int count = SegmentsInUse(*this);
    float starts[kMaxNumSegments];
    for (int i = 0; i < count; ++i)
        starts[i] = SegmentStart(*this, i);
    return FindMinMaxOfIntegral(*this, segments, starts, times, count);
}

math::float2 PolynomialCurve::FindMinMaxDoubleIntegrated() const
{
    return SampleMinMaxOfDoubleIntegral(*this);
}

// OptimizedPolynomialCurve

bool IsValidOptimizedPolynomialCurve(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3 || IsWeightedCurve(curve))
        return false;
    if (count <= 1)
        return true;
    return Abs(curve.GetKey(0).time) <= 0.0001f && Abs(curve.GetKey(count - 1).time - 1.0f) <= 0.0001f;
}

bool OptimizedPolynomialCurve::BuildOptimizedCurve(const AnimationCurve& curve, float scale)
{
    if (!IsValidOptimizedPolynomialCurve(curve))
        return false;

    splitTime = 1.0f;
    integralAtSplit = 0.0f;
    SetConstant(segments[0], 0.0f);
    SetConstant(segments[1], 0.0f);

    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;  // the zero curve
    if (count == 1)
    {
        SetConstant(segments[0], scale * curve.GetKey(0).value);
        SetConstant(segments[1], scale * curve.GetKey(0).value);
        return true;
    }

    segments[0] = KeySegment(curve, 0);
    if (count == 2)
    {
        segments[1] = segments[0];
    }
    else
    {
        segments[1] = KeySegment(curve, 1);
        splitTime = curve.GetKey(1).time;
    }
    ScaleSegment(segments[0], scale, scale, scale, scale);
    ScaleSegment(segments[1], scale, scale, scale, scale);
    return true;
}

void OptimizedPolynomialCurve::Integrate()
{
    IntegrateSegment(segments[0]);
    IntegrateSegment(segments[1]);
}

void OptimizedPolynomialCurve::DoubleIntegrate()
{
    integralAtSplit = IntegralOfPlain(segments[0], splitTime);
    DoubleIntegrateSegment(segments[0]);
    DoubleIntegrateSegment(segments[1]);
}

math::float4 OptimizedPolynomialCurve::Evaluate(const math::float4& t) const
{
    float values[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        const float time = Lane(t, lane);
        const float limited = time < 0.99999f ? time : 0.99999f;
        values[lane] = splitTime <= limited ? Polynomial(segments[1], time - splitTime) : Polynomial(segments[0], time);
    }
    return math::float4(values[0], values[1], values[2], values[3]);
}

float OptimizedPolynomialCurve::EvaluateIntegrated(float t) const
{
    const float g = t < splitTime ? t : splitTime;
    const float c = t - splitTime > 0.0f ? t - splitTime : 0.0f;
    return g * Polynomial(segments[0], g) + c * Polynomial(segments[1], c);
}

float OptimizedPolynomialCurve::EvaluateDoubleIntegrated(float t) const
{
    const float g = t < splitTime ? t : splitTime;
    const float c = t - splitTime > 0.0f ? t - splitTime : 0.0f;
    return g * g * Polynomial(segments[0], g) + c * c * Polynomial(segments[1], c) + integralAtSplit * c;
}

math::float4 OptimizedPolynomialCurve::EvaluateDoubleIntegrated(const math::float4& t) const
{
    return math::float4(EvaluateDoubleIntegrated(Lane(t, 0)), EvaluateDoubleIntegrated(Lane(t, 1)), EvaluateDoubleIntegrated(Lane(t, 2)),
        EvaluateDoubleIntegrated(Lane(t, 3)));
}

math::float2 OptimizedPolynomialCurve::FindMinMaxIntegrated() const
{
    const float starts[2] = { 0.0f, splitTime };
    const float ends[2] = { splitTime, 1.0f };
    return FindMinMaxOfIntegral(*this, segments, starts, ends, 2);
}

math::float2 OptimizedPolynomialCurve::FindMinMaxDoubleIntegrated() const
{
    return SampleMinMaxOfDoubleIntegral(*this);
}

// Replacing a curve

namespace
{
    bool ReplaceKeysAndBuild(AnimationCurve& curve, const Keyframe (&keys)[2], OptimizedPolynomialCurve& out)
    {
        curve.GetArray().assign(keys, keys + 2);
        curve.StripInvalidKeys();
        curve.InvalidateCache();
        return out.BuildOptimizedCurve(curve, 1.0f);
    }
}

bool SetPolynomialCurveToValue(AnimationCurve& curve, OptimizedPolynomialCurve& out, float value)
{
    const Keyframe keys[2] = { Keyframe(0.0f, value), Keyframe(1.0f, value) };
    return ReplaceKeysAndBuild(curve, keys, out);
}

bool SetPolynomialCurveToLinear(AnimationCurve& curve, OptimizedPolynomialCurve& out)
{
    Keyframe keys[2] = { Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f) };
    keys[0].outSlope = 1.0f;
    keys[1].inSlope = 1.0f;
    return ReplaceKeysAndBuild(curve, keys, out);
}
