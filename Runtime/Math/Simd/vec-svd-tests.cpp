#include "Runtime/Math/Simd/vec-svd.h"

#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/Testing.h"

using namespace math;

UNIT_TEST_SUITE(SIMDMath_svdOps)
{
    const float svdTolerance = 1e-4f;

    float Element(const float3x3& m, int column, int row)
    {
        const float3 columns[3] = { m.m0, m.m1, m.m2 };
        return extract(columns[column], row);
    }

    // R(a, b, c) for Euler angles in degrees.
    float3x3 Rotation(float a, float b, float c)
    {
        return quatToMatrix(eulerToQuat(radians(float3(a, b, c))));
    }

    void CHECK_SINGULAR(const float3x3& m)
    {
        CHECK_CLOSE(0, det(m), svdTolerance);
    }

    // a x a = a (called both ways round for the first two Moore-Penrose conditions).
    void CHECK_PERNOSE_12(const float3x3& a, const float3x3& x)
    {
        const float3x3 p = mul(mul(a, x), a);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                CHECK_CLOSE(Element(a, column, row), Element(p, column, row), svdTolerance);
    }

    // a x symmetric (the other two conditions).
    void CHECK_PERNOSE_34(const float3x3& a, const float3x3& x)
    {
        const float3x3 p = mul(a, x);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                CHECK_CLOSE(Element(p, column, row), Element(p, row, column), svdTolerance);
    }

    void CheckPseudoInverse(const float3x3& a)
    {
        CHECK_SINGULAR(a);
        const float3x3 x = svdInverse(a);
        CHECK_PERNOSE_12(a, x);
        CHECK_PERNOSE_12(x, a);
        CHECK_PERNOSE_34(a, x);
        CHECK_PERNOSE_34(x, a);
    }

    TEST(svdInverse_WorksFor_Non_Singular_float3x3)
    {
        const float3x3 a(float3(9, 1, 2), float3(3, 8, 4), float3(5, 6, 7));
        const float3x3 p = mul(a, svdInverse(a));
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                CHECK_CLOSE(column == row ? 1 : 0, Element(p, column, row), svdTolerance);
    }

    TEST(svdInverse_WorksFor_Null_Column_float3x3)
    {
        CheckPseudoInverse(float3x3(float3(9, 1, 0), float3(3, 8, 0), float3(5, 6, 0)));
    }

    TEST(svdInverse_WorksFor_Null_Row_float3x3)
    {
        CheckPseudoInverse(float3x3(float3(9, 1, 2), float3(0, 0, 0), float3(5, 6, 7)));
    }

    TEST(svdInverse_WorksFor_Linear_Dependent_Column_float3x3)
    {
        CheckPseudoInverse(float3x3(float3(9, 4, 2), float3(3, 8, 4), float3(5, 14, 7)));
    }

    TEST(svdInverse_WorksFor_Linear_Dependent_Row_float3x3)
    {
        CheckPseudoInverse(float3x3(float3(9, 1, 2), float3(10, 12, 14), float3(5, 6, 7)));
    }

    TEST(svdInverse_WorksFor_Rotated_Zero_Scale_float3x3)
    {
        const float3x3 r = Rotation(10, 20, 30);
        const float3x3 scaled(r.m0, r.m1, r.m2 * 0.0f);
        CheckPseudoInverse(mul(scaled, r));
    }

    TEST(svdRotation_WorksFor_X180Y0Z181_float3x3)
    {
        // A half turn about an axis close to y: trace -1.
        const float4 q = eulerToQuat(radians(float3(180, 0, 181)));
        const float4 r = svdRotation(quatToMatrix(q));
        CHECK_CLOSE(0, quatDiff(q, r), svdTolerance);
    }

    TEST(svdRotation_WorksFor_0_Scale_YZ_float3x3)
    {
        // Only the x axis survives; the other two are free.
        const float3x3 r = Rotation(10, 20, 30);
        const float4 q = svdRotation(float3x3(r.m0, float3(ZERO), float3(ZERO)));
        CHECK_CLOSE(0, length(r.m0 - quatToMatrix(q).m0), svdTolerance);
    }
}
