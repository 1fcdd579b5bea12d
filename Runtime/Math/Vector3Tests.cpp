#include "Runtime/Math/Vector3.h"

#include "Runtime/Testing/Testing.h"

// Whole-vector checks compare the components exactly.

UNIT_TEST_SUITE(Vector3)
{
    TEST(Scale_WithTwoVectors_ReturnsVectorElementsMultiplied)
    {
        const Vector3f a(1.0f, 2.0f, 3.0f);
        const Vector3f b(5.0f, 5.0f, 2.0f);

        const Vector3f result = Scale(a, b);

        const Vector3f expected(5.0f, 10.0f, 6.0f);
        CHECK_EQUAL(expected, result);
    }

    TEST(NormalizeFast_ByDefault_NormalizezValuesInVector)
    {
        const Vector3f v(1.0f, 2.0f, 3.0f);
        const Vector3f result = NormalizeFast(v);
        const Vector3f expected = Normalize(v);

        // A reciprocal times each component against a division of each.
        CHECK_CLOSE(expected.x, result.x, 0.000001f);

        CHECK_CLOSE(expected.y, result.y, 0.000001f);

        CHECK_CLOSE(expected.z, result.z, 0.000001f);
    }

    TEST(NormalizeFastest_ByDefault_NormalizezValuesInVector)
    {
        const Vector3f v(3.0f, 4.0f, 0.0f);
        const Vector3f result = NormalizeFastest(v);

        // Approximate: (0.5990693, 0.7987590, 0) for this vector.
        CHECK_CLOSE(0.6f, result.x, 0.01f);
        CHECK_CLOSE(0.8f, result.y, 0.01f);
        CHECK_CLOSE(0.0f, result.z, 0.01f);
    }

    TEST(Inverse_WithNonZeroValues_ReturnsInversedValues)
    {
        const Vector3f v(2.0f, 5.0f, 1.0f);

        const Vector3f result = Inverse(v);

        const Vector3f expected(0.5f, 0.2f, 1.0f);
        CHECK_EQUAL(expected, result);
    }

    // Inverse does not guard against zero: the IEEE division gives +infinity
    // per component.

    TEST(Inverse_WithZeroValues_ReturnsInfinity)
    {
        const Vector3f v(0.0f, 0.0f, 0.0f);

        const Vector3f result = Inverse(v);

        const Vector3f expected(Vector3f::infinity, Vector3f::infinity, Vector3f::infinity);

        // Infinity equals infinity, so the exact comparison holds.
        CHECK_EQUAL(expected, result);
    }

    // Set and GetPtr read and write the components in the order x, y, z with
    // nothing between them.

    TEST(Set_WithArrayOfValues_SetsInXYZOrder)
    {
        const float values[] = { 1.0f, 5.0f, 13.0f };
        Vector3f v(0.0f, 0.0f, 0.0f);
        v.Set(values);

        const Vector3f expected(1.0f, 5.0f, 13.0f);
        CHECK_EQUAL(expected, v);
    }

    TEST(GetPtr_WithValues_ReturnsValuesInXYZOrder)
    {
        Vector3f v(1.0f, 5.0f, 13.0f);
        float* values = v.GetPtr();

        const float expected[] = { 1.0f, 5.0f, 13.0f };

        CHECK_ARRAY_EQUAL(expected, values, 3);
    }

    TEST(GetPtrConst_WithValues_ReturnsValuesInXYZOrder)
    {
        const Vector3f v(1.0f, 5.0f, 13.0f);
        const float* values = v.GetPtr();

        const float expected[] = { 1.0f, 5.0f, 13.0f };
        CHECK_ARRAY_EQUAL(expected, values, 3);
    }
}

UNIT_TEST_SUITE(Vector3Directions)
{
    TEST(OrthoNormalVectorFast_IsPerpendicularUnitVector)
    {
        CHECK_EQUAL(Vector3f(0, -1, 0), OrthoNormalVectorFast(Vector3f(0, 0, 1)));
        CHECK_EQUAL(Vector3f(0, 1, 0), OrthoNormalVectorFast(Vector3f(1, 0, 0)));

        const Vector3f n = Normalize(Vector3f(0.3f, -0.5f, 0.8f));
        const Vector3f perpendicular = OrthoNormalVectorFast(n);
        CHECK_CLOSE(0.0f, Dot(n, perpendicular), 0.000001f);
        CHECK_CLOSE(1.0f, Magnitude(perpendicular), 0.000001f);
    }

    TEST(OrthoNormalize_OfDegenerateInput_FallsBackToValidFrames)
    {
        Vector3f a(0, 0, 0), b(0, 3, 0);
        OrthoNormalize(&a, &b);
        CHECK_EQUAL(Vector3f(1, 0, 0), a);
        CHECK_EQUAL(Vector3f(0, 1, 0), b);

        Vector3f parallelA(0, 0, 2), parallelB(0, 0, 5);
        OrthoNormalize(&parallelA, &parallelB);
        CHECK_EQUAL(Vector3f(0, 0, 1), parallelA);
        CHECK_EQUAL(OrthoNormalVectorFast(parallelA), parallelB);

        // c in the plane of a and b becomes a x b.
        Vector3f x(2, 0, 0), y(1, 4, 0), inPlane(3, -2, 0);
        OrthoNormalize(&x, &y, &inPlane);
        CHECK_EQUAL(Vector3f(1, 0, 0), x);
        CHECK_EQUAL(Vector3f(0, 1, 0), y);
        CHECK_EQUAL(Cross(x, y), inPlane);

        Vector3f u(1, 1, 0), v(0, 1, 0), w(1, 2, 3);
        OrthoNormalize(&u, &v, &w);
        CHECK_CLOSE(0.0f, Dot(u, v), 0.000001f);
        CHECK_CLOSE(0.0f, Dot(u, w), 0.000001f);
        CHECK_CLOSE(0.0f, Dot(v, w), 0.000001f);
        CHECK_CLOSE(1.0f, Magnitude(w), 0.000001f);
    }

    TEST(MoveTowards_StopsAtTarget_AndNegativeDeltaMovesAway)
    {
        const Vector3f current(1, 2, 3), target(4, 6, 3);
        CHECK_EQUAL(target, MoveTowards(current, target, 5.0f));
        CHECK_EQUAL(target, MoveTowards(current, target, 100.0f));
        CHECK_EQUAL(target, MoveTowards(target, target, 1.0f));
        CHECK_CLOSE(Vector3f(1.6f, 2.8f, 3.0f), MoveTowards(current, target, 1.0f), 0.000001f);
        CHECK_CLOSE(Vector3f(0.4f, 1.2f, 3.0f), MoveTowards(current, target, -1.0f), 0.000001f);
    }

    TEST(RotateTowards_LimitsAngleAndLength)
    {
        const Vector3f result = RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 0, 2), kPI / 4.0f, 0.5f);
        CHECK_CLOSE(1.5f, Magnitude(result), 0.00001f);
        CHECK_CLOSE(kPI / 4.0f, std::acos(Dot(Normalize(result), Vector3f(1, 0, 0))), 0.00001f);
        CHECK(result.z > 0.0f);

        // Opposite directions turn by the full step about some perpendicular axis.
        const Vector3f opposite = RotateTowards(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f, 0.0f);
        CHECK_CLOSE(0.5f, std::acos(Dot(opposite, Vector3f(1, 0, 0))), 0.00001f);
        CHECK_CLOSE(1.0f, Magnitude(opposite), 0.00001f);

        // The angle step never overshoots the target.
        CHECK_CLOSE(Vector3f(0, 1, 0), RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 1, 0), 10.0f, 1.0f), 0.00001f);
    }

    TEST(Slerp_InterpolatesDirectionAndLength)
    {
        CHECK_CLOSE(Vector3f(0.70710677f, 0.70710677f, 0), Slerp(Vector3f(1, 0, 0), Vector3f(0, 1, 0), 0.5f), 0.00001f);
        CHECK_CLOSE(1.5f, Magnitude(Slerp(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f)), 0.00001f);
        // Tiny vectors blend linearly.
        CHECK_CLOSE(Vector3f(0.5f, 0, 0), Slerp(Vector3f(0, 0, 0), Vector3f(1, 0, 0), 0.5f), 0.000001f);
        const Vector3f half = Slerp(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f);
        CHECK_CLOSE(0.0f, Dot(half, Vector3f(1, 0, 0)), 0.00001f);
        CHECK_CLOSE(1.0f, Magnitude(half), 0.00001f);
    }

    TEST(NormalizeRobust_SurvivesTinyAndHugeComponents)
    {
        float invLength = -1.0f;
        CHECK_EQUAL(Vector3f(0, 1, 0), NormalizeRobust(Vector3f(0, 0, 0), invLength, 0.00001f));
        CHECK_EQUAL(0.0f, invLength);

        CHECK_EQUAL(Vector3f(0, 1, 0), NormalizeRobust(Vector3f(1e-30f, 3e38f, 0), invLength, 0.00001f));
        CHECK_CLOSE(3.3333333e-39f, invLength, 1e-44f);

        const Vector3f diagonal = NormalizeRobust(Vector3f(1, 1, 0), invLength, 0.00001f);
        CHECK_CLOSE(Vector3f(0.70710677f, 0.70710677f, 0), diagonal, 0.000001f);
        CHECK_CLOSE(0.70710677f, invLength, 0.000001f);

        const Vector3f negative = NormalizeRobust(Vector3f(0, 0, -4), invLength, 0.00001f);
        CHECK_EQUAL(Vector3f(0, 0, -1), negative);
        CHECK_EQUAL(0.25f, invLength);

        NormalizeRobust(Vector3f(0.000023f, 0.000021f, 0.000032f), invLength, 0.00001f);
        CHECK_CLOSE(22394.295f, invLength, 0.002f);
    }
}
