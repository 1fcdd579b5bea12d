#include "Runtime/Math/AnimationCurveUtility.h"

#include "Runtime/Testing/Testing.h"

#include <cmath>

namespace
{
    const float kEpsilon = 0.00001f;
    const float kBezierEpsilon = 0.01f;
    const float kInfiniteFloat = std::numeric_limits<float>::infinity();

    Keyframe MakeKey(float time, float value, float inSlope, float outSlope, int weightedMode, float inWeight, float outWeight)
    {
        Keyframe key(time, value);
        key.inSlope = inSlope;
        key.outSlope = outSlope;
        key.weightedMode = weightedMode;
        key.inWeight = inWeight;
        key.outWeight = outWeight;
        return key;
    }

    struct AnimationCurveUtilityTestsFixture
    {
        // Keys are appended as they are, unsorted and without AddKey.
        static void AppendKeys(AnimationCurve& curve, const Keyframe* keys, int count)
        {
            if (curve.GetArray().capacity() < static_cast<size_t>(count))
                curve.GetArray().reserve(count);
            for (int i = 0; i < count; ++i)
                curve.GetArray().push_back(keys[i]);
            curve.InvalidateCache();
        }

        void BuildHermiteCurve(float offset, AnimationCurve& curve)
        {
            const Keyframe keys[3] = {
                MakeKey(offset, 20.0f, 0.0f, 0.0f, 0, kCurveDefaultWeight, kCurveDefaultWeight),
                MakeKey(offset + 0.5f, 0.0f, 0.0f, 5.0f, 0, kCurveDefaultWeight, kCurveDefaultWeight),
                MakeKey(offset + 1.0f, 0.0f, 5.0f, 5.0f, 0, kCurveDefaultWeight, kCurveDefaultWeight),
            };
            AppendKeys(curve, keys, 3);
        }

        void BuildSteppedCurve(float offset, AnimationCurve& curve)
        {
            const Keyframe keys[3] = {
                MakeKey(offset, 20.0f, kInfiniteFloat, kInfiniteFloat, 0, kCurveDefaultWeight, kCurveDefaultWeight),
                MakeKey(offset + 0.5f, 0.0f, 0.0f, 5.0f, 0, kCurveDefaultWeight, kCurveDefaultWeight),
                MakeKey(offset + 1.0f, 0.0f, 0.0f, 0.0f, 0, kCurveDefaultWeight, kCurveDefaultWeight),
            };
            AppendKeys(curve, keys, 3);
        }

        void BuildBezierCurve(float offset, AnimationCurve& curve)
        {
            const Keyframe keys[3] = {
                MakeKey(offset, 20.0f, 0.0f, 0.0f, kKeyWeightedOut, 0.5f, 0.5f),
                MakeKey(offset + 0.5f, 0.0f, 0.0f, 5.0f, kKeyWeightedBoth, 0.5f, 1.0f),
                MakeKey(offset + 1.0f, 0.0f, 5.0f, 5.0f, kKeyWeightedIn, 1.0f, 1.0f),
            };
            AppendKeys(curve, keys, 3);
        }

        // Samples from 0 (not the first key) to the combined curve's last key.
        bool CombinedCurveMatchesSeparateCurves(const AnimationCurveVec3& combined, const AnimationCurve& curveX, const AnimationCurve& curveY,
            const AnimationCurve& curveZ, float tolerance = kEpsilon)
        {
            const float last = combined.GetRange().second;
            for (float t = 0.0f; t <= last; t += 1.0f / 60.0f)
            {
                const Vector3f value = combined.Evaluate(t);
                const float dx = curveX.Evaluate(t) - value.x;
                const float dy = curveY.Evaluate(t) - value.y;
                const float dz = curveZ.Evaluate(t) - value.z;
                if (!(tolerance * tolerance >= dx * dx + dy * dy + dz * dz))
                    return false;
            }
            return true;
        }

        // The derived curve from 0 to its last key against the source shifted by timeOffset.
        bool ConvertedCurveMatchesOriginalCurve(const AnimationCurve& source, const AnimationCurve& derived, float timeOffset, float tolerance = kEpsilon,
            float sampleRate = 60.0f)
        {
            const float frames = std::floor(derived.GetRange().second * sampleRate + 0.5f);
            if (!(frames >= 0.0f))
                return true;
            const int count = static_cast<int>(frames);
            for (int i = 0; i <= count; ++i)
            {
                const float t = static_cast<float>(i) / sampleRate;
                if (!(Abs(source.Evaluate(timeOffset + t) - derived.Evaluate(t)) <= tolerance))
                    return false;
            }
            return true;
        }

        static void CombineInto(AnimationCurveVec3& combined, const AnimationCurve& x, const AnimationCurve& y, const AnimationCurve& z)
        {
            CombineCurve(x, 0, combined, Vector3f::zero);
            CombineCurve(y, 1, combined, Vector3f::zero);
            CombineCurve(z, 2, combined, Vector3f::zero);
        }
    };
}

UNIT_TEST_SUITE(AnimationCurveUtility)
{
    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_AlignedHermiteCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curve;
        BuildHermiteCurve(0.0f, curve);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curve, curve, curve);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curve, curve, curve));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_AlignedBezierCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curve;
        BuildBezierCurve(0.0f, curve);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curve, curve, curve);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curve, curve, curve));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_AlignedSteppedCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curve;
        BuildSteppedCurve(0.0f, curve);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curve, curve, curve);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curve, curve, curve));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_AlignedConstantCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curve;
        curve.AddKey(Keyframe(0.0f, 20.0f));
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curve, curve, curve);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curve, curve, curve));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_MisalignedHermiteCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curveX, curveY, curveZ;
        BuildHermiteCurve(0.0f, curveX);
        BuildHermiteCurve(0.1f, curveY);
        BuildHermiteCurve(0.2f, curveZ);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curveX, curveY, curveZ);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curveX, curveY, curveZ));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_MisalignedBezierCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curveX, curveY, curveZ;
        BuildBezierCurve(0.0f, curveX);
        BuildBezierCurve(0.1f, curveY);
        BuildBezierCurve(0.2f, curveZ);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curveX, curveY, curveZ);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curveX, curveY, curveZ, kBezierEpsilon));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_MisalignedSteppedCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curveX, curveY, curveZ;
        BuildSteppedCurve(0.0f, curveX);
        BuildSteppedCurve(0.1f, curveY);
        BuildSteppedCurve(0.2f, curveZ);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curveX, curveY, curveZ);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curveX, curveY, curveZ));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_MisalignedConstantCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curveX, curveY, curveZ;
        curveX.AddKey(Keyframe(0.0f, 20.0f));
        curveY.AddKey(Keyframe(0.1f, 20.0f));
        curveZ.AddKey(Keyframe(0.2f, 20.0f));
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curveX, curveY, curveZ);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curveX, curveY, curveZ));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_AlignedMixedCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curveX, curveY, curveZ;
        BuildHermiteCurve(0.0f, curveX);
        BuildBezierCurve(0.0f, curveY);
        BuildSteppedCurve(0.0f, curveZ);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curveX, curveY, curveZ);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curveX, curveY, curveZ));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_MisalignedMixedCurves_CombinedCurveMatchSeparateCurves)
    {
        AnimationCurve curveX, curveY, curveZ;
        BuildHermiteCurve(0.0f, curveX);
        BuildBezierCurve(0.1f, curveY);
        BuildSteppedCurve(0.2f, curveZ);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curveX, curveY, curveZ);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curveX, curveY, curveZ, kBezierEpsilon));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, CombineCurve_VaryingWeightedModesOnASingleKey_CombinedCurveMatchSeparateCurves)
    {
        // Time 1 carries out (X), both (Y) and in (Z) weights on one combined key.
        AnimationCurve curveX, curveY, curveZ;
        BuildBezierCurve(1.0f, curveX);
        BuildBezierCurve(0.5f, curveY);
        BuildBezierCurve(0.0f, curveZ);
        AnimationCurveVec3 combinedCurve;
        CombineInto(combinedCurve, curveX, curveY, curveZ);
        CHECK(CombinedCurveMatchesSeparateCurves(combinedCurve, curveX, curveY, curveZ, kBezierEpsilon));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, ClipAnimationCurve_HermiteCurve_InbetweenKeys_ClippedCurveMatchesOriginalCurve)
    {
        AnimationCurve curve, clippedCurve;
        BuildHermiteCurve(0.0f, curve);
        ClipAnimationCurve(curve, clippedCurve, 0.3f, 0.7f);
        CHECK(ConvertedCurveMatchesOriginalCurve(curve, clippedCurve, 0.3F));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, ClipAnimationCurve_BezierCurve_InbetweenKeys_ClippedCurveMatchesOriginalCurve)
    {
        AnimationCurve curve, clippedCurve;
        BuildBezierCurve(0.0f, curve);
        ClipAnimationCurve(curve, clippedCurve, 0.3f, 0.7f);
        CHECK(ConvertedCurveMatchesOriginalCurve(curve, clippedCurve, 0.3F));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, ClipAnimationCurve_SteppedCurve_InbetweenKeys_ClippedCurveMatchesOriginalCurve)
    {
        AnimationCurve curve, clippedCurve;
        BuildSteppedCurve(0.0f, curve);
        ClipAnimationCurve(curve, clippedCurve, 0.3f, 0.7f);
        CHECK(ConvertedCurveMatchesOriginalCurve(curve, clippedCurve, 0.3F));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, ClipAnimationCurve_HermiteCurve_OnKeys_ClippedCurveMatchesOriginalCurve)
    {
        AnimationCurve curve, clippedCurve;
        BuildHermiteCurve(0.0f, curve);
        ClipAnimationCurve(curve, clippedCurve, 0.5f, 1.0f);
        CHECK(ConvertedCurveMatchesOriginalCurve(curve, clippedCurve, 0.5F));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, ClipAnimationCurve_BezierCurve_OnKeys_ClippedCurveMatchesOriginalCurve)
    {
        AnimationCurve curve, clippedCurve;
        BuildBezierCurve(0.0f, curve);
        ClipAnimationCurve(curve, clippedCurve, 0.5f, 1.0f);
        CHECK(ConvertedCurveMatchesOriginalCurve(curve, clippedCurve, 0.5F));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, ClipAnimationCurve_SteppedCurve_OnKeys_ClippedCurveMatchesOriginalCurve)
    {
        AnimationCurve curve, clippedCurve;
        BuildSteppedCurve(0.0f, curve);
        ClipAnimationCurve(curve, clippedCurve, 0.5f, 1.0f);
        CHECK(ConvertedCurveMatchesOriginalCurve(curve, clippedCurve, 0.5F));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, AddInbetweenKey_BeforeKey_InSingleKeyCurve_KeyValuesAreTheSame)
    {
        AnimationCurve curve;
        const Keyframe firstKey(0.25f, 5.0f);
        curve.AddKey(firstKey);
        const int index = AddInbetweenKey(curve, 0.0f);
        CHECK_EQUAL(0, index);
        if (index >= 0 && index < curve.GetKeyCount())
            CHECK(CompareApproximately(curve.GetKey(index).value, firstKey.value, kEpsilon));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, AddInbetweenKey_AfterKey_InSingleKeyCurve_KeyValuesAreTheSame)
    {
        AnimationCurve curve;
        const Keyframe lastKey(0.0f, 5.0f);
        curve.AddKey(lastKey);
        const int index = AddInbetweenKey(curve, 0.25f);
        CHECK_EQUAL(1, index);
        if (index >= 0 && index < curve.GetKeyCount())
            CHECK(CompareApproximately(curve.GetKey(index).value, lastKey.value, kEpsilon));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, ConvertToHermiteCurve_BezierCurve_ConvertedCurveMatchesOriginalCurve)
    {
        AnimationCurve curve, convertedCurve;
        BuildBezierCurve(0.0f, curve);
        ConvertToHermiteCurve(curve, convertedCurve, 60.0f);
        CHECK(ConvertedCurveMatchesOriginalCurve(curve, convertedCurve, 0.0F, kBezierEpsilon, 60.0f));
    }

    TEST_FIXTURE(AnimationCurveUtilityTestsFixture, ConvertToHermiteCurve_HybridCurve_ConvertedCurveMatchesOriginalCurve)
    {
        AnimationCurve curve, convertedCurve;
        const Keyframe keys[4] = {
            MakeKey(0.0f, 20.0f, 0.0f, 0.0f, 0, kCurveDefaultWeight, kCurveDefaultWeight),
            MakeKey(0.5f, 0.0f, 0.0f, 5.0f, kKeyWeightedOut, kCurveDefaultWeight, 0.5f),
            MakeKey(1.0f, 5.0f, 5.0f, 5.0f, kKeyWeightedIn, 1.0f, 1.0f),
            MakeKey(1.5f, 10.0f, 0.0f, 5.0f, 0, kCurveDefaultWeight, kCurveDefaultWeight),
        };
        AppendKeys(curve, keys, 4);
        ConvertToHermiteCurve(curve, convertedCurve, 60.0f);
        CHECK(ConvertedCurveMatchesOriginalCurve(curve, convertedCurve, 0.0F, kBezierEpsilon, 60.0f));
    }
}

namespace
{
    AnimationCurve CurveOfKeys(std::initializer_list<Keyframe> keys)
    {
        AnimationCurve curve;
        for (const Keyframe& key : keys)
            curve.GetArray().push_back(key);
        curve.InvalidateCache();
        return curve;
    }

    // Largest difference between two curves sampled every 1/100 over [from, to].
    float MaxDifference(const AnimationCurve& a, const AnimationCurve& b, float from, float to)
    {
        float largest = 0.0f;
        for (int i = 0; i <= 100; ++i)
        {
            const float t = from + (to - from) * static_cast<float>(i) / 100.0f;
            const float difference = Abs(a.Evaluate(t) - b.Evaluate(t));
            largest = difference > largest ? difference : largest;
        }
        return largest;
    }
}

UNIT_TEST_SUITE(AnimationCurveEditing)
{
    TEST(RecalculateSplineSlope_MiddleKey_BlendsTheSecantsByBias)
    {
        struct Case { float bias; float slope; };
        const Case cases[] = { { 0.0f, 0.0f }, { 1.0f, 1.0f }, { -1.0f, -1.0f }, { 0.5f, 0.5f } };
        for (const Case& c : cases)
        {
            AnimationCurve curve = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 0) });
            curve.GetKey(1).inWeight = 0.9f;
            RecalculateSplineSlope(curve, 1, c.bias);
            CHECK_CLOSE(c.slope, curve.GetKey(1).inSlope, 1e-6f);
            CHECK_CLOSE(c.slope, curve.GetKey(1).outSlope, 1e-6f);
            CHECK_EQUAL(kCurveDefaultWeight, curve.GetKey(1).inWeight);
        }
    }

    TEST(RecalculateSplineSlope_EndKeys_TakeTheirOneSecantAndResetOneWeight)
    {
        AnimationCurve curve = CurveOfKeys({ Keyframe(0, 0), Keyframe(2, 4) });
        curve.GetKey(0).inWeight = 0.7f;
        curve.GetKey(0).outWeight = 0.7f;
        curve.GetKey(0).weightedMode = kKeyWeightedBoth;
        RecalculateSplineSlope(curve, 0);
        CHECK_EQUAL(2.0f, curve.GetKey(0).inSlope);
        CHECK_EQUAL(2.0f, curve.GetKey(0).outSlope);
        CHECK_EQUAL(kCurveDefaultWeight, curve.GetKey(0).outWeight);
        CHECK_EQUAL(0.7f, curve.GetKey(0).inWeight);
        CHECK_EQUAL(kKeyWeightedBoth, curve.GetKey(0).weightedMode);

        curve.GetKey(1).outWeight = 0.7f;
        curve.GetKey(1).inWeight = 0.7f;
        RecalculateSplineSlope(curve, 1);
        CHECK_EQUAL(2.0f, curve.GetKey(1).inSlope);
        CHECK_EQUAL(kCurveDefaultWeight, curve.GetKey(1).inWeight);
        CHECK_EQUAL(0.7f, curve.GetKey(1).outWeight);
    }

    TEST(RecalculateSplineSlope_NeighbourWithinTolerance_CountsItsSecantAsZero)
    {
        AnimationCurve curve = CurveOfKeys({ Keyframe(0.0f, 10.0f), Keyframe(0.000005f, 0.0f), Keyframe(1.0f, 2.0f) });
        RecalculateSplineSlope(curve, 1, 0.0f);
        CHECK_CLOSE(1.0f, curve.GetKey(1).outSlope, 1e-5f);
    }

    TEST(AddKeySmoothTangents_AtAnExistingTime_ReturnsMinusOneAndKeepsSlopes)
    {
        AnimationCurve curve = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1) });
        curve.GetKey(0).outSlope = 7.0f;
        CHECK_EQUAL(-1, AddKeySmoothTangents(curve, 1.0f, 3.0f));
        CHECK_EQUAL(7.0f, curve.GetKey(0).outSlope);
        CHECK_EQUAL(0.0f, curve.GetKey(1).inSlope);

        CHECK_EQUAL(1, AddKeySmoothTangents(curve, 0.5f, 2.0f));
        CHECK_EQUAL(4.0f, curve.GetKey(0).outSlope);  // smoothed as the neighbour of the new key
    }

    TEST(AddLoopingFrame_AppendsTheFirstKey_AndSmoothsBothEndsAsALoop)
    {
        AnimationCurve curve = CurveOfKeys({ Keyframe(0.0f, 5.0f), Keyframe(0.5f, 7.0f) });
        AddLoopingFrame(curve, 1.0f);
        CHECK_EQUAL(3, curve.GetKeyCount());
        CHECK_EQUAL(1.0f, curve.GetKey(2).time);
        CHECK_EQUAL(5.0f, curve.GetKey(2).value);
        // Key 0: in from key 1 across the seam (dt -0.5), out to key 1 (dt 0.5).
        CHECK_CLOSE(0.5f * ((5.0f - 7.0f) / -0.5f) + 0.5f * ((7.0f - 5.0f) / 0.5f), curve.GetKey(0).outSlope, 1e-5f);
        // Key 2: in from key 1, out to key 1 (dt -0.5).
        CHECK_CLOSE(0.5f * ((5.0f - 7.0f) / 0.5f) + 0.5f * ((7.0f - 5.0f) / -0.5f), curve.GetKey(2).inSlope, 1e-5f);
    }

    TEST(EnsureQuaternionContinuity_NegatedNeighbour_IsFlippedOntoTheHemisphere)
    {
        AnimationCurveQuat curve;
        curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
        curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0, 0, -1)));
        curve.AddKey(KeyframeTpl<Quaternionf>(2.0f, Quaternionf(0, 0, 0, 1)));
        EnsureQuaternionContinuityAndRecalculateSlope(curve);
        for (int i = 0; i < 3; ++i)
        {
            CHECK(curve.GetKey(i).value == Quaternionf(0, 0, 0, 1));
            CHECK(curve.GetKey(i).outSlope == Quaternionf(0, 0, 0, 0));
        }

        curve.GetKey(2).value = Quaternionf(0, 0, 0, -1);
        EnsureQuaternionContinuityLoopFrame(curve);
        CHECK(curve.GetKey(2).value == Quaternionf(0, 0, 0, 1));
    }

    TEST(SafeDeltaDivide_WithTinyTime_GivesZero)
    {
        CHECK(SafeDeltaDivide(Quaternionf(1, 2, 3, 4), 0.00001f) == Quaternionf(0, 0, 0, 0));
        CHECK(SafeDeltaDivide(Quaternionf(1, 2, 3, 4), 2.0f) == Quaternionf(0.5f, 1, 1.5f, 2));
    }

    TEST(MoveCurveKey_NearANeighbour_KeepsTheOldTimeWithTheNewValue)
    {
        AnimationCurve curve = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2) });
        CHECK_EQUAL(1, MoveCurveKey(curve, 1, Keyframe(1.999995f, 9.0f)));
        CHECK_EQUAL(3, curve.GetKeyCount());
        CHECK_EQUAL(1.0f, curve.GetKey(1).time);
        CHECK_EQUAL(9.0f, curve.GetKey(1).value);

        CHECK_EQUAL(1, MoveCurveKey(curve, 1, Keyframe(1.5f, 4.0f)));
        CHECK_EQUAL(1.5f, curve.GetKey(1).time);

        CHECK_EQUAL(0, MoveCurveKey(curve, 1, Keyframe(-3.0f, 4.0f)));
        CHECK_EQUAL(-3.0f, curve.GetKey(0).time);
    }

    TEST(MoveCurveKey_OntoTheExactTimeOfAnEndKey_RestoresTheKeyAtItsOldTime)
    {
        const float targets[] = { 0.0f, 2.0f };
        for (float target : targets)
        {
            AnimationCurve curve = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2) });
            CHECK_EQUAL(1, MoveCurveKey(curve, 1, Keyframe(target, 9.0f)));
            CHECK_EQUAL(3, curve.GetKeyCount());
            CHECK_EQUAL(1.0f, curve.GetKey(1).time);
            CHECK_EQUAL(9.0f, curve.GetKey(1).value);
        }
    }

    TEST(IsWeightedCurve_NeedsTwoKeysAndAWeightedOne)
    {
        AnimationCurve curve = CurveOfKeys({ Keyframe(0, 0) });
        curve.GetKey(0).weightedMode = kKeyWeightedIn;
        CHECK(!IsWeightedCurve(curve));
        curve.GetArray().push_back(Keyframe(1, 1));
        CHECK(IsWeightedCurve(curve));
        curve.GetKey(0).weightedMode = 0;
        CHECK(!IsWeightedCurve(curve));
    }

    TEST(FindClipKey_ReturnsTheNearestKey_TiesToTheEarlier)
    {
        const AnimationCurve curve = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 0), Keyframe(2, 0) });
        struct Case { float t; int index; };
        const Case cases[] = { { 0.5f, 0 }, { 0.6f, 1 }, { 5.0f, 2 }, { -1.0f, 0 }, { 1.0f, 1 } };
        for (const Case& c : cases)
            CHECK_EQUAL(c.index, FindClipKey(curve, c.t));
    }

    TEST(AddInbetweenKey_OnACurveWithoutKeys_ReturnsMinusOne)
    {
        AnimationCurve curve;
        AnimationCurve::Cache cache;
        CHECK_EQUAL(-1, AddInbetweenKey(curve, 0.5f, &cache));
        CHECK_EQUAL(0, curve.GetKeyCount());
    }

    TEST(AddInbetweenKey_WithinToleranceOfAKey_ReturnsMinusOneAndChangesNothing)
    {
        AnimationCurve curve = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1) });
        curve.GetKey(0).outSlope = 3.0f;
        CHECK_EQUAL(-1, AddInbetweenKey(curve, 1.000001f));
        CHECK_EQUAL(-1, AddInbetweenKey(curve, 0.0000015f));
        CHECK_EQUAL(2, curve.GetKeyCount());
        CHECK_EQUAL(3.0f, curve.GetKey(0).outSlope);
    }

    TEST(AddInbetweenKey_IntoHermiteWeightedAndSteppedSegments_KeepsTheShape)
    {
        const float kTimes[] = { 0.1f, 0.25f, 0.5f, 0.9f };
        struct Case { const char* name; int leftMode; int rightMode; float leftOutSlope; float leftOutWeight; float rightInWeight; };
        const Case cases[] = {
            { "hermite", 0, 0, 3.0f, kCurveDefaultWeight, kCurveDefaultWeight },
            { "weighted", kKeyWeightedOut, kKeyWeightedIn, 3.0f, 0.7f, 0.1f },
            { "out weighted only", kKeyWeightedOut, 0, -2.0f, 0.05f, kCurveDefaultWeight },
            { "stepped", 0, 0, kInfiniteFloat, kCurveDefaultWeight, kCurveDefaultWeight },
        };
        for (const Case& c : cases)
        {
            for (float t : kTimes)
            {
                Keyframe left(0.0f, 1.0f);
                left.outSlope = c.leftOutSlope;
                left.weightedMode = c.leftMode;
                left.outWeight = c.leftOutWeight;
                Keyframe right(1.0f, 4.0f);
                right.inSlope = -1.0f;
                right.weightedMode = c.rightMode;
                right.inWeight = c.rightInWeight;
                const AnimationCurve original = CurveOfKeys({ left, right });
                AnimationCurve split = original;

                const int index = AddInbetweenKey(split, t);
                CHECK_EQUAL(1, index);
                CHECK_EQUAL(3, split.GetKeyCount());
                CHECK(MaxDifference(original, split, 0.0f, 1.0f) < 0.001f);
                if (c.leftOutSlope == kInfiniteFloat)
                {
                    CHECK_EQUAL(1.0f, split.GetKey(1).value);
                    CHECK_EQUAL(kInfiniteFloat, split.GetKey(1).inSlope);
                    CHECK_EQUAL(kInfiniteFloat, split.GetKey(1).outSlope);
                }
            }
        }
    }

    TEST(AddInbetweenKey_OutsideTheKeys_AddsAConstantKeyOfTheNearerEnd)
    {
        AnimationCurve curve = CurveOfKeys({ Keyframe(0, 2), Keyframe(1, 3) });
        curve.GetKey(0).outSlope = 1.0f;
        CHECK_EQUAL(0, AddInbetweenKey(curve, -1.0f));
        CHECK_EQUAL(2.0f, curve.GetKey(0).value);
        CHECK_EQUAL(0.0f, curve.GetKey(0).outSlope);
        CHECK_EQUAL(3, AddInbetweenKey(curve, 4.0f));
        CHECK_EQUAL(3.0f, curve.GetKey(3).value);
    }

    TEST(ClipAnimationCurve_BetweenAndOnKeys_GivesShiftedKeys)
    {
        struct Case { float start; float end; int count; float times[4]; };
        const Case cases[] = {
            { 0.5f, 2.5f, 4, { 0.0f, 0.5f, 1.5f, 2.0f } },
            { 1.0f, 2.0f, 2, { 0.0f, 1.0f } },
            { -1.0f, 1.5f, 3, { 1.0f, 2.0f, 2.5f } },  // keeps the distance from the requested start
        };
        for (const Case& c : cases)
        {
            AnimationCurve source = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 3), Keyframe(2, 1), Keyframe(3, 5) });
            for (int i = 0; i < 4; ++i)
                RecalculateSplineSlope(source, i);
            AnimationCurve clipped;
            CHECK(ClipAnimationCurve(source, clipped, c.start, c.end));
            CHECK_EQUAL(c.count, clipped.GetKeyCount());
            for (int i = 0; i < c.count && i < clipped.GetKeyCount(); ++i)
                CHECK_CLOSE(c.times[i], clipped.GetKey(i).time, 1e-6f);
            const float length = clipped.GetRange().second;
            for (int i = 0; i <= 20; ++i)
            {
                const float x = length * static_cast<float>(i) / 20.0f;
                CHECK_CLOSE(source.Evaluate(x + c.start), clipped.Evaluate(x), 0.0001f);
            }
        }
    }

    TEST(ClipAnimationCurve_TooShortOrEmpty_ReturnsFalseAndLeavesDestination)
    {
        const AnimationCurve source = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 3), Keyframe(2, 1), Keyframe(3, 5) });
        AnimationCurve clipped = CurveOfKeys({ Keyframe(7, 7) });
        CHECK(!ClipAnimationCurve(source, clipped, 2.0f, 2.0005f));
        CHECK(!ClipAnimationCurve(source, clipped, 5.0f, 6.0f));  // both clamp onto the last key
        CHECK(!ClipAnimationCurve(AnimationCurve(), clipped, 0.0f, 1.0f));
        CHECK_EQUAL(1, clipped.GetKeyCount());
        CHECK_EQUAL(7.0f, clipped.GetKey(0).time);
    }

    TEST(ClipAnimationCurve_HermiteKeys_MatchTheSourceEverySixtieth)
    {
        Keyframe middle(0.5f, 0.0f);
        middle.outSlope = 5.0f;
        Keyframe last(1.0f, 0.0f);
        last.inSlope = 5.0f;
        last.outSlope = 5.0f;
        const AnimationCurve source = CurveOfKeys({ Keyframe(0.0f, 20.0f), middle, last });
        AnimationCurve clipped;
        CHECK(ClipAnimationCurve(source, clipped, 0.3f, 0.7f));
        const float end = clipped.GetRange().second;
        for (int i = 0; static_cast<float>(i) / 60.0f <= end; ++i)
        {
            const float x = static_cast<float>(i) / 60.0f;
            CHECK_CLOSE(source.Evaluate(0.3f + x), clipped.Evaluate(x), 0.00001f);
        }
    }

    TEST(ConvertToHermiteCurve_OneWeightedSegment_SamplesItsInnerFrames)
    {
        Keyframe weighted(1.0f, 2.0f);
        weighted.outSlope = 4.0f;
        weighted.weightedMode = kKeyWeightedOut;
        weighted.outWeight = 0.8f;
        Keyframe first(0.0f, 1.0f);
        first.outSlope = 0.25f;
        const AnimationCurve source = CurveOfKeys({ first, weighted, Keyframe(2.0f, 0.0f), Keyframe(3.0f, 1.0f) });
        AnimationCurve converted;
        CHECK(ConvertToHermiteCurve(source, converted, 30.0f));

        // Keys 0 and 1, frames 31 to 59, keys 2 and 3.
        CHECK_EQUAL(2 + 29 + 2, converted.GetKeyCount());
        CHECK_EQUAL(0.25f, converted.GetKey(0).outSlope);
        CHECK_EQUAL(1.0f, converted.GetKey(1).time);
        CHECK_EQUAL(0, converted.GetKey(1).weightedMode);
        CHECK_EQUAL(31.0f / 30.0f, converted.GetKey(2).time);
        CHECK_EQUAL(59.0f / 30.0f, converted.GetKey(30).time);
        CHECK_EQUAL(2.0f, converted.GetKey(31).time);
        CHECK_EQUAL(3.0f, converted.GetKey(32).time);
        for (int i = 0; i < converted.GetKeyCount(); ++i)
            CHECK_EQUAL(0, converted.GetKey(i).weightedMode);

        AnimationCurve unweighted;
        CHECK(!ConvertToHermiteCurve(CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1) }), unweighted, 30.0f));
        CHECK_EQUAL(0, unweighted.GetKeyCount());
    }

    TEST(CombineCurve_KeysDifferingInWeightedMode_SetTheOtherComponentsWeightsToAThird)
    {
        AnimationCurve x = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1) });
        AnimationCurve y = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1) });
        y.GetKey(0).weightedMode = kKeyWeightedOut;
        y.GetKey(0).outWeight = 0.75f;
        AnimationCurveVec3 combined;
        x.GetKey(0).outWeight = 0.2f;  // not weighted: ignored until a mode bit is set
        CombineCurve(x, 0, combined, Vector3f::zero);
        CombineCurve(y, 1, combined, Vector3f::zero);
        CHECK_EQUAL(kKeyWeightedOut, combined.GetKey(0).weightedMode);
        CHECK_EQUAL(kCurveDefaultWeight, combined.GetKey(0).outWeight.x);
        CHECK_EQUAL(0.75f, combined.GetKey(0).outWeight.y);
        CHECK_EQUAL(kCurveDefaultWeight, combined.GetKey(0).outWeight.z);
    }

    TEST(CombineCurve_FirstComponent_TakesWrapModesAndRotationOrder)
    {
        AnimationCurve x = CurveOfKeys({ Keyframe(0, 0), Keyframe(1, 1) });
        x.SetPreInfinity(kWrapModeLoop);
        x.SetPostInfinity(kWrapModePingPong);
        x.m_RotationOrder = math::kOrderXYZ;
        AnimationCurveQuat combined;
        CombineCurve(x, 0, combined, Quaternionf(0, 0, 0, 1));
        CHECK_EQUAL(kWrapModeLoop, combined.GetPreInfinity());
        CHECK_EQUAL(kWrapModePingPong, combined.GetPostInfinity());
        CHECK_EQUAL(static_cast<int>(math::kOrderXYZ), combined.m_RotationOrder);
        CHECK(combined.GetKey(1).value == Quaternionf(1, 0, 0, 1));

        // A component the type lacks changes nothing.
        CombineCurve(x, 4, combined, Quaternionf(0, 0, 0, 1));
        CHECK(combined.GetKey(1).value == Quaternionf(1, 0, 0, 1));
    }
}
