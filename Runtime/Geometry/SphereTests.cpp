#include "Runtime/Geometry/Sphere.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(Sphere)
{
    TEST(IsInside_WithSphereInsideAnotherSphere_ReturnsTrue)
    {
        Sphere inner(Vector3f(0.5f, 0.0f, 0.0f), 1.0f);
        Sphere outer(Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
        CHECK(inner.IsInside(outer));
    }

    TEST(IsInside_WithSphereInsideAnotherSphereTouchingOnOneSide_ReturnsTrue)
    {
        Sphere inner(Vector3f(2.0f, 0.0f, 0.0f), 1.0f);
        Sphere outer(Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
        CHECK(inner.IsInside(outer));
    }

    TEST(IsInside_WithExactSameSpheres_ReturnsFalse)
    {
        Sphere a(Vector3f(1.0f, 2.0f, 3.0f), 2.0f);
        Sphere b(Vector3f(1.0f, 2.0f, 3.0f), 2.0f);
        CHECK(!a.IsInside(b));
    }

    TEST(IsInside_WithSeparateSphere_ReturnsFalse)
    {
        Sphere a(Vector3f(10.0f, 0.0f, 0.0f), 1.0f);
        Sphere b(Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
        CHECK(!a.IsInside(b));
    }

    TEST(IsInside_WithIntersectingSpheres_ReturnsFalse)
    {
        Sphere a(Vector3f(3.0f, 0.0f, 0.0f), 1.0f);
        Sphere b(Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
        CHECK(!a.IsInside(b));
    }

    TEST(Intersect_WithIntersectingSpheres_ReturnsTrue)
    {
        Sphere a(Vector3f(3.0f, 0.0f, 0.0f), 1.0f);
        Sphere b(Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
        CHECK(a.Intersect(b));
    }

    TEST(Intersect_WithNonIntersectingSpheres_ReturnsFalse)
    {
        Sphere a(Vector3f(10.0f, 0.0f, 0.0f), 1.0f);
        Sphere b(Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
        CHECK(!a.Intersect(b));
    }

    TEST(Intersect_WithSpheresTouchingOnOneSideFromExterior_ReturnsFalse)
    {
        Sphere a(Vector3f(4.0f, 0.0f, 0.0f), 1.0f);
        Sphere b(Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
        CHECK(!a.Intersect(b));
    }

    TEST(Intersect_WithSphereInsideAnotherSphere_ReturnsTrue)
    {
        Sphere a(Vector3f(0.5f, 0.0f, 0.0f), 1.0f);
        Sphere b(Vector3f(0.0f, 0.0f, 0.0f), 3.0f);
        CHECK(a.Intersect(b));
    }

    TEST(Intersect_WithExactSameSpheres_ReturnsTrue)
    {
        Sphere a(Vector3f(1.0f, 2.0f, 3.0f), 2.0f);
        Sphere b(Vector3f(1.0f, 2.0f, 3.0f), 2.0f);
        CHECK(a.Intersect(b));
    }

    TEST(Set_WithOneVector_CreatesSphereWithZeroRadius)
    {
        Sphere sphere;
        sphere.Set(Vector3f(1.0f, 0.0f, 0.0f));
        CHECK_CLOSE(0, sphere.GetRadius(), 0.0001f);
    }

    TEST(Set_WithTwoVectors_CreatesSphereWithCorrectCenterAndRadius)
    {
        Sphere sphere;
        sphere.Set(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 0.0f));
        CHECK_CLOSE(1, sphere.GetCenter().x, 0.0001f);
        CHECK_CLOSE(0.5, sphere.GetCenter().y, 0.0001f);
        CHECK_CLOSE(0, sphere.GetCenter().z, 0.0001f);
        CHECK_CLOSE(0.5, sphere.GetRadius(), 0.0001f);
    }
}
