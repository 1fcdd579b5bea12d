#include "Runtime/Math/PolynomialCurve.h"

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/AnimationCurveUtility.h"
#include "Runtime/Math/Simd/vec-math.h"
#include "Runtime/Testing/Testing.h"

#include <cstring>

namespace
{
    float TriangleShapeIntegralFirstHalf(float x)
    {
        return 0.6666667f * x * x * x - 0.5f * x * x;
    }

    float EvaluateGravityIntegrated(const OptimizedPolynomialCurve& curve, float t)
    {
        return curve.EvaluateDoubleIntegrated(t) * 5.0f * 5.0f;
    }

    float FirstLane(const math::float4& v)
    {
        return math::extract(v, 0);
    }

    void CompareIntegrateCurve(const AnimationCurve& animationCurve, const OptimizedPolynomialCurve& curve)
    {
        CHECK_CLOSE(0.0f, curve.EvaluateIntegrated(0.0f), 0.0001f);
        float sum = 0.0f;
        for (int i = 1; i < 100; ++i)
        {
            const float t = static_cast<float>(i) / 100.0f;
            sum += animationCurve.Evaluate(t - 0.005f) * 0.01f;
            CHECK_CLOSE(sum, curve.EvaluateIntegrated(t), 0.0001f);
        }
    }

    void CompareDoubleIntegrateCurve(const AnimationCurve& animationCurve, const OptimizedPolynomialCurve& curve)
    {
        CHECK_CLOSE(0.0f, curve.EvaluateIntegrated(0.0f), 0.0001f);
        float velocity = 0.0f;
        float position = 0.0f;
        for (int i = 1; i < 1000; ++i)
        {
            const float t = static_cast<float>(i) / 1000.0f;
            velocity += animationCurve.Evaluate(t - 0.0005f) * 0.001f;
            position += 0.001f * velocity;
            CHECK_CLOSE(position, curve.EvaluateDoubleIntegrated(t), 0.001f);
        }
    }

    void BuildFromKeys(const Keyframe* keys, int count, AnimationCurve& animationCurve, OptimizedPolynomialCurve& curve)
    {
        animationCurve.GetArray().assign(keys, keys + count);
        animationCurve.StripInvalidKeys();
        animationCurve.InvalidateCache();
        const AnimationCurve copy(animationCurve);
        curve.BuildOptimizedCurve(copy, 1.0f);
    }

    void CompareIntegrateCurve(const Keyframe* keys, int count)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        OptimizedPolynomialCurve curve;
        BuildFromKeys(keys, count, animationCurve, curve);
        curve.Integrate();
        CompareIntegrateCurve(animationCurve, curve);
    }

    void CompareDoubleIntegrateCurve(const Keyframe* keys, int count)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        OptimizedPolynomialCurve curve;
        BuildFromKeys(keys, count, animationCurve, curve);
        curve.DoubleIntegrate();
        CompareDoubleIntegrateCurve(animationCurve, curve);
    }

    void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
    {
        curve.GetArray().assign(keys.begin(), keys.end());
        curve.StripInvalidKeys();
        curve.InvalidateCache();
    }
}

UNIT_TEST_SUITE(PolynomialCurve)
{
    TEST(PolynomialCurve_ConstantIntegrate)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        OptimizedPolynomialCurve curve;
        PolynomialCurve polyCurve;

        SetPolynomialCurveToValue(animationCurve, curve, 1.0f);
        curve.Integrate();
        polyCurve.BuildCurve(animationCurve, 1.0f);
        polyCurve.Integrate();
        CHECK_CLOSE(0.0f, curve.EvaluateIntegrated(0.0f), 0.0001f);
        CHECK_CLOSE(0.5f, curve.EvaluateIntegrated(0.5f), 0.0001f);
        CHECK_CLOSE(1.0f, curve.EvaluateIntegrated(1.0f), 0.0001f);
        CHECK_CLOSE(0.0f, polyCurve.EvaluateIntegrated(0.0f), 0.0001f);
        CHECK_CLOSE(0.5f, polyCurve.EvaluateIntegrated(0.5f), 0.0001f);
        CHECK_CLOSE(1.0f, polyCurve.EvaluateIntegrated(1.0f), 0.0001f);
        CHECK(math::compare_approx(math::float2(0.0f, 1.0f), curve.FindMinMaxIntegrated(), 0.0001F) ? true : false);
        CHECK(math::compare_approx(math::float2(0.0f, 1.01f), polyCurve.FindMinMaxIntegrated(), 0.0001F) ? true : false);

        SetPolynomialCurveToLinear(animationCurve, curve);
        curve.Integrate();
        polyCurve.BuildCurve(animationCurve, 1.0f);
        polyCurve.Integrate();
        CHECK_CLOSE(0.0f, curve.EvaluateIntegrated(0.0f), 0.0001f);
        CHECK_CLOSE(0.125f, curve.EvaluateIntegrated(0.5f), 0.0001f);
        CHECK_CLOSE(0.5f, curve.EvaluateIntegrated(1.0f), 0.0001f);
        CHECK_CLOSE(0.0f, polyCurve.EvaluateIntegrated(0.0f), 0.0001f);
        CHECK_CLOSE(0.125f, polyCurve.EvaluateIntegrated(0.5f), 0.0001f);
        CHECK_CLOSE(0.5f, polyCurve.EvaluateIntegrated(1.0f), 0.0001f);
        CHECK(math::compare_approx(math::float2(0.0f, 0.5f), curve.FindMinMaxIntegrated(), 0.0001F) ? true : false);
        CHECK(math::compare_approx(math::float2(0.0f, 0.51005f), polyCurve.FindMinMaxIntegrated(), 0.0001F) ? true : false);
    }

    TEST(PolynomialCurve_ConstantDoubleIntegrate)
    {
        const float times[5] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
        const float expected[5] = { 0.0f, 0.03125f, 0.125f, 0.28125f, 0.5f };
        for (int half = 0; half < 2; ++half)
        {
            AnimationCurve animationCurve(kMemTempAlloc);
            OptimizedPolynomialCurve curve;
            PolynomialCurve polyCurve;
            if (half == 0)
            {
                SetPolynomialCurveToValue(animationCurve, curve, 1.0f);
            }
            else
            {
                SetKeys(animationCurve, { Keyframe(0.0f, 1.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 1.0f) });
                curve.BuildOptimizedCurve(animationCurve, 1.0f);
            }
            curve.DoubleIntegrate();
            polyCurve.BuildCurve(animationCurve, 1.0f);
            polyCurve.DoubleIntegrate();
            for (int i = 0; i < 5; ++i)
                CHECK_CLOSE(expected[i], curve.EvaluateDoubleIntegrated(times[i]), 0.0001f);
            for (int i = 0; i < 5; ++i)
                CHECK_CLOSE(expected[i], FirstLane(polyCurve.EvaluateDoubleIntegrated(math::float4(times[i]))), 0.0001f);
            CHECK(math::compare_approx(math::float2(0.0f, 0.5f), curve.FindMinMaxDoubleIntegrated(), 0.0001F) ? true : false);
            CHECK(math::compare_approx(math::float2(0.0f, 0.5f), polyCurve.FindMinMaxDoubleIntegrated(), 0.0001F) ? true : false);
        }
    }

    TEST(PolynomialCurve_GravityIntegrate)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        OptimizedPolynomialCurve curve;
        SetPolynomialCurveToValue(animationCurve, curve, -9.81f);
        curve.DoubleIntegrate();
        CHECK_CLOSE(0.0f, EvaluateGravityIntegrated(curve, 0.0f), 0.0001f);
        CHECK_CLOSE(-1.22625f, EvaluateGravityIntegrated(curve, 0.1f), 0.0001f);
        CHECK_CLOSE(-4.905f, EvaluateGravityIntegrated(curve, 0.2f), 0.0001f);
        CHECK_CLOSE(-122.62501f, EvaluateGravityIntegrated(curve, 1.0f), 0.0001f);
    }

    TEST(PolynomialCurve_TriangleShapeDoubleIntegrate)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        SetKeys(animationCurve, { Keyframe(0.0f, -1.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, -1.0f) });
        RecalculateSplineSlopeLinear(animationCurve);
        OptimizedPolynomialCurve curve;
        curve.BuildOptimizedCurve(animationCurve, 1.0f);

        const float times[5] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
        const float values[5] = { -1.0f, 0.0f, 1.0f, 0.0f, -1.0f };
        for (int i = 0; i < 5; ++i)
            CHECK_CLOSE(values[i], FirstLane(curve.Evaluate(math::float4(times[i]))), 0.0001f);

        curve.DoubleIntegrate();
        for (int i = 0; i < 3; ++i)
            CHECK_CLOSE(TriangleShapeIntegralFirstHalf(times[i]), curve.EvaluateDoubleIntegrated(times[i]), 0.0001f);
        CHECK_CLOSE(-0.0208333f, curve.EvaluateDoubleIntegrated(0.75f), 0.0001f);
        CHECK_CLOSE(0.0f, curve.EvaluateDoubleIntegrated(1.0f), 0.0001f);
    }

    TEST(PolynomialCurve_TriangleCurve)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        SetKeys(animationCurve, { Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f) });
        RecalculateSplineSlopeLinear(animationCurve);
        CompareIntegrateCurve(animationCurve.GetArray().data(), 3);
        CompareDoubleIntegrateCurve(animationCurve.GetArray().data(), 3);
    }

    TEST(PolynomialCurve_LineCurve)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        SetKeys(animationCurve, { Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f) });
        RecalculateSplineSlopeLinear(animationCurve);
        CompareIntegrateCurve(animationCurve.GetArray().data(), 2);
        CompareDoubleIntegrateCurve(animationCurve.GetArray().data(), 2);
    }
}

UNIT_TEST_SUITE(PolynomialCurveBuilding)
{
    TEST(BuildCurve_KeysInsideTheRange_AddConstantSegmentsAtBothEnds)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        Keyframe first(0.25f, 2.0f);
        first.outSlope = 1.0f;
        SetKeys(animationCurve, { first, Keyframe(0.75f, 4.0f) });
        PolynomialCurve curve;
        CHECK(curve.BuildCurve(animationCurve, 1.0f));
        CHECK_EQUAL(3, curve.segmentCount);
        CHECK_EQUAL(0.25f, curve.times[0]);
        CHECK_EQUAL(0.75f, curve.times[1]);
        CHECK_EQUAL(0x3F8147AEu, FloatAsBits(curve.times[2]));
        CHECK_EQUAL(2.0f, curve.segments[0].w);
        CHECK_EQUAL(0.0f, curve.segments[0].z);
        CHECK_EQUAL(1.0f, curve.segments[1].z);
        CHECK_EQUAL(2.0f, curve.segments[1].w);
        CHECK_EQUAL(4.0f, curve.segments[2].w);
        CHECK_EQUAL(0.0f, curve.segments[2].x);
    }

    TEST(BuildCurve_WithoutOrWithOneKey_IsAConstantOfTheScale)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        PolynomialCurve curve;
        CHECK(curve.BuildCurve(animationCurve, 3.0f));
        CHECK_EQUAL(1, curve.segmentCount);
        CHECK_EQUAL(3.0f, curve.segments[0].w);
        SetKeys(animationCurve, { Keyframe(0.5f, 2.0f) });
        CHECK(curve.BuildCurve(animationCurve, 3.0f));
        CHECK_EQUAL(6.0f, curve.segments[0].w);
        CHECK_EQUAL(0x3F8147AEu, FloatAsBits(curve.times[0]));
    }

    TEST(IsValidPolynomialCurve_ReportsWhyACurveDoesNotFit)
    {
        struct Case { int pre; int post; int keys; float firstTime; float lastTime; int expected; };
        const Case cases[] = {
            { kWrapModeClamp, kWrapModeClamp, 2, 0.25f, 0.75f, 0 },
            { kWrapModeLoop, kWrapModeClamp, 2, 0.25f, 0.75f, 1 },
            { kWrapModePingPong, kWrapModeClamp, 2, 0.25f, 0.75f, 1 },
            { kWrapModeLoop, kWrapModeClamp, 2, 0.0f, 0.75f, 0 },
            { kWrapModeClamp, kWrapModePingPong, 2, 0.25f, 0.75f, 2 },
            { kWrapModeClamp, kWrapModeLoop, 2, 0.25f, 1.0f, 0 },
            { kWrapModeClamp, kWrapModeClamp, 9, 0.0f, 1.0f, 0 },
            { kWrapModeClamp, kWrapModeClamp, 8, 0.1f, 0.9f, 3 },
            { kWrapModeClamp, kWrapModeClamp, 10, 0.0f, 1.0f, 3 },
            { kWrapModeLoop, kWrapModeLoop, 0, 0.0f, 0.0f, 0 },
        };
        for (const Case& c : cases)
        {
            AnimationCurve animationCurve(kMemTempAlloc);
            for (int i = 0; i < c.keys; ++i)
            {
                const float f = c.keys > 1 ? static_cast<float>(i) / static_cast<float>(c.keys - 1) : 0.0f;
                animationCurve.AddKey(Keyframe(i == c.keys - 1 ? c.lastTime : c.firstTime + (c.lastTime - c.firstTime) * f, 1.0f));
            }
            animationCurve.SetPreInfinity(static_cast<WrapMode>(c.pre));
            animationCurve.SetPostInfinity(static_cast<WrapMode>(c.post));
            CHECK_EQUAL(c.expected, PolynomialCurve::IsValidPolynomialCurve(animationCurve));

            // A curve that needs more than eight segments is refused, not overrun.
            PolynomialCurve curve;
            curve.segmentCount = -7;
            CHECK_EQUAL(c.expected != 3, curve.BuildCurve(animationCurve, 1.0f));
            if (c.expected == 3)
                CHECK_EQUAL(-7, curve.segmentCount);
        }
    }

    TEST(IsValidOptimizedPolynomialCurve_NeedsThreeUnweightedKeysSpanningTheRange)
    {
        struct Case { float firstTime; float lastTime; int keys; int weightedMode; bool valid; };
        const Case cases[] = {
            { 0.00005f, 0.99995f, 2, 0, true },
            { 0.0002f, 1.0f, 2, 0, false },
            { 0.0f, 0.9f, 3, 0, false },
            { 0.0f, 1.0f, 3, 0, true },
            { 0.0f, 1.0f, 4, 0, false },
            { 0.0f, 1.0f, 2, kKeyWeightedOut, false },
            { 0.3f, 0.3f, 1, kKeyWeightedOut, true },
        };
        for (const Case& c : cases)
        {
            AnimationCurve animationCurve(kMemTempAlloc);
            for (int i = 0; i < c.keys; ++i)
            {
                const float f = c.keys > 1 ? static_cast<float>(i) / static_cast<float>(c.keys - 1) : 0.0f;
                Keyframe key(i == c.keys - 1 ? c.lastTime : c.firstTime + (c.lastTime - c.firstTime) * f, 1.0f);
                key.weightedMode = i == 0 ? c.weightedMode : 0;
                animationCurve.AddKey(key);
            }
            CHECK_EQUAL(c.valid, IsValidOptimizedPolynomialCurve(animationCurve));

            OptimizedPolynomialCurve curve;
            curve.splitTime = -3.0f;
            CHECK_EQUAL(c.valid, curve.BuildOptimizedCurve(animationCurve, 1.0f));
            if (!c.valid)
                CHECK_EQUAL(-3.0f, curve.splitTime);
        }
    }

    TEST(OptimizedCurve_SelectsItsSegmentBySplitTime)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        SetKeys(animationCurve, { Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f) });
        OptimizedPolynomialCurve two;
        CHECK(two.BuildOptimizedCurve(animationCurve, 1.0f));
        CHECK_EQUAL(1.0f, two.splitTime);
        // Segment 0 on the whole range, 1 included.
        CHECK_CLOSE(0.5f, FirstLane(two.Evaluate(math::float4(0.5f))), 1e-6f);
        CHECK_CLOSE(1.0f, FirstLane(two.Evaluate(math::float4(1.0f))), 1e-6f);

        SetKeys(animationCurve, { Keyframe(0.0f, 0.0f), Keyframe(0.4f, 1.0f), Keyframe(1.0f, 5.0f) });
        OptimizedPolynomialCurve three;
        CHECK(three.BuildOptimizedCurve(animationCurve, 2.0f));
        CHECK_EQUAL(0.4f, three.splitTime);
        const math::float4 values = three.Evaluate(math::float4(0.2f, 0.4f, 0.7f, 1.0f));
        for (int lane = 0; lane < 4; ++lane)
        {
            const float t = math::extract(math::float4(0.2f, 0.4f, 0.7f, 1.0f), lane);
            CHECK_CLOSE(2.0f * animationCurve.Evaluate(t), math::extract(values, lane), 1e-5f);
        }

        OptimizedPolynomialCurve empty;
        CHECK(empty.BuildOptimizedCurve(AnimationCurve(kMemTempAlloc), 2.0f));
        CHECK_EQUAL(0.0f, FirstLane(empty.Evaluate(math::float4(0.5f))));
    }

    TEST(FindMinMaxIntegrated_CurveCrossingZero_FindsTheCrossing)
    {
        // 1 - 2t: the integral t - t^2 peaks at t = 0.5 (0.25) and is 0 again at 1.
        AnimationCurve animationCurve(kMemTempAlloc);
        Keyframe first(0.0f, 1.0f);
        first.outSlope = -2.0f;
        Keyframe last(1.0f, -1.0f);
        last.inSlope = -2.0f;
        SetKeys(animationCurve, { first, last });

        OptimizedPolynomialCurve optimized;
        CHECK(optimized.BuildOptimizedCurve(animationCurve, 1.0f));
        optimized.Integrate();
        CHECK(math::compare_approx(math::float2(0.0f, 0.25f), optimized.FindMinMaxIntegrated(), 0.0001f));

        PolynomialCurve general;
        CHECK(general.BuildCurve(animationCurve, 1.0f));
        general.Integrate();
        // Past 1 the line goes on down: the integral at 1.01 is 1.01 - 1.01^2.
        CHECK(math::compare_approx(math::float2(1.01f - 1.01f * 1.01f, 0.25f), general.FindMinMaxIntegrated(), 0.0001f));
    }

    TEST(FindMinMaxIntegrated_CubicDerivative_UsesTheCubicSolver)
    {
        // A Hermite segment with steep opposite tangents: its derivative is a
        // true cubic with extremes inside the range.
        AnimationCurve animationCurve(kMemTempAlloc);
        Keyframe first(0.0f, 0.0f);
        first.outSlope = 8.0f;
        Keyframe last(1.0f, 0.0f);
        last.inSlope = 8.0f;
        SetKeys(animationCurve, { first, last });
        OptimizedPolynomialCurve curve;
        CHECK(curve.BuildOptimizedCurve(animationCurve, 1.0f));
        curve.Integrate();

        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i <= 10000; ++i)
        {
            const float value = curve.EvaluateIntegrated(static_cast<float>(i) / 10000.0f);
            lowest = value < lowest ? value : lowest;
            highest = value > highest ? value : highest;
        }
        const math::float2 found = curve.FindMinMaxIntegrated();
        CHECK_CLOSE(lowest, math::extract(found, 0), 0.0001f);
        CHECK_CLOSE(highest, math::extract(found, 1), 0.0001f);
    }

    TEST(EvaluateIntegrated_PastTheLastSegment_GivesOne)
    {
        AnimationCurve animationCurve(kMemTempAlloc);
        SetKeys(animationCurve, { Keyframe(0.0f, 3.0f), Keyframe(1.0f, 3.0f) });
        PolynomialCurve curve;
        curve.BuildCurve(animationCurve, 1.0f);
        curve.DoubleIntegrate();
        CHECK_EQUAL(1.0f, curve.EvaluateIntegrated(2.0f));
        const math::float4 allPast = curve.EvaluateIntegrated(math::float4(1.5f, 2.0f, 3.0f, 4.0f));
        const math::float4 onePast = curve.EvaluateDoubleIntegrated(math::float4(0.5f, 2.0f, 0.5f, 0.5f));
        for (int lane = 0; lane < 4; ++lane)
            CHECK_EQUAL(1.0f, math::extract(allPast, lane));
        // A lane past the end takes the last segment when others are inside.
        CHECK_CLOSE(1.5f * 0.25f, math::extract(onePast, 0), 1e-5f);
        CHECK_CLOSE(1.5f * 4.0f, math::extract(onePast, 1), 1e-4f);
    }

    TEST(CalculateMinMax_MergesTheLanes)
    {
        const math::float2 merged = CalculateMinMax(math::float2(-1.0f, 1.0f), math::float4(0.5f, -3.0f, 2.0f, 0.0f));
        CHECK_EQUAL(-3.0f, math::extract(merged, 0));
        CHECK_EQUAL(2.0f, math::extract(merged, 1));
    }
}
