#include "Runtime/Math/Simd/vec-svd.h"

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    bool IsFiniteMatrix(const math::float3x3& m)
    {
        const math::float3 columns[3] = { m.m0, m.m1, m.m2 };
        for (const math::float3& c : columns)
            for (int lane = 0; lane < 3; ++lane)
                if (!IsFinite(math::extract(c, lane)))
                    return false;
        return true;
    }

    math::float3x3 Subtract(const math::float3x3& a, const math::float3x3& b)
    {
        return math::float3x3(a.m0 - b.m0, a.m1 - b.m1, a.m2 - b.m2);
    }

    float MaxElement(const math::float3x3& m)
    {
        float largest = 0.0f;
        const math::float3 columns[3] = { m.m0, m.m1, m.m2 };
        for (const math::float3& c : columns)
            for (int lane = 0; lane < 3; ++lane)
                largest = Abs(math::extract(c, lane)) > largest ? Abs(math::extract(c, lane)) : largest;
        return largest;
    }

    Quaternionf QuaternionFromFloat4(const math::float4& q)
    {
        return Quaternionf(math::extract(q, 0), math::extract(q, 1), math::extract(q, 2), math::extract(q, 3));
    }

    math::float4 Float4FromQuaternion(const Quaternionf& q)
    {
        return math::float4(q.x, q.y, q.z, q.w);
    }

    math::float3x3 Diagonal(float x, float y, float z)
    {
        return math::float3x3(math::float3(x, 0, 0), math::float3(0, y, 0), math::float3(0, 0, z));
    }
}

UNIT_TEST_SUITE(SimdSingularValueDecomposition)
{
    TEST(svd_ReassemblesTheMatrix_WithSortedSingularValues)
    {
        const math::float3x3 a(math::float3(2.0f, -1.0f, 0.5f), math::float3(0.3f, 3.0f, -2.0f), math::float3(1.0f, 0.7f, 1.5f));
        math::float4 u, v;
        math::float3 singular;
        math::svd(a, u, singular, v);

        const math::float3x3 um = math::quatToMatrix(u);
        const math::float3x3 vm = math::quatToMatrix(v);
        const math::float3x3 scaled(um.m0 * math::extract(singular, 0), um.m1 * math::extract(singular, 1), um.m2 * math::extract(singular, 2));
        CHECK(MaxElement(Subtract(a, math::mul(scaled, math::transpose(vm)))) < 0.0001f);

        CHECK(Abs(math::extract(singular, 0)) >= Abs(math::extract(singular, 1)));
        CHECK(Abs(math::extract(singular, 1)) >= Abs(math::extract(singular, 2)));

        // A reflection shows as a negative last singular value.
        const math::float3x3 mirrored(a.m0, a.m1, -a.m2);
        math::svd(mirrored, u, singular, v);
        CHECK(math::extract(singular, 2) < 0.0f);
    }

    TEST(svdInverse_OfRegularMatrices_IsTheInverse)
    {
        const math::float3x3 identity = Diagonal(1, 1, 1);
        CHECK(MaxElement(Subtract(identity, math::svdInverse(identity))) < 0.00001f);
        CHECK(MaxElement(Subtract(Diagonal(0.5f, 0.25f, 0.125f), math::svdInverse(Diagonal(2, 4, 8)))) < 0.00001f);
    }

    TEST(svdInverse_OfSingularMatrices_IsTheFinitePseudoInverse)
    {
        const math::float3x3 rotation = math::quatToMatrix(Float4FromQuaternion(Normalize(Quaternionf(0.3f, -0.2f, 0.6f, 0.7f))));
        const math::float3x3 cases[] =
        {
            math::float3x3(math::float3(1, 2, 3), math::float3(0, 0, 0), math::float3(4, -1, 2)),     // a zero column
            math::float3x3(math::float3(1, 0, 3), math::float3(2, 0, 1), math::float3(4, 0, 2)),      // a zero row
            math::float3x3(math::float3(1, 2, 3), math::float3(2, 4, 6), math::float3(0, 1, -1)),     // dependent columns
            math::float3x3(math::float3(1, 2, 2), math::float3(3, 6, 6), math::float3(-1, 0, 0)),     // dependent rows
            math::float3x3(rotation.m0 * 2.0f, rotation.m1 * 0.0f, rotation.m2 * 3.0f),               // a zero scale
        };
        for (const math::float3x3& a : cases)
        {
            const math::float3x3 pseudo = math::svdInverse(a);
            CHECK(IsFiniteMatrix(pseudo));
            // The Moore-Penrose conditions.
            const math::float3x3 aPa = math::mul(math::mul(a, pseudo), a);
            const math::float3x3 pAp = math::mul(math::mul(pseudo, a), pseudo);
            const math::float3x3 aP = math::mul(a, pseudo);
            const math::float3x3 pA = math::mul(pseudo, a);
            CHECK(MaxElement(Subtract(a, aPa)) < 0.0001f);
            CHECK(MaxElement(Subtract(pseudo, pAp)) < 0.0001f);
            CHECK(MaxElement(Subtract(aP, math::transpose(aP))) < 0.0001f);
            CHECK(MaxElement(Subtract(pA, math::transpose(pA))) < 0.0001f);
        }
    }

    TEST(svdRotation_OfDegenerateAndHalfTurnMatrices)
    {
        const math::float4 q = Float4FromQuaternion(Normalize(Quaternionf(0.3f, -0.2f, 0.6f, 0.7f)));
        const math::float3x3 r = math::quatToMatrix(q);
        const math::float3x3 flattened(r.m0, r.m1 * 0.0f, r.m2 * 0.0f);
        const Quaternionf fromFlat = QuaternionFromFloat4(math::svdRotation(flattened));
        CHECK_CLOSE(1.0f, Magnitude(fromFlat), 0.0001f);
        // The x axis still lands on column 0.
        const math::float3x3 flatRotation = math::quatToMatrix(Float4FromQuaternion(fromFlat));
        CHECK_CLOSE(r.m0, flatRotation.m0, 0.001f);

        const Quaternionf halfTurns = Normalize(EulerToQuaternion(Vector3f(kPI, 0.0f, Deg2Rad(181.0f)), math::kOrderXYZ));
        const Quaternionf recovered = QuaternionFromFloat4(math::svdRotation(math::quatToMatrix(Float4FromQuaternion(halfTurns))));
        CHECK(AngularDistance(halfTurns, recovered) < 0.001f);
        CHECK_CLOSE(1.0f, Magnitude(recovered), 0.0001f);
    }
}
