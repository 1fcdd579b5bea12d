#include "Runtime/Geometry/Frustum.h"

#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Testing/Testing.h"

#include <math.h>

namespace
{
    const float epsilon = 0.0001f;

    struct Placement
    {
        Vector3f position;
        Matrix3x3f rotation;
        float nearPlane;
        float farPlane;
    };

    struct DepthPair
    {
        float nearPlane;
        float farPlane;
    };

    Vector3f ToWorld(const Vector3f& position, const Matrix3x3f& rotation, const Vector3f& local)
    {
        return position + rotation * local;
    }

    Matrix3x3f AxisRotation(const Vector3f& axis, float angle)
    {
        Matrix3x3f m;
        m.SetAxisAngle(axis, angle);
        return m;
    }

    // The placements of the tests: identity rotation at the origin, at A and
    // at B, then each rotation at the origin, then each rotation at A and B.
    template<class Visit>
    void ForEachPlacement(const DepthPair* firstPairs, int firstCount, const DepthPair* pairs, int count, Visit visit)
    {
        const Vector3f origin = Vector3f::zero;
        const Vector3f a(10.0f, 25.0f, 33.6f);
        const Vector3f b(-13.0f, -42.0f, 512.6f);
        const Matrix3x3f rotations[3] =
        {
            AxisRotation(Vector3f::xAxis, 0.2f), AxisRotation(Vector3f::yAxis, -0.4f), AxisRotation(Vector3f::zAxis, 0.6f)
        };

        for (int i = 0; i < firstCount; ++i)
            visit(origin, Matrix3x3f::identity, firstPairs[i].nearPlane, firstPairs[i].farPlane);
        for (const Vector3f& position : { a, b })
        {
            for (int i = 0; i < count; ++i)
                visit(position, Matrix3x3f::identity, pairs[i].nearPlane, pairs[i].farPlane);
        }
        for (const Matrix3x3f& rotation : rotations)
        {
            for (int i = 0; i < count; ++i)
                visit(origin, rotation, pairs[i].nearPlane, pairs[i].farPlane);
        }
        for (const Matrix3x3f& rotation : rotations)
        {
            for (const Vector3f& position : { a, b })
            {
                for (int i = 0; i < count; ++i)
                    visit(position, rotation, pairs[i].nearPlane, pairs[i].farPlane);
            }
        }
    }

    const DepthPair kDistanceFirstPairs[] = { { 0, 10 }, { 0, 100 }, { 5, 10 }, { 5, 100 }, { 10, 10 }, { 10, 100 } };
    const DepthPair kDistancePairs[] = { { 0, 10 }, { 5, 10 }, { 10, 10 } };
    const DepthPair kFrustumFirstPairs[] = { { 0, 10 }, { 0, 100 }, { 2, 10 }, { 2, 100 }, { 10, 100 } };
    const DepthPair kFrustumPairs[] = { { 0, 10 }, { 2, 10 } };

    void FrustumDistanceToPointTestHelper(const Vector3f& position, const Matrix3x3f& rotation, float nearPlane, float farPlane)
    {
        const Frustum frustum(position, rotation, farPlane, farPlane, nearPlane, farPlane);
        const float m = (nearPlane + farPlane) * 0.5f;
        const auto distanceTo = [&](const Vector3f& local) { return sqrtf(frustum.SqrDistanceToPoint(ToWorld(position, rotation, local))); };

        float distToTmp = distanceTo(Vector3f(0, 0, 0));
        CHECK(CompareApproximately(nearPlane, distToTmp, epsilon));

        for (const Vector3f& local : { Vector3f(0, 0, nearPlane), Vector3f(0, 0, m), Vector3f(0, 0, farPlane) })
        {
            distToTmp = distanceTo(local);
            CHECK(CompareApproximately(0.0f, distToTmp, epsilon));
        }

        distToTmp = distanceTo(Vector3f(0, 0, farPlane + 5.0f));
        CHECK(CompareApproximately(5.0f, distToTmp, epsilon));

        for (const Vector3f& local : { Vector3f(m, 0, m), Vector3f(-m, 0, m), Vector3f(0, m, m), Vector3f(0, -m, m) })
        {
            distToTmp = distanceTo(local);
            CHECK(CompareApproximately(0.0f, distToTmp, epsilon));
        }

        for (const Vector3f& local : { Vector3f(m + 1, 0, m - 1), Vector3f(-m - 1, 0, m - 1), Vector3f(0, m + 1, m - 1), Vector3f(0, -m - 1, m - 1) })
        {
            distToTmp = distanceTo(local);
            CHECK(CompareApproximately(sqrt(2.0f), distToTmp, epsilon));
        }
    }

    void FrustumIntersectSphereCheck(const Frustum& frustum, const Vector3f& centre, float radius, bool expected)
    {
        const Sphere sphere(centre, radius);
        CHECK_EQUAL(expected, frustum.Intersect(sphere));
    }

    void FrustumIntersectSphereHelper(const Vector3f& position, const Matrix3x3f& rotation, float nearPlane, float farPlane)
    {
        const Frustum frustum(position, rotation, farPlane, farPlane, nearPlane, farPlane);
        const float m = (nearPlane + farPlane) * 0.5f;
        const auto world = [&](const Vector3f& local) { return ToWorld(position, rotation, local); };

        if (nearPlane > 0.0001f)
        {
            FrustumIntersectSphereCheck(frustum, world(Vector3f(0, 0, 0)), 0.95f * nearPlane, false);
            FrustumIntersectSphereCheck(frustum, world(Vector3f(0, 0, 0)), 1.05f * nearPlane, true);
        }
        for (const Vector3f& local : { Vector3f(0, 0, nearPlane), Vector3f(0, 0, m), Vector3f(0, 0, farPlane) })
            FrustumIntersectSphereCheck(frustum, world(local), 0.1f, true);
        FrustumIntersectSphereCheck(frustum, world(Vector3f(0, 0, farPlane + 5.0f)), 4.75f, false);
        FrustumIntersectSphereCheck(frustum, world(Vector3f(0, 0, farPlane + 5.0f)), 5.25f, true);
        for (const Vector3f& local : { Vector3f(m, 0, m), Vector3f(-m, 0, m), Vector3f(0, m, m), Vector3f(0, -m, m) })
            FrustumIntersectSphereCheck(frustum, world(local), 0.1f, true);
        for (const Vector3f& local : { Vector3f(m + 1, 0, m - 1), Vector3f(-m - 1, 0, m - 1), Vector3f(0, m + 1, m - 1), Vector3f(0, -m - 1, m - 1) })
        {
            FrustumIntersectSphereCheck(frustum, world(local), 1.3435029f, false);
            FrustumIntersectSphereCheck(frustum, world(local), 1.4849242f, true);
        }
    }

    // The second frustum: a copy with its far extents scaled, its apex at the
    // placement; facing back it starts one depth further and looks along -z.
    void FrustumIntersectFrustumCheck(const Frustum& frustum, bool facingBack, const Vector3f& placement, float scale, bool expected)
    {
        Frustum other = frustum;
        other.m_RightExtent *= scale;
        other.m_UpExtent *= scale;
        other.m_Origin = placement;
        if (facingBack)
        {
            other.m_Origin = placement + frustum.m_Rotation * Vector3f(0, 0, frustum.m_Far);
            for (int row = 0; row < 3; ++row)
                other.m_Rotation.Get(row, 2) = -frustum.m_Rotation.Get(row, 2);
        }
        CHECK_EQUAL(expected, frustum.Intersect(other));
    }

    void FrustumIntersectFrustumHelper(const Vector3f& position, const Matrix3x3f& rotation, float nearPlane, float farPlane)
    {
        const Frustum frustum(position, rotation, farPlane, farPlane, nearPlane, farPlane);
        const auto world = [&](const Vector3f& local) { return ToWorld(position, rotation, local); };
        const float f = farPlane;

        FrustumIntersectFrustumCheck(frustum, false, world(Vector3f(0, 0, nearPlane - f - 0.1f)), 1.0f, false);
        FrustumIntersectFrustumCheck(frustum, true, world(Vector3f(0, 0, nearPlane - f - 0.1f)), 1.0f, false);
        FrustumIntersectFrustumCheck(frustum, false, world(Vector3f(0, 0, f + 0.1f - nearPlane)), 1.0f, false);
        FrustumIntersectFrustumCheck(frustum, true, world(Vector3f(0, 0, f + 0.1f)), 1.0f, false);
        for (const float scale : { 2.0f, 1.0f, 0.5f })
            FrustumIntersectFrustumCheck(frustum, false, world(Vector3f(0, 0, 0)), scale, true);
        for (const float scale : { 2.0f, 1.0f, 0.5f })
            FrustumIntersectFrustumCheck(frustum, true, world(Vector3f(0, 0, 0)), scale, true);

        const Vector3f sideways[] =
        {
            Vector3f(2 * f, 0, 0), Vector3f(-2 * f, 0, 0), Vector3f(0, 2 * f, 0), Vector3f(0, -2 * f, 0),
            Vector3f(2 * f, 2 * f, 0), Vector3f(2 * f, -2 * f, 0), Vector3f(-2 * f, 2 * f, 0), Vector3f(-2 * f, -2 * f, 0)
        };
        for (const Vector3f& local : sideways)
        {
            FrustumIntersectFrustumCheck(frustum, false, world(local), 0.95f, false);
            FrustumIntersectFrustumCheck(frustum, false, world(local), 1.05f, true);
        }

        const float g = f + 0.1f;
        const Vector3f beside[] =
        {
            Vector3f(g, 0, 0), Vector3f(-g, 0, 0), Vector3f(0, g, 0), Vector3f(0, -g, 0),
            Vector3f(g, g, 0), Vector3f(g, -g, 0), Vector3f(-g, g, 0), Vector3f(-g, -g, 0)
        };
        for (const Vector3f& local : beside)
        {
            FrustumIntersectFrustumCheck(frustum, true, world(local), 1.0f, false);
            FrustumIntersectFrustumCheck(frustum, true, world(local), 1.1f, true);
        }
    }
}

UNIT_TEST_SUITE(Frustum)
{
    TEST(FrustumDistanceToPoint)
    {
        ForEachPlacement(kDistanceFirstPairs, 6, kDistancePairs, 3, FrustumDistanceToPointTestHelper);
    }

    TEST(FrustumIntersectSphere)
    {
        ForEachPlacement(kDistanceFirstPairs, 6, kDistancePairs, 3, FrustumIntersectSphereHelper);
    }

    TEST(FrustumIntersectFrustum)
    {
        ForEachPlacement(kFrustumFirstPairs, 5, kFrustumPairs, 2, FrustumIntersectFrustumHelper);
    }
}

// Behaviour no suite above covers.
UNIT_TEST_SUITE(FrustumOperations)
{
    TEST(ComputePoints_AppendsFarAndNearCornersInOrder)
    {
        const Frustum frustum(Vector3f(1, 0, 0), Matrix3x3f::identity, 4, 2, 5, 10);
        dynamic_array<Vector3f> points(kMemTempAlloc);
        points.push_back(Vector3f(9, 9, 9));
        frustum.ComputePoints(points);
        const Vector3f expected[] =
        {
            Vector3f(9, 9, 9),
            Vector3f(-3, -2, 10), Vector3f(-1, -1, 5), Vector3f(-3, 2, 10), Vector3f(-1, 1, 5),
            Vector3f(5, -2, 10), Vector3f(3, -1, 5), Vector3f(5, 2, 10), Vector3f(3, 1, 5)
        };
        CHECK_EQUAL(9, static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size() && i < 9; ++i)
            CHECK_EQUAL(expected[i], points[i]);
    }

    TEST(ComputePoints_WithoutNearPlane_EndsWithTheApex)
    {
        const Frustum frustum(Vector3f(0, 1, 0), Matrix3x3f::identity, 1, 1, 0, 2);
        dynamic_array<Vector3f> points(kMemTempAlloc);
        frustum.ComputePoints(points);
        CHECK_EQUAL(5, static_cast<int>(points.size()));
        if (points.size() == 5)
            CHECK_EQUAL(Vector3f(0, 1, 0), points[4]);
        CHECK_EQUAL(8, frustum.GetEdgeCount());
    }

    TEST(GetFrustumEdge_GivesSideFarAndNearEdges)
    {
        const Frustum frustum(Vector3f::zero, Matrix3x3f::identity, 4, 2, 5, 10);
        Vector3f point, direction;
        GetFrustumEdge(frustum, 0, point, direction);
        CHECK_EQUAL(Vector3f(-4, -2, 10), point);
        CHECK_EQUAL(Vector3f(-4, -2, 10), direction);
        GetFrustumEdge(frustum, 5, point, direction);
        CHECK_EQUAL(Vector3f(4, -2, 10), point);
        CHECK_EQUAL(Vector3f(0, 2, 0), direction);
        GetFrustumEdge(frustum, 10, point, direction);
        CHECK_EQUAL(Vector3f(2, 1, 5), point);
        CHECK_EQUAL(Vector3f(-1, 0, 0), direction);
        CHECK_EQUAL(12, frustum.GetEdgeCount());
    }

    TEST(SqrDistanceToPoint_OfA45DegreeFrustum_MeasuresToTheUpFace)
    {
        const Frustum frustum(Vector3f::zero, Matrix3x3f::identity, 10, 10, 1, 10);
        CHECK_CLOSE(2.0f, frustum.SqrDistanceToPoint(Vector3f(0, 3, 1)), 0.0001f);
        CHECK_CLOSE(25.0f, frustum.SqrDistanceToPoint(Vector3f(0, 0, 15)), 0.0001f);
        CHECK_EQUAL(0.0f, frustum.SqrDistanceToPoint(Vector3f(0, 0, 5)));
    }

    TEST(Intersect_Sphere_AtTheEdgesOfTheDepthRange)
    {
        const Frustum frustum(Vector3f::zero, Matrix3x3f::identity, 10, 10, 1, 10);
        struct Case { Vector3f centre; float radius; bool expected; };
        const Case cases[] =
        {
            { Vector3f(0, 0, 0), 0.95f, false }, { Vector3f(0, 0, 0), 1.05f, true },
            { Vector3f(0, 0, 1), 0.1f, true }, { Vector3f(0, 0, 5.5f), 0.1f, true }, { Vector3f(0, 0, 10), 0.1f, true },
            { Vector3f(0, 0, 15), 4.75f, false }, { Vector3f(0, 0, 15), 5.25f, true },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, frustum.Intersect(Sphere(c.centre, c.radius)));
    }
}
