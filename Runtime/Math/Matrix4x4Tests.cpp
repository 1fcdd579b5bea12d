#include "Runtime/Math/Matrix4x4.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Testing/Testing.h"

#include <cstring>
#include <memory>

// Element lists are in storage order: column 0 first.

namespace
{
    const float kFieldOfView = 90.0f;
    const float kAspect = 16.0f / 9.0f;
    const float kNear = 0.3f;
    const float kFar = 1000.0f;

    Matrix4x4f MakePerspective()
    {
        Matrix4x4f m;
        m.SetPerspective(kFieldOfView, kAspect, kNear, kFar);
        return m;
    }

    Matrix4x4f MakeOrtho()
    {
        Matrix4x4f m;
        m.SetOrtho(-2.5f, 4.5f, -1.5f, 3.5f, kNear, kFar);
        return m;
    }

    float FieldOfViewFromPlanes(const FrustumPlanes& planes)
    {
        return 2.0f * std::atan2(planes.top, planes.near) * 0.5f / kPI * 360.0f;
    }

    float AspectFromPlanes(const FrustumPlanes& planes)
    {
        return (planes.right - planes.left) / (planes.top - planes.bottom);
    }

    Quaternionf TransformTypeRotation()
    {
        return EulerToQuaternion(Vector3f(1.0f, 2.0f, 3.0f), math::RotationOrder(4));
    }

    std::unique_ptr<Matrix4x4f> MakeMatrix(const float (&values)[16])
    {
        return std::unique_ptr<Matrix4x4f>(new Matrix4x4f(values));
    }
}

UNIT_TEST_SUITE(Matrix4x4f)
{
    TEST(TransformAABBSlow_AndTransformAAB_ReturnSameValues)
    {
        Matrix4x4f m;
        for (int i = 0; i < 16; ++i)
            m.m_Data[i] = static_cast<float>(7 - i);
        const AABB box(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(4.0f, 5.0f, 6.0f));
        AABB fast, slow;
        TransformAABB(box, m, fast);
        TransformAABBSlow(box, m, slow);
        CHECK_CLOSE(fast.GetCenter(), slow.GetCenter(), 0.000001f);
        CHECK_CLOSE(fast.GetExtent(), slow.GetExtent(), 0.000001f);
    }

    TEST(MiscMatrixTests)
    {
        Matrix4x4f a, b;
        for (int i = 0; i < 16; ++i)
        {
            a.m_Data[i] = static_cast<float>(i);
            b.m_Data[i] = static_cast<float>(15 - i);
        }

        Matrix4x4f reference, optimized;
        MultiplyMatrices4x4REF(&a, &b, &reference);
        MultiplyMatrices4x4(&a, &b, &optimized);
        CHECK_EQUAL(0, std::memcmp(&reference, &optimized, sizeof(Matrix4x4f)));

        TransposeMatrix4x4REF(&a, &reference);
        TransposeMatrix4x4(&a, &optimized);
        CHECK_EQUAL(0, std::memcmp(&reference, &optimized, sizeof(Matrix4x4f)));

        // 90 degrees about y.
        const Vector3f axis = Vector3f::yAxis * 0.70710677f;
        Quaternionf q(axis.x, axis.y, axis.z, 0.70710677f);
        const Vector3f v(2.0f, 5.0f, 2.0f);
        const Vector3f w(2.0f, 5.0f, -2.0f);
        Matrix3x3f m;
        QuaternionToMatrix(q, m);

        CHECK_CLOSE(w, RotateVectorByQuat(q, v), 0.000001f);
        CHECK_CLOSE(w, m * v, 0.000001f);

        Quaternionf backConvertedQ;
        MatrixToQuaternion(m, backConvertedQ);
        CHECK(CompareApproximately(backConvertedQ, q));

        const float angle = 2.0f * std::acos(backConvertedQ.w);
        Vector3f rotationAxis = Vector3f::xAxis;
        if (Abs(angle) > 0.000001f)
            rotationAxis = Vector3f(backConvertedQ.x, backConvertedQ.y, backConvertedQ.z) / std::sqrt(1.0f - backConvertedQ.w * backConvertedQ.w);
        CHECK_CLOSE(Vector3f::yAxis, rotationAxis, 0.000001f);
        CHECK_CLOSE(1.5707964f, angle, 0.000001f);

        q = Conjugate(q);
        m.Invert();
        MatrixToQuaternion(m, backConvertedQ);
        CHECK(CompareApproximately(backConvertedQ, q));

        CHECK_CLOSE(v, RotateVectorByQuat(q, w), 0.000001f);
        CHECK_CLOSE(v, RotateVectorByQuat(backConvertedQ, w), 0.000001f);
        CHECK_CLOSE(v, m * w, 0.000001f);
    }

    TEST(IsIdentity_GivenIdentityMatrix_ReturnsTrue)
    {
        const float values[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
        const std::unique_ptr<Matrix4x4f> identityMatrix = MakeMatrix(values);
        CHECK(identityMatrix->IsIdentity());
    }

    TEST(IsIdentity_GivenNotIdentityMatrix_ReturnsFalse)
    {
        const float zero[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        const float allOnes[16] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
        const float counterdiagonalOnes[16] = { 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0 };
        const float mainDiagonalOneZero[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0 };
        const float determinantOne[16] = { 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f };
        const float notZeroOnCounterdiagonal[16] = { 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
        const float permutation[16] = { 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0 };
        const float mainDiagonalNotOnes[16] = { 0.42f, 0, 0, 0, 0, 0.42f, 0, 0, 0, 0, 0.42f, 0, 0, 0, 0, 0.42f };
        const float negativeIdentity[16] = { -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1 };

        const std::unique_ptr<Matrix4x4f> zeroMatrix = MakeMatrix(zero);
        const std::unique_ptr<Matrix4x4f> allOnesMatrix = MakeMatrix(allOnes);
        const std::unique_ptr<Matrix4x4f> counterdiagonalOnesMatrix = MakeMatrix(counterdiagonalOnes);
        const std::unique_ptr<Matrix4x4f> mainDiagonalOneZeroMatrix = MakeMatrix(mainDiagonalOneZero);
        const std::unique_ptr<Matrix4x4f> determinantOneMatrix = MakeMatrix(determinantOne);
        const std::unique_ptr<Matrix4x4f> notZeroOnCounterdiagonalMatrix = MakeMatrix(notZeroOnCounterdiagonal);
        const std::unique_ptr<Matrix4x4f> permutationMatrix = MakeMatrix(permutation);
        const std::unique_ptr<Matrix4x4f> mainDiagonalNotOnesMatrix = MakeMatrix(mainDiagonalNotOnes);
        const std::unique_ptr<Matrix4x4f> negativeIdentityMatrix = MakeMatrix(negativeIdentity);

        CHECK(!zeroMatrix->IsIdentity());
        CHECK(!allOnesMatrix->IsIdentity());
        CHECK(!counterdiagonalOnesMatrix->IsIdentity());
        CHECK(!mainDiagonalOneZeroMatrix->IsIdentity());
        CHECK(!determinantOneMatrix->IsIdentity());
        CHECK(!notZeroOnCounterdiagonalMatrix->IsIdentity());
        CHECK(!permutationMatrix->IsIdentity());
        CHECK(!mainDiagonalNotOnesMatrix->IsIdentity());
        CHECK(!negativeIdentityMatrix->IsIdentity());
    }

    TEST(Copy_GivenValidMatrix_CreatesCopy)
    {
        const float a[16] = { -1, -2, -3, -4, 0.1f, 0.2f, 0.3f, 0.4f, 1, 2, 3, 4, 100.001f, 200.002f, 300.003f, 400.004f };
        const float b[16] = { 0.1f, 0.2f, 0.3f, 0.4f, -1, -2, -3, -4, 100.001f, 200.002f, 300.003f, 400.004f, 1, 2, 3, 4 };

        const Matrix4x4f m1(a);
        Matrix4x4f m2(b);
        m2 = m1;
        const Matrix4x4f m3(m1);

        CHECK_ARRAY_EQUAL(a, m1.GetPtr(), 16);
        CHECK_ARRAY_EQUAL(a, m2.GetPtr(), 16);
        CHECK_ARRAY_EQUAL(a, m3.GetPtr(), 16);
    }

    TEST(AssignmentOperator_AssignsMatrix3x3ToMatrix4x4)
    {
        const float values3x3[9] = { -1, -2, -3, 0.1f, 0.2f, 0.3f, 1, 2, 3 };
        const Matrix3x3f matrix3x3(values3x3);
        const Matrix4x4f matrix4x4(matrix3x3);

        const float expected[16] = { -1, -2, -3, 0, 0.1f, 0.2f, 0.3f, 0, 1, 2, 3, 0, 0, 0, 0, 1 };
        CHECK_ARRAY_EQUAL(expected, matrix4x4.GetPtr(), 16);
    }

    TEST(ComputeTransformType_RecognizesUnscaledTransform)
    {
        Matrix4x4f m = Matrix4x4f::identity;
        CHECK_EQUAL(0, ComputeTransformType(m));

        m.SetTR(Vector3f(10.0f, 5.0f, 0.0f), TransformTypeRotation());
        CHECK_EQUAL(0, ComputeTransformType(m));
    }

    TEST(ComputeTransformType_RecognizesUniformScaleTransform)
    {
        Matrix4x4f m;
        m.SetTR(Vector3f(10.0f, 5.0f, 0.0f), TransformTypeRotation());
        m.Scale(Vector3f(2.0f, 2.0f, 2.0f));
        CHECK_EQUAL(1, ComputeTransformType(m));
    }

    TEST(ComputeTransformType_RecognizesNonUniformScaleTransform)
    {
        Matrix4x4f m;
        m.SetTR(Vector3f(10.0f, 5.0f, 0.0f), TransformTypeRotation());
        m.Scale(Vector3f(2.0f, 1.0f, 1.0f));
        CHECK_EQUAL(2, ComputeTransformType(m));

        m.SetScale(Vector3f(0.0f, 0.0f, 0.0f));
        CHECK_EQUAL(2, ComputeTransformType(m));
    }

    TEST(ComputeTransformType_IgnoresNegativeScale)
    {
        Matrix4x4f m;
        m.SetTR(Vector3f(10.0f, 5.0f, 0.0f), TransformTypeRotation());
        m.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
        CHECK_EQUAL(0, ComputeTransformType(m));
    }

    TEST(DecomposeProjection_CorrectPerspectivePlaneCoordinates)
    {
        const FrustumPlanes planes = MakePerspective().DecomposeProjection();
        CHECK_CLOSE(kNear, planes.near, 0.0001f);
        CHECK_CLOSE(kFar, planes.far, 0.2f);
        CHECK_CLOSE(kFieldOfView, FieldOfViewFromPlanes(planes), 0.0001f);
        CHECK_CLOSE(kAspect, AspectFromPlanes(planes), 0.0001f);
    }

    TEST(DecomposeProjection_CorrectOrthoPlaneCoordinates)
    {
        const FrustumPlanes planes = MakeOrtho().DecomposeProjection();
        CHECK_CLOSE(kNear, planes.near, 0.0001f);
        CHECK_CLOSE(kFar, planes.far, 0.0001f);
        CHECK_CLOSE(-2.5f, planes.left, 0.0001f);
        CHECK_CLOSE(4.5f, planes.right, 0.0001f);
        CHECK_CLOSE(3.5f, planes.top, 0.0001f);
        CHECK_CLOSE(-1.5f, planes.bottom, 0.0001f);
    }

    TEST(DecomposeProjection_BackAndForth)
    {
        const Matrix4x4f m = MakePerspective();
        const FrustumPlanes planes = m.DecomposeProjection();
        Matrix4x4f rebuilt;
        rebuilt.SetFrustum(planes.left, planes.right, planes.bottom, planes.top, planes.near, planes.far);
        for (int i = 0; i < 16; ++i)
            CHECK_CLOSE(m[i], rebuilt[i], 0.000001f);
    }

    TEST(DecomposeProjection_Drift)
    {
        const Matrix4x4f m = MakePerspective();
        Matrix4x4f c = m;
        for (int repetition = 0; repetition < 100; ++repetition)
        {
            const FrustumPlanes planes = c.DecomposeProjection();
            c.SetFrustum(planes.left, planes.right, planes.bottom, planes.top, planes.near, planes.far);
            for (int i = 0; i < 16; ++i)
                CHECK_CLOSE(m[i], c[i], 0.0001f);
        }
    }

    TEST(AdjustDepthRange_NonDestructiveOrtho)
    {
        const Matrix4x4f m = MakeOrtho();
        Matrix4x4f adjusted = m;
        adjusted.AdjustDepthRange(kNear, kFar);
        for (int i = 0; i < 16; ++i)
            CHECK_CLOSE(m[i], adjusted[i], 0.000001f);
    }

    TEST(AdjustDepthRange_NonDestructivePerspective)
    {
        Matrix4x4f m = MakePerspective();
        m.Get(0, 1) = 0.12345f;
        m.Get(0, 2) = 0.013f;
        m.Get(1, 2) = 0.017f;
        Matrix4x4f adjusted = m;
        adjusted.AdjustDepthRange(kNear, kFar);
        for (int i = 0; i < 16; ++i)
            CHECK_CLOSE(m[i], adjusted[i], 0.000001f);
    }

    TEST(AdjustDepthRange_Ortho)
    {
        Matrix4x4f m = MakeOrtho();
        m.AdjustDepthRange(12.0f, 345.0f);
        const FrustumPlanes planes = m.DecomposeProjection();
        CHECK_CLOSE(12.0f, planes.near, 0.0001f);
        CHECK_CLOSE(345.0f, planes.far, 0.0001f);
        CHECK_CLOSE(-2.5f, planes.left, 0.0001f);
        CHECK_CLOSE(4.5f, planes.right, 0.0001f);
        CHECK_CLOSE(3.5f, planes.top, 0.0001f);
        CHECK_CLOSE(-1.5f, planes.bottom, 0.0001f);
    }

    TEST(AdjustDepthRange_Perspective)
    {
        Matrix4x4f m = MakePerspective();
        m.AdjustDepthRange(12.0f, 345.0f);
        const FrustumPlanes planes = m.DecomposeProjection();
        CHECK_CLOSE(12.0f, planes.near, 0.0001f);
        CHECK_CLOSE(345.0f, planes.far, 0.2f);
        CHECK_CLOSE(kFieldOfView, FieldOfViewFromPlanes(planes), 0.0001f);
        CHECK_CLOSE(kAspect, AspectFromPlanes(planes), 0.0001f);
    }

    TEST(Invert_General3D_Invertible)
    {
        struct Case
        {
            float input[16];
            float expected[16];
        };
        // The bottom rows are not zero; the affine inverse ignores them.
        const Case cases[] =
        {
            {
                { 4, 2, 3, 1, 5, 8, 7, 6, 9, 10, 12, 11, 13, 14, 15, 16 },
                { 0.5909091f, 0.13636364f, -0.22727273f, 0, 0.06818182f, 0.47727275f, -0.29545456f, 0,
                  -0.5f, -0.5f, 0.5f, 0, -1.136364f, -0.954546f, -0.40909052f, 1 }
            },
            {
                { 4, 3, 2, 1, 7, 8, 6, 5, 10, 11, 12, 9, 13, 15, 14, 16 },
                { 0.71428573f, -0.33333334f, 0.04761905f, 0, -0.5714286f, 0.6666667f, -0.23809524f, 0,
                  -0.071428575f, -0.33333334f, 0.26190478f, 0, 0.2857151f, -0.9999995f, -0.7142861f, 1 }
            },
        };
        for (const Case& c : cases)
        {
            const Matrix4x4f input(c.input);
            Matrix4x4f output;
            CHECK(Matrix4x4f::Invert_General3D(input, output));
            for (int i = 0; i < 16; ++i)
                CHECK_CLOSE(c.expected[i], output[i], 0.0001f);
        }
    }

    TEST(Invert_General3D_NonInvertible)
    {
        const float singular[][16] =
        {
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 },
            { 0, 0, 0, 0, 8, 7, 6, 5, 12, 11, 10, 9, 16, 15, 14, 13 },
        };
        for (const float (&values)[16] : singular)
        {
            const Matrix4x4f input(values);
            // A failed inversion clears whatever the output held.
            Matrix4x4f output = input;
            CHECK(!Matrix4x4f::Invert_General3D(input, output));
            for (int i = 0; i < 16; ++i)
                CHECK_CLOSE(0.0f, output[i], 0.0001f);
        }
    }
}

namespace
{
    Matrix4x4f RotationScale(const Quaternionf& q, const Vector3f& scale)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(0, 0, 0), q, scale);
        return m;
    }

    bool IsFiniteMatrix(const Matrix4x4f& m)
    {
        for (float element : m.m_Data)
            if (!IsFinite(element))
                return false;
        return true;
    }
}

UNIT_TEST_SUITE(Matrix4x4fAlgorithms)
{
    TEST(Matrix3x3_ToMatrix4x4_AndBack_KeepsTheNineValues)
    {
        const float values[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        const Matrix3x3f m3(values);
        const Matrix4x4f m4(m3);
        const Matrix3x3f back(m4);
        CHECK_ARRAY_EQUAL(values, back.m_Data, 9);
        const float lastRow[4] = { m4.Get(3, 0), m4.Get(3, 1), m4.Get(3, 2), m4.Get(3, 3) };
        const float lastColumn[4] = { m4.Get(0, 3), m4.Get(1, 3), m4.Get(2, 3), m4.Get(3, 3) };
        const float expected[4] = { 0, 0, 0, 1 };
        CHECK_ARRAY_EQUAL(expected, lastRow, 4);
        CHECK_ARRAY_EQUAL(expected, lastColumn, 4);
    }

    TEST(MultiplyMatrices4x4_IntoOneOfItsInputs_GivesTheProduct)
    {
        Matrix4x4f a, b;
        for (int i = 0; i < 16; ++i)
        {
            a.m_Data[i] = static_cast<float>(i % 5) - 1.5f;
            b.m_Data[i] = static_cast<float>((i * 7) % 11) * 0.25f;
        }
        Matrix4x4f expected;
        MultiplyMatrices4x4REF(&a, &b, &expected);

        Matrix4x4f intoA = a;
        MultiplyMatrices4x4(&intoA, &b, &intoA);
        CHECK_ARRAY_EQUAL(expected.m_Data, intoA.m_Data, 16);

        Matrix4x4f intoB = b;
        MultiplyMatrices4x4(&a, &intoB, &intoB);
        CHECK_ARRAY_EQUAL(expected.m_Data, intoB.m_Data, 16);

        Matrix4x4f product = a;
        product *= b;
        CHECK_ARRAY_EQUAL(expected.m_Data, product.m_Data, 16);
    }

    TEST(InvertMatrix4x4_Full_OfMatrixWithZeroRow_FailsWithZeros)
    {
        float values[16] = { 1, 0, 3, 4, 5, 0, 7, 8, 9, 0, 11, 12, 13, 0, 15, 16 };
        float out[16];
        for (float& element : out)
            element = 42.0f;
        CHECK(!InvertMatrix4x4_Full(values, out));
        const float zeros[16] = {};
        CHECK_ARRAY_EQUAL(zeros, out, 16);
    }

    TEST(InvertMatrix4x4_Full_InPlace_GivesTheInverse)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(1, -2, 3), Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f)), Vector3f(2, 0.5f, 3));
        m.Get(3, 0) = 0.25f;  // not affine
        Matrix4x4f inverse = m;
        CHECK(InvertMatrix4x4_Full(inverse.GetPtr(), inverse.GetPtr()));
        Matrix4x4f product;
        MultiplyMatrices4x4(&m, &inverse, &product);
        CHECK_CLOSE(Matrix4x4f::identity, product, 0.00001f);
    }

    TEST(InvertMatrix4x4_Full_OfPermutation_IsExact)
    {
        // Ones off the diagonal: the pivoting finds them, the inverse is the transpose.
        const float values[16] = { 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0 };
        const Matrix4x4f m(values);
        Matrix4x4f inverse;
        CHECK(InvertMatrix4x4_Full(m.GetPtr(), inverse.GetPtr()));
        Matrix4x4f transposed;
        TransposeMatrix4x4REF(&m, &transposed);
        CHECK_ARRAY_EQUAL(transposed.m_Data, inverse.m_Data, 16);
    }

    TEST(InvertMatrix4x4_General3D_FailsBelowTheDeterminantLimit)
    {
        struct Case
        {
            float scale;
            bool invertible;
        };
        // det^2 = 1e-30 fails, 1e-18 succeeds.
        const Case cases[] = { { 0.00001f, false }, { 0.001f, true } };
        for (const Case& c : cases)
        {
            Matrix4x4f m;
            m.SetScale(Vector3f(c.scale, c.scale, c.scale));
            Matrix4x4f inverse;
            CHECK_EQUAL(c.invertible, InvertMatrix4x4_General3D(m.GetPtr(), inverse.GetPtr()));
        }
    }

    TEST(ComputeTransformType_ClassifiesByAxisLengths)
    {
        struct Case
        {
            Vector3f scale;
            int expected;
        };
        const Case cases[] =
        {
            { Vector3f(1, 1, 1), 0 },
            { Vector3f(3, 3, 3), 1 },
            { Vector3f(1, 2, 1), 2 },
            { Vector3f(-1, 1, 1), 0 },
            { Vector3f(1, 0, 1), 2 },
        };
        for (const Case& c : cases)
        {
            Matrix4x4f m;
            m.SetTRS(Vector3f(5, 6, 7), Quaternionf::identity(), c.scale);
            CHECK_EQUAL(c.expected, ComputeTransformType(m, 0.00001f));
        }
    }

    TEST(DecomposeProjection_OfSetFrustum_GivesBackTheInputs)
    {
        Matrix4x4f m;
        m.SetFrustum(-1, 1, -1, 1, 1, 100);
        const FrustumPlanes planes = m.DecomposeProjection();
        CHECK_CLOSE(-1.0f, planes.left, 0.0001f);
        CHECK_CLOSE(1.0f, planes.right, 0.0001f);
        CHECK_CLOSE(-1.0f, planes.bottom, 0.0001f);
        CHECK_CLOSE(1.0f, planes.top, 0.0001f);
        CHECK_CLOSE(1.0f, planes.near, 0.0001f);
        CHECK_CLOSE(100.0f, planes.far, 0.001f);
    }

    TEST(GetLossyScale_ReportsAReflectionOnX)
    {
        CHECK_CLOSE(Vector3f(-2, 3, 4), RotationScale(Quaternionf::identity(), Vector3f(-2, 3, 4)).GetLossyScale(), 0.00001f);
        CHECK_CLOSE(Vector3f(-2, 3, 4), RotationScale(Quaternionf::identity(), Vector3f(2, -3, 4)).GetLossyScale(), 0.00001f);
        CHECK_CLOSE(Vector3f(2, 3, 4), RotationScale(Quaternionf::identity(), Vector3f(2, 3, 4)).GetLossyScale(), 0.00001f);
    }

    TEST(ValidTRS_ChecksTheBottomRow)
    {
        Matrix4x4f m = Matrix4x4f::identity;
        CHECK(m.ValidTRS());
        m.Get(3, 3) = -1.0f;
        CHECK(m.ValidTRS());
        m.Get(3, 3) = 1.0f;
        m.Get(3, 2) = 0.5f;
        CHECK(!m.ValidTRS());
        m.Get(3, 2) = 0.0f;
        m.Get(3, 3) = std::numeric_limits<float>::quiet_NaN();
        CHECK(!m.ValidTRS());
    }

    TEST(SetTRInverse_TimesSetTR_IsIdentity)
    {
        const Vector3f t(3, -4, 5);
        const Quaternionf q = Normalize(Quaternionf(0.3f, 0.1f, -0.5f, 0.8f));
        Matrix4x4f forward, inverse, product;
        forward.SetTR(t, q);
        inverse.SetTRInverse(t, q);
        MultiplyMatrices4x4(&inverse, &forward, &product);
        CHECK_CLOSE(Matrix4x4f::identity, product, 0.00001f);
    }

    TEST(MultiplyMatrices3x4_IgnoresBothBottomRows)
    {
        Matrix4x4f a, b;
        a.SetTR(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)));
        b.SetTRS(Vector3f(-4, 5, 6), Normalize(Quaternionf(-0.3f, 0.2f, 0.1f, 0.7f)), Vector3f(2, 2, 2));
        Matrix4x4f expected;
        MultiplyMatrices4x4(&a, &b, &expected);

        a.Get(3, 0) = 7.0f;
        b.Get(3, 2) = -9.0f;
        Matrix4x4f result;
        MultiplyMatrices3x4(a, b, result);
        CHECK_CLOSE(expected, result, 0.00001f);
    }

    TEST(Translate_AndScale_MultiplyOnTheRight)
    {
        Matrix4x4f m;
        m.SetTR(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)));
        Matrix4x4f translation, scale, expected;
        translation.SetTranslate(Vector3f(4, 5, 6));
        scale.SetScale(Vector3f(2, 3, 4));

        Matrix4x4f translated = m;
        translated.Translate(Vector3f(4, 5, 6));
        MultiplyMatrices4x4(&m, &translation, &expected);
        CHECK_CLOSE(expected, translated, 0.00001f);

        Matrix4x4f scaled = m;
        scaled.Scale(Vector3f(2, 3, 4));
        MultiplyMatrices4x4(&m, &scale, &expected);
        CHECK_CLOSE(expected, scaled, 0.00001f);
    }

    TEST(GetDeterminant_OfTRS_IsTheScaleProduct)
    {
        const Matrix4x4f m = RotationScale(Normalize(Quaternionf(0.5f, -0.1f, 0.2f, 0.6f)), Vector3f(2, -3, 0.5f));
        CHECK_CLOSE(-3.0f, m.GetDeterminant(), 0.00001f);
        CHECK_CLOSE(-3.0f, Matrix3x3f(m).GetDeterminant(), 0.00001f);
    }

    TEST(GetRotation_RemovesScale_AndFindsTheNearestRotationOfShearedMatrices)
    {
        const Quaternionf q = Normalize(Quaternionf(0.2f, -0.5f, 0.3f, 0.7f));

        // A pure rotation as it is, then the same rotation under scale.
        CHECK(CompareApproximately(q, RotationScale(q, Vector3f(1, 1, 1)).GetRotation()));
        CHECK(CompareApproximately(q, RotationScale(q, Vector3f(2, 3, 4)).GetRotation()));

        // R times a symmetric stretch: the polar rotation is R itself.
        const float stretchValues[9] = { 2.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.2f, 0.0f, 0.2f, 1.5f };
        Matrix3x3f rotation;
        QuaternionToMatrix(q, rotation);
        Matrix3x3f sheared = rotation;
        sheared *= Matrix3x3f(stretchValues);
        const Quaternionf fromShear = Matrix4x4f(sheared).GetRotation();
        CHECK_CLOSE(1.0f, Magnitude(fromShear), 0.0001f);
        CHECK(AngularDistance(q, fromShear) < 0.001f);

        // A vanishing axis still gives a unit rotation.
        const Quaternionf flat = RotationScale(q, Vector3f(1, 0, 0)).GetRotation();
        CHECK_CLOSE(1.0f, Magnitude(flat), 0.0001f);
    }

    TEST(SetPerspective_BuildsTheCotangentTerms)
    {
        Matrix4x4f m;
        m.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
        CHECK(IsFiniteMatrix(m));
        CHECK_CLOSE(1.0f, m.Get(1, 1), 0.000001f);
        CHECK_CLOSE(0.5f, m.Get(0, 0), 0.000001f);
        CHECK_CLOSE(-2.0f, m.Get(2, 2), 0.000001f);
        CHECK_CLOSE(-3.0f, m.Get(2, 3), 0.000001f);
        CHECK_EQUAL(-1.0f, m.Get(3, 2));
        CHECK_EQUAL(0.0f, m.Get(3, 3));
    }

    TEST(TransformPoints_WithStrides_SkipTheGaps)
    {
        struct Vertex
        {
            Vector3f position;
            float padding;
        };
        Vertex vertices[2] = { { Vector3f(1, 0, 0), -1.0f }, { Vector3f(0, 1, 0), -2.0f } };
        Matrix4x4f m;
        m.SetTRS(Vector3f(10, 20, 30), Quaternionf::identity(), Vector3f(2, 3, 4));

        TransformPoints3x4(m, &vertices[0].position, sizeof(Vertex), &vertices[0].position, sizeof(Vertex), 2);
        CHECK_EQUAL(Vector3f(12, 20, 30), vertices[0].position);
        CHECK_EQUAL(Vector3f(10, 23, 30), vertices[1].position);
        CHECK_EQUAL(-1.0f, vertices[0].padding);
        CHECK_EQUAL(-2.0f, vertices[1].padding);

        Vector3f direction(1, 1, 1);
        TransformPoints3x3(m, &direction, &direction, 1);
        CHECK_EQUAL(Vector3f(2, 3, 4), direction);
        TransformPoints3x3(m, &direction, &direction, 0);
        CHECK_EQUAL(Vector3f(2, 3, 4), direction);
    }

    TEST(Printer_WritesTheElementsInStorageOrder)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << Matrix4x4f::identity;
        CHECK_EQUAL("(1.000000f, 0.000000f, 0.000000f, 0.000000f, 0.000000f, 1.000000f, 0.000000f, 0.000000f, "
                    "0.000000f, 0.000000f, 1.000000f, 0.000000f, 0.000000f, 0.000000f, 0.000000f, 1.000000f)",
                    stream.GetText());
    }
}
