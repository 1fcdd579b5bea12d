#include "Runtime/Geometry/TangentSpace.h"

#include "Runtime/Testing/Testing.h"

namespace
{
    const double kHalfPi = 1.5707963267948966;

    Vector4f VertexTangent(const TangentInfo& sum, const Vector3f& normal)
    {
        TangentInfo info = sum;
        Vector4f tangent;
        OrthogonalizeTangent(info, normal, tangent);
        return tangent;
    }
}

UNIT_TEST_SUITE(TangentSpace)
{
    TEST(RightTriangle_WithMatchingUVs_GivesTheXAxisAndRightHandedness)
    {
        const Vector3f positions[3] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
        const Vector2f uvs[3] = { Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1) };
        TangentInfo out[3];
        ComputeTriangleTangentBasis(positions, uvs, out);

        CHECK_CLOSE(kHalfPi, out[0].tangent.x, 1e-12);
        CHECK_CLOSE(0.0, out[0].tangent.y, 1e-12);
        CHECK_CLOSE(0.0, out[0].binormal.x, 1e-12);
        CHECK_CLOSE(kHalfPi, out[0].binormal.y, 1e-12);
        // The two other corners are 45 degrees.
        CHECK_CLOSE(kHalfPi / 2, out[1].tangent.x, 1e-12);
        CHECK_CLOSE(kHalfPi / 2, out[2].binormal.y, 1e-12);

        const Vector4f tangent = VertexTangent(out[0], Vector3f(0, 0, 1));
        CHECK_EQUAL(Vector4f(1, 0, 0, 1), tangent);
    }

    TEST(MirroredUVs_GiveNegativeHandedness)
    {
        const Vector3f positions[3] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
        const Vector2f uvs[3] = { Vector2f(1, 0), Vector2f(0, 0), Vector2f(1, 1) };
        TangentInfo out[3];
        ComputeTriangleTangentBasis(positions, uvs, out);
        const Vector4f tangent = VertexTangent(out[0], Vector3f(0, 0, 1));
        CHECK_CLOSE(-1.0f, tangent.x, 0.00001f);
        CHECK_EQUAL(-1.0f, tangent.w);
    }

    TEST(DegenerateUVs_ContributeNothing_AndTheVertexFallsBackToAnAxisFrame)
    {
        const Vector3f positions[3] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
        const Vector2f uvs[3] = { Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.5f) };
        TangentInfo out[3];
        ComputeTriangleTangentBasis(positions, uvs, out);
        for (const TangentInfo& info : out)
        {
            CHECK_EQUAL(0.0, info.tangent.x);
            CHECK_EQUAL(0.0, info.binormal.y);
        }

        struct Case { Vector3f normal; };
        const Case cases[] = { { Vector3f(0, 0, 1) }, { Vector3f(1, 0, 0) }, { Vector3f(0, -1, 0) }, { Normalize(Vector3f(1, 2, 3)) } };
        for (const Case& c : cases)
        {
            const Vector4f tangent = VertexTangent(out[0], c.normal);
            const Vector3f t(tangent.x, tangent.y, tangent.z);
            CHECK_CLOSE(1.0f, Magnitude(t), 0.00001f);
            CHECK_CLOSE(0.0f, Dot(t, c.normal), 0.00001f);
            CHECK(tangent.w == 1.0f || tangent.w == -1.0f);
        }
    }

    TEST(OrthogonalizeTangent_RemovesTheNormalPart)
    {
        TangentInfo info;
        info.tangent = TangentInfo::Vector3d{ 2.0, 0.0, 1.0 };
        info.binormal = TangentInfo::Vector3d{ 0.0, 3.0, 0.5 };
        const Vector4f tangent = VertexTangent(info, Vector3f(0, 0, 1));
        CHECK_CLOSE(1.0f, tangent.x, 0.000001f);
        CHECK_CLOSE(0.0f, tangent.z, 0.000001f);
        CHECK_EQUAL(1.0f, tangent.w);
    }

    TEST(Vector3d_NormalizeOfATinyVector_IsZero)
    {
        const TangentInfo::Vector3d v = TangentInfo::Vector3d::Normalize(TangentInfo::Vector3d{ 1e-11, 0.0, 0.0 });
        CHECK_EQUAL(0.0, v.x);
        const TangentInfo::Vector3d w = TangentInfo::Vector3d::Normalize(TangentInfo::Vector3d{ 3.0, 0.0, 4.0 });
        CHECK_CLOSE(0.6, w.x, 1e-15);
        CHECK_CLOSE(5.0, TangentInfo::Vector3d::Magnitude(TangentInfo::Vector3d{ 3.0, 0.0, 4.0 }), 1e-15);
    }
}
