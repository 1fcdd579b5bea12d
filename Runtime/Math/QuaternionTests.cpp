#include "Runtime/Math/Quaternion.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(Quaternion)
{
    TEST(EulerAngles_MatchAxisAngle)
    {
        const float halfAngle = Deg2Rad(20.0F) * 0.5f;
        const Vector3f axis = Vector3f::yAxis * std::sin(halfAngle);
        const Quaternionf q(axis.x, axis.y, axis.z, std::cos(halfAngle));

        const Vector3f euler = QuaternionToEuler(q, math::kOrderZXY);
        CHECK(CompareApproximately(0, euler.x));
        CHECK(CompareApproximately(Deg2Rad(20.0F), euler.y));
        CHECK(CompareApproximately(0, euler.z));
    }

    TEST(QuaternionMatrixEquivalenceTests)
    {
        Matrix3x3f m;
        EulerToMatrix(Vector3f(Deg2Rad(15.0f), Deg2Rad(20.0f), Deg2Rad(64.0f)), m);
        Quaternionf q;
        MatrixToQuaternion(m, q);

        const Vector3f v(25.3f, 27.14f, 34.2f);
        const Vector3f matrixRes = m.MultiplyVector3(v);

        Vector3f quatRes = RotateVectorByQuat(q, v);
        CHECK(CompareApproximately(matrixRes, quatRes));

        // A copy with its third column negated is a reflection; m stays as it was.
        Matrix3x3f m2 = m;
        m2.Scale(Vector3f(1.0f, 1.0f, -1.0f));
        CHECK(CompareApproximately(m2.GetDeterminant(), -1.0F));

        quatRes = RotateVectorByQuat(q, v);
        CHECK(CompareApproximately(matrixRes, quatRes));

        // -q is the same rotation; negating only some components is not.
        struct SignCase
        {
            float x, y, z, w;
            bool sameRotation;
        };
        const SignCase cases[] =
        {
            { -1, -1, -1, -1, true },
            { 1, -1, -1, -1, false },
            { 1, 1, -1, -1, false },
            { 1, 1, 1, -1, false },
            { -1, -1, 1, -1, false },
            { -1, -1, 1, 1, false },
            { 1, 1, -1, 1, false },
            { -1, 1, -1, 1, false },
        };
        for (const SignCase& c : cases)
        {
            quatRes = RotateVectorByQuat(Quaternionf(q.x * c.x, q.y * c.y, q.z * c.z, q.w * c.w), v);
            if (c.sameRotation)
                CHECK(CompareApproximately(matrixRes, quatRes));
            else
                CHECK(!CompareApproximately(matrixRes, quatRes));
        }
    }

    TEST(SetTR_ForMatrix_CorrectlyAppliesTranslationAndRotation)
    {
        // 90 degrees about z; TransformPoints3x3 applies the rotation part only.
        const Vector3f axis = Vector3f::zAxis * 0.70710677f;
        const Quaternionf q(axis.x, axis.y, axis.z, 0.70710677f);
        Matrix4x4f matrix;
        matrix.SetTR(Vector3f(10.0f, 0.0f, 0.0f), q);

        Vector3f v(1.0f, 0.0f, 0.0f);
        TransformPoints3x3(matrix, &v, &v, 1);
        CHECK(CompareApproximately(v, Vector3f(0, 1, 0)));
    }

    TEST(NormalizeSafeIfUnnormalized_DoesNotAlterQuaternionWhichIsVeryCloseToAlreadyNormalized)
    {
        // Its squared length in single precision is 1 + 2^-23, one float above 1.
        const Quaternionf q(0.00034526698f, 0.0f, 0.0f, 1.0f);
        CHECK_EQUAL(q, NormalizeSafeIfUnnormalized(q));
    }
}

INTEGRATION_TEST_SUITE(QuaternionIntegration)
{
    TEST(EulerAngles_WorkInQuaternionTransformations)
    {
        // The angle by which Euler angles to quaternion to Euler angles and
        // back moves the rotation; q and -q count as the same rotation.
        const auto roundTripError = [](const Vector3f& degrees, math::RotationOrder order)
        {
            const Vector3f euler = degrees * 0.017453292f;
            Quaternionf q = EulerToQuaternion(euler, order);
            q = q / Magnitude(q);
            const Vector3f backEuler = QuaternionToEuler(q, order);
            Quaternionf q2 = EulerToQuaternion(backEuler, order);
            q2 = q2 / Magnitude(q2);

            const Quaternionf r = Conjugate(q) * q2;
            float result = static_cast<float>(2.0 * std::acos(static_cast<double>(Abs(r.w) / Magnitude(r))));
            if (result > 3.1415927f)
                result = 6.2831855f - result;
            return result;
        };

        for (int i = 0; i <= 12; ++i)
            for (int j = 0; j <= 12; ++j)
                for (int k = 0; k <= 12; ++k)
                    for (int m = 0; m < 20; ++m)
                    {
                        const float s = m * 0.001f + 0.99f;
                        const Vector3f degrees(s * (30 * i - 180), s * (30 * j - 180), s * (30 * k - 180));
                        for (int order = 0; order < math::kRotationOrderCount; ++order)
                            CHECK_CLOSE(0.0f, roundTripError(degrees, math::RotationOrder(order)), 0.0035f);
                    }
    }
}

namespace
{
    Vector3f Degrees(const Vector3f& radians)
    {
        return radians * (180.0f / kPI);
    }

    Quaternionf AxisAngle(const Vector3f& axis, float angle)
    {
        const Vector3f v = axis * std::sin(angle * 0.5f);
        return Quaternionf(v.x, v.y, v.z, std::cos(angle * 0.5f));
    }
}

UNIT_TEST_SUITE(QuaternionAlgorithms)
{
    TEST(EulerToQuaternion_UsesTheRotationOrderTable)
    {
        const Vector3f euler(0.3f, -0.7f, 1.1f);
        const Quaternionf qx = AxisAngle(Vector3f::xAxis, euler.x);
        const Quaternionf qy = AxisAngle(Vector3f::yAxis, euler.y);
        const Quaternionf qz = AxisAngle(Vector3f::zAxis, euler.z);
        struct Case
        {
            math::RotationOrder order;
            Quaternionf expected;
        };
        const Case cases[] =
        {
            { math::kOrderXYZ, qz * qy * qx },
            { math::kOrderXZY, qy * qz * qx },
            { math::kOrderYZX, qx * qz * qy },
            { math::kOrderYXZ, qz * qx * qy },
            { math::kOrderZXY, qy * qx * qz },
            { math::kOrderZYX, qx * qy * qz },
        };
        for (const Case& c : cases)
            CHECK(CompareApproximately(c.expected, EulerToQuaternion(euler, c.order)));
    }

    TEST(QuaternionToEuler_AtGimbalLock_PutsTheRotationOnTheLastAxis)
    {
        const Vector3f lockedY = QuaternionToEuler(EulerToQuaternion(Vector3f(0, kPI / 2, 0), math::kOrderZXY), math::kOrderZXY);
        CHECK_CLOSE(kPI / 2, lockedY.y, 0.00001f);

        // x = 90 degrees in ZXY: z = 30 comes back as y = -30. The arcsine of a
        // value a float step below 1 is good to a few hundredths of a degree.
        const Quaternionf q = EulerToQuaternion(Vector3f(Deg2Rad(90), 0, Deg2Rad(30)), math::kOrderZXY);
        CHECK_CLOSE(Vector3f(90, -30, 0), Degrees(QuaternionToEuler(q, math::kOrderZXY)), 0.05f);
    }

    TEST(QuaternionToEuler_OfIdentity_IsZeroInEveryOrder)
    {
        for (int order = 0; order < math::kRotationOrderCount; ++order)
            CHECK_EQUAL(Vector3f(0, 0, 0), QuaternionToEuler(Quaternionf::identity(), math::RotationOrder(order)));
    }

    TEST(MatrixToQuaternion_OfHalfTurn_TakesTheLargestDiagonal)
    {
        Matrix3x3f halfTurnX = Matrix3x3f::identity;
        halfTurnX.Get(1, 1) = -1.0f;
        halfTurnX.Get(2, 2) = -1.0f;
        Quaternionf q;
        MatrixToQuaternion(halfTurnX, q);
        CHECK(CompareApproximately(Quaternionf(1, 0, 0, 0), q));
    }

    TEST(SetFromToRotation_OfSameAndOppositeDirections)
    {
        Matrix3x3f m;
        m.SetFromToRotation(Vector3f(0, 1, 0), Vector3f(0, 1, 0));
        CHECK_ARRAY_EQUAL(Matrix3x3f::identity.m_Data, m.m_Data, 9);

        // The first candidate axis (0, 0, 0) is too short; a half turn about y.
        m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
        const float halfTurnY[9] = { -1, 0, 0, 0, 1, 0, 0, 0, -1 };
        CHECK_ARRAY_CLOSE(halfTurnY, m.m_Data, 9, 0.000001f);

        const Vector3f from = Normalize(Vector3f(1, 2, 3));
        const Vector3f to = Normalize(Vector3f(-2, 0.5f, 1));
        m.SetFromToRotation(from, to);
        CHECK_CLOSE(to, m * from, 0.00001f);
        CHECK_CLOSE(to, RotateVectorByQuat(FromToQuaternion(from, to), from), 0.00001f);
        CHECK(CompareApproximately(Quaternionf::identity(), FromToQuaternionSafe(Vector3f(0, 0, 0), to)));
        CHECK_CLOSE(to, RotateVectorByQuat(FromToQuaternionSafe(from * 5.0f, to * 0.5f), from), 0.00001f);
    }

    TEST(LookRotation_WithViewParallelToUp_FailsAndLeavesTheOutput)
    {
        Quaternionf q(0.5f, 0.5f, 0.5f, 0.5f);
        CHECK(!LookRotationToQuaternion(Vector3f(0, 2, 0), Vector3f(0, 1, 0), &q));
        CHECK_EQUAL(Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), q);

        CHECK(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &q));
        CHECK_CLOSE(Vector3f(1, 0, 0), RotateVectorByQuat(q, Vector3f(0, 0, 1)), 0.00001f);
        CHECK_CLOSE(Vector3f(0, 1, 0), RotateVectorByQuat(q, Vector3f(0, 1, 0)), 0.00001f);
    }

    TEST(Slerp_TakesTheShorterArc_AndExtrapolates)
    {
        const Quaternionf a = AxisAngle(Vector3f::zAxis, 0.2f);
        const Quaternionf b = AxisAngle(Vector3f::zAxis, 1.4f);
        CHECK(CompareApproximately(a, Slerp(a, a, 0.3f)));
        CHECK(CompareApproximately(AxisAngle(Vector3f::zAxis, 0.8f), Slerp(a, b, 0.5f)));
        CHECK(CompareApproximately(AxisAngle(Vector3f::zAxis, 0.8f), Slerp(a, -b, 0.5f)));
        CHECK(CompareApproximately(AxisAngle(Vector3f::zAxis, 2.6f), Slerp(a, b, 2.0f)));
        // Nearly parallel: normalised linear interpolation.
        const Quaternionf near = AxisAngle(Vector3f::zAxis, 0.25f);
        CHECK_CLOSE(1.0f, Magnitude(Slerp(a, near, 0.5f)), 0.000001f);
    }

    TEST(AngularDistance_IsTheRotationAngle_ForEitherSign)
    {
        const Quaternionf a = AxisAngle(Vector3f::yAxis, 0.5f);
        const Quaternionf b = AxisAngle(Vector3f::yAxis, 1.25f);
        CHECK_CLOSE(0.75f, AngularDistance(a, b), 0.0001f);
        CHECK_CLOSE(0.75f, AngularDistance(a, -b), 0.0001f);
        CHECK_CLOSE(0.0f, AngularDistance(a, a), 0.001f);
    }

    TEST(CompareApproximately_TakesMinusQAsTheSameRotation)
    {
        const Quaternionf q = AxisAngle(Vector3f::xAxis, 1.0f);
        CHECK(CompareApproximately(q, -q));
        CHECK(!CompareApproximately(q, Conjugate(q)));
    }

    TEST(NormalizeSafeIfUnnormalized_NormalizesOrFallsBackToIdentity)
    {
        const Quaternionf scaled(0, 0, 3, 4);
        CHECK_EQUAL(Quaternionf(0, 0, 0.6f, 0.8f), NormalizeSafeIfUnnormalized(scaled));
        CHECK_EQUAL(Quaternionf::identity(), NormalizeSafeIfUnnormalized(Quaternionf(0, 0, 0, 0)));
    }
}
