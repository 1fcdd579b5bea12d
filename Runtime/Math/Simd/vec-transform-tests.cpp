#include "Runtime/Math/Simd/vec-transform.h"

#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/Testing.h"

using namespace math;

UNIT_TEST_SUITE(SIMDMath_transformOps)
{
    const float4 qA = normalize(float4(1, 2, 3, 4));
    const float4 qB = normalize(float4(4, 3, 2, 1));
    const float3 T(5, 6, 7);

    // Translation T, rotation qA, column i of the rotation scaled by s_i.
    affineX X(const float3& s)
    {
        return affineX(T, qA, s);
    }

    // The twelve scalars of an affine transform: the 3x3 columns, then the translation.
    void Scalars(const affineX& a, float (&out)[12])
    {
        const float3 parts[4] = { a.rs.m0, a.rs.m1, a.rs.m2, a.t };
        for (int part = 0; part < 4; ++part)
            for (int lane = 0; lane < 3; ++lane)
                out[part * 3 + lane] = extract(parts[part], lane);
    }

    void CheckIdentity(const affineX& r, float tolerance)
    {
        float actual[12];
        Scalars(r, actual);
        const int expected[12] = { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };
        for (int i = 0; i < 12; ++i)
            CHECK_CLOSE(expected[i], actual[i], tolerance);
    }

    void CheckRotation(const float4& expected, const float3x3& m)
    {
        const float4 r = matrixToQuat(rotation(m));
        CHECK_CLOSE(0, quatDiff(expected, r), 1e-4);
    }

    float3x3 Scale(const float3x3& m, float x, float y, float z)
    {
        return float3x3(m.m0 * x, m.m1 * y, m.m2 * z);
    }

    TEST(inverseScale_Works)
    {
        // Just below the dead zone of 1e-9.
        const float e = 0.9f * 1e-9f;
        float3 sInv = inverseScale(float3(1, 2, 4));
        CHECK(all(sInv == float3(1, 0.5f, 0.25f)));
        sInv = inverseScale(float3(-4, 2, -1));
        CHECK(all(sInv == float3(-0.25f, 0.5f, -1)));
        sInv = inverseScale(float3(e, 2, 1));
        CHECK(all(sInv == float3(0, 0.5f, 1)));
        sInv = inverseScale(float3(-2, -e, 0));
        CHECK(all(sInv == float3(-0.5f, 0, 0)));
    }

    TEST(transpose_Works)
    {
        const float3x3 matrix = transpose(float3x3(float3(0, 1, 2), float3(4, 5, 6), float3(8, 9, 10)));
        CHECK(all(matrix.m0 == float3(0, 4, 8)));
        CHECK(all(matrix.m1 == float3(1, 5, 9)));
        CHECK(all(matrix.m2 == float3(2, 6, 10)));
    }

    TEST(inverse_WorksFor_affineXWithTRS)
    {
        const affineX x = X(float3(2, 3, 4));
        CheckIdentity(mul(x, inverse(x)), 1e-6f);
    }

    TEST(inverse_WorksFor_SingularAffineX)
    {
        // The first column of the 3x3 part is zero: no inverse, but a
        // generalized one, x * inv * x = x.
        const affineX x = X(float3(0, 3, 4));
        const affineX inv = inverse(x);
        const affineX r = mul(mul(x, inv), x);
        float expected[12], actual[12];
        Scalars(x, expected);
        Scalars(r, actual);
        for (int i = 0; i < 12; ++i)
            CHECK_CLOSE(expected[i], actual[i], 5e-5f);
    }

    TEST(inverse_WorksFor_affineXWithTR_PicoScale)
    {
        const affineX x = X(float3(1e-12f, 1e-12f, 1e-12f));
        CheckIdentity(mul(x, inverse(x)), 2e-6f);
    }

    TEST(inverse_Returns_ZeroAffineX_For_ZeroRS)
    {
        const affineX inv = inverse(X(float3(0, 0, 0)));
        float actual[12];
        Scalars(inv, actual);
        for (float value : actual)
            CHECK_CLOSE(0, value, 0);
    }

    TEST(adjInverse_WorksFor_float3x3WithNanoScale)
    {
        const float3x3 m(float3(1e-9f, 0, 0), float3(0, 1e-9f, 0), float3(0, 0, 1e-9f));
        // Far below the determinant threshold of inverse(); still divided by.
        CHECK(static_cast<float>(det(m)) > 0.0f);
        const float3x3 inv = adjInverse(m);
        CHECK_CLOSE(1e9f, extract(inv.m0, 0), 1.0f);
        CHECK_CLOSE(1e9f, extract(inv.m1, 1), 1.0f);
        CHECK_CLOSE(1e9f, extract(inv.m2, 2), 1.0f);
    }

    TEST(rotation_works_for_rotation_matrix)
    {
        CheckRotation(qA, quatToMatrix(qA));
    }

    TEST(rotation_for_rotation_matrix_with_scale)
    {
        CheckRotation(qA, Scale(quatToMatrix(qA), 2, 3, 4));
    }

    TEST(rotation_works_for_rotation_matrix_with_shear)
    {
        // A non-uniform scale between two different rotations shears.
        const float3x3 M = mul(Scale(quatToMatrix(qA), 2, 3, 4), quatToMatrix(qB));
        const float3x3 mos(normalize(M.m0), normalize(M.m1), normalize(M.m2));
        CHECK(det(mos) < 0.85f);
        // M = R(qA) R(qB) times a symmetric positive-definite matrix.
        CheckRotation(quatMul(qA, qB), M);
    }
}
