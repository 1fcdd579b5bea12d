#pragma once
// Allocation-free stand-ins for a float animation curve on normalised time
// [0, 1], for code that evaluates curves per particle and needs their first
// and second integrals: PolynomialCurve holds up to eight cubic segments,
// OptimizedPolynomialCurve exactly two and needs no segment search. Both are
// built from a curve and a scale, integrated in place, evaluated one time or
// four lanes at a time, and searched for the extremes of their integrals.
//
// Plain values: building and integrating belong to the owner; evaluation and
// the extreme searches only read and may run on job threads.
//
// A segment is four floats, cubic in x, quadratic in y, linear in z and
// constant in w, evaluated in (t - start of the segment) like the animation
// curve's segment cache. Which integral a record holds (none, single,
// double) only its owner knows.

#include "Runtime/Math/Simd/vec-types.h"

template<class T>
class AnimationCurveTpl;
typedef AnimationCurveTpl<float> AnimationCurve;

struct PolynomialCurve
{
    enum { kMaxNumSegments = 8 };

    math::float4_storage_aligned segments[kMaxNumSegments];
    float integrationCache[kMaxNumSegments];        // integral from 0 to the start of segment i
    float doubleIntegrationCache[kMaxNumSegments];  // double integral from 0 to the start of segment i
    float times[kMaxNumSegments];  // end of segment i, which starts at times[i - 1] (segment 0 at 0); the last is 1.01
    int segmentCount;  // 1 to 8

    // 0 when the curve fits; 1: the first key is not at 0 and the curve
    // loops or ping-pongs before it; 2: likewise after a last key not at 1;
    // 3: more than eight segments.
    static int IsValidPolynomialCurve(const AnimationCurve& curve);

    // False, and the record unchanged, when the curve needs more than eight
    // segments; the wrap-mode reasons of IsValidPolynomialCurve are the
    // caller's to test.
    bool BuildCurve(const AnimationCurve& curve, float scale);

    void Integrate();
    void DoubleIntegrate();

    // Past the last segment's end every result is 1.
    float EvaluateIntegrated(float t) const;
    math::float4 EvaluateIntegrated(const math::float4& t) const;
    math::float4 EvaluateDoubleIntegrated(const math::float4& t) const;

    // (minimum, maximum) over [0, 1.01]: solved for the single integral,
    // sampled at 0.05, 0.10, ... 1.00 for the double one.
    math::float2 FindMinMaxIntegrated() const;
    math::float2 FindMinMaxDoubleIntegrated() const;
};

// From the plain coefficients.
void GenerateIntegrationCache(PolynomialCurve& curve);
// From the double-integrated coefficients and the integration cache.
void GenerateDoubleIntegrationCache(PolynomialCurve& curve);
// (min(current.x, smallest lane), max(current.y, largest lane)).
math::float2 CalculateMinMax(const math::float2& current, const math::float4& values);

// At most three unweighted keys spanning [0, 1] (within 0.0001).
bool IsValidOptimizedPolynomialCurve(const AnimationCurve& curve);

struct OptimizedPolynomialCurve
{
    math::float4_storage_aligned segments[2];  // [0, splitTime] in t, [splitTime, 1] in t - splitTime
    float splitTime;
    float integralAtSplit;  // of segment 0 over [0, splitTime]; set by DoubleIntegrate

    // False, and the record unchanged, when the curve is not valid for this form.
    bool BuildOptimizedCurve(const AnimationCurve& curve, float scale);

    void Integrate();
    void DoubleIntegrate();

    math::float4 Evaluate(const math::float4& t) const;
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    math::float4 EvaluateDoubleIntegrated(const math::float4& t) const;

    math::float2 FindMinMaxIntegrated() const;
    math::float2 FindMinMaxDoubleIntegrated() const;
};

// Replace the curve's keys by a constant value (or the ramp from (0, 0) to
// (1, 1)) and rebuild out from it with scale 1.
bool SetPolynomialCurveToValue(AnimationCurve& curve, OptimizedPolynomialCurve& out, float value);
bool SetPolynomialCurveToLinear(AnimationCurve& curve, OptimizedPolynomialCurve& out);
