#include "Runtime/Geometry/Plane.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(Plane)
{
    TEST(SetInvalid_ForPlane_ResetsNormalAndDistance)
    {
        Plane plane(Vector3f(1.0f, 2.0f, 3.0f), 4.0f);
        plane.SetInvalid();
        CHECK_EQUAL(0.0f, plane.normal.x);
        CHECK_EQUAL(0.0f, plane.normal.y);
        CHECK_EQUAL(0.0f, plane.normal.z);
        CHECK_EQUAL(0.0f, plane.distance);
    }

    TEST(SameSide_WithVectorsOnSameSide_ReturnsTrue)
    {
        Plane plane(Vector3f(0.0f, 1.0f, 0.0f), -1.0f);
        CHECK(plane.SameSide(Vector3f(3.0f, 2.0f, 0.0f), Vector3f(-5.0f, 7.0f, 1.0f)));
    }

    TEST(SameSide_WithVectorsOnDifferentSides_ReturnsFalse)
    {
        Plane plane(Vector3f(0.0f, 1.0f, 0.0f), -1.0f);
        CHECK(!plane.SameSide(Vector3f(3.0f, 2.0f, 0.0f), Vector3f(-5.0f, 0.5f, 1.0f)));
    }

    TEST(GetSide_WithVectorOnFrontSide_ReturnsTrue)
    {
        Plane plane(Vector3f(0.0f, 1.0f, 0.0f), -1.0f);
        CHECK(plane.GetSide(Vector3f(0.0f, 3.0f, 0.0f)));
    }

    TEST(GetSide_WithVectorOnBackSide_ReturnsFalse)
    {
        Plane plane(Vector3f(0.0f, 1.0f, 0.0f), -1.0f);
        CHECK(!plane.GetSide(Vector3f(0.0f, -3.0f, 0.0f)));
    }

    TEST(NormalizeRobust_OnNormalPlane_Works)
    {
        Plane plane(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
        plane.NormalizeRobust();
        const Vector3f& n = plane.GetNormal();
        CHECK(IsNormalized(n));
    }

    TEST(NormalizeRobust_OnPlaneWithVerySmallMagniturde_Works)
    {
        Plane plane(Vector3f(0.000025f, 0.000031f, 0.000012f), 1.0f);
        plane.NormalizeRobust();
        const Vector3f& n = plane.GetNormal();
        CHECK(IsNormalized(n));

        float invOriginalLength;
        NormalizeRobust(Vector3f(0.000023f, 0.000021f, 0.000032f), invOriginalLength, Vector3f::epsilon);
        CHECK(CompareApproximately(22394.295f, invOriginalLength, 0.002f));
    }
}
