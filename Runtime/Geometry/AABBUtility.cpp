#include "Runtime/Geometry/AABBUtility.h"

#include "Runtime/Math/Simd/vec-math.h"

namespace
{
    // The point first, so a NaN component keeps the running value (min and
    // max of SSE return their second operand when either is NaN).
    inline math::float4 MinLanes(const math::float4& p, const math::float4& running) { return math::float4(_mm_min_ps(p.p, running.p)); }
    inline math::float4 MaxLanes(const math::float4& p, const math::float4& running) { return math::float4(_mm_max_ps(p.p, running.p)); }
}

AABB CalculateAABBFromPositionArray(const Matrix4x4f& m, const Vector3f* positions, unsigned int count)
{
    if (positions == nullptr || count == 0)
        return AABB(Vector3f::zero, Vector3f::infinityVec);

    math::float4 low(Vector3f::infinity);
    math::float4 high(-Vector3f::infinity);
    if (m.IsIdentity(Vector3f::epsilon))
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            const math::float4 p(positions[i].x, positions[i].y, positions[i].z, 0.0f);
            low = MinLanes(p, low);
            high = MaxLanes(p, high);
        }
    }
    else
    {
        // Summed in the order of Matrix4x4f::MultiplyPoint3, so the lanes
        // give the scalar result.
        const math::float4 c0(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), m.Get(3, 0));
        const math::float4 c1(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), m.Get(3, 1));
        const math::float4 c2(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), m.Get(3, 2));
        const math::float4 c3(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3), m.Get(3, 3));
        for (unsigned int i = 0; i < count; ++i)
        {
            const math::float4 p = ((c0 * positions[i].x + c1 * positions[i].y) + c2 * positions[i].z) + c3;
            low = MinLanes(p, low);
            high = MaxLanes(p, high);
        }
    }

    const Vector3f lowV(math::extract(low, 0), math::extract(low, 1), math::extract(low, 2));
    const Vector3f highV(math::extract(high, 0), math::extract(high, 1), math::extract(high, 2));
    return AABB((lowV + highV) * 0.5f, (highV - lowV) * 0.5f);
}
