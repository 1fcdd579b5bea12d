#include "Runtime/Geometry/AABB.h"

#include "Runtime/Geometry/BoundsInt.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/TransferTestDoubles.h"
#include "Runtime/Testing/Testing.h"

#include "External/UnitTest++/src/MemoryOutStream.h"

#include <string>

UNIT_TEST_SUITE(AABB)
{
    TEST(AABB_PointInside)
    {
        AABB aabb(Vector3f::one, 0.5f * Vector3f::one);
        Vector3f point(0.75f, 0.75f, 0.75f);
        CHECK(aabb.IsInside(point));
    }

    TEST(AABB_PointOutside)
    {
        AABB aabb(Vector3f::one, 0.5f * Vector3f::one);
        Vector3f point(0.25f, 0.25f, 0.25f);
        CHECK(!aabb.IsInside(point));
    }

    TEST(AABB_PointInside_InfiniteBounds)
    {
        AABB aabb(Vector3f::one, Vector3f::infinityVec);
        Vector3f point(-1e20f, 1e20f, -1e20f);
        CHECK(aabb.IsInside(point));
    }

    TEST(AABB_EncapsulatePointInside)
    {
        AABB aabb(Vector3f::one, 0.5f * Vector3f::one);
        aabb.SlowLossyEncapsulate(Vector3f(0.7f, 0.7f, 0.7f));
        CHECK(CompareApproximately(Vector3f::one, aabb.GetCenter()));
        CHECK(CompareApproximately(0.5f * Vector3f::one, aabb.GetExtent()));
    }

    TEST(AABB_EncapsulatePointOutside)
    {
        AABB aabb(Vector3f::one, 0.5f * Vector3f::one);
        aabb.SlowLossyEncapsulate(Vector3f(2.0f, 2.0f, 2.0f));
        CHECK(CompareApproximately(1.25f * Vector3f::one, aabb.GetCenter()));
        CHECK(CompareApproximately(0.75f * Vector3f::one, aabb.GetExtent()));
    }

    TEST(AABB_Expand)
    {
        AABB aabb(Vector3f::one, 0.5f * Vector3f::one);
        aabb.Expand(0.1f);
        CHECK(CompareApproximately(Vector3f::one, aabb.GetCenter()));
        CHECK(CompareApproximately(0.6f * Vector3f::one, aabb.GetExtent()));
    }

    TEST(MinMaxAABB_Invalid)
    {
        MinMaxAABB aabb;
        CHECK(!aabb.IsValid());
    }

    TEST(MinMaxAABB_PointOutsideDefault)
    {
        MinMaxAABB aabb;
        Vector3f point(3.0f, 1.0f, -7.0f);
        CHECK(!aabb.IsInside(point));
    }

    TEST(MinMaxAABB_Expand)
    {
        MinMaxAABB aabb(Vector3f::one, 2.0f * Vector3f::one);
        aabb.Expand(0.1f);
        CHECK(CompareApproximately(0.9f * Vector3f::one, aabb.GetMin()));
        CHECK(CompareApproximately(2.1f * Vector3f::one, aabb.GetMax()));
    }

    TEST(MinMaxAABB_Expand_Vector)
    {
        MinMaxAABB aabb(Vector3f::one, 2.0f * Vector3f::one);
        aabb.Expand(Vector3f(0.1f, 0.2f, 2.3f));
        CHECK(CompareApproximately(Vector3f(0.9f, 0.8f, -1.3f), aabb.GetMin()));
        CHECK(CompareApproximately(Vector3f(2.1f, 2.2f, 4.3f), aabb.GetMax()));
    }

    TEST(MinMaxAABB_EncapsulateAABB)
    {
        MinMaxAABB mmaabb(Vector3f::one, 2.0f * Vector3f::one);
        AABB aabb(-Vector3f::one, Vector3f::one);
        mmaabb.Encapsulate(aabb);
        CHECK(CompareApproximately(-2.0f * Vector3f::one, mmaabb.GetMin()));
        CHECK(CompareApproximately(2.0f * Vector3f::one, mmaabb.GetMax()));
    }

    TEST(MinMaxAABB_EncapsulateInvalidDoesNothing)
    {
        MinMaxAABB aabb(Vector3f::one, 2.0f * Vector3f::one);
        MinMaxAABB invalid;
        aabb.Encapsulate(invalid);
        CHECK(CompareApproximately(Vector3f::one, aabb.GetMin()));
        CHECK(CompareApproximately(2.0f * Vector3f::one, aabb.GetMax()));
    }

    TEST(MinMaxAABB_EncapsulateSinglePoint)
    {
        MinMaxAABB aabb;
        Vector3f point(3.0f, 1.0f, -7.0f);
        aabb.Encapsulate(point);
        CHECK(CompareApproximately(point, aabb.GetMin()));
        CHECK(CompareApproximately(point, aabb.GetMax()));
    }

    TEST(AABB_MinMaxAABB_AABB)
    {
        AABB aabb(Vector3f::one, 0.5f * Vector3f::one);
        MinMaxAABB mmaabb(aabb);
        AABB aabb2(mmaabb);
        CHECK(CompareApproximately(aabb.GetCenter(), aabb2.GetCenter()));
        CHECK(CompareApproximately(aabb.GetExtent(), aabb2.GetExtent()));
    }

    TEST(CalculateClosestPoint_WhenPointOutside_ReturnsPointOnBounds)
    {
        AABB aabb(Vector3f::one, 0.5f * Vector3f::one);
        Vector3f pointOutside(2.0f, 2.0f, 2.0f);
        Vector3f result;
        float distance;
        CalculateClosestPoint(pointOutside, aabb, result, distance);
        CHECK(CompareApproximately(result, Vector3f(1.5f, 1.5f, 1.5f)));
        CHECK(CompareApproximately(distance, SqrMagnitude(pointOutside - result)));
    }

    TEST(CalculateClosestPoint_WhenPointInside_ReturnsOriginal)
    {
        AABB aabb(Vector3f::one, 0.5f * Vector3f::one);
        Vector3f result;
        float distance;
        CalculateClosestPoint(Vector3f::one, aabb, result, distance);
        CHECK(CompareApproximately(result, Vector3f::one));
        CHECK(CompareApproximately(distance, 0));
    }
}

// Behaviour of the box operations no suite above covers.
UNIT_TEST_SUITE(AABBOperations)
{
    TEST(Printer_WritesCentreAndExtent)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << AABB(Vector3f::one, 0.5f * Vector3f::one);
        CHECK_EQUAL(std::string("(1.000000f, 1.000000f, 1.000000f | 0.500000f, 0.500000f, 0.500000f)"), std::string(stream.GetText()));
    }

    TEST(CalculateVertices_OrdersDifferAtIndices2367)
    {
        const AABB box(Vector3f::zero, Vector3f::one);
        const MinMaxAABB minMax(box);
        Vector3f a[8], m[8];
        box.CalculateVertices(a);
        minMax.CalculateVertices(m);
        const Vector3f expectedAABB[8] =
        {
            Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(-1, 1, -1), Vector3f(1, 1, -1),
            Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(-1, 1, 1), Vector3f(1, 1, 1)
        };
        for (int i = 0; i < 8; ++i)
        {
            CHECK_EQUAL(expectedAABB[i], a[i]);
            const bool same = a[i] == m[i];
            CHECK_EQUAL(!(i == 2 || i == 3 || i == 6 || i == 7), same);
        }
    }

    TEST(TransformAABB_By45DegreesAboutZ_GrowsXYToHalfRootTwo)
    {
        const AABB box(Vector3f::zero, 0.5f * Vector3f::one);
        const float halfAngle = 0.25f * kPI * 0.5f;
        const Quaternionf q(0.0f, 0.0f, sinf(halfAngle), cosf(halfAngle));
        Matrix4x4f m;
        m.SetTR(Vector3f(1.0f, 2.0f, 3.0f), q);

        AABB fast, slow, byRotation, back;
        TransformAABB(box, m, fast);
        TransformAABBSlow(box, m, slow);
        TransformAABB(box, Vector3f(1.0f, 2.0f, 3.0f), q, byRotation);
        InverseTransformAABB(byRotation, Vector3f(1.0f, 2.0f, 3.0f), q, back);

        const Vector3f expectedExtent(0.70710678f, 0.70710678f, 0.5f);
        CHECK_CLOSE(expectedExtent, fast.GetExtent(), 0.00001f);
        CHECK_CLOSE(expectedExtent, slow.GetExtent(), 0.00001f);
        CHECK_CLOSE(expectedExtent, byRotation.GetExtent(), 0.00001f);
        CHECK_CLOSE(Vector3f(1.0f, 2.0f, 3.0f), fast.GetCenter(), 0.00001f);
        CHECK_CLOSE(Vector3f(1.0f, 2.0f, 3.0f), byRotation.GetCenter(), 0.00001f);
        // Rotating back does not shrink the grown box.
        CHECK_CLOSE(Vector3f::zero, back.GetCenter(), 0.00001f);
        CHECK_CLOSE(Vector3f(1.0f, 1.0f, 0.5f), back.GetExtent(), 0.00001f);
    }

    TEST(TransformAABBSlow_OfMinMaxAABB_ReturnsTheCorners)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(1.0f, 0.0f, -1.0f));
        MinMaxAABB out;
        TransformAABBSlow(MinMaxAABB(Vector3f(-1, -2, -3), Vector3f(1, 2, 3)), m, out);
        CHECK_EQUAL(Vector3f(0, -2, -4), out.GetMin());
        CHECK_EQUAL(Vector3f(2, 2, 2), out.GetMax());
    }

    TEST(CalculateSqrDistance_SumsTheOutsideParts)
    {
        const AABB box(Vector3f::zero, Vector3f::one);
        struct Case { Vector3f point; float expected; };
        const Case cases[] =
        {
            { Vector3f(0.5f, -0.5f, 1.0f), 0.0f },
            { Vector3f(3.0f, 0.0f, 0.0f), 4.0f },
            { Vector3f(-2.0f, 3.0f, 0.0f), 5.0f },
            { Vector3f(2.0f, 2.0f, -2.0f), 3.0f },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, CalculateSqrDistance(c.point, box));
    }

    TEST(IsContainedInAABB_CountsTouchingFacesAsContained)
    {
        const AABB outer(Vector3f::zero, Vector3f::one);
        CHECK(IsContainedInAABB(AABB(Vector3f(0.5f, 0, 0), Vector3f(0.5f, 1, 1)), outer));
        CHECK(IsContainedInAABB(outer, outer));
        CHECK(!IsContainedInAABB(AABB(Vector3f(0.6f, 0, 0), Vector3f(0.5f, 1, 1)), outer));
    }

    TEST(MinMaxAABB_Encapsulate_IgnoresNaNComponents)
    {
        MinMaxAABB box(Vector3f::zero, Vector3f::one);
        box.Encapsulate(Vector3f(std::numeric_limits<float>::quiet_NaN(), 2.0f, -1.0f));
        CHECK_EQUAL(Vector3f(0, 0, -1), box.GetMin());
        CHECK_EQUAL(Vector3f(1, 2, 1), box.GetMax());
    }

    TEST(MinMaxAABB_IsValid_ForFiniteBoxWithMinAboveMax)
    {
        CHECK(MinMaxAABB(Vector3f::one, Vector3f::zero).IsValid());
        CHECK(!MinMaxAABB(Vector3f::infinityVec, Vector3f::one).IsValid());
    }

    TEST(Transfer_NamesTheFieldsOfTheThreeBoxes)
    {
        struct Case { const char* type; const char* first; const char* second; size_t bytes; };
        const Case cases[] =
        {
            { "AABB", "m_Center", "m_Extent", 24 },
            { "MinMaxAABB", "m_Min", "m_Max", 24 },
            { "BoundsInt", "m_Position", "m_Size", 24 },
        };
        AABB aabb(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
        MinMaxAABB minMax(Vector3f(-1, -2, -3), Vector3f(1, 2, 3));
        BoundsInt bounds(math::int3(1, 2, 3), math::int3(4, 5, 6));

        transfer_test::TreeRecorder recorders[3];
        recorders[0].TransferRoot(aabb);
        recorders[1].TransferRoot(minMax);
        recorders[2].TransferRoot(bounds);
        transfer_test::StreamWriter writers[3];
        aabb.Transfer(writers[0]);
        minMax.Transfer(writers[1]);
        bounds.Transfer(writers[2]);
        for (int i = 0; i < 3; ++i)
        {
            const auto& nodes = recorders[i].m_Nodes;
            CHECK_EQUAL(9u, nodes.size());
            if (nodes.size() != 9)
                continue;
            CHECK_EQUAL(std::string(cases[i].type), nodes[0].type);
            CHECK_EQUAL(std::string(cases[i].first), nodes[1].name);
            CHECK_EQUAL(std::string(cases[i].second), nodes[5].name);
            CHECK_EQUAL(std::string("x"), nodes[6].name);
            CHECK_EQUAL(cases[i].bytes, writers[i].m_Bytes.size());
        }

        AABB readBack;
        transfer_test::StreamReader reader(writers[0].m_Bytes);
        readBack.Transfer(reader);
        CHECK_EQUAL(aabb, readBack);
    }
}
