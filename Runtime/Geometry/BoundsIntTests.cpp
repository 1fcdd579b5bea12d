#include "Runtime/Geometry/BoundsInt.h"

#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/Testing.h"

namespace UnitTest
{
    // Equality of two three-integer vectors for CHECK_EQUAL: x, y and z
    // compared, the values printed on failure.
    static bool CheckEqual(CheckSite site, const math::int3& expected, const math::int3& actual)
    {
        const math::int4 e(expected.p), a(actual.p);
        if (math::extract(e, 0) == math::extract(a, 0) && math::extract(e, 1) == math::extract(a, 1) && math::extract(e, 2) == math::extract(a, 2))
            return true;
        ReportCheckEqualFailureStringified(site, detail::Stringify(expected), detail::Stringify(actual));
        return false;
    }
}

namespace
{
    BoundsInt BaseBounds()
    {
        return BoundsInt(math::int3(1, 1, 1), math::int3(3, 3, 3));
    }
}

UNIT_TEST_SUITE(BoundsInt)
{
    TEST(EncapsulatePointInside_BoundsIsTheSame)
    {
        BoundsInt bounds = BaseBounds();
        bounds.Encapsulate(math::int3(2, 2, 2));
        CHECK_EQUAL(math::int3(1, 1, 1), bounds.GetPosition());
        CHECK_EQUAL(math::int3(3, 3, 3), bounds.GetSize());
    }

    TEST(EncapsulatePointOutside_BoundsExpandsToIncludePoint)
    {
        BoundsInt bounds = BaseBounds();
        bounds.Encapsulate(math::int3(0, 0, 0));
        CHECK_EQUAL(math::int3(0, 0, 0), bounds.GetPosition());
        CHECK_EQUAL(math::int3(4, 4, 4), bounds.GetSize());
    }

    TEST(EncapsulatePointOutsideNegative_BoundsExpandsToIncludePoint)
    {
        BoundsInt bounds = BaseBounds();
        bounds.Encapsulate(math::int3(-1, -1, -1));
        CHECK_EQUAL(math::int3(-1, -1, -1), bounds.GetPosition());
        CHECK_EQUAL(math::int3(5, 5, 5), bounds.GetSize());
    }

    TEST(Expand_BoundsSizeExpands)
    {
        BoundsInt bounds = BaseBounds();
        bounds.Expand(math::int3(1, 2, 3));
        CHECK_EQUAL(math::int3(1, 1, 1), bounds.GetPosition());
        CHECK_EQUAL(math::int3(4, 5, 6), bounds.GetSize());
    }

    TEST(Scale_BoundsPositionAndSizeScales)
    {
        BoundsInt bounds = BaseBounds();
        bounds.Scale(math::int3(1, 2, 3));
        CHECK_EQUAL(math::int3(1, 2, 3), bounds.GetPosition());
        CHECK_EQUAL(math::int3(3, 6, 9), bounds.GetSize());
    }

    TEST(Offset_BoundsPositionIsOffset)
    {
        BoundsInt bounds = BaseBounds();
        bounds.Offset(math::int3(1, 1, 1));
        CHECK_EQUAL(math::int3(2, 2, 2), bounds.GetPosition());
        CHECK_EQUAL(math::int3(3, 3, 3), bounds.GetSize());
    }

    TEST(PointInside_PointIsInsideBounds)
    {
        BoundsInt bounds = BaseBounds();
        math::int3 point(2, 3, 4);
        CHECK(bounds.IsInside(point));
    }

    TEST(PointOutside_PointIsNotInsideBounds)
    {
        BoundsInt bounds = BaseBounds();
        math::int3 point(0, 0, 0);
        CHECK(!bounds.IsInside(point));
    }

    TEST(BoundsIsContainedInside_BoundsIsContainedInsideExternalBounds)
    {
        BoundsInt boundsInside(math::int3(2, 2, 2), math::int3(1, 1, 1));
        BoundsInt boundsOutside = BaseBounds();
        CHECK(IsContainedInBoundsInt(boundsInside, boundsOutside));
    }

    TEST(BoundsIsNotContainedInside_BoundsIsNotContainedInsideExternalBounds)
    {
        BoundsInt boundsInside(math::int3(2, 2, 2), math::int3(4, 4, 4));
        BoundsInt boundsOutside = BaseBounds();
        CHECK(!IsContainedInBoundsInt(boundsInside, boundsOutside));
    }
}

// Behaviour no suite above covers.
UNIT_TEST_SUITE(BoundsIntOperations)
{
    TEST(IsContainedInBoundsInt_BoxPastTheFarCorner_IsNotContained)
    {
        CHECK(!IsContainedInBoundsInt(BoundsInt(math::int3(5, 5, 5), math::int3(1, 1, 1)), BoundsInt(math::int3(0, 0, 0), math::int3(2, 2, 2))));
    }

    TEST(IsInside_NearTheIntegerLimit_DoesNotOverflow)
    {
        const int kLargest = 2147483647;
        const BoundsInt bounds(math::int3(kLargest - 1, 0, 0), math::int3(5, 1, 1));
        CHECK(bounds.IsInside(math::int3(kLargest, 0, 0)));
        CHECK(!bounds.IsInside(math::int3(kLargest - 2, 0, 0)));
    }
}
