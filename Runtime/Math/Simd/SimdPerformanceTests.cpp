#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Simd/vec-quat.h"
#include "Runtime/Math/Simd/vec-soa.h"
#include "Runtime/Math/Simd/vec-transform.h"
#include "Runtime/Math/Simd/vec-trig.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // A chain of random local transforms, node 0 the root.
    class SIMDMathTransformFixture
    {
    public:
        SIMDMathTransformFixture()
            : m_Random(0)
            , m_Transforms(kMemTest)
            , m_ParentIndices(kMemTest)
        {
        }

        void MakeTransformHierarchy(size_t count)
        {
            if (m_Transforms.capacity() < count)
                m_Transforms.reserve(count);
            if (m_ParentIndices.capacity() < count)
                m_ParentIndices.reserve(count);
            m_Transforms.resize_uninitialized(count);
            m_ParentIndices.resize_uninitialized(count);
            for (size_t j = 0; j < count; ++j)
            {
                m_Transforms[j] = MakeTRS();
                m_ParentIndices[j] = static_cast<int>(j) - 1;
            }
        }

        // Eight draws: the scale, the rotation, the position.
        math::trsX MakeTRS()
        {
            const math::float3 scale = MakeScale();
            const math::float4 rotation = MakeRotation();
            const math::float3 position = MakePosition();
            return math::trsX(position, rotation, scale);
        }

        math::float3 MakeScale() { return math::float3(RangedRandom(m_Random, 1.0f, 1.2f)); }

        // Drawn w first, then z, y and x.
        math::float4 MakeRotation()
        {
            const float w = RangedRandom(m_Random, -1.0f, 1.0f);
            const float z = RangedRandom(m_Random, -1.0f, 1.0f);
            const float y = RangedRandom(m_Random, -1.0f, 1.0f);
            const float x = RangedRandom(m_Random, -1.0f, 1.0f);
            return math::normalize(math::float4(x, y, z, w));
        }

        // Drawn z first, then y and x.
        math::float3 MakePosition()
        {
            const float z = RangedRandom(m_Random, -100.0f, 100.0f);
            const float y = RangedRandom(m_Random, -100.0f, 100.0f);
            const float x = RangedRandom(m_Random, -100.0f, 100.0f);
            return math::float3(x, y, z);
        }

        math::affineX CalculateGlobalMatrix(int index) const
        {
            const math::trsX& local = m_Transforms[index];
            math::affineX result(local.t, local.q, local.s);
            for (int p = m_ParentIndices[index]; p >= 0; p = m_ParentIndices[p])
            {
                const math::trsX& parent = m_Transforms[p];
                result = math::mul(math::affineX(parent.t, parent.q, parent.s), result);
            }
            return result;
        }

        Rand m_Random;
        dynamic_array<math::trsX> m_Transforms;
        dynamic_array<int> m_ParentIndices;
    };

    class SIMDMathIntersectFixture
    {
    public:
        SIMDMathIntersectFixture() : m_Planes(kMemTest) {}

        void MakeOptimizedPlanes(int count)
        {
            dynamic_array<Plane> planes(count, Plane(Vector3f(0.0f, 1.0f, 0.0f), 1.0f), kMemTest);
            if (m_Planes.capacity() < static_cast<size_t>(count))
                m_Planes.reserve(count);
            m_Planes.resize_uninitialized(count);
            PrepareOptimizedPlanes(planes.data(), count, m_Planes.data(), count);
        }

        dynamic_array<math::float4> m_Planes;
    };
}

PERFORMANCE_TEST_SUITE(SIMDMathPerformance)
{
    TEST_FIXTURE(SIMDMathTransformFixture, CalculateGlobalMatrix)
    {
        MakeTransformHierarchy(1000);
        math::affineX global;
        PERFORMANCE_TEST_LOOP(1000, -1)
        {
            math::affineX r = SIMDMathTransformFixture::CalculateGlobalMatrix(999);
            global = PreventOptimization(r);
        }
        PreventOptimization(global);
    }

    TEST_FIXTURE(SIMDMathIntersectFixture, IntersectAABBPlaneBoundsOptimized)
    {
        MakeOptimizedPlanes(4000);
        bool intersect = true;
        PERFORMANCE_TEST_LOOP(1000, -1)
        {
            intersect &= IntersectAABBPlaneBoundsOptimized(AABB::zero, m_Planes.data(), 4000);
        }
        PreventOptimization(intersect);
        CHECK(intersect);
    }

    TEST(SOA_Loop_SimilarTo_ParticleGeomBillboard)
    {
        // One lane per particle.
        math::floatN angleX(1.0f, 2.0f, 3.0f, 4.0f);
        math::floatN angleY(5.0f, 6.0f, 7.0f, 8.0f);
        math::floatN angleZ(9.0f, 10.0f, 11.0f, 12.0f);
        PreventOptimization(angleX);
        PreventOptimization(angleY);
        PreventOptimization(angleZ);
        const math::floatN width(1.7f, 1.3f, 0.9f, 0.3f);
        const math::floatN height(2.1f, 2.9f, 0.4f, 0.1f);
        const math::floatNx3 up3(height, height, height);
        const math::floatNx3 down3(-height, -height, -height);
        math::floatN accumulator(0.0f);
        PERFORMANCE_TEST_LOOP(1000, -1)
        {
            math::floatN sx, cx, sy, cy, sz, cz;
            math::sincos(angleX, sx, cx);
            math::sincos(angleY, sy, cy);
            math::sincos(angleZ, sz, cz);
            // The first two columns of Rz * Ry * Rx: the billboard's right and up.
            const math::floatNx3 right(cy * cz, cy * sz, -sy);
            const math::floatNx3 up(sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy);
            const math::floatNx3 side = right * width;
            const math::floatNx3 corner0 = math::mad(up, up3, side);
            const math::floatNx3 corner1 = math::mad(up, down3, side);
            angleX = angleX + corner0.x;
            angleY = angleY + corner0.y;
            angleZ = angleZ + corner0.z;
            accumulator = accumulator + math::dot(corner0, corner1);
        }
        PreventOptimization(accumulator);
    }

    TEST(EulerToQuaternionToEulerConversion)
    {
        const float step = 0.5235988f;
        math::float3 e(0.0f, 0.0f, 0.0f);
        PERFORMANCE_TEST_LOOP(1000, -1)
        {
            for (int x = 0; x < 7; ++x)
            {
                for (int y = 0; y < 7; ++y)
                {
                    for (int z = 0; z < 7; ++z)
                    {
                        const math::float4 q = math::eulerToQuat(e, math::kOrderXYZ);
                        math::float3 back = math::quatToEuler(q, math::kOrderXYZ);
                        e = PreventOptimization(back);
                        e = math::float3(math::extract(e, 0), math::extract(e, 1), math::extract(e, 2) + step);
                    }
                    e = math::float3(math::extract(e, 0), math::extract(e, 1) + step, 0.0f);
                }
                e = math::float3(math::extract(e, 0) + step, 0.0f, math::extract(e, 2));
            }
        }
        PreventOptimization(e);
    }

    TEST(QuaternionToMatrixToQuaternion)
    {
        math::float4 q = math::normalize(math::float4(1.0f, 2.0f, 3.0f, 4.0f));
        const math::float3x3 rb = math::quatToMatrix(math::normalize(math::float4(4.0f, 3.0f, 2.0f, 1.0f)));
        PERFORMANCE_TEST_LOOP(1000, -1)
        {
            const math::float3x3 r = math::quatToMatrix(q);
            // R(q) * diag(2, 3, 4) * Rb: sheared, so the polar path runs.
            const math::float3x3 sheared = math::mul(math::float3x3(r.m0 * 2.0f, r.m1 * 3.0f, r.m2 * 4.0f), rb);
            math::float4 next = math::matrixToQuat(math::rotation(sheared));
            q = PreventOptimization(next);
        }
        PreventOptimization(q);
    }
}
