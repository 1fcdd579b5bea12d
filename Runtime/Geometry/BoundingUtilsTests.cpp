#include "Runtime/Geometry/BoundingUtils.h"

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Testing/Testing.h"

#include <math.h>

namespace
{
    struct TestFrustumData
    {
        Vector3f position;
        float angle;  // about the y axis, radians
        float nearPlane;
        float farPlane;
    };

    struct ExpectedAABBResults
    {
        float minX, minY, maxX, maxY;  // normalised device coordinates
    };

    struct FrustumIntersectsHullCase
    {
        TestFrustumData data;
        ExpectedAABBResults expected;
    };

    struct BoxHull
    {
        unsigned char faceCount;
        unsigned char faceVertexCounts[6];
        Vector3f vertices[24];
    };

    // The cube from -1 to 1 through the matrix, as six four-sided faces.
    BoxHull GenerateBoxHull(const Matrix4x4f& matrix)
    {
        static const int kFaces[6][4] = { { 0, 1, 2, 3 }, { 7, 6, 5, 4 }, { 0, 3, 7, 4 }, { 1, 5, 6, 2 }, { 4, 5, 1, 0 }, { 6, 7, 3, 2 } };
        const Vector3f corners[8] =
        {
            Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
            Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)
        };
        BoxHull hull;
        hull.faceCount = 6;
        for (int face = 0; face < 6; ++face)
        {
            hull.faceVertexCounts[face] = 4;
            for (int i = 0; i < 4; ++i)
                hull.vertices[face * 4 + i] = matrix.MultiplyPoint3(corners[kFaces[face][i]]);
        }
        return hull;
    }

    MinMaxAABB TestUnitHullAgainstFrustum(const TestFrustumData& data)
    {
        MinMaxAABB aabb;
        const BoxHull hull = GenerateBoxHull(Matrix4x4f::identity);
        const Quaternionf rotation = EulerToQuaternion(Vector3f(0.0f, data.angle, 0.0f), math::kOrderZXY);
        Matrix4x4f view, projection, worldToClip;
        view.SetTRInverse(data.position, rotation);
        projection.SetPerspective(90.0f, 1.0f, data.nearPlane, data.farPlane);
        MultiplyMatrices4x4(&projection, &view, &worldToClip);
        CalcHullBounds(hull.vertices, hull.faceVertexCounts, hull.faceCount, worldToClip, aabb);
        return aabb;
    }

}

UNIT_TEST_SUITE(BoundingUtils)
{
    TEST(CalculateSphereFrom4Points_WithDifferentPoints_ReturnsExpectedCenterAndRadius)
    {
        Rand rand(123);
        Vector3f points[4];
        for (Vector3f& p : points)
        {
            p.x = rand.GetSignedFloat() * 100.0f;
            p.y = rand.GetSignedFloat() * 100.0f;
            p.z = rand.GetSignedFloat() * 100.0f;
        }
        Vector3f centre;
        float radius;
        CalculateSphereFrom4Points(points, centre, radius);
        for (const Vector3f& p : points)
            CHECK_CLOSE(1.0f, Magnitude(p - centre) / radius, 0.001f);
    }

    void CalcHullBounds_FrustumCompletelyOutsideHullCases(Testing::TestCaseEmitter<TestFrustumData>& emitter)
    {
        const struct
        {
            const char* name;
            TestFrustumData argument;
        } cases[] = {
            { "Hull behind frustum (w < 0)", { Vector3f(0, 0, -5), 0.0f, 0.1f, 1.0f } },
            { "Hull beyond frustum far plane", { Vector3f(0, 0, 5), 0.0f, 0.1f, 1.0f } },
            { "Hull completely left of frustum", { Vector3f(5, 0, 0), 0.0f, 0.1f, 1.0f } },
            { "Hull completely right of frustum", { Vector3f(-5, 0, 0), 0.0f, 0.1f, 1.0f } },
            { "Hull completely above frustum", { Vector3f(0, -5, 0), 0.0f, 0.1f, 1.0f } },
            { "Hull completely below frustum", { Vector3f(0, 5, 0), 0.0f, 0.1f, 1.0f } },
            { "Hull behind near plane but w > 0", { Vector3f(0, 0, 2), 0.0f, 4.0f, 10.0f } },
        };
        for (const auto& testCase : cases)
            emitter.WithName(testCase.name).WithValues(testCase.argument);
    }

    PARAMETRIC_TEST(CalcHullBounds_FrustumCompletelyOutsideHull, CalcHullBounds_FrustumCompletelyOutsideHullCases, TestFrustumData data)
    {
        MinMaxAABB aabb = TestUnitHullAgainstFrustum(data);
        CHECK(!aabb.IsValid());
    }

    void CalcHullBounds_FrustumIntersectsHullCases(Testing::TestCaseEmitter<FrustumIntersectsHullCase>& emitter)
    {
        const struct
        {
            const char* name;
            FrustumIntersectsHullCase argument;
        } cases[] = {
            { "Frustum completely inside hull", { { Vector3f(0, 0, 0), 0.0f, 0.1f, 0.2f }, { -1.0f, -1.0f, 1.0f, 1.0f } } },
            { "Hull completely inside frustum", { { Vector3f(0, 0, 3), 0.0f, 1.0f, 5.0f }, { -0.5f, -0.5f, 0.5f, 0.5f } } },
            { "Hull intersects frustum near, top, bottom, left, right planes", { { Vector3f(0, 0, 0), 0.0f, 0.1f, 5.0f }, { -1.0f, -1.0f, 1.0f, 1.0f } } },
            { "Hull intersects frustum far, top, bottom, left, right planes", { { Vector3f(0, 0, 3), 0.0f, 0.1f, 3.0f }, { -0.5f, -0.5f, 0.5f, 0.5f } } },
            { "Hull intersects frustum left plane", { { Vector3f(1, 0, 2), 0.0f, 0.1f, 10.0f }, { -1.0f, -1.0f, 0.0f, 1.0f } } },
            { "Hull tangent to frustum near plane", { { Vector3f(1, 0, 2), 0.0f, 1.0f, 10.0f }, { -1.0f, -1.0f, 0.0f, 1.0f } } },
            { "Hull intersects frustum near plane", { { Vector3f(0, 0, 2), 0.0f, 2.0f, 10.0f }, { -0.5f, -0.5f, 0.5f, 0.5f } } },
            { "Hull intersects frustum near plane with rotation and clipping", { { Vector3f(2, 0, 2), 0.785398185f, 3.0f, 10.0f }, { -0.414214f, -0.333333f, 0.414214f, 0.333333f } } },
        };
        for (const auto& testCase : cases)
            emitter.WithName(testCase.name).WithValues(testCase.argument);
    }

    PARAMETRIC_TEST(CalcHullBounds_FrustumIntersectsHull, CalcHullBounds_FrustumIntersectsHullCases, FrustumIntersectsHullCase c)
    {
        MinMaxAABB aabb = TestUnitHullAgainstFrustum(c.data);
        CHECK_CLOSE(aabb.GetMin().x, c.expected.minX, 0.000001f);
        CHECK_CLOSE(aabb.GetMin().y, c.expected.minY, 0.000001f);
        CHECK_CLOSE(aabb.GetMax().x, c.expected.maxX, 0.000001f);
        CHECK_CLOSE(aabb.GetMax().y, c.expected.maxY, 0.000001f);
    }
}

// Behaviour no suite above covers.
UNIT_TEST_SUITE(BoundingUtilsOperations)
{
    TEST(CalculateSphereFrom4Points_OfUnitPoints_IsTheUnitSphere)
    {
        const Vector3f points[4] = { Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) };
        Vector3f centre;
        float radius;
        CalculateSphereFrom4Points(points, centre, radius);
        CHECK_CLOSE(Vector3f::zero, centre, 0.00001f);
        CHECK_CLOSE(1.0f, radius, 0.00001f);
    }

    TEST(CalculateSphereFrom4Points_OfCoplanarPoints_IsNotFinite)
    {
        const Vector3f points[4] = { Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0) };
        Vector3f centre;
        float radius;
        CalculateSphereFrom4Points(points, centre, radius);
        CHECK(!IsFinite(centre) || !IsFinite(radius));
    }

    TEST(GetFrustumPoints_OfIdentity_AreTheClipCube_AndPortionSlicesIt)
    {
        Vector3f corners[8];
        GetFrustumPoints(Matrix4x4f::identity, corners);
        CHECK_EQUAL(Vector3f(-1, -1, -1), corners[0]);
        CHECK_EQUAL(Vector3f(1, 1, -1), corners[2]);
        CHECK_EQUAL(Vector3f(-1, 1, 1), corners[7]);

        Vector3f slice[8];
        GetFrustumPortion(corners, 0.25f, 0.75f, slice);
        CHECK_EQUAL(Vector3f(-1, -1, -0.5f), slice[0]);
        CHECK_EQUAL(Vector3f(-1, -1, 0.5f), slice[4]);

        Matrix4x4f zero;
        zero.SetZero();
        GetFrustumPoints(zero, corners);
        CHECK_EQUAL(Vector3f::zero, corners[3]);
    }

    TEST(CalculateBoundingSphereFromFrustumPoints_HoldsAllCorners)
    {
        Matrix4x4f projection, inverse;
        projection.SetPerspective(60.0f, 1.5f, 0.5f, 20.0f);
        InvertMatrix4x4_Full(projection.GetPtr(), inverse.GetPtr());
        Vector3f corners[8];
        GetFrustumPoints(inverse, corners);
        Vector3f centre;
        float radius;
        CalculateBoundingSphereFromFrustumPoints(corners, centre, radius);
        for (const Vector3f& corner : corners)
            CHECK(Magnitude(corner - centre) <= radius * 1.0001f);
    }

    TEST(ClipPolysByPlane_OfAnInsidePolygon_StartsAtItsSecondVertex)
    {
        const Vector3f square[4] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0) };
        Vector3f out[8], caps[8];
        unsigned char outCount = 0, capCount = 0;
        CHECK(ClipPolysByPlane(4, square, Plane(Vector3f(0, 0, 1), 1.0f), &outCount, out, &capCount, caps));
        CHECK_EQUAL(4, outCount);
        CHECK_EQUAL(0, capCount);
        for (int i = 0; i < 4; ++i)
            CHECK_EQUAL(square[(i + 1) % 4], out[i]);

        // Cut at x = 0.5, keeping x >= 0.5: two crossings go to the caps.
        CHECK(ClipPolysByPlane(4, square, Plane(Vector3f(1, 0, 0), -0.5f), &outCount, out, &capCount, caps));
        CHECK_EQUAL(4, outCount);
        CHECK_EQUAL(2, capCount);
        CHECK_EQUAL(Vector3f(0.5f, 0, 0), out[0]);
        CHECK_EQUAL(Vector3f(0.5f, 1, 0), out[3]);

        CHECK(!ClipPolysByPlane(2, square, Plane(Vector3f(1, 0, 0), 0.0f), &outCount, out, &capCount, caps));
        CHECK_EQUAL(0, outCount);
    }

    TEST(SpotLightBounds_AndMinSphere_FollowTheCone)
    {
        Matrix4x4f lightToWorld;
        lightToWorld.SetTranslate(Vector3f(1, 2, 3));
        SpotLightBounds bounds;
        CalculateSpotLightBounds(4.0f, 2.0f, lightToWorld, bounds);
        CHECK_EQUAL(Vector3f(1, 2, 3), bounds.points[0]);
        CHECK_EQUAL(Vector3f(-1, 0, 7), bounds.points[1]);
        CHECK_EQUAL(Vector3f(3, 4, 7), bounds.points[3]);

        Sphere sphere;
        CalculateSpotLightMinSphere(4.0f, 2.0f, lightToWorld, sphere);
        CHECK_EQUAL(2.5f, sphere.GetRadius());
        CHECK_EQUAL(Vector3f(1, 2, 5.5f), sphere.GetCenter());
    }

    TEST(CalculateFocusedLightHull_ClipsTheSliceAndExtrudesTowardsTheLight)
    {
        // The clip cube as the slice, scene bounds covering its half x >= 0,
        // light shining along -y.
        Vector3f corners[8];
        GetFrustumPoints(Matrix4x4f::identity, corners);
        const MinMaxAABB scene(Vector3f(0, -1, -1), Vector3f(1, 5, 1));
        dynamic_array<Vector3f> points(kMemTempAlloc);
        CalculateFocusedLightHull(corners, Vector3f(0, -1, 0), scene, points);

        CHECK(points.size() > 0);
        CHECK_EQUAL(0u, points.size() % 2);
        for (size_t i = 0; i + 1 < points.size(); i += 2)
        {
            CHECK(scene.IsInside(points[i]));
            // Extruded up to where the ray towards the light leaves the bounds.
            CHECK_CLOSE(5.0f, points[i + 1].y, 0.0001f);
            CHECK_EQUAL(points[i].x, points[i + 1].x);
        }
    }

    TEST(CalculateFocusedLightHull_OfASliceMissingTheBounds_LeavesTheOutputAlone)
    {
        Vector3f corners[8];
        GetFrustumPoints(Matrix4x4f::identity, corners);
        dynamic_array<Vector3f> points(kMemTempAlloc);
        points.push_back(Vector3f(7, 7, 7));
        CalculateFocusedLightHull(corners, Vector3f(0, -1, 0), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), points);
        CHECK_EQUAL(1u, points.size());
    }

    TEST(CalcHullBounds_OfAHullCoveringTheView_IsTheClipCube)
    {
        const BoxHull hull = GenerateBoxHull(Matrix4x4f::identity);
        MinMaxAABB bounds;
        CalcHullBounds(hull.vertices, hull.faceVertexCounts, hull.faceCount, Matrix4x4f::identity, bounds);
        CHECK_EQUAL(Vector3f(-1, -1, -1), bounds.GetMin());
        CHECK_EQUAL(Vector3f(1, 1, 1), bounds.GetMax());
    }
}
