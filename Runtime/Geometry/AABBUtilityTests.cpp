#include "Runtime/Geometry/AABBUtility.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(AABBUtility)
{
    TEST(AABBUtility_CalculateAABBFromPositionArray_WhenUsingInvalidArgs_ReturnsDefaultAABB)
    {
        AABB defaultAABB(Vector3f::zero, Vector3f::infinityVec);
        AABB resultAABB = CalculateAABBFromPositionArray(Matrix4x4f::identity, nullptr, 0);
        CHECK(defaultAABB.m_Center == resultAABB.m_Center);
        CHECK(defaultAABB.m_Extent == resultAABB.m_Extent);
    }

    TEST(AABBUtility_CalculateAABBFromPositionArray_OnePointInArray)
    {
        Vector3f point(-1.0f, 1.0f, 0.0f);
        AABB resultAABB = CalculateAABBFromPositionArray(Matrix4x4f::identity, &point, 1);
        CHECK(CompareApproximately(resultAABB.CalculateMin(), point));
        CHECK(CompareApproximately(resultAABB.m_Center, point));
        CHECK(CompareApproximately(resultAABB.CalculateMax(), point));
    }

    TEST(AABBUtility_CalculateAABBFromPositionArray_NonIdentityMatrix)
    {
        Vector3f point(0.0f, 0.0f, 0.0f);
        Vector3f position(1.0f, 0.0f, 0.0f);
        Matrix4x4f matrix;
        matrix.SetTranslate(position);
        AABB resultAABB = CalculateAABBFromPositionArray(matrix, &point, 1);
        CHECK(CompareApproximately(resultAABB.m_Center, position));
    }

    TEST(AABBUtility_CalculateAABBFromPositionArray_RandomPointsInArray)
    {
        Vector3f p1(12.0f, 122.0f, 14.0f);
        Vector3f p2(-99.7f, -23.0f, 4.0f);
        Vector3f p3(9.7f, 0.1f, 6.0f);
        Vector3f points[] = { p1, p2, p3 };
        AABB resultAABB = CalculateAABBFromPositionArray(Matrix4x4f::identity, points, 3);
        CHECK(CompareApproximately(resultAABB.CalculateMax(), p1));
        CHECK(CompareApproximately(resultAABB.CalculateMin(), p2));
    }
}

namespace
{
    // Stand-ins of a renderer and its transform, with what the bounds code
    // reads of them.
    struct TestTransform
    {
        Matrix4x4f worldToLocal;
        Matrix4x4f GetWorldToLocalMatrix() const { return worldToLocal; }
    };

    struct TestTransformInfo
    {
        Matrix4x4f worldMatrix;
        AABB localAABB;
    };

    struct TestRenderer
    {
        AABB worldAABB;
        TestTransformInfo info;
        TestTransform transform;
        int refreshCount = 0;

        void GetWorldAABB(AABB& out) const { out = worldAABB; }
        const TestTransformInfo& GetTransformInfoAndUpdateSlow() { ++refreshCount; return info; }
        const TestTransform& GetTransform() const { return transform; }
    };
}

// Behaviour no suite above covers.
UNIT_TEST_SUITE(AABBUtilityRenderers)
{
    TEST(CalculateWorldAABB_OfNullRenderer_GivesZeroBoxAndFalse)
    {
        AABB out(Vector3f::one, Vector3f::one);
        CHECK(!CalculateWorldAABB(static_cast<TestRenderer*>(nullptr), &out));
        CHECK(AABB::zero == out);
    }

    TEST(CalculateWorldAABB_ReturnsTheRenderersWorldBounds)
    {
        TestRenderer renderer;
        renderer.worldAABB = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
        AABB out;
        CHECK(CalculateWorldAABB(&renderer, &out));
        CHECK(renderer.worldAABB == out);
        CHECK(renderer.worldAABB == CalculateWorldAABB(&renderer));
    }

    TEST(CalculateLocalAABB_MapsLocalBoundsIntoTheTransformsSpace)
    {
        TestRenderer renderer;
        renderer.info.localAABB = AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
        renderer.info.worldMatrix.SetTranslate(Vector3f(10, 0, 0));
        renderer.transform.worldToLocal.SetScale(Vector3f(2, 2, 2));
        AABB out;
        CHECK(CalculateLocalAABB(&renderer, &out));
        CHECK_EQUAL(1, renderer.refreshCount);
        CHECK_EQUAL(Vector3f(22, 0, 0), out.GetCenter());
        CHECK_EQUAL(Vector3f(2, 4, 6), out.GetExtent());
    }

    TEST(CalculateLocalAABB_WithZeroExtent_GivesZeroBoxAndFalse)
    {
        TestRenderer renderer;
        renderer.info.localAABB = AABB(Vector3f(1, 2, 3), Vector3f::zero);
        renderer.info.worldMatrix.SetIdentity();
        renderer.transform.worldToLocal.SetIdentity();
        AABB out(Vector3f::one, Vector3f::one);
        CHECK(!CalculateLocalAABB(&renderer, &out));
        CHECK(AABB::zero == out);
        CHECK(!CalculateLocalAABB(static_cast<TestRenderer*>(nullptr), &out));
    }

    TEST(CalculateAABBFromPositionArray_WithMatrix_BoundsTheTransformedPoints)
    {
        const Vector3f points[] = { Vector3f(1, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, -3), Vector3f(-1, -1, 1) };
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f), Vector3f(2, 1, 1));
        const AABB result = CalculateAABBFromPositionArray(m, points, 4);

        MinMaxAABB expected;
        for (const Vector3f& p : points)
            expected.Encapsulate(m.MultiplyPoint3(p));
        CHECK_EQUAL(AABB(expected), result);
    }
}
