#include "Runtime/Geometry/Intersection.h"

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/Testing.h"

#include <limits>

namespace
{
    // Box B and sphere S: centred at (5, 10, 20), the box spanning (0, 0, 0)
    // to (10, 20, 40).
    const AABB kBoxB(Vector3f(5.0f, 10.0f, 20.0f), Vector3f(5.0f, 10.0f, 20.0f));
    const Sphere kSphereS(Vector3f(5.0f, 10.0f, 20.0f), 10.0f);

    // The cube from -1 to 1 with inward normals.
    void GenerateUnitFrustumPlanes(Plane* planes)
    {
        planes[0] = Plane(Vector3f(-1.0f, 0.0f, 0.0f), 1.0f);
        planes[1] = Plane(Vector3f(1.0f, 0.0f, 0.0f), 1.0f);
        planes[2] = Plane(Vector3f(0.0f, -1.0f, 0.0f), 1.0f);
        planes[3] = Plane(Vector3f(0.0f, 1.0f, 0.0f), 1.0f);
        planes[4] = Plane(Vector3f(0.0f, 0.0f, -1.0f), 1.0f);
        planes[5] = Plane(Vector3f(0.0f, 0.0f, 1.0f), 1.0f);
    }

    // The smallest violation among the planes the point is behind (a
    // distance of exactly 0 counts as behind), 0 when it is behind none.
    float PointDistanceToFrustumRef(const Vector3f& point, const Plane* planes, int count)
    {
        float distances[10];
        for (int i = 0; i < count && i < 10; ++i)
        {
            distances[i] = Dot(planes[i].normal, point) + planes[i].distance;
            if (distances[i] > 0.0f)
                distances[i] = -std::numeric_limits<float>::infinity();
        }
        float largest = -std::numeric_limits<float>::infinity();
        for (int i = 0; i < count && i < 10; ++i)
        {
            if (distances[i] > largest)
                largest = distances[i];
        }
        if (largest == -std::numeric_limits<float>::infinity())
            return 0.0f;
        return -largest;
    }

    float SignedValue(Rand& rand)
    {
        return (rand.GetFloat() - 0.5f) * 2.0f;
    }

    enum CapsuleTest_Type
    {
        kIntersecting = 0,
        kNonIntersecting = 1
    };

    Vector3f GenRandomVector(Rand& rand, const Vector3f& min, const Vector3f& max)
    {
        const float x = min.x + (max.x - min.x) * rand.GetFloat();
        const float y = min.y + (max.y - min.y) * rand.GetFloat();
        const float z = min.z + (max.z - min.z) * rand.GetFloat();
        return Vector3f(x, y, z);
    }

    Vector3f Cube50(Rand& rand)
    {
        return GenRandomVector(rand, Vector3f(-50.0f, -50.0f, -50.0f), Vector3f(50.0f, 50.0f, 50.0f));
    }

    Vector3f Cube1(Rand& rand)
    {
        return GenRandomVector(rand, -Vector3f::one, Vector3f::one);
    }

    // M: the fraction of the segment at which its point nearest to the other
    // shape lies; up to 0.2 beyond either end when apart.
    float PositionAlongAxis(CapsuleTest_Type type, Rand& rand)
    {
        const float f = rand.GetFloat();
        return type == kIntersecting ? f : 1.2f * f + (1.0f - f) * (-0.2f);
    }

    Vector3f SecondAxis(CapsuleTest_Type type, Rand& rand, const Vector3f& dir)
    {
        Vector3f a;
        do
        {
            a = Cube1(rand);
            if (type == kNonIntersecting)
                a = a - dir * Dot(dir, a);
        }
        while (SqrMagnitude(a) < 0.00001f);
        return Normalize(a);
    }

    float Distance(CapsuleTest_Type type, Rand& rand, float radius1, float radius2)
    {
        const float f = rand.GetFloat();
        if (type == kIntersecting)
            return radius1 + radius2 * f;
        const float s = radius1 + radius2;
        return s + s * f;
    }

    void GenerateRandomCapsuleSpherePair(CapsuleTest_Type type, Rand& rand, Vector3f& p0, Vector3f& p1, float& capsuleRadius,
        Vector3f& sphereCentre, float& sphereRadius)
    {
        capsuleRadius = 10.0f * rand.GetFloat();
        sphereRadius = 10.0f * rand.GetFloat();
        sphereCentre = Cube50(rand);
        const float m = Distance(type, rand, capsuleRadius, sphereRadius);

        Vector3f v;
        do
            v = Cube50(rand) - sphereCentre;
        while (SqrMagnitude(v) < 0.00001f);
        const Vector3f dir = Normalize(v);

        const float M = PositionAlongAxis(type, rand);
        const Vector3f P = sphereCentre + m * dir;
        const Vector3f axis = SecondAxis(type, rand, dir);
        p0 = P - M * axis;
        p1 = P + (1.0f - M) * axis;
    }

    void GenerateRandomCapsules(CapsuleTest_Type type, Rand& rand, Vector3f& p0, Vector3f& p1, float& radius1,
        Vector3f& q0, Vector3f& q1, float& radius2)
    {
        radius1 = 10.0f * rand.GetFloat();
        radius2 = 10.0f * rand.GetFloat();
        p0 = Cube50(rand);
        p1 = Cube50(rand);

        Vector3f dirA;
        if (SqrMagnitude(p1 - p0) < 0.00001f)
        {
            Vector3f d;
            do
                d = Cube1(rand);
            while (SqrMagnitude(d) < 0.00001f);
            dirA = Normalize(d);
        }
        else
        {
            dirA = Normalize(p1 - p0);
        }

        const float m = Distance(type, rand, radius1, radius2);

        int k = static_cast<int>(3.0f * rand.GetFloat());
        k = k > 2 ? 2 : k;
        Vector3f P;
        if (k == 0)
            P = p0;
        else if (k == 1)
            P = p1;
        else
        {
            const float f = rand.GetFloat();
            P = p0 * (1.0f - f) + p1 * f;
        }

        Vector3f dirB;
        if (k == 2)
        {
            const Vector3f v = Cube50(rand);
            const Vector3f Q = v + dirA * (Dot(P, dirA) - Dot(v, dirA));
            dirB = Normalize(Q - P);
        }
        else
        {
            Vector3f v;
            do
                v = Cube1(rand);
            while (SqrMagnitude(v) < 0.00001f);
            v = Normalize(v);
            const float t = Dot(v, dirA);
            if ((t > 0.0f && k == 0) || (t < 0.0f && k == 1))
                v = v - 2.0f * t * dirA;
            dirB = Normalize((P + v) - P);
        }

        const Vector3f C = P + m * dirB;
        const float M = PositionAlongAxis(type, rand);
        const Vector3f axis = SecondAxis(type, rand, dirB);
        q0 = C - M * axis;
        q1 = C + (1.0f - M) * axis;
    }

    void TestCapsuleSpherePermutations(bool check, const Vector3f& p0, const Vector3f& p1, float radius1, const Vector3f& q, float radius2)
    {
        CHECK(check == IntersectCapsuleSphere(Capsule(p0, p1, radius1), Sphere(q, radius2)));
        CHECK(check == IntersectCapsuleSphere(Capsule(p1, p0, radius1), Sphere(q, radius2)));
        CHECK(check == IntersectCapsuleSphere(Capsule(p0, p1, radius2), Sphere(q, radius1)));
        CHECK(check == IntersectCapsuleSphere(Capsule(p1, p0, radius2), Sphere(q, radius1)));
    }

    void TestCapsulePermutations(bool check, const Vector3f& p0, const Vector3f& p1, float radius1, const Vector3f& q0, const Vector3f& q1, float radius2)
    {
        CHECK(check == IntersectCapsuleCapsule(Capsule(p0, p1, radius1), Capsule(q0, q1, radius2)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(p1, p0, radius1), Capsule(q0, q1, radius2)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(p0, p1, radius1), Capsule(q1, q0, radius2)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(p1, p0, radius1), Capsule(q1, q0, radius2)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(p0, p1, radius2), Capsule(q0, q1, radius1)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(p1, p0, radius2), Capsule(q0, q1, radius1)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(p0, p1, radius2), Capsule(q1, q0, radius1)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(p1, p0, radius2), Capsule(q1, q0, radius1)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(q0, q1, radius2), Capsule(p0, p1, radius1)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(q0, q1, radius2), Capsule(p1, p0, radius1)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(q1, q0, radius2), Capsule(p0, p1, radius1)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(q1, q0, radius2), Capsule(p1, p0, radius1)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(q0, q1, radius1), Capsule(p0, p1, radius2)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(q0, q1, radius1), Capsule(p1, p0, radius2)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(q1, q0, radius1), Capsule(p0, p1, radius2)));
        CHECK(check == IntersectCapsuleCapsule(Capsule(q1, q0, radius1), Capsule(p1, p0, radius2)));
    }

    // The eight corner-case calls; the fifth and eighth move the second
    // segment one further along the line when apart.
    void TestCapsuleCornerCases(bool check, float radius1, float radius2)
    {
        const float e = Vector3f::epsilon;
        const Vector3f gapStart = check ? Vector3f(-1.0f, 0.0f, 2.0f) : Vector3f(-1.0f, 0.0f, 3.0f);
        const Vector3f gapEnd = check ? Vector3f(-1.0f, 0.0f, 3.0f) : Vector3f(-1.0f, 0.0f, 4.0f);
        TestCapsulePermutations(check, Vector3f(-1, 0, 0), Vector3f(-1, 0, 0), radius1, Vector3f(1, 0, 0), Vector3f(1, 0, 0), radius2);
        TestCapsulePermutations(check, Vector3f(-1, 0, 0), Vector3f(-1, 0, 0), radius1, Vector3f(1, 0, -1), Vector3f(1, 0, 1), radius2);
        TestCapsulePermutations(check, Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), radius1, Vector3f(1, 0, -1), Vector3f(1, 0, 1), radius2);
        TestCapsulePermutations(check, Vector3f(-1, 0, -1.2f), Vector3f(-1, 0, 0.7f), radius1, Vector3f(1, 0, -1), Vector3f(1, 0, 1), radius2);
        TestCapsulePermutations(check, Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), radius1, gapStart, gapEnd, radius2);
        TestCapsulePermutations(check, Vector3f(-1, e, -1), Vector3f(-1, 0, 1), radius1, Vector3f(1, 0, -1), Vector3f(1, 0, 1), radius2);
        TestCapsulePermutations(check, Vector3f(-1, e, -1.2f), Vector3f(-1, 0, 0.7f), radius1, Vector3f(1, 0, -1), Vector3f(1, 0, 1), radius2);
        TestCapsulePermutations(check, Vector3f(-1, e, -1), Vector3f(-1, 0, 1), radius1, gapStart, gapEnd, radius2);
    }

    // Vector2.h has no comparison of two vectors yet: squared distance
    // within Vector2f::epsilon squared.
    bool CompareApproximately(const Vector2f& a, const Vector2f& b)
    {
        return SqrMagnitude(b - a) <= Vector2f::epsilon * Vector2f::epsilon;
    }

    Vector3f MatrixColumn(const Matrix4x4f& m, int column)
    {
        return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
    }
}

UNIT_TEST_SUITE(Intersection)
{
    TEST(IntersectRayAABB_WithRayInsideAABB_ReturnsTrue)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 20.0f), Vector3f::zAxis);
        AABB aabb = kBoxB;
        bool result = IntersectRayAABB(ray, aabb);
        CHECK(result);
    }

    TEST(IntersectRayAABB_WithRayInsideAABB_ReturnsCorrectIntersectionPoints)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 20.0f), Vector3f::zAxis);
        AABB aabb = kBoxB;
        float t0, t1;
        bool result = IntersectRayAABB(ray, aabb, &t0, &t1);
        CHECK(result);
        CHECK_CLOSE(-20.0f, t0, 0.000001f);
        CHECK_CLOSE(20.0f, t1, 0.000001f);
    }

    TEST(IntersectRayAABB_WithRayInsideAABBAndOppositeDirection_ReturnsCorrectIntersectionPoints)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 20.0f), -Vector3f::zAxis);
        AABB aabb = kBoxB;
        float t0, t1;
        bool result = IntersectRayAABB(ray, aabb, &t0, &t1);
        CHECK(result);
        CHECK_CLOSE(-20.0f, t0, 0.000001f);
        CHECK_CLOSE(20.0f, t1, 0.000001f);
    }

    TEST(IntersectRayAABB_WithRayOutsideAABB_ReturnsFalse)
    {
        Ray ray(Vector3f(10.0f, 20.0f, 20.0f + 20.01f), Vector3f::zAxis);
        AABB aabb = kBoxB;
        float t0, t1;
        CHECK(!IntersectRayAABB(ray, aabb));
        CHECK(!IntersectRayAABB(ray, aabb, &t0, &t1));
    }

    TEST(IntersectRayAABB_WhereRayHitsAABBFrontal_ReturnsTrue)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 60.0f), -Vector3f::zAxis);
        AABB aabb = kBoxB;
        CHECK(IntersectRayAABB(ray, aabb));
        float t0, t1;
        bool result = IntersectRayAABB(ray, aabb, &t0, &t1);
        CHECK(result);
        CHECK_CLOSE(20.0f, t0, 0.000001f);
        CHECK_CLOSE(60.0f, t1, 0.000001f);
    }

    TEST(IntersectRayAABB_WhereRayHitsAABBBackward_ReturnsFalse)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 60.0f), Vector3f(0.0f, 0.0f, 1.0f));
        AABB aabb = kBoxB;
        float t0, t1;
        CHECK(!IntersectRayAABB(ray, aabb));
        CHECK(!IntersectRayAABB(ray, aabb, &t0, &t1));
    }

    TEST(IntersectRaySphere_WithRayInsideSphereAndSphereOriginInFrontOfRayOrigin_ReturnsTrue)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 25.0f), Vector3f(0.0f, 0.0f, 1.0f));
        Sphere sphere = kSphereS;
        CHECK(IntersectRaySphere(ray, sphere));
        float t0, t1;
        bool result = IntersectRaySphere(ray, sphere, &t0, &t1);
        CHECK(result);
        CHECK_CLOSE(-15.0f, t0, 0.000001f);
        CHECK_CLOSE(5.0f, t1, 0.000001f);
    }

    TEST(IntersectRaySphere_WithRayInsideSphereAndSphereOriginInFrontOfRayOriginAndRayDirBackward_ReturnsTrue)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 25.0f), Vector3f(0.0f, 0.0f, -1.0f));
        Sphere sphere = kSphereS;
        CHECK(IntersectRaySphere(ray, sphere));
        float t0, t1;
        bool result = IntersectRaySphere(ray, sphere, &t0, &t1);
        CHECK(result);
        CHECK_CLOSE(-5.0f, t0, 0.000001f);
        CHECK_CLOSE(15.0f, t1, 0.000001f);
    }

    TEST(IntersectRaySphere_WhereRayHitsSphereFrontal_ReturnsTrue)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
        Sphere sphere = kSphereS;
        CHECK(IntersectRaySphere(ray, sphere));
        float t0, t1;
        bool result = IntersectRaySphere(ray, sphere, &t0, &t1);
        CHECK(result);
        CHECK_CLOSE(10.0f, t0, 0.000001f);
        CHECK_CLOSE(30.0f, t1, 0.000001f);
    }

    TEST(IntersectRaySphere_WhereRayHitsSphereBackwards_ReturnsFalse)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 40.0f), Vector3f(0.0f, 0.0f, 1.0f));
        Sphere sphere = kSphereS;
        CHECK(!IntersectRaySphere(ray, sphere));
        float t0, t1;
        bool result = IntersectRaySphere(ray, sphere, &t0, &t1);
        CHECK(!result);
    }

    TEST(IntersectRaySphere_WhereRayMissesSphere_ReturnsFalse)
    {
        Ray ray(Vector3f(5.0f, 10.0f, 30.01f), Vector3f(0.0f, 1.0f, 0.0f));
        Sphere sphere = kSphereS;
        float t0, t1;
        CHECK(!IntersectRaySphere(ray, sphere));
        CHECK(!IntersectRaySphere(ray, sphere, &t0, &t1));
    }

    TEST(IntersectTriTri_WithNonIntersectingTriangles_ReturnsFalse)
    {
        Vector3f a1(0, 0, 0), a2(1, 1, 0), a3(2, 0, 0);
        Vector3f b1(0, 0, 1), b2(1, 1, 1), b3(2, 0, 1);
        Vector3f r1, r2;
        bool coplanar;
        CHECK(!IntersectTriTri(a1, a2, a3, b1, b2, b3, &r1, &r2, &coplanar));
    }

    TEST(IntersectTriTri_WithIntersectingTriangles_ReturnsTrue)
    {
        Vector3f a1(0, 2, 5), a2(2, 2, 0), a3(0, 2, 0);
        Vector3f b1(0, 0, 0), b2(0, 5, 0), b3(0, 5, 3);
        Vector3f r1, r2;
        bool coplanar;
        CHECK(IntersectTriTri(a1, a2, a3, b1, b2, b3, &r1, &r2, &coplanar));
        CHECK(CompareApproximately(r1, Vector3f(0, 2, 0)));
        CHECK(CompareApproximately(r2, Vector3f(0, 2, 1.2f)));
        CHECK(!coplanar);
    }

    TEST(IntersectTriTri_CorrectlyDetectsCoplanarTriangles)
    {
        Vector3f a1(0, 8, 0), a2(0, 4, 0), a3(5, 4, 0);
        Vector3f b1(0, 5, 0), b2(5, 0, 0), b3(0, 0, 0);
        Vector3f r1, r2;
        bool coplanar;
        CHECK(IntersectTriTri(a1, a2, a3, b1, b2, b3, &r1, &r2, &coplanar));
        CHECK(coplanar);
    }

    TEST(IntersectSphereTriangle_WithIntersectingSphereAndTriangle_ReturnsTrue)
    {
        CHECK(IntersectSphereTriangle( Sphere(Vector3f(0.3F, 0.3F, 0.0F), .2F), Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 1.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)));
    }

    TEST(IntersectSphereTriangle_WithNonIntersectingSphereAndTriangle_ReturnsFalse)
    {
        CHECK(!IntersectSphereTriangle( Sphere(Vector3f(0.3F, 0.3F, 0.0F), .2F), Vector3f(1.0F, 1.0F, 0.0F), Vector3f(1.0F, 2.0F, 0.0F), Vector3f(2.0F, 1.0F, 0.0F)));
    }

    TEST(IntersectSphereTriangle_WithOneTriangleVertexInsideSphere_ReturnsTrue)
    {
        CHECK(IntersectSphereTriangle( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 1.0F), Vector3f(0.5F, 0.5F, 0.0F), Vector3f(0.5F, 2.0F, 0.0F), Vector3f(2.0F, 0.5F, 0.0F)));
        CHECK(IntersectSphereTriangle( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 1.0F), Vector3f(2.0F, 0.5F, 0.0F), Vector3f(0.5F, 0.5F, 0.0F), Vector3f(0.5F, 2.0F, 0.0F)));
        CHECK(IntersectSphereTriangle( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 1.0F), Vector3f(0.5F, 2.0F, 0.0F), Vector3f(2.0F, 0.5F, 0.0F), Vector3f(0.5F, 0.5F, 0.0F)));
    }

    TEST(IntersectAABBAABB_WithIntersectingAABBs_ReturnsTrue)
    {
        AABB aabb1(Vector3f(0, 0, 0), Vector3f(1, 2, 1));
        AABB aabb2(Vector3f(1, 0, 0), Vector3f(1, 2, 1));
        CHECK(IntersectAABBAABB(aabb1, aabb2));
    }

    TEST(IntersectAABBAABB_WithSameAABBs_ReturnsTrue)
    {
        AABB aabb1(Vector3f(0, 0, 0), Vector3f(1, 2, 1));
        AABB aabb2(Vector3f(0, 0, 0), Vector3f(1, 2, 1));
        CHECK(IntersectAABBAABB(aabb1, aabb2));
    }

    TEST(IntersectAABBAABB_WithInvalidAABBs_ReturnsFalse)
    {
        AABB aabb1(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        AABB aabb2(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        CHECK(!IntersectAABBAABB(aabb1, aabb2));
    }

    TEST(IntersectAABBAABB_WithTouchingAABBs_ReturnsFalse)
    {
        AABB aabb1(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
        AABB aabb2(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
        CHECK(!IntersectAABBAABB(aabb1, aabb2));
    }

    TEST(IntersectAABBAABBInclusive_WithIntersectingAABBs_ReturnsTrue)
    {
        AABB aabb1(Vector3f(0, 0, 0), Vector3f(1, 2, 1));
        AABB aabb2(Vector3f(1, 0, 0), Vector3f(1, 2, 1));
        CHECK(IntersectAABBAABBInclusive(aabb1, aabb2));
    }

    TEST(IntersectAABBAABBInclusive_WithSameAABBs_ReturnsTrue)
    {
        AABB aabb1(Vector3f(0, 0, 0), Vector3f(1, 2, 1));
        AABB aabb2(Vector3f(0, 0, 0), Vector3f(1, 2, 1));
        CHECK(IntersectAABBAABBInclusive(aabb1, aabb2));
    }

    TEST(IntersectAABBAABBInclusive_WithTouchingAABBs_ReturnsTrue)
    {
        AABB aabb1(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
        AABB aabb2(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
        CHECK(IntersectAABBAABBInclusive(aabb1, aabb2));
    }

    TEST(IntersectSphereSphere_WithInteresctingSpheres_ReturnsTrue)
    {
        CHECK(IntersectSphereSphere( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 1.0F), Sphere(Vector3f(0.3F, 0.3F, 0.0F), 1.0F)));
    }

    TEST(IntersectSphereSphere_WithNonInteresctingSpheres_ReturnsFalse)
    {
        CHECK(!IntersectSphereSphere( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 0.1F), Sphere(Vector3f(0.3F, 0.3F, 0.3F), 0.1F)));
    }

    TEST(IntersectSphereSphere_WithTouchingSpheres_ReturnsFalse)
    {
        CHECK(!IntersectSphereSphere( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 1.0F), Sphere(Vector3f(2.0F, 0.0F, 0.0F), 1.0F)));
    }

    TEST(IntersectSphereSphereInclusive_WithInteresctingSpheres_ReturnsTrue)
    {
        CHECK(IntersectSphereSphereInclusive( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 1.0F), Sphere(Vector3f(0.3F, 0.3F, 0.0F), 1.0F)));
    }

    TEST(IntersectSphereSphereInclusive_WithNonInteresctingSpheres_ReturnsFalse)
    {
        CHECK(!IntersectSphereSphereInclusive( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 0.1F), Sphere(Vector3f(0.3F, 0.3F, 0.3F), 0.1F)));
    }

    TEST(IntersectSphereSphereInclusive_WithTouchingSpheres_ReturnsTrue)
    {
        CHECK(IntersectSphereSphereInclusive( Sphere(Vector3f(0.0F, 0.0F, 0.0F), 1.0F), Sphere(Vector3f(2.0F, 0.0F, 0.0F), 1.0F)));
    }

    TEST(PointDistanceToFrustum)
    {
        Rand rand(1);
        Plane planes[6];
        GenerateUnitFrustumPlanes(planes);
        for (int iteration = 0; iteration < 1000; ++iteration)
        {
            const float x = (rand.GetFloat() - 0.5f) * 3.0f;
            const float y = (rand.GetFloat() - 0.5f) * 3.0f;
            const float z = (rand.GetFloat() - 0.5f) * 3.0f;
            const float ref = PointDistanceToFrustumRef(Vector3f(x, y, z), planes, 6);
            const float distance = PointDistanceToFrustum(Vector4f(x, y, z, 0.0f), planes, 6);
            if (ref > 0.0f)
                CHECK_EQUAL(ref, distance);
            else
                CHECK(distance <= 0.0F);
        }
    }

    TEST(IntersectCapsuleSphere_Intersecting)
    {
        Rand rand(1);
        for (int iteration = 0; iteration < 1000; ++iteration)
        {
            Vector3f p0, p1, sphereCentre;
            float capsuleRadius, sphereRadius;
            GenerateRandomCapsuleSpherePair(kIntersecting, rand, p0, p1, capsuleRadius, sphereCentre, sphereRadius);
            TestCapsuleSpherePermutations(true, p0, p1, capsuleRadius, sphereCentre, sphereRadius);
        }
    }

    TEST(IntersectCapsuleSphere_NonIntersecting)
    {
        Rand rand(2);
        for (int iteration = 0; iteration < 1000; ++iteration)
        {
            Vector3f p0, p1, sphereCentre;
            float capsuleRadius, sphereRadius;
            GenerateRandomCapsuleSpherePair(kNonIntersecting, rand, p0, p1, capsuleRadius, sphereCentre, sphereRadius);
            TestCapsuleSpherePermutations(false, p0, p1, capsuleRadius, sphereCentre, sphereRadius);
        }
    }

    TEST(IntersectCapsuleSphere_CornerCases)
    {
        TestCapsuleSpherePermutations(true, Vector3f(-1, 0, 0), Vector3f(-1, 0, 0), 1.1f, Vector3f(1, 0, 0), 1.2f);
        TestCapsuleSpherePermutations(false, Vector3f(-1, 0, 0), Vector3f(-1, 0, 0), 1.1f, Vector3f(1, 0, 0), 0.7f);
    }

    TEST(IntersectCapsuleCapsule_Intersecting)
    {
        Rand rand(1);
        for (int iteration = 0; iteration < 1000; ++iteration)
        {
            Vector3f p0, p1, q0, q1;
            float radius1, radius2;
            GenerateRandomCapsules(kIntersecting, rand, p0, p1, radius1, q0, q1, radius2);
            TestCapsulePermutations(true, p0, p1, radius1, q0, q1, radius2);
        }
    }

    TEST(IntersectCapsuleCapsule_NonIntersecting)
    {
        Rand rand(2);
        for (int iteration = 0; iteration < 1000; ++iteration)
        {
            Vector3f p0, p1, q0, q1;
            float radius1, radius2;
            GenerateRandomCapsules(kNonIntersecting, rand, p0, p1, radius1, q0, q1, radius2);
            TestCapsulePermutations(false, p0, p1, radius1, q0, q1, radius2);
        }
    }

    TEST(IntersectCapsuleCapsule_Intersecting_CornerCases)
    {
        TestCapsuleCornerCases(true, 1.1f, 1.2f);
    }

    TEST(IntersectCapsuleCapsule_NonIntersecting_CornerCases)
    {
        TestCapsuleCornerCases(false, 1.1f, 0.7f);
    }

    TEST(TransformedAABBSphere)
    {
        Rand rand(1);
        Matrix4x4f matrix;
        matrix.SetIdentity();
        for (int i = -3; i <= 3; ++i)
        {
            for (int j = -3; j <= 3; ++j)
            {
                for (int k = -3; k <= 3; ++k)
                {
                    for (int t = 0; t < 3; ++t)
                    {
                        Vector3f scale(1.0f, 1.0f, 1.0f);
                        bool general = false;
                        TransformType type = kNoScaleTransform;

                        Vector3f translation;
                        translation.z = rand.GetSignedFloat() * 10.0f;
                        translation.y = rand.GetSignedFloat() * 10.0f;
                        translation.x = rand.GetSignedFloat() * 10.0f;

                        if (t == 1)
                        {
                            const float s = rand.GetSignedFloat() * 4.0f;
                            scale = Vector3f(s, s, s);
                            type = kUniformScaleTransform;
                        }
                        else if (t == 2)
                        {
                            rand.GetSignedFloat();
                            rand.GetSignedFloat();
                            rand.GetSignedFloat();
                            const float u = rand.GetSignedFloat();
                            type = kNonUniformScaleTransform;
                            if (u <= 0.0f)
                            {
                                for (int column = 0; column < 3; ++column)
                                {
                                    const float z = rand.GetSignedFloat() * scale[column];
                                    const float y = rand.GetSignedFloat() * scale[column];
                                    const float x = rand.GetSignedFloat() * scale[column];
                                    matrix.Get(0, column) = x;
                                    matrix.Get(1, column) = y;
                                    matrix.Get(2, column) = z;
                                }
                                matrix.Get(0, 3) = translation.x;
                                matrix.Get(1, 3) = translation.y;
                                matrix.Get(2, 3) = translation.z;
                                general = true;
                            }
                        }

                        if (!general)
                        {
                            Quaternionf q;
                            q.w = rand.GetSignedFloat();
                            q.z = rand.GetSignedFloat();
                            q.y = rand.GetSignedFloat();
                            q.x = rand.GetSignedFloat();
                            q = q / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
                            matrix.SetTRS(translation, q, scale);
                        }

                        const Vector3f c[3] = { MatrixColumn(matrix, 0), MatrixColumn(matrix, 1), MatrixColumn(matrix, 2) };
                        const float E = FloatMax3(Abs(Dot(c[0], c[1])), Abs(Dot(c[1], c[2])), Abs(Dot(c[2], c[0])));
                        CHECK_EQUAL(general, E > 0.0001f);

                        const float M = rand.GetFloat() * 9.9f + 0.1f;
                        Vector3f boxCentre;
                        boxCentre.z = rand.GetSignedFloat() * 10.0f;
                        boxCentre.y = rand.GetSignedFloat() * 10.0f;
                        boxCentre.x = rand.GetSignedFloat() * 10.0f;
                        const Vector3f extent(2.0f * M, 4.0f * M, 8.0f * M);
                        const AABB box(boxCentre, extent);
                        const Vector3f o(1.2f * k, 2.2f * j, 3.9f * i);
                        const Sphere sphere(matrix.MultiplyPoint3(boxCentre + M * o), 0.5f * M);

                        // The reference in world space, from the face planes
                        // on the offset's side.
                        const Vector3f corner(
                            boxCentre.x + (o.x >= 0.0f ? extent.x : -extent.x),
                            boxCentre.y + (o.y >= 0.0f ? extent.y : -extent.y),
                            boxCentre.z + (o.z >= 0.0f ? extent.z : -extent.z));
                        const Vector3f worldCorner = matrix.MultiplyPoint3(corner);
                        const float det = Dot(Cross(c[0], c[1]), c[2]);
                        float maxD = 0.0f;
                        float sumSq = 0.0f;
                        for (int a = 0; a < 3; ++a)
                        {
                            Vector3f n = Cross(c[(a + 1) % 3], c[(a + 2) % 3]);
                            if ((det > 0.0f) == (o[a] < 0.0f))
                                n = -n;
                            n = n / Magnitude(n);
                            const float d = Dot(n, sphere.GetCenter()) - Dot(n, worldCorner);
                            if (d > maxD)
                                maxD = d;
                            if (d > 0.0f)
                                sumSq += d * d;
                        }
                        const float distance = E > 0.0001f ? maxD : std::sqrt(sumSq);
                        const bool expected = distance < sphere.GetRadius();
                        CHECK_EQUAL(expected, IntersectTransformedAABBSphere(box, matrix, type, sphere));
                    }
                }
            }
        }
    }

    TEST(IntersectLineSegmentWithParallelLine_ReturnsFalse)
    {
        Vector2f p1(1, 0), p2(1, 5), p3(5, 0), p4(5, 5);
        Vector2f result;
        CHECK(!IntersectLineSegmentWithLine(p1, p2, p3, p4, result));
    }

    TEST(IntersectLineSegmentWithNonParallelLine_ReturnsCorrectResult)
    {
        Vector2f p1(1, 0), p2(1, 5), p3(0, 0), p4(5, 0);
        Vector2f result;
        CHECK(IntersectLineSegmentWithLine(p1, p2, p3, p4, result));
        CHECK(CompareApproximately(Vector2f(1.0f, 0.0f), result));
    }

    TEST(IntersectLineSegmentWithNoIntersect_ReturnsFalse)
    {
        Vector2f p1(1, 1), p2(1, 5), p3(0, 0), p4(5, 0);
        Vector2f result;
        CHECK(!IntersectLineSegmentWithLine(p1, p2, p3, p4, result));
    }

    TEST(IntersectLineSegmentWithPointsOnSameLine_ReturnsFalse)
    {
        Vector2f p1(0, 0), p2(1, 0), p3(0, 0), p4(5, 0);
        Vector2f result;
        CHECK(!IntersectLineSegmentWithLine(p1, p2, p3, p4, result));
    }

    TEST(IntersectLineSegmentWithLineSegmentEndingOnLine_ReturnsTrue)
    {
        Vector2f p1(0, 0), p2(1, 1), p3(0, 0), p4(5, 0);
        Vector2f result;
        CHECK(IntersectLineSegmentWithLine(p1, p2, p3, p4, result));
        CHECK(CompareApproximately(Vector2f(0.0f, 0.0f), result));
    }

    TEST(IntersectRayPlane)
    {
        const Plane plane_1_NegX(Vector3f(-1, 0, 0), 1.0f);
        const Plane plane_1_PosX(Vector3f(1, 0, 0), -1.0f);
        const Plane plane_0_PosY(Vector3f(0, 1, 0), 0.0f);
        float distance_plane_1_NegX, distance_plane_1_PosX, distance_plane_0_PosY;
        bool intersect_plane_1_NegX, intersect_plane_1_PosX, intersect_plane_0_PosY;
        const auto cast = [&](const Ray& ray) {
            intersect_plane_1_NegX = IntersectRayPlane(ray, plane_1_NegX, &distance_plane_1_NegX);
            intersect_plane_1_PosX = IntersectRayPlane(ray, plane_1_PosX, &distance_plane_1_PosX);
            intersect_plane_0_PosY = IntersectRayPlane(ray, plane_0_PosY, &distance_plane_0_PosY);
        };

        cast(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
        CHECK(intersect_plane_1_NegX);
        CHECK(intersect_plane_1_PosX);
        CHECK(!intersect_plane_0_PosY);
        CHECK(CompareApproximately(1.0f, distance_plane_1_NegX));
        CHECK(CompareApproximately(1.0f, distance_plane_1_PosX));

        cast(Ray(Vector3f(2, 0, 0), Vector3f(-1, 0, 0)));
        CHECK(intersect_plane_1_NegX);
        CHECK(intersect_plane_1_PosX);
        CHECK(!intersect_plane_0_PosY);
        CHECK(CompareApproximately(1.0f, distance_plane_1_NegX));
        CHECK(CompareApproximately(1.0f, distance_plane_1_PosX));

        cast(Ray(Vector3f(2, 0, 0), Vector3f(1, 0, 0)));
        CHECK(!intersect_plane_1_NegX);
        CHECK(!intersect_plane_1_PosX);
        CHECK(!intersect_plane_0_PosY);

        cast(Ray(Vector3f(0, 0, 0), Vector3f(-1, 0, 0)));
        CHECK(!intersect_plane_1_NegX);
        CHECK(!intersect_plane_1_PosX);
        CHECK(!intersect_plane_0_PosY);
    }

    TEST(IntersectRayPlaneOriented)
    {
        const Plane plane_1_NegX(Vector3f(-1, 0, 0), 1.0f);
        const Plane plane_1_PosX(Vector3f(1, 0, 0), -1.0f);
        const Plane plane_0_PosY(Vector3f(0, 1, 0), 0.0f);
        float distance_plane_1_NegX, distance_plane_1_PosX, distance_plane_0_PosY;
        bool intersect_plane_1_NegX, intersect_plane_1_PosX, intersect_plane_0_PosY;
        const auto cast = [&](const Ray& ray) {
            intersect_plane_1_NegX = IntersectRayPlaneOriented(ray, plane_1_NegX, &distance_plane_1_NegX);
            intersect_plane_1_PosX = IntersectRayPlaneOriented(ray, plane_1_PosX, &distance_plane_1_PosX);
            intersect_plane_0_PosY = IntersectRayPlaneOriented(ray, plane_0_PosY, &distance_plane_0_PosY);
        };

        cast(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
        CHECK(intersect_plane_1_NegX);
        CHECK(!intersect_plane_1_PosX);
        CHECK(!intersect_plane_0_PosY);
        CHECK(CompareApproximately(1.0f, distance_plane_1_NegX));

        cast(Ray(Vector3f(2, 0, 0), Vector3f(-1, 0, 0)));
        CHECK(!intersect_plane_1_NegX);
        CHECK(intersect_plane_1_PosX);
        CHECK(!intersect_plane_0_PosY);
        CHECK(CompareApproximately(1.0f, distance_plane_1_PosX));

        cast(Ray(Vector3f(2, 0, 0), Vector3f(1, 0, 0)));
        CHECK(!intersect_plane_1_NegX);
        CHECK(!intersect_plane_1_PosX);
        CHECK(!intersect_plane_0_PosY);

        cast(Ray(Vector3f(0, 0, 0), Vector3f(-1, 0, 0)));
        CHECK(!intersect_plane_1_NegX);
        CHECK(!intersect_plane_1_PosX);
        CHECK(!intersect_plane_0_PosY);
    }

    TEST(RayDistanceToFrustumOriented_FromInsideFrustum)
    {
        Rand rand(1);
        Plane planes[6];
        GenerateUnitFrustumPlanes(planes);
        const float epsilon = 0.0001f;
        for (int iteration = 0; iteration < 1000; ++iteration)
        {
            Vector3f target;
            target.x = SignedValue(rand);
            target.y = SignedValue(rand);
            target.z = SignedValue(rand);
            switch (rand.Get() % 6u)
            {
                case 0: target.x = 1.0f; break;
                case 1: target.x = -1.0f; break;
                case 2: target.y = 1.0f; break;
                case 3: target.y = -1.0f; break;
                case 4: target.z = 1.0f; break;
                default: target.z = -1.0f; break;
            }
            Vector3f origin;
            origin.x = SignedValue(rand);
            origin.y = SignedValue(rand);
            origin.z = SignedValue(rand);

            const float distanceRef = Magnitude(target - origin);
            const Ray ray(origin, distanceRef > 0.00001f ? (target - origin) / distanceRef : Vector3f::zero);
            int planeIndex;
            const float distance = RayDistanceToFrustumOriented(ray, planes, 6, planeIndex);
            CHECK(CompareApproximately(distance, distanceRef, epsilon));
        }
    }

    TEST(RayDistanceToFrustumOriented_FromOutsideFrustum)
    {
        Rand rand(1);
        Plane planes[6];
        GenerateUnitFrustumPlanes(planes);
        const float epsilon = 0.0001f;
        for (int iteration = 0; iteration < 1000; ++iteration)
        {
            Vector3f origin;
            for (int axis = 0; axis < 3; ++axis)
            {
                const float s = SignedValue(rand);
                origin[axis] = s > 0.0f ? s + 1.0f : s - 1.0f;
            }
            Vector3f target;
            target.x = SignedValue(rand);
            target.y = SignedValue(rand);
            target.z = SignedValue(rand);
            const int axis = static_cast<int>(rand.Get() % 3u);
            target[axis] = origin[axis] < 0.0f ? 1.0f : -1.0f;

            const float distanceRef = Magnitude(target - origin);
            const Ray ray(origin, distanceRef > 0.00001f ? (target - origin) / distanceRef : Vector3f::zero);
            int planeIndex;
            const float distance = RayDistanceToFrustumOriented(ray, planes, 6, planeIndex);
            CHECK(CompareApproximately(distance, distanceRef, epsilon));
        }
    }
}

// Behaviour no suite above covers: the plane-set culling forms and the
// smaller tests.
UNIT_TEST_SUITE(IntersectionOperations)
{
    TEST(PrepareOptimizedPlanes_WithSixPlanes_PadsToEightWithTheLastPlane)
    {
        Plane planes[6];
        for (int i = 0; i < 6; ++i)
            planes[i] = Plane(Vector3f(float(i), float(i + 10), float(i + 20)), float(i + 30));
        math::float4 blocks[8];
        CHECK_EQUAL(8, PrepareOptimizedPlanes(planes, 6, blocks));
        CHECK_EQUAL(8, PrepareOptimizedPlanes(planes, 6, blocks, 123));
        const float expected[4][8] =
        {
            { 0, 1, 2, 3, 4, 5, 5, 5 }, { 10, 11, 12, 13, 14, 15, 15, 15 }, { 20, 21, 22, 23, 24, 25, 25, 25 }, { 30, 31, 32, 33, 34, 35, 35, 35 }
        };
        for (int component = 0; component < 4; ++component)
        {
            for (int plane = 0; plane < 8; ++plane)
                CHECK_EQUAL(expected[component][plane], math::extract(blocks[(plane / 4) * 4 + component], plane % 4));
        }
        CHECK_EQUAL(0, PrepareOptimizedPlanes(planes, 0, blocks));
        CHECK_EQUAL(4, PrepareOptimizedPlanes(planes, 1, blocks));
    }

    TEST(PlaneSetTests_AgreeWithEachOther_OnATableOfBoxes)
    {
        Plane planes[6];
        GenerateUnitFrustumPlanes(planes);
        math::float4 blocks[8];
        PrepareOptimizedPlanes(planes, 6, blocks);

        struct Case { AABB box; bool visible; };
        const Case cases[] =
        {
            { AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), true },
            { AABB(Vector3f(1.5f, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), true },   // touches the face x = 1
            { AABB(Vector3f(1.6f, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), false },
            { AABB(Vector3f(0, -3, 0), Vector3f(1, 1, 1)), false },
            { AABB(Vector3f(0, 0, 0), Vector3f(10, 10, 10)), true },
            { AABB(Vector3f(1.9f, 1.9f, 0), Vector3f(1, 1, 1)), true },        // a corner overlaps
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(c.visible, IntersectAABBPlaneBounds(c.box, planes, 6));
            CHECK_EQUAL(c.visible, IntersectAABBFrustumFull(c.box, planes));
            CHECK_EQUAL(c.visible, IntersectAABBFrustum(c.box, planes, 63));
            CHECK_EQUAL(c.visible, TestPlanesAABB(planes, 6, c.box));
            CHECK_EQUAL(c.visible, IntersectAABBPlaneBoundsOptimized(c.box, blocks, 6));
        }
    }

    TEST(IntersectAABBFrustum_TestsOnlyThePlanesOfTheMask)
    {
        Plane planes[6];
        GenerateUnitFrustumPlanes(planes);
        const AABB outsideOnPositiveX(Vector3f(3, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        CHECK(!IntersectAABBFrustum(outsideOnPositiveX, planes, 1u << 0));
        CHECK(IntersectAABBFrustum(outsideOnPositiveX, planes, (1u << 1) | (1u << 5)));
        CHECK(IntersectAABBFrustum(outsideOnPositiveX, planes, 0));
        CHECK(IntersectAABBPlaneBounds(outsideOnPositiveX, planes, 0));
        CHECK(IntersectAABBPlaneBoundsOptimized(outsideOnPositiveX, nullptr, 0));
        CHECK(TestPlanesAABB(planes + 1, 5, outsideOnPositiveX));
    }

    TEST(IntersectSpherePlaneBoundsOptimized_RejectsSpheresBeyondAnyPlane)
    {
        Plane planes[6];
        GenerateUnitFrustumPlanes(planes);
        math::float4 blocks[8];
        PrepareOptimizedPlanes(planes, 6, blocks);
        CHECK(IntersectSpherePlaneBoundsOptimized(math::float4(0, 0, 0, 0.1f), blocks, 6));
        CHECK(IntersectSpherePlaneBoundsOptimized(math::float4(0, 0, 2, 1.0f), blocks, 6));
        CHECK(!IntersectSpherePlaneBoundsOptimized(math::float4(0, 0, 2.1f, 1.0f), blocks, 6));
        CHECK(IntersectSpherePlaneBoundsOptimized(math::float4(9, 9, 9, 0), blocks, 0));
    }

    TEST(IntersectRayTriangle_IsTwoSided_AndCountsEdges)
    {
        const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
        float t = -1.0f;
        CHECK(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 2.0f), Vector3f(0, 0, -1)), a, b, c, &t));
        CHECK_EQUAL(2.0f, t);
        CHECK(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, -3.0f), Vector3f(0, 0, 1)), a, b, c, &t));
        CHECK_EQUAL(3.0f, t);
        CHECK(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 1.0f), Vector3f(0, 0, -1)), a, b, c));
        CHECK(!IntersectRayTriangle(Ray(Vector3f(0.6f, 0.6f, 1.0f), Vector3f(0, 0, -1)), a, b, c));
        CHECK(!IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 1.0f), Vector3f(0, 0, 1)), a, b, c));
        CHECK(!IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 1.0f), Vector3f(1, 0, 0)), a, b, c));
    }

    TEST(IntersectSegmentPlane_HitsOnlyWithinTheSegment)
    {
        const Plane plane(Vector3f(0, 1, 0), -1.0f);
        Vector3f hit;
        CHECK(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 4, 0), plane, &hit));
        CHECK_EQUAL(Vector3f(0, 1, 0), hit);
        CHECK(IntersectSegmentPlane(Vector3f(2, 3, 0), Vector3f(2, 1, 0), plane, &hit));
        CHECK_EQUAL(Vector3f(2, 1, 0), hit);
        CHECK(!IntersectSegmentPlane(Vector3f(0, 2, 0), Vector3f(0, 4, 0), plane, &hit));
        CHECK(!IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(5, 0, 0), plane, &hit));
    }

    TEST(IntersectionAABBAABB_GivesTheOverlap_AndLeavesOutAloneWhenApart)
    {
        MinMaxAABB out(Vector3f(7, 7, 7), Vector3f(8, 8, 8));
        CHECK(!IntersectionAABBAABB(MinMaxAABB(), MinMaxAABB(), &out));
        CHECK(!IntersectAABBAABB(MinMaxAABB(), MinMaxAABB()));
        CHECK_EQUAL(Vector3f(7, 7, 7), out.GetMin());
        CHECK(IntersectionAABBAABB(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), MinMaxAABB(Vector3f(1, -1, 2), Vector3f(3, 1, 5)), &out));
        CHECK_EQUAL(Vector3f(1, 0, 2), out.GetMin());
        CHECK_EQUAL(Vector3f(2, 1, 2), out.GetMax());
    }

    TEST(IntersectAABBSphere_IsStrict)
    {
        const AABB box(Vector3f::zero, Vector3f::one);
        CHECK(IntersectAABBSphere(box, Sphere(Vector3f(1.5f, 0, 0), 0.6f)));
        CHECK(!IntersectAABBSphere(box, Sphere(Vector3f(1.5f, 0, 0), 0.5f)));
        CHECK(IntersectAABBSphere(box, Sphere(Vector3f(0.2f, 0.1f, 0), 0.01f)));
        CHECK(!IntersectAABBSphere(box, Sphere(Vector3f(2, 2, 0), 1.4f)));
    }

    TEST(IntersectTransformedAABBSphere_WithSingularSkewedBasis_ReportsOverlap)
    {
        Matrix4x4f m;
        m.SetIdentity();
        m.Get(0, 1) = 1.0f;  // column 1 = (1, 1, 0)
        m.Get(0, 2) = 2.0f;  // column 2 = (2, 1, 0): all in the plane z = 0
        m.Get(1, 2) = 1.0f;
        m.Get(2, 2) = 0.0f;
        CHECK(IntersectTransformedAABBSphere(AABB(Vector3f::zero, Vector3f::one), m, kNonUniformScaleTransform, Sphere(Vector3f(100, 0, 0), 1.0f)));
    }

    TEST(SmallTests_OfCapsulesAndTriangles)
    {
        CHECK_EQUAL(0.0f, SafeClampRatio(-1.0f, 2.0f));
        CHECK_EQUAL(1.0f, SafeClampRatio(3.0f, 2.0f));
        CHECK_EQUAL(0.25f, SafeClampRatio(0.5f, 2.0f));
        CHECK(IsCapsuleInsideSphere(Capsule(Vector3f(-1, 0, 0), Vector3f(1, 0, 0), 0.5f), Sphere(Vector3f::zero, 2.0f)));
        CHECK(!IsCapsuleInsideSphere(Capsule(Vector3f(-1, 0, 0), Vector3f(1.95f, 0, 0), 0.5f), Sphere(Vector3f::zero, 2.0f)));
        CHECK_EQUAL(2.0f, TriangleArea3D(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0)));
        int planeIndex = 5;
        CHECK_EQUAL(-1.0f, RayDistanceToFrustumOriented(Ray(Vector3f::zero, Vector3f::xAxis), nullptr, 0, planeIndex));
        CHECK_EQUAL(-1, planeIndex);
    }
}
