#include "Runtime/Math/Vector2.h"

#include "Runtime/Testing/Testing.h"

// Expected floats are exact: each operation must reproduce them bit for bit.

UNIT_TEST_SUITE(Vector2)
{
    TEST(Abs_WithTwoPositiveValues_ReturnsTwoPositiveValues)
    {
        const Vector2f v(1.0f, 1.0f);
        const Vector2f result = Abs(v);
        CHECK_EQUAL(1.0f, result.x);
        CHECK_EQUAL(1.0f, result.y);
    }

    TEST(Abs_WithTwoNegativeValues_ReturnsTwoPositiveValues)
    {
        const Vector2f v(-1.0f, -1.0f);
        const Vector2f result = Abs(v);
        CHECK_EQUAL(1.0f, result.x);
        CHECK_EQUAL(1.0f, result.y);
    }

    TEST(Abs_WithOneNegativeAndOnePositiveValue_ReturnsTwoPositiveValues)
    {
        const Vector2f negativeX(-1.0f, 1.0f);
        const Vector2f resultX = Abs(negativeX);
        CHECK_EQUAL(1.0f, resultX.x);
        CHECK_EQUAL(1.0f, resultX.y);

        const Vector2f negativeY(1.0f, -1.0f);
        const Vector2f resultY = Abs(negativeY);
        CHECK_EQUAL(1.0f, resultY.x);
        CHECK_EQUAL(1.0f, resultY.y);
    }

    TEST(Set_OnVectorWithDifferentValues_UpdatesExistingValuesInVector)
    {
        Vector2f v(1.0f, 1.0f);
        v.Set(-2.0f, 2.0f);
        CHECK_EQUAL(-2.0f, v.x);
        CHECK_EQUAL(2.0f, v.y);
    }

    TEST(Scale_WithAnotherVector_ScalesExistingValuesInVector)
    {
        Vector2f v(1.0f, 2.0f);
        const Vector2f scale(5.0f, 5.0f);
        v.Scale(scale);
        CHECK_EQUAL(5.0f, v.x);
        CHECK_EQUAL(10.0f, v.y);
    }

    TEST(Magnitude_OfVector_IsCorrectlyCalculated)
    {
        const Vector2f v(3.0f, 4.0f);
        CHECK_EQUAL(std::sqrt(v.x * v.x + v.y * v.y), Magnitude(v));
    }

    TEST(SqrMagnitude_OfVector_IsCorrectlyCalculated)
    {
        const Vector2f v(3.0f, 4.0f);
        CHECK_EQUAL(v.x * v.x + v.y * v.y, SqrMagnitude(v));
    }

    TEST(Normalize_ByDefault_NormalizezValuesInVector)
    {
        const Vector2f v(3.0f, 4.0f);
        const Vector2f result = Normalize(v);
        CHECK_EQUAL(0.6f, result.x);
        CHECK_EQUAL(0.8f, result.y);
    }

    TEST(NormalizeFast_ByDefault_NormalizezValuesInVector)
    {
        const Vector2f v(3.0f, 4.0f);
        const Vector2f result = NormalizeFast(v);
        CHECK_EQUAL(0.6f, result.x);
        CHECK_EQUAL(0.8f, result.y);
    }

    TEST(NormalizeSafe_ByDefault_NormalizezValuesInVector)
    {
        const Vector2f v(3.0f, 4.0f);
        const Vector2f result = NormalizeSafe(v);
        CHECK_EQUAL(0.6f, result.x);
        CHECK_EQUAL(0.8f, result.y);
    }

    TEST(IndexAccessor_OnVector_ReturnsValuesAtIndex)
    {
        const Vector2f v(2.0f, 3.0f);
        CHECK_EQUAL(2.0f, v[0]);
        CHECK_EQUAL(3.0f, v[1]);
    }

    TEST(IsNormalized_WithNormalizedVector_ReturnsTrue)
    {
        const Vector2f v(0.6f, 0.8f);
        CHECK(IsNormalized(v));
    }

    TEST(IsNormalized_WithNonNormalizedVector_ReturnsFalse)
    {
        const Vector2f v(3.0f, 4.0f);
        CHECK(!IsNormalized(v));
    }

    TEST(Inverse_WithNonZeroValues_ReturnsInversedValues)
    {
        const Vector2f v(2.0f, 5.0f);
        const Vector2f result = Inverse(v);
        CHECK_EQUAL(0.5f, result.x);
        CHECK_EQUAL(0.2f, result.y);
    }

    // Inverse does not guard against zero: the IEEE division gives +infinity
    // per component.

    TEST(Inverse_WithZeroValues_ReturnsInfinity)
    {
        const Vector2f v(0.0f, 0.0f);
        const Vector2f result = Inverse(v);
        CHECK_EQUAL(Vector2f::infinity, result.x);
        CHECK_EQUAL(Vector2f::infinity, result.y);
    }

    // Equality and inequality compare the components with exact float
    // equality.

    TEST(Equality_WithSameVectors_ReturnsTrue)
    {
        const Vector2f a(1.5f, -2.0f);
        const Vector2f b(1.5f, -2.0f);
        CHECK(a == b);
    }

    TEST(Equality_WithDifferentVectors_ReturnsFalse)
    {
        const Vector2f a(1.5f, -2.0f);
        const Vector2f differentX(1.0f, -2.0f);
        const Vector2f differentY(1.5f, 2.0f);
        CHECK(!(a == differentX));
        CHECK(!(a == differentY));
    }

    TEST(Inequality_WithDifferentVectors_ReturnsTrue)
    {
        const Vector2f a(1.5f, -2.0f);
        const Vector2f differentX(1.0f, -2.0f);
        const Vector2f differentY(1.5f, 2.0f);
        CHECK(a != differentX);
        CHECK(a != differentY);
    }

    TEST(Inequality_WithSameVectors_ReturnsFalse)
    {
        const Vector2f a(1.5f, -2.0f);
        const Vector2f b(1.5f, -2.0f);
        CHECK(!(a != b));
    }

    TEST(IsFinite_WithFiniteVector_ReturnsTrue)
    {
        const Vector2f v(-3.0f, 1e30f);
        CHECK(IsFinite(v));
    }

    TEST(IsFinite_WithInfiniteVector_ReturnsFalse)
    {
        const Vector2f v1(Vector2f::infinity, 1.0f);
        const Vector2f v2(1.0f, -Vector2f::infinity);
        const Vector2f v3(Vector2f::infinity, Vector2f::infinity);
        CHECK(!IsFinite(v1));
        CHECK(!IsFinite(v2));
        CHECK(!IsFinite(v3));
    }

    TEST(Min_WithTwoVectors_ReturnsMinimumOne)
    {
        const Vector2f a(1.0f, 4.0f);
        const Vector2f b(3.0f, -2.0f);
        const Vector2f result = min(a, b);
        CHECK(result == Vector2f(1.0f, -2.0f));
    }

    TEST(Max_WithTwoVectors_ReturnsMaximumOne)
    {
        const Vector2f a(1.0f, 4.0f);
        const Vector2f b(3.0f, -2.0f);
        const Vector2f result = max(a, b);
        CHECK(result == Vector2f(3.0f, 4.0f));
    }
}

UNIT_TEST_SUITE(Vector2Directions)
{
    TEST(Angle_BetweenDirections_IsInRadians_AndZeroVectorGivesPi)
    {
        CHECK_CLOSE(1.5707964f, Angle(Vector2f(1, 0), Vector2f(0, 1)), 0.000001f);
        CHECK_CLOSE(3.1415927f, Angle(Vector2f(1, 0), Vector2f(-2, 0)), 0.000001f);
        CHECK_CLOSE(0.0f, Angle(Vector2f(3, 3), Vector2f(1, 1)), 0.001f);
        CHECK_CLOSE(3.1415927f, Angle(Vector2f(0, 0), Vector2f(1, 0)), 0.000001f);
    }

    TEST(NormalizeFast_OfZeroVector_KeepsTheSignedZeros)
    {
        const Vector2f result = NormalizeFast(Vector2f(-0.0f, 0.0f));
        CHECK_EQUAL(0x80000000u, FloatAsBits(result.x));
        CHECK_EQUAL(0x00000000u, FloatAsBits(result.y));
    }

    TEST(NormalizeSafe_AtExactlyEpsilonLength_GivesTheDefault)
    {
        const Vector2f fallback(7, 7);
        CHECK(NormalizeSafe(Vector2f(Vector2f::epsilon, 0), fallback) == fallback);
        CHECK(NormalizeSafe(Vector2f(0.001f, 0), fallback) == Vector2f(1, 0));
    }
}
