#include "Runtime/Math/Simd/vec-quat.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    Quaternionf ToQuaternion(const math::float4& q)
    {
        return Quaternionf(math::extract(q, 0), math::extract(q, 1), math::extract(q, 2), math::extract(q, 3));
    }

    math::float4 ToFloat4(const Quaternionf& q)
    {
        return math::float4(q.x, q.y, q.z, q.w);
    }

    Vector3f ToVector(const math::float3& v)
    {
        return Vector3f(math::extract(v, 0), math::extract(v, 1), math::extract(v, 2));
    }
}

UNIT_TEST_SUITE(SimdQuaternionConversions)
{
    TEST(quatMul_AndQuatToMatrix_MatchTheScalarFunctions)
    {
        const Quaternionf a = Normalize(Quaternionf(0.1f, -0.7f, 0.3f, 0.6f));
        const Quaternionf b = Normalize(Quaternionf(-0.4f, 0.2f, 0.5f, 0.3f));
        CHECK(CompareApproximately(a * b, ToQuaternion(math::quatMul(ToFloat4(a), ToFloat4(b)))));

        Matrix3x3f scalar;
        QuaternionToMatrix(a, scalar);
        const math::float3x3 simd = math::quatToMatrix(ToFloat4(a));
        const math::float3 columns[3] = { simd.m0, simd.m1, simd.m2 };
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                CHECK_EQUAL(scalar.Get(row, column), math::extract(columns[column], row));
    }

    TEST(matrixToQuat_OfHalfTurnAboutY_GivesPlusOrMinusY)
    {
        const math::float4 q = math::matrixToQuat(math::float3(-1, 0, 0), math::float3(0, 1, 0), math::float3(0, 0, -1));
        CHECK(CompareApproximately(Quaternionf(0, 1, 0, 0), ToQuaternion(q)));
    }

    TEST(matrixToQuat_OfRotations_MatchesTheScalarConversion)
    {
        for (float angle = -3.0f; angle <= 3.0f; angle += 0.25f)
        {
            const Quaternionf expected = EulerToQuaternion(Vector3f(angle, 0.5f * angle, -0.3f * angle), math::kOrderZXY);
            const math::float4 q = math::matrixToQuat(math::quatToMatrix(ToFloat4(expected)));
            CHECK(CompareApproximately(expected, ToQuaternion(q), 0.0001f));
        }
    }

    TEST(quatToEuler_AtGimbalLock_PutsTheRotationOnTheFirstAxis)
    {
        // Ry(0) * Rx(90) * Rz(30) in ZXY: x = 90, y = 0, z = 30.
        const Quaternionf q = EulerToQuaternion(Vector3f(Deg2Rad(90), 0, Deg2Rad(30)), math::kOrderZXY);
        const Vector3f euler = ToVector(math::quatToEuler(ToFloat4(q), math::kOrderZXY)) * (180.0f / kPI);
        CHECK_CLOSE(Vector3f(90, 0, 30), euler, 0.05f);
    }

    TEST(quatToEuler_ConvertsBackToTheSameRotation_InEveryOrder)
    {
        float worst = 0.0f;
        for (int i = 0; i <= 12; ++i)
            for (int j = 0; j <= 12; ++j)
                for (int k = 0; k <= 12; ++k)
                    for (float s : { 0.99f, 1.0f, 1.01f })
                    {
                        const Vector3f radians = Vector3f(s * (30 * i - 180), s * (30 * j - 180), s * (30 * k - 180)) * 0.017453292f;
                        for (int order = 0; order < math::kRotationOrderCount; ++order)
                        {
                            const math::RotationOrder o = math::RotationOrder(order);
                            const Quaternionf q = Normalize(EulerToQuaternion(radians, o));
                            const Vector3f back = ToVector(math::quatToEuler(ToFloat4(q), o));
                            const float distance = AngularDistance(q, Normalize(EulerToQuaternion(back, o)));
                            worst = distance > worst ? distance : worst;
                        }
                    }
        CHECK_CLOSE(0.0f, worst, 0.0045f);
    }

    TEST(quatToEuler_OfAnOrderOutsideTheTable_IsZero)
    {
        const math::float3 euler = math::quatToEuler(math::quatIdentity(), math::RotationOrder(6));
        CHECK_CLOSE(math::float3(math::ZERO), euler, 0.0f);
    }
}
