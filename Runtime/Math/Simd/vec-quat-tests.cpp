#include "Runtime/Math/Simd/vec-quat.h"

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Math/Simd/vec-axes.h"
#include "Runtime/Testing/Testing.h"

#include <cstdio>

using namespace math;

INTEGRATION_TEST_SUITE(SIMDMath_quaternionOps)
{
    // Euler angle triples covering every axis: the base angles -180 to 180
    // degrees in steps of 30, each scaled from 0.99 to 1.009, so exact zeros,
    // half turns and (at scale 1) the quarter turns of gimbal lock are in.
    class Fixture
    {
    public:
        static const int kCount = 13 * 13 * 13 * 20;

        Fixture()
        {
            for (int i = 0; i < 13; ++i)
                for (int j = 0; j < 13; ++j)
                    for (int k = 0; k < 13; ++k)
                        for (int m = 0; m < 20; ++m)
                        {
                            const float s = static_cast<float>(m) * 0.001f + 0.99f;
                            m_Angles[((i * 13 + j) * 13 + k) * 20 + m] = float3(s * Angle(i), s * Angle(j), s * Angle(k));
                        }
        }

        // The product of the single-axis quaternions, the order's first axis
        // applied first; (1, 1, 1, 1) for an order outside the table.
        static float4 testRefEulerToQuat(const float3& angles, RotationOrder order)
        {
            const float4 half = float4(angles.p) * 0.5f;
            const float4 s = sin(half), c = cos(half);
            const float4 qX(s.x, 0.0f, 0.0f, c.x);
            const float4 qY(0.0f, s.y, 0.0f, c.y);
            const float4 qZ(0.0f, 0.0f, s.z, c.z);
            switch (order)
            {
                case kOrderXYZ: return quatMul(qZ, quatMul(qY, qX));
                case kOrderXZY: return quatMul(qY, quatMul(qZ, qX));
                case kOrderYZX: return quatMul(qX, quatMul(qZ, qY));
                case kOrderYXZ: return quatMul(qZ, quatMul(qX, qY));
                case kOrderZXY: return quatMul(qY, quatMul(qX, qZ));
                case kOrderZYX: return quatMul(qX, quatMul(qY, qZ));
                default: return float4(1.0f, 1.0f, 1.0f, 1.0f);
            }
        }

    protected:
        // Runs the common frame: every entry's error within the tolerance, and
        // the largest error at least a tenth of it, else the tolerance is too loose.
        template<class Error>
        void CheckErrors(float tolerance, Error error) const
        {
            float maximum = 0.0f;
            for (const float3& angles : m_Angles)
            {
                const float d = error(angles);
                CHECK_CLOSE(0.0f, d, tolerance);
                // A NaN error replaces the maximum, and a NaN maximum is replaced.
                if (!(maximum > d))
                    maximum = d;
            }
            if (!(maximum >= 0.1f * tolerance))
            {
                char message[512];
                std::snprintf(message, sizeof(message),
                    "The maximum error witnessed in this test (%e) was less than 10%% of the epsilon value (%e), which means the test is too forgiving. The epsilon value should be tightened.",
                    static_cast<double>(maximum), static_cast<double>(tolerance));
                UNITTEST_CURRENT_RESULTS().OnTestFailure(UNITTEST_CHECK_DETAILS(), message);
                UNITTEST_BREAK_ON_FAILURE();
            }
        }

    private:
        static float Angle(int n)
        {
            return static_cast<float>(n) * 0.5235988f - 3.1415927f;
        }

        float3 m_Angles[kCount];
    };

    void AllRotationOrders(Testing::TestCaseEmitter<RotationOrder>& emitter)
    {
        const struct
        {
            const char* name;
            RotationOrder argument;
        } cases[] = {
            { "XYZ", kOrderXYZ }, { "XZY", kOrderXZY }, { "YZX", kOrderYZX }, { "YXZ", kOrderYXZ }, { "ZXY", kOrderZXY }, { "ZYX", kOrderZYX }
        };
        for (const auto& testCase : cases)
            emitter.WithName(testCase.name).WithValues(testCase.argument);
    }

    // The fixture holds half a megabyte of angles; it lives on the test's stack.
    PARAMETRIC_TEST_FIXTURE(Fixture, eulerToQuat_GivesSameResultAs_EquivalentQuatMultiply, AllRotationOrders, RotationOrder order)
    {
        CheckErrors(4e-7f, [order](const float3& e) { return quatDiff(testRefEulerToQuat(e, order), eulerToQuat(e, order)); });
    }

    PARAMETRIC_TEST_FIXTURE(Fixture, quatToEuler_GivesResultThatConvertsToConsistentQuat, AllRotationOrders, RotationOrder order)
    {
        // The input rotation is always built in order ZXY.
        CheckErrors(0.0045f, [order](const float3& e)
        {
            const float4 q = testRefEulerToQuat(e, kOrderZXY);
            const float3 e2 = quatToEuler(q, order);
            return quatDiff(q, testRefEulerToQuat(e2, order));
        });
    }

    PARAMETRIC_TEST_FIXTURE(Fixture, eulerToQuat_GivesSameResultAs_LegacyNonSIMDMethod, AllRotationOrders, RotationOrder order)
    {
        CheckErrors(1e-6f, [order](const float3& e)
        {
            const Quaternionf legacy = EulerToQuaternion(Vector3f(extract(e, 0), extract(e, 1), extract(e, 2)), order);
            const float4 l = normalize(float4(legacy.x, legacy.y, legacy.z, legacy.w));
            const float4 s = normalize(eulerToQuat(e, order));
            return quatDiff(l, s);
        });
    }
}

UNIT_TEST_SUITE(SIMDMath_quaternionOps)
{
    const float epsilon = 1e-4f;

    void CheckQuaternionClose(double x, double y, double z, double w, const float4& q)
    {
        CHECK_CLOSE(x, q.x, epsilon);
        CHECK_CLOSE(y, q.y, epsilon);
        CHECK_CLOSE(z, q.z, epsilon);
        CHECK_CLOSE(w, q.w, epsilon);
    }

    TEST(quatMulVec_ZRotateByXResultIsMinusZ)
    {
        const float3 v = quatMulVec(float4(1, 0, 0, 0), float3(0, 0, 1));
        CHECK(all(v == float3(0.f, 0.f, -1.f)));
    }

    TEST(quatMulVec_ZRotateByYResultIsMinusZ)
    {
        const float3 v = quatMulVec(float4(0, 1, 0, 0), float3(0, 0, 1));
        CHECK(all(v == float3(0.f, 0.f, -1.f)));
    }

    TEST(quatMulVec_ZRotateByZResultIsZ)
    {
        const float3 v = quatMulVec(float4(0, 0, 1, 0), float3(0, 0, 1));
        CHECK(all(v == float3(0.f, 0.f, 1.f)));
    }

    TEST(Axes_ConversionWork)
    {
        const float4 q(1.3829988f, -0.028099801f, -0.5785767f, 0.0f);
        const Limit limit = { float3(-1, -1, -1), float3(1, 1, 1) };

        const Axes euler = { quatIdentity(), quatIdentity(), float3(1, 1, 1), limit, 1.0f, kAxesEulerXYZ };
        const float3 xyz1 = ToAxes(euler, q);
        CHECK_CLOSE(3.121f, extract(xyz1, 0), 0.01);
        CHECK_CLOSE(0.792092f, extract(xyz1, 1), 0.01);
        CHECK_CLOSE(-0.0492416f, extract(xyz1, 2), 0.01);
        // There and back gives +normalize(q), not its negation.
        const float4 q1 = FromAxes(euler, xyz1);
        CHECK_CLOSE(0.922363f, q1.x, 0.01);
        CHECK_CLOSE(-0.0187406f, q1.y, 0.01);
        CHECK_CLOSE(-0.38587f, q1.z, 0.01);
        CHECK_CLOSE(0.0f, q1.w, 0.001);

        // Pre- and post-rotations of other than unit length.
        const Axes zyRoll = { float4(0, -0.268f, -0.364f, 1), float4(0, -2, 1, 0), float3(-1, -1, 1), limit, 1.0f, kAxesZYRoll };
        const float3 xyz2 = ToAxes(zyRoll, q);
        CHECK_CLOSE(1.28582f, extract(xyz2, 0), 0.01);
        CHECK_CLOSE(1.69701f, extract(xyz2, 1), 0.01);
        CHECK_CLOSE(-0.652772f, extract(xyz2, 2), 0.02);
        const float4 q2 = FromAxes(zyRoll, xyz2);
        CHECK_CLOSE(0.922363f, q2.x, 0.01);
        CHECK_CLOSE(-0.0187405f, q2.y, 0.01);
        CHECK_CLOSE(-0.38587f, q2.z, 0.01);
        CHECK_CLOSE(-0.0f, q2.w, 0.01);
    }

    TEST(quatMul_MultiplyNormalizedQuaternionResultIsNormalized)
    {
        const float4 q1 = eulerToQuat(radians(float3(50, -40, 30)), kOrderXYZ);
        const float4 q2 = eulerToQuat(radians(float3(-30, 40, 50)), kOrderXYZ);
        CHECK_CLOSE(1.0f, length(q1), epsilon);
        CHECK_CLOSE(1.0f, length(q2), epsilon);
        CHECK_CLOSE(1.0f, length(quatMul(q1, q2)), epsilon);
    }

    TEST(quatMul_MultiplyNonNormalizedQuaternionIsValid)
    {
        const float4 q1 = eulerToQuat(radians(float3(50, -40, 30)), kOrderXYZ);
        const float4 q2 = eulerToQuat(radians(float3(-30, 40, 50)), kOrderXYZ);
        // The negative scale flips the whole quaternion on both sides alike.
        const float4 a = q1 * 3.0f, b = q2 * -5.0f;
        const float4 expected = normalize(quatMul(a, b));
        const float4 actual = quatMul(normalize(a), normalize(b));
        CHECK_CLOSE(expected.x, actual.x, epsilon);
        CHECK_CLOSE(expected.y, actual.y, epsilon);
        CHECK_CLOSE(expected.z, actual.z, epsilon);
        CHECK_CLOSE(expected.w, actual.w, epsilon);
    }

    TEST(normalize_EdgeCaseWork)
    {
        struct Case
        {
            float4 input;
            double x, y, z, w;
        };
        const Case cases[] =
        {
            { float4(0, 0, 0, 0), 0, 0, 0, 1 },
            // The squared length underflows to 0.
            { float4(5e-31f, 5e-31f, 5e-31f, 5e-31f), 0, 0, 0, 1 },
            { float4(1, 0, 0, 1), 0.707107, 0, 0, 0.707107 },
            { float4(1, 0, 0, 0), 1, 0, 0, 0 },
        };
        for (const Case& c : cases)
            CheckQuaternionClose(c.x, c.y, c.z, c.w, quatNormalize(c.input));
    }

    TEST(quatProjOnYPlane_DoesNotReturnNan)
    {
        const float4 inputs[] = { float4(1, 0, 0, 0), float4(0, 1, 0, 0), float4(0, 0, 1, 0), float4(0, 0, 0, 1) };
        for (const float4& q : inputs)
        {
            const float4 qProj = quatProjOnYPlane(q);
            CHECK(math::all(math::isfinite(qProj) != math::int4(0, 0, 0, 0)));
        }
    }

    struct quatArcRotateFixture
    {
        const float3 X = float3(1, 0, 0);
        const float3 Y = float3(0, 1, 0);
        const float3 Z = float3(0, 0, 1);
    };

    TEST_FIXTURE(quatArcRotateFixture, quatArcRotate_FromNormalizedXAxisToNormalizedYAxis_Returns90OnZAxis)
    {
        CheckQuaternionClose(0, 0, 0.707107f, 0.707107f, quatArcRotate(X, Y));
    }

    TEST_FIXTURE(quatArcRotateFixture, quatArcRotate_FromUnNormalizedXAxisToUnNormalizedYAxis_Returns90OnZAxis)
    {
        CheckQuaternionClose(0, 0, 0.707107f, 0.707107f, quatArcRotate(X * 2.54f, Y * 3.98f));
    }

    TEST_FIXTURE(quatArcRotateFixture, quatArcRotate_FromNormalizedYAxisToNormalizedZAxis_Returns90OnXAxis)
    {
        CheckQuaternionClose(0.707107f, 0, 0, 0.707107f, quatArcRotate(Y, Z));
    }

    TEST_FIXTURE(quatArcRotateFixture, quatArcRotate_FromNormalizedXAxisToNormalizedXAxis_ReturnsIdentity)
    {
        CheckQuaternionClose(0, 0, 0, 1, quatArcRotate(X, X));
    }

    TEST_FIXTURE(quatArcRotateFixture, quatArcRotate_FromUnNormalizedXAxisToUnNormalizedXAxis_ReturnsIdentity)
    {
        CheckQuaternionClose(0, 0, 0, 1, quatArcRotate(X * 2.54f, X * 1.47f));
    }

    TEST_FIXTURE(quatArcRotateFixture, quatArcRotate_FromXAxisToMinusXAxis_ReturnsNAN)
    {
        // No substitute axis: the zero quaternion normalized is non-finite.
        const float4 q = quatArcRotate(X, -X);
        CHECK(math::all(isfinite(q) == int4(ZERO)) == 1);
    }
}
