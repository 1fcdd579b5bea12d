#include "Runtime/Math/Vector4.h"

#include "Runtime/Testing/Testing.h"

// Float comparisons are exact.

UNIT_TEST_SUITE(Vector4)
{
    TEST(Set_WithArrayOfValues_UpdatesExistingValuesInVector)
    {
        Vector4f v(9.0f, 9.0f, 9.0f, 9.0f);
        const float values[] = { 1.0f, 2.0f, 3.0f, 4.0f };
        v.Set(values);
        CHECK_EQUAL(1.0f, v.x);
        CHECK_EQUAL(2.0f, v.y);
        CHECK_EQUAL(3.0f, v.z);
        CHECK_EQUAL(4.0f, v.w);
    }

    TEST(Dot_BetweenTwoVectors_ReturnsExpectedResult)
    {
        const Vector4f a(1.0f, 2.0f, 3.0f, 4.0f);
        const Vector4f b(2.0f, 1.0f, -1.0f, 2.0f);

        CHECK_EQUAL(9.0f, Dot(a, b));
    }

    TEST(IsFinite_WithFiniteVector_ReturnsTrue)
    {
        const Vector4f v(1.0f, -2.0f, 3e38f, -4e-40f);
        CHECK(IsFinite(v));
    }

    TEST(IsFinite_WithInfiniteVector_ReturnsFalse)
    {
        // Bits 8, 4, 2 and 1 of the case number pick x, y, z and w.
        for (int k = 1; k < 16; ++k)
        {
            const Vector4f v(
                (k & 8) ? Vector4f::infinity : 1.0f,
                (k & 4) ? Vector4f::infinity : 1.0f,
                (k & 2) ? Vector4f::infinity : 1.0f,
                (k & 1) ? Vector4f::infinity : 1.0f);
            CHECK(!IsFinite(v));
        }
    }
}
