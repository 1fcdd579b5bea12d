#include "Runtime/Math/AnimationCurve.h"

#include "Runtime/Math/PolynomialCurve.h"
#include "Runtime/Testing/Testing.h"

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

REGRESSION_TEST_SUITE(AnimationCurve)
{
    TEST(DefaultCurve_IsValidPolynomial)
    {
        AnimationCurveTpl<float> curve(kMemTempAlloc);
        CHECK_EQUAL(0, PolynomialCurve::IsValidPolynomialCurve(curve));
    }
}

namespace
{
    const float kPositiveInfinity = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();

    AnimationCurve CurveFromKeys(std::initializer_list<Keyframe> keys)
    {
        AnimationCurve curve;
        for (const Keyframe& key : keys)
            curve.GetArray().push_back(key);
        curve.InvalidateCache();
        return curve;
    }

    template<class T>
    bool IsEmptyCache(const typename AnimationCurveTpl<T>::Cache& cache)
    {
        return cache.segmentIndex == 0 && cache.segmentStart == kPositiveInfinity;
    }

    // 3s^2 - 2s^3: keys (0, 0) and (1, 1) with level tangents.
    float SmoothStep(float s)
    {
        return s * s * (3.0f - 2.0f * s);
    }
}

UNIT_TEST_SUITE(AnimationCurveKeys)
{
    TEST(Keyframe_Defaults_AreLevelUnweightedWithThirdWeights)
    {
        CHECK_EQUAL(0.333333343f, kCurveDefaultWeight);
        const Keyframe empty;
        CHECK_EQUAL(0.0f, empty.time);
        CHECK_EQUAL(0.0f, empty.value);
        CHECK_EQUAL(0, empty.weightedMode);
        CHECK_EQUAL(kCurveDefaultWeight, empty.inWeight);
        CHECK_EQUAL(kCurveDefaultWeight, empty.outWeight);

        const KeyframeTpl<Quaternionf> rotation(2.0f, Quaternionf(1, 2, 3, 4));
        CHECK_EQUAL(2.0f, rotation.time);
        CHECK(rotation.inSlope == Quaternionf(0, 0, 0, 0));
        CHECK(rotation.inWeight == Quaternionf(kCurveDefaultWeight, kCurveDefaultWeight, kCurveDefaultWeight, kCurveDefaultWeight));
        CHECK(KeyframeTpl<Quaternionf>().value == Quaternionf(0, 0, 0, 0));
        CHECK(KeyframeTpl<Vector3f>().outWeight == Vector3f(kCurveDefaultWeight, kCurveDefaultWeight, kCurveDefaultWeight));
    }

    TEST(NewCurve_ClampsBothSides_WithRotationOrderFourAndEmptyCaches)
    {
        const AnimationCurveVec3 curve;
        CHECK_EQUAL(0, curve.GetKeyCount());
        CHECK_EQUAL(2, curve.m_PreInfinity);
        CHECK_EQUAL(2, curve.m_PostInfinity);
        CHECK_EQUAL(4, curve.m_RotationOrder);
        CHECK(IsEmptyCache<Vector3f>(curve.m_EvalCache));
        CHECK(IsEmptyCache<Vector3f>(curve.m_ClampEvalCache));
        CHECK_EQUAL(0.0f, curve.m_EvalCache.segmentEnd);
        CHECK_EQUAL(kMemDynamicArray.identifier, curve.GetArray().get_memory_label().identifier);

        const AnimationCurve labelled(kMemTempAlloc);
        CHECK_EQUAL(kMemTempAlloc.identifier, labelled.GetArray().get_memory_label().identifier);
    }

    TEST(AddKey_InDescendingOrder_ReturnsPositionsAndKeepsTimesAscending)
    {
        AnimationCurve curve;
        CHECK_EQUAL(0, curve.AddKey(Keyframe(3, 30)));
        CHECK_EQUAL(0, curve.AddKey(Keyframe(1, 10)));
        CHECK_EQUAL(1, curve.AddKey(Keyframe(2, 20)));
        CHECK_EQUAL(3, curve.AddKey(Keyframe(4, 40)));
        for (int i = 0; i < 4; ++i)
            CHECK_EQUAL(static_cast<float>(i + 1), curve.GetKey(i).time);

        // Exact times only: one unit in the last place apart is a new key.
        CHECK_EQUAL(-1, curve.AddKey(Keyframe(2, 99)));
        CHECK_EQUAL(-1, curve.AddKey(Keyframe(kNaN, 99)));
        CHECK_EQUAL(20.0f, curve.GetKey(1).value);
        CHECK_EQUAL(2, curve.AddKey(Keyframe(std::nextafter(2.0f, 3.0f), 21)));
        CHECK_EQUAL(5, curve.GetKeyCount());
    }

    TEST(AddKey_EvenWhenRefused_EmptiesTheCaches)
    {
        AnimationCurve curve = CurveFromKeys({ Keyframe(0, 0), Keyframe(1, 1) });
        curve.Evaluate(0.5f);
        curve.EvaluateClamp(0.5f);
        CHECK(!IsEmptyCache<float>(curve.m_EvalCache));
        CHECK_EQUAL(-1, curve.AddKey(Keyframe(1, 5)));
        CHECK(IsEmptyCache<float>(curve.m_EvalCache));
        CHECK(IsEmptyCache<float>(curve.m_ClampEvalCache));
    }

    TEST(GetRange_OfEmptyAndOneKeyCurves)
    {
        const std::pair<float, float> empty = AnimationCurve().GetRange();
        CHECK_EQUAL(kPositiveInfinity, empty.first);
        CHECK_EQUAL(-kPositiveInfinity, empty.second);
        const std::pair<float, float> single = CurveFromKeys({ Keyframe(2.5f, 1) }).GetRange();
        CHECK_EQUAL(2.5f, single.first);
        CHECK_EQUAL(2.5f, single.second);
    }

    TEST(WrapModes_StoreInternalValues_AndReadBackThroughTheMapping)
    {
        struct Case { int set; int stored; int readBack; };
        const Case cases[] = { { 0, 3, 0 }, { 1, 2, 8 }, { 2, 1, 2 }, { 4, 0, 4 }, { 8, 2, 8 }, { 5, 2, 8 }, { -1, 2, 8 } };
        for (const Case& c : cases)
        {
            AnimationCurve curve = CurveFromKeys({ Keyframe(0, 0), Keyframe(1, 1) });
            curve.Evaluate(0.5f);
            curve.SetPreInfinity(static_cast<WrapMode>(c.set));
            CHECK(IsEmptyCache<float>(curve.m_EvalCache));
            curve.SetPostInfinity(static_cast<WrapMode>(c.set));
            CHECK_EQUAL(c.stored, curve.m_PreInfinity);
            CHECK_EQUAL(c.stored, curve.m_PostInfinity);
            CHECK_EQUAL(c.readBack, static_cast<int>(curve.GetPreInfinity()));
            CHECK_EQUAL(c.readBack, static_cast<int>(curve.GetPostInfinity()));
        }
        CHECK_EQUAL(8, static_cast<int>(FromInternalInfinity(static_cast<InternalWrapMode>(77))));
    }

    TEST(StripInvalidKeys_RemovesNonFiniteTimesAndValues_KeepsInfiniteSlopes)
    {
        Keyframe stepped(3, 4);
        stepped.outSlope = kPositiveInfinity;
        AnimationCurve curve = CurveFromKeys({ Keyframe(0, 1), Keyframe(1, kNaN), Keyframe(kPositiveInfinity, 2), Keyframe(2, 3), stepped });
        curve.StripInvalidKeys();
        CHECK_EQUAL(3, curve.GetKeyCount());
        const float times[] = { 0, 2, 3 };
        const float values[] = { 1, 3, 4 };
        for (int i = 0; i < 3; ++i)
        {
            CHECK_EQUAL(times[i], curve.GetKey(i).time);
            CHECK_EQUAL(values[i], curve.GetKey(i).value);
        }

        AnimationCurveQuat rotations;
        rotations.GetArray().push_back(KeyframeTpl<Quaternionf>(0, Quaternionf(0, 0, kNaN, 1)));
        rotations.GetArray().push_back(KeyframeTpl<Quaternionf>(1, Quaternionf(0, 0, 0, 1)));
        rotations.StripInvalidKeys();
        CHECK_EQUAL(1, rotations.GetKeyCount());
    }

    TEST(ScaleCurveTime_ByTwo_DoublesTimesAndHalvesSlopes)
    {
        Keyframe middle(1, 2);
        middle.inSlope = 4;
        middle.outSlope = -2;
        middle.inWeight = 0.25f;
        const AnimationCurve original = CurveFromKeys({ Keyframe(0, 0), middle, Keyframe(3, 1) });
        AnimationCurve scaled = original;
        scaled.Evaluate(0.5f);
        ScaleCurveTime(scaled, 2.0f);
        CHECK(IsEmptyCache<float>(scaled.m_EvalCache));
        CHECK_EQUAL(2.0f, scaled.GetKey(1).time);
        CHECK_EQUAL(2.0f, scaled.GetKey(1).inSlope);
        CHECK_EQUAL(-1.0f, scaled.GetKey(1).outSlope);
        CHECK_EQUAL(0.25f, scaled.GetKey(1).inWeight);
        for (int i = 0; i <= 30; ++i)
        {
            const float t = static_cast<float>(i) * 0.1f;
            CHECK_CLOSE(original.Evaluate(t), scaled.Evaluate(2.0f * t), 1e-5f);
        }
    }

    TEST(AssignAndRemoveKeys_EditTheKeysAndEmptyTheCaches)
    {
        AnimationCurve curve = CurveFromKeys({ Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2), Keyframe(3, 3) });
        curve.Evaluate(0.5f);
        curve.RemoveKeys(1, 3);
        CHECK(IsEmptyCache<float>(curve.m_EvalCache));
        CHECK_EQUAL(2, curve.GetKeyCount());
        CHECK_EQUAL(3.0f, curve.GetKey(1).time);

        curve.Assign(Keyframe(5, 6));
        CHECK_EQUAL(1, curve.GetKeyCount());
        CHECK_EQUAL(6.0f, curve.GetKey(0).value);
        curve.Assign(curve.GetKey(0));
        CHECK_EQUAL(1, curve.GetKeyCount());
        curve.Assign(Keyframe(kNaN, 6));
        CHECK_EQUAL(0, curve.GetKeyCount());
    }

    TEST(Copy_CarriesKeysWrapModesRotationOrderAndCaches)
    {
        AnimationCurve curve = CurveFromKeys({ Keyframe(0, 0), Keyframe(1, 1) });
        curve.SetPostInfinity(kWrapModeLoop);
        curve.m_RotationOrder = 1;
        curve.Evaluate(0.5f);
        const AnimationCurve copy = curve;
        CHECK_EQUAL(2, copy.GetKeyCount());
        CHECK_EQUAL(1, copy.m_PostInfinity);
        CHECK_EQUAL(1, copy.m_RotationOrder);
        CHECK_EQUAL(curve.m_EvalCache.segmentStart, copy.m_EvalCache.segmentStart);
        CHECK(copy.GetArray().data() != curve.GetArray().data());
    }
}

UNIT_TEST_SUITE(AnimationCurveEvaluation)
{
    TEST(OneKey_GivesItsValue_AtEveryTimeAndWrapMode)
    {
        const int modes[] = { kWrapModeDefault, kWrapModeClamp, kWrapModeLoop, kWrapModePingPong };
        const float times[] = { -100.0f, 0.0f, 1.0f, 1000.0f, kNaN };
        for (int mode : modes)
        {
            AnimationCurve curve = CurveFromKeys({ Keyframe(1, 7) });
            curve.SetPreInfinity(static_cast<WrapMode>(mode));
            curve.SetPostInfinity(static_cast<WrapMode>(mode));
            for (float t : times)
            {
                CHECK_EQUAL(7.0f, curve.Evaluate(t));
                CHECK_EQUAL(7.0f, curve.EvaluateClamp(t));
            }
        }
    }

    TEST(EmptyCurve_GivesZero_AllComponentsForRotations)
    {
        CHECK_EQUAL(0.0f, AnimationCurve().Evaluate(1.0f));
        CHECK_EQUAL(0.0f, AnimationCurve().EvaluateClamp(1.0f));
        CHECK(AnimationCurveQuat().Evaluate(1.0f) == Quaternionf(0, 0, 0, 0));
        CHECK(AnimationCurveVec3().EvaluateClamp(1.0f) == Vector3f(0, 0, 0));
        Quaternionf value(1, 1, 1, 1);
        AnimationCurveQuat().EvaluateWithoutCache(0.0f, value);
        CHECK(value == Quaternionf(0, 0, 0, 0));
    }

    TEST(WrapModes_AtAndBeyondTheEnds)
    {
        struct Case { int pre; int post; float t; float expected; };
        const Case cases[] = {
            { kWrapModeClamp, kWrapModeClamp, -5.0f, 0.0f },
            { kWrapModeClamp, kWrapModeClamp, 0.0f, 0.0f },
            { kWrapModeClamp, kWrapModeClamp, 0.5f, 0.5f },
            { kWrapModeClamp, kWrapModeClamp, 1.0f, 1.0f },
            { kWrapModeClamp, kWrapModeClamp, 7.0f, 1.0f },
            { kWrapModeClampForever, kWrapModeClampForever, 7.0f, 1.0f },
            { kWrapModeClamp, kWrapModeLoop, 1.0f, 0.0f },  // the start of the next period
            { kWrapModeClamp, kWrapModeLoop, 1.25f, SmoothStep(0.25f) },
            { kWrapModeClamp, kWrapModeLoop, 2.5f, 0.5f },
            { kWrapModeClamp, kWrapModeLoop, 10.75f, SmoothStep(0.75f) },
            { kWrapModeClamp, kWrapModePingPong, 1.0f, 1.0f },
            { kWrapModeClamp, kWrapModePingPong, 1.25f, SmoothStep(0.75f) },
            { kWrapModeClamp, kWrapModePingPong, 2.0f, 0.0f },
            { kWrapModeClamp, kWrapModePingPong, 3.0f, 1.0f },
            { kWrapModeClamp, kWrapModeDefault, 1.0f, 1.0f },
            { kWrapModeClamp, kWrapModeDefault, 1.25f, SmoothStep(0.25f) },
            { kWrapModeLoop, kWrapModeClamp, -0.25f, SmoothStep(0.75f) },
            { kWrapModeLoop, kWrapModeClamp, -3.5f, 0.5f },
            { kWrapModePingPong, kWrapModeClamp, -0.25f, SmoothStep(0.25f) },
            { kWrapModePingPong, kWrapModeClamp, -1.0f, 1.0f },
            { kWrapModeDefault, kWrapModeClamp, -0.75f, SmoothStep(0.25f) },
        };
        for (const Case& c : cases)
        {
            AnimationCurve curve = CurveFromKeys({ Keyframe(0, 0), Keyframe(1, 1) });
            curve.SetPreInfinity(static_cast<WrapMode>(c.pre));
            curve.SetPostInfinity(static_cast<WrapMode>(c.post));
            AnimationCurve::Cache cache;
            // The first call fills the cache where it can, the second reads it.
            CHECK_CLOSE(c.expected, curve.Evaluate(c.t, &cache), 1e-5f);
            CHECK_CLOSE(c.expected, curve.Evaluate(c.t, &cache), 1e-5f);
            CHECK_CLOSE(c.expected, curve.Evaluate(c.t), 1e-5f);
            float uncached = -1.0f;
            curve.EvaluateWithoutCache(c.t, uncached);
            if (!(c.post == kWrapModeLoop && c.t == 1.0f))  // the uncached path keeps the last key there
                CHECK_CLOSE(c.expected, uncached, 1e-5f);
            // Clamping ignores the wrap modes.
            CHECK_CLOSE(c.t <= 0.0f ? 0.0f : (c.t >= 1.0f ? 1.0f : SmoothStep(c.t)), curve.EvaluateClamp(c.t), 1e-5f);
        }
    }

    TEST(WrapTime_MapsIntoTheKeyRange)
    {
        AnimationCurve curve = CurveFromKeys({ Keyframe(1, 0), Keyframe(3, 1) });
        curve.SetPreInfinity(kWrapModePingPong);
        curve.SetPostInfinity(kWrapModeLoop);
        CHECK_CLOSE(1.5f, curve.WrapTime(0.5f), 1e-6f);  // reflected at the first key
        CHECK_CLOSE(2.5f, curve.WrapTime(-0.5f), 1e-6f);
        CHECK_CLOSE(1.5f, curve.WrapTime(3.5f), 1e-6f);
        CHECK_EQUAL(2.0f, curve.WrapTime(2.0f));
        CHECK(IsNAN(curve.WrapTime(kNaN)));
        curve.SetPostInfinity(kWrapModeClamp);
        CHECK_EQUAL(3.0f, curve.WrapTime(30.0f));
    }

    TEST(SteppedTangent_HoldsTheLeftValue_UpToTheNextKey)
    {
        Keyframe step(0, 1);
        step.outSlope = kPositiveInfinity;
        const AnimationCurve curve = CurveFromKeys({ step, Keyframe(1, 5), Keyframe(2, 9) });
        const float times[] = { 0.0f, 0.5f, 0.999f };
        for (float t : times)
        {
            CHECK_EQUAL(1.0f, curve.Evaluate(t));
            CHECK_EQUAL(1.0f, curve.EvaluateClamp(t));
        }
        CHECK_EQUAL(5.0f, curve.Evaluate(1.0f));

        // Vector keys step per component, rotation keys as a whole.
        KeyframeTpl<Vector3f> vectorStep(0, Vector3f(1, 1, 1));
        vectorStep.outSlope = Vector3f(kPositiveInfinity, 0, 0);
        AnimationCurveVec3 vectors;
        vectors.AddKey(vectorStep);
        vectors.AddKey(KeyframeTpl<Vector3f>(1, Vector3f(3, 3, 3)));
        const Vector3f vector = vectors.Evaluate(0.5f);
        CHECK_EQUAL(1.0f, vector.x);
        CHECK_CLOSE(2.0f, vector.y, 1e-6f);

        KeyframeTpl<Quaternionf> rotationStep(0, Quaternionf(0, 0, 0, 1));
        rotationStep.outSlope = Quaternionf(0, kPositiveInfinity, 0, 0);
        AnimationCurveQuat rotations;
        rotations.AddKey(rotationStep);
        rotations.AddKey(KeyframeTpl<Quaternionf>(1, Quaternionf(1, 1, 1, 0)));
        CHECK(rotations.Evaluate(0.5f) == Quaternionf(0, 0, 0, 1));
        Quaternionf uncached;
        rotations.EvaluateWithoutCache(0.5f, uncached);
        CHECK(uncached == Quaternionf(0, 0, 0, 1));
    }

    TEST(WeightedSegment_WithThirdWeights_EqualsTheHermiteSegment)
    {
        Keyframe left(0, 1);
        left.outSlope = 3;
        Keyframe right(2, -1);
        right.inSlope = 0.5f;
        const AnimationCurve hermite = CurveFromKeys({ left, right });
        left.weightedMode = kKeyWeightedOut;
        right.weightedMode = kKeyWeightedIn;
        const AnimationCurve weighted = CurveFromKeys({ left, right });
        for (int i = 0; i <= 40; ++i)
        {
            const float t = static_cast<float>(i) * 0.05f;
            CHECK_CLOSE(hermite.Evaluate(t), weighted.Evaluate(t), 1e-5f);
        }
    }

    TEST(BezierExtractU_WithZeroWeights_TakesTheThreeRootBranch)
    {
        // x(u) = 3u^2 - 2u^3.
        CHECK_CLOSE(0.5f, BezierExtractU(0.5f, 0.0f, 1.0f), 1e-5f);
        const float samples[] = { 0.1f, 0.3f, 0.7f, 0.9f };
        for (float s : samples)
        {
            const float u = BezierExtractU(s, 0.0f, 1.0f);
            CHECK_CLOSE(s, 3.0f * u * u - 2.0f * u * u * u, 1e-5f);
        }
        // Default weights: the parameter is the time.
        CHECK_CLOSE(0.3f, BezierExtractU(0.3f, kCurveDefaultWeight, 1.0f - kCurveDefaultWeight), 1e-6f);
        // No cubic term: x(u) = u^2.
        CHECK_CLOSE(std::sqrt(0.3f), BezierExtractU(0.3f, 0.0f, 1.0f / 3.0f), 1e-6f);
    }

    TEST(Cache_IsFilledOncePerSegment_AndWeightedSegmentsLeaveIt)
    {
        Keyframe weighted(2, 0);
        weighted.weightedMode = kKeyWeightedOut;
        weighted.outWeight = 0.6f;
        const AnimationCurve curve = CurveFromKeys({ Keyframe(0, 0), Keyframe(1, 1), weighted, Keyframe(3, 1) });
        AnimationCurve::Cache cache;
        int fills = 0;
        float segmentStart = cache.segmentStart;
        for (int i = 0; i < 200; ++i)
        {
            curve.Evaluate(static_cast<float>(i) * 0.01f, &cache);
            if (cache.segmentStart != segmentStart)
            {
                ++fills;
                segmentStart = cache.segmentStart;
            }
        }
        CHECK_EQUAL(2, fills);
        CHECK_EQUAL(1, cache.segmentIndex);
        CHECK_EQUAL(1.0f, cache.segmentStart);
        CHECK_EQUAL(2.0f, cache.segmentEnd);

        curve.Evaluate(2.5f, &cache);
        CHECK_EQUAL(1, cache.segmentIndex);
        CHECK_EQUAL(1.0f, cache.segmentStart);
    }

    TEST(EvaluateClamp_AtExactlyTheEndKeys_GivesTheirValues)
    {
        Keyframe last(2, 4);
        last.weightedMode = kKeyWeightedIn;
        const AnimationCurve curve = CurveFromKeys({ Keyframe(0, 3), Keyframe(1, 1), last });
        CHECK_EQUAL(3.0f, curve.EvaluateClamp(0.0f));
        CHECK_EQUAL(4.0f, curve.EvaluateClamp(2.0f));
        CHECK_EQUAL(4.0f, curve.EvaluateClamp(2.0f));
    }

    TEST(NonFiniteKeysAndTimes_GiveZeroNaNOrTheHeldValue)
    {
        // Both evaluations refuse end times that are not finite.
        for (const float end : { kPositiveInfinity, kNaN })
        {
            AnimationCurve infinite = CurveFromKeys({ Keyframe(0, 3), Keyframe(end, 1) });
            CHECK_EQUAL(0.0f, infinite.Evaluate(0.5f));
            CHECK_EQUAL(0.0f, infinite.EvaluateClamp(0.5f));
        }
        AnimationCurve infiniteStart = CurveFromKeys({ Keyframe(-kPositiveInfinity, 3), Keyframe(1, 1) });
        CHECK_EQUAL(0.0f, infiniteStart.Evaluate(0.5f));
        CHECK_EQUAL(0.0f, infiniteStart.EvaluateClamp(0.5f));

        const AnimationCurve curve = CurveFromKeys({ Keyframe(0, 3), Keyframe(1, 1) });
        CHECK(IsNAN(curve.Evaluate(kNaN)));
        CHECK(IsNAN(curve.EvaluateClamp(kNaN)));

        // Infinite times clamp, also when the held segment is cached.
        for (int round = 0; round < 2; ++round)
        {
            CHECK_EQUAL(3.0f, curve.Evaluate(-kPositiveInfinity));
            CHECK_EQUAL(3.0f, curve.EvaluateClamp(-kPositiveInfinity));
            CHECK_EQUAL(1.0f, curve.Evaluate(kPositiveInfinity));
            CHECK_EQUAL(1.0f, curve.EvaluateClamp(kPositiveInfinity));
        }
    }

    TEST(EqualNeighbouringTimes_DivideByNothing)
    {
        const AnimationCurve curve = CurveFromKeys({ Keyframe(0, 1), Keyframe(1, 2), Keyframe(1, 6), Keyframe(2, 3) });
        for (int i = -2; i <= 12; ++i)
        {
            const float t = static_cast<float>(i) * 0.2f;
            CHECK(IsFinite(curve.Evaluate(t)));
            float uncached = 0.0f;
            curve.EvaluateWithoutCache(t, uncached);
            CHECK(IsFinite(uncached));
        }
    }

    TEST(SearchHints_OutsideTheKeys_AreIgnored)
    {
        const AnimationCurve curve = CurveFromKeys({ Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2), Keyframe(3, 3), Keyframe(4, 4), Keyframe(5, 5) });
        const int hints[] = { -7, -1, 0, 2, 5, 6, 1000 };
        const float times[] = { -1.0f, 0.0f, 0.5f, 2.5f, 4.99f, 5.0f, 9.0f };
        for (int hint : hints)
        {
            for (float t : times)
            {
                AnimationCurve::Cache cache;
                cache.segmentIndex = hint;
                int lhs = -1, rhs = -1;
                curve.FindIndexForSampling(cache, t, lhs, rhs);
                // Before the first key (0, 0); at or after the last (5, 5).
                const int expectedLhs = t < 0.0f ? 0 : (t >= 5.0f ? 5 : static_cast<int>(std::floor(t)));
                const int expectedRhs = t < 0.0f ? 0 : (t >= 5.0f ? 5 : expectedLhs + 1);
                CHECK_EQUAL(expectedLhs, lhs);
                CHECK_EQUAL(expectedRhs, rhs);
                const int edit = curve.FindIndex(cache, t);
                CHECK(edit >= 0 && edit <= 4);
            }
        }
        CHECK_EQUAL(-1, curve.FindIndex(0.0f));
        CHECK_EQUAL(-1, curve.FindIndex(5.0f));
        CHECK_EQUAL(2, curve.FindIndex(2.5f));
    }

    TEST(CorruptKeyOrder_StaysInsideTheKeys)
    {
        AnimationCurve curve = CurveFromKeys({ Keyframe(5, 1), Keyframe(kNaN, 2), Keyframe(-3, 3), Keyframe(2, kPositiveInfinity), Keyframe(2, 4) });
        curve.m_PreInfinity = 77;
        curve.m_PostInfinity = -5;
        const float times[] = { -10.0f, -3.0f, 0.0f, 2.0f, 3.0f, 5.0f, 50.0f, kNaN, kPositiveInfinity, -kPositiveInfinity };
        for (int round = 0; round < 2; ++round)
        {
            for (float t : times)
            {
                curve.Evaluate(t);
                curve.EvaluateClamp(t);
                float value;
                curve.EvaluateWithoutCache(t, value);
                int lhs, rhs;
                curve.FindIndexForSampling(curve.m_EvalCache, t, lhs, rhs);
                CHECK(lhs >= 0 && lhs < 5 && rhs >= 0 && rhs < 5);
            }
            curve.m_Curve[1].time = 1.0f;
        }
        CHECK_EQUAL(kWrapModeClampForever, curve.GetPreInfinity());
    }
}

namespace
{
    template<class T>
    struct IsDynamicArray : std::false_type
    {
    };

    template<class T>
    struct IsDynamicArray<dynamic_array<T>> : std::true_type
    {
    };

    // The field tree as "name:type" lines, children indented by two blanks;
    // a type that declares a data version other than 1 shows it as " vN".
    class TestTreeRecorder
    {
    public:
        template<class T>
        void TransferRoot(T& value)
        {
            Open("Base", T::GetTypeString());
            value.Transfer(*this);
            Close();
        }

        template<class T>
        void Transfer(T& value, const char* name, int = 0)
        {
            if constexpr (std::is_same<T, float>::value)
            {
                Leaf(name, "float");
            }
            else if constexpr (std::is_same<T, int>::value)
            {
                Leaf(name, "int");
            }
            else if constexpr (IsDynamicArray<T>::value)
            {
                Open(name, "vector");
                Open("Array", "Array");
                Leaf("size", "int");
                typename T::value_type element;
                Transfer(element, "data");
                Close();
                Close();
                (void)value;
            }
            else
            {
                Open(name, T::GetTypeString());
                value.Transfer(*this);
                Close();
            }
        }

        void SetVersion(int version) { m_Lines[m_Open.back()].version = version; }
        void Align() {}
        void AddMetaFlag(uint32_t) {}
        bool IsReading() const { return false; }

        std::string Text() const
        {
            std::string text;
            for (const Line& line : m_Lines)
            {
                text += std::string(line.depth * 2, ' ') + line.name + ":" + line.type;
                if (line.version != 1)
                    text += " v" + std::to_string(line.version);
                text += "\n";
            }
            return text;
        }

    private:
        struct Line
        {
            int depth;
            std::string name;
            std::string type;
            int version;
        };

        void Leaf(const char* name, const char* type) { m_Lines.push_back(Line{ static_cast<int>(m_Open.size()), name, type, 1 }); }
        void Open(const char* name, const char* type)
        {
            Leaf(name, type);
            m_Open.push_back(m_Lines.size() - 1);
        }
        void Close() { m_Open.pop_back(); }

        std::vector<Line> m_Lines;
        std::vector<size_t> m_Open;
    };

    // Plain little-endian stream: arrays as an int count and their elements
    // field by field; Align pads with zeros to 4 bytes.
    class TestStreamWriter
    {
    public:
        template<class T>
        void Transfer(T& value, const char*, int = 0)
        {
            if constexpr (std::is_arithmetic<T>::value)
            {
                const size_t at = m_Bytes.size();
                m_Bytes.resize(at + sizeof(T));
                std::memcpy(&m_Bytes[at], &value, sizeof(T));
            }
            else if constexpr (IsDynamicArray<T>::value)
            {
                int count = static_cast<int>(value.size());
                Transfer(count, "size");
                for (size_t i = 0; i < value.size(); ++i)
                    Transfer(value[i], "data");
            }
            else
            {
                value.Transfer(*this);
            }
        }

        void SetVersion(int) {}
        void Align() { m_Bytes.resize((m_Bytes.size() + 3) & ~size_t(3), 0); }
        void AddMetaFlag(uint32_t) {}
        bool IsReading() const { return false; }

        std::vector<uint8_t> m_Bytes;
    };

    // Reads it back the way the stream reader reads arrays of byte-copyable
    // elements: resize to the count (new elements default), then one block.
    // A count the data cannot hold marks the stream corrupt and reads nothing.
    class TestStreamReader
    {
    public:
        explicit TestStreamReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

        template<class T>
        void Transfer(T& value, const char*, int = 0)
        {
            if constexpr (std::is_arithmetic<T>::value)
            {
                Read(&value, sizeof(T));
            }
            else if constexpr (IsDynamicArray<T>::value)
            {
                typedef typename T::value_type Element;
                static_assert(std::is_trivially_copyable<Element>::value, "read as one block");
                int count = 0;
                Transfer(count, "size");
                if (count < 0 || static_cast<size_t>(count) * sizeof(Element) > m_Bytes.size() - m_Position)
                {
                    m_Corrupt = true;
                    return;
                }
                value.resize_initialized(static_cast<size_t>(count));
                Read(value.data(), static_cast<size_t>(count) * sizeof(Element));
            }
            else
            {
                value.Transfer(*this);
            }
        }

        void SetVersion(int) {}
        void Align() { m_Position = (m_Position + 3) & ~size_t(3); }
        void AddMetaFlag(uint32_t) {}
        bool IsReading() const { return true; }

        size_t m_Position = 0;
        bool m_Corrupt = false;

    private:
        void Read(void* destination, size_t size)
        {
            if (m_Corrupt || size > m_Bytes.size() - m_Position)
            {
                m_Corrupt = true;
                return;
            }
            if (size != 0)
                std::memcpy(destination, &m_Bytes[m_Position], size);
            m_Position += size;
        }

        const std::vector<uint8_t>& m_Bytes;
    };

    // Stands in for the type-tree reader over older data: the stored fields
    // come as (name, value) pairs in order, and a field the data lacks is
    // skipped, keeping the value it had. An array is its "size" field
    // followed by its elements.
    class TestStoredFieldReader
    {
    public:
        struct Field
        {
            const char* name;
            double value;
        };

        explicit TestStoredFieldReader(std::initializer_list<Field> fields) : m_Fields(fields) {}

        template<class T>
        void Transfer(T& value, const char* name, int = 0)
        {
            if constexpr (std::is_arithmetic<T>::value)
            {
                if (m_Next < m_Fields.size() && std::strcmp(m_Fields[m_Next].name, name) == 0)
                    value = static_cast<T>(m_Fields[m_Next++].value);
            }
            else if constexpr (IsDynamicArray<T>::value)
            {
                int count = -1;
                Transfer(count, "size");
                if (count < 0)
                    return;
                value.resize_initialized(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i)
                    Transfer(value[i], "data");
            }
            else
            {
                value.Transfer(*this);
            }
        }

        void SetVersion(int version) { m_DeclaredVersions.push_back(version); }
        void Align() {}
        void AddMetaFlag(uint32_t) {}
        bool IsReading() const { return true; }

        std::vector<int> m_DeclaredVersions;

    private:
        std::vector<Field> m_Fields;
        size_t m_Next = 0;
    };

    std::string KeyframeTree(const char* valueType, const char* children, const char* indent)
    {
        std::string text;
        const char* fields[] = { "value", "inSlope", "outSlope", "weightedMode", "inWeight", "outWeight" };
        text += std::string(indent) + "time:float\n";
        for (const char* field : fields)
        {
            if (std::strcmp(field, "weightedMode") == 0)
            {
                text += std::string(indent) + "weightedMode:int\n";
                continue;
            }
            text += std::string(indent) + field + ":" + valueType + "\n";
            text += children;
        }
        return text;
    }
}

UNIT_TEST_SUITE(AnimationCurveTransfer)
{
    TEST(FieldTree_NamesTypesAndVersions)
    {
        const std::string head = "Base:AnimationCurve v2\n"
                                 "  m_Curve:vector\n"
                                 "    Array:Array\n"
                                 "      size:int\n"
                                 "      data:Keyframe v3\n";
        const std::string tail = "  m_PreInfinity:int\n"
                                 "  m_PostInfinity:int\n"
                                 "  m_RotationOrder:int\n";
        const char* indent = "        ";

        AnimationCurve floats;
        TestTreeRecorder floatTree;
        floatTree.TransferRoot(floats);
        CHECK_EQUAL((head + KeyframeTree("float", "", indent) + tail).c_str(), floatTree.Text().c_str());

        AnimationCurveVec3 vectors;
        TestTreeRecorder vectorTree;
        vectorTree.TransferRoot(vectors);
        const char* xyz = "          x:float\n          y:float\n          z:float\n";
        CHECK_EQUAL((head + KeyframeTree("Vector3f", xyz, indent) + tail).c_str(), vectorTree.Text().c_str());

        AnimationCurveQuat rotations;
        TestTreeRecorder rotationTree;
        rotationTree.TransferRoot(rotations);
        const char* xyzw = "          x:float\n          y:float\n          z:float\n          w:float\n";
        CHECK_EQUAL((head + KeyframeTree("Quaternionf", xyzw, indent) + tail).c_str(), rotationTree.Text().c_str());
    }

    TEST(PlainStream_TwoKeys_RoundTripsWithEmptyCaches)
    {
        Keyframe second(1.5f, -2.0f);
        second.inSlope = 0.25f;
        second.outSlope = kPositiveInfinity;
        second.weightedMode = kKeyWeightedIn;
        second.inWeight = 0.75f;
        AnimationCurve source = CurveFromKeys({ Keyframe(0.0f, 3.0f), second });
        source.SetPreInfinity(kWrapModeLoop);
        source.SetPostInfinity(kWrapModePingPong);
        source.m_RotationOrder = 2;

        TestStreamWriter writer;
        writer.Transfer(source, "Base");
        CHECK_EQUAL(4u + 2u * 28u + 12u, writer.m_Bytes.size());

        int count = 0;
        std::memcpy(&count, &writer.m_Bytes[0], 4);
        CHECK_EQUAL(2, count);
        // The second key's fields in order, then the stored wrap modes and order.
        const float secondFloats[4] = { 1.5f, -2.0f, 0.25f, kPositiveInfinity };
        float streamed[4];
        std::memcpy(streamed, &writer.m_Bytes[4 + 28], sizeof(streamed));
        CHECK_ARRAY_EQUAL(secondFloats, streamed, 4);
        int tailInts[4];
        std::memcpy(&tailInts[0], &writer.m_Bytes[4 + 28 + 16], 4);
        std::memcpy(&tailInts[1], &writer.m_Bytes[60], 12);
        const int expectedInts[4] = { kKeyWeightedIn, 1, 0, 2 };
        CHECK_ARRAY_EQUAL(expectedInts, tailInts, 4);

        AnimationCurve destination = CurveFromKeys({ Keyframe(9, 9), Keyframe(10, 10), Keyframe(11, 11) });
        destination.Evaluate(9.5f);
        TestStreamReader reader(writer.m_Bytes);
        reader.Transfer(destination, "Base");
        CHECK(!reader.m_Corrupt);
        CHECK_EQUAL(writer.m_Bytes.size(), reader.m_Position);
        CHECK_EQUAL(2, destination.GetKeyCount());
        CHECK_EQUAL(0, std::memcmp(source.GetArray().data(), destination.GetArray().data(), 2 * sizeof(Keyframe)));
        CHECK_EQUAL(1, destination.m_PreInfinity);
        CHECK_EQUAL(0, destination.m_PostInfinity);
        CHECK_EQUAL(2, destination.m_RotationOrder);
        CHECK(IsEmptyCache<float>(destination.m_EvalCache));
        CHECK(IsEmptyCache<float>(destination.m_ClampEvalCache));
    }

    TEST(PlainStream_VectorAndRotationKeys_UseTheirRecordSizes)
    {
        AnimationCurveVec3 vectors;
        vectors.AddKey(KeyframeTpl<Vector3f>(0, Vector3f(1, 2, 3)));
        TestStreamWriter vectorWriter;
        vectorWriter.Transfer(vectors, "Base");
        CHECK_EQUAL(4u + 68u + 12u, vectorWriter.m_Bytes.size());

        AnimationCurveQuat rotations;
        rotations.AddKey(KeyframeTpl<Quaternionf>(0, Quaternionf(0, 0, 0, 1)));
        rotations.AddKey(KeyframeTpl<Quaternionf>(1, Quaternionf(0, 1, 0, 0)));
        TestStreamWriter rotationWriter;
        rotationWriter.Transfer(rotations, "Base");
        CHECK_EQUAL(4u + 2u * 88u + 12u, rotationWriter.m_Bytes.size());

        AnimationCurveQuat readBack;
        TestStreamReader reader(rotationWriter.m_Bytes);
        reader.Transfer(readBack, "Base");
        CHECK_EQUAL(2, readBack.GetKeyCount());
        CHECK(readBack.GetKey(1).value == Quaternionf(0, 1, 0, 0));
    }

    TEST(StoredKeysWithoutWeights_ReadAsUnweightedWithThirdWeights)
    {
        TestStoredFieldReader reader({
            { "size", 2 },
            { "time", 0 }, { "value", 1 }, { "inSlope", 0 }, { "outSlope", 2 },
            { "time", 1 }, { "value", 3 }, { "inSlope", 2 }, { "outSlope", 0 },
            { "m_PreInfinity", 1 }, { "m_PostInfinity", 0 }, { "m_RotationOrder", 4 },
        });
        AnimationCurve curve;
        reader.Transfer(curve, "Base");
        CHECK_EQUAL(2, curve.GetKeyCount());
        for (int i = 0; i < curve.GetKeyCount(); ++i)
        {
            CHECK_EQUAL(0, curve.GetKey(i).weightedMode);
            CHECK_EQUAL(kCurveDefaultWeight, curve.GetKey(i).inWeight);
            CHECK_EQUAL(kCurveDefaultWeight, curve.GetKey(i).outWeight);
        }
        CHECK_EQUAL(3.0f, curve.GetKey(1).value);
        CHECK_EQUAL(2.0f, curve.GetKey(0).outSlope);
        CHECK_EQUAL(kWrapModeLoop, curve.GetPreInfinity());
        CHECK_CLOSE(2.0f, curve.Evaluate(0.5f), 1e-5f);

        // The curve declares version 2 and each key version 3.
        const int expectedVersions[3] = { 2, 3, 3 };
        CHECK_EQUAL(3u, reader.m_DeclaredVersions.size());
        if (reader.m_DeclaredVersions.size() == 3u)
            CHECK_ARRAY_EQUAL(expectedVersions, reader.m_DeclaredVersions.data(), 3);
    }

    TEST(StoredRotationKeysWithoutWeights_GetThirdWeightsInEveryComponent)
    {
        TestStoredFieldReader reader({
            { "size", 1 },
            { "time", 0.5 }, { "x", 0 }, { "y", 0 }, { "z", 0 }, { "w", 1 },
        });
        AnimationCurveQuat curve;
        reader.Transfer(curve, "Base");
        CHECK_EQUAL(1, curve.GetKeyCount());
        CHECK_EQUAL(0.5f, curve.GetKey(0).time);
        CHECK(curve.GetKey(0).value == Quaternionf(0, 0, 0, 1));
        CHECK(curve.GetKey(0).outWeight == Quaternionf(kCurveDefaultWeight, kCurveDefaultWeight, kCurveDefaultWeight, kCurveDefaultWeight));
        CHECK_EQUAL(2, curve.m_PreInfinity);
    }
}
