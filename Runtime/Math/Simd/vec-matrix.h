#pragma once
// The SIMD 3x3 matrix: three float3 columns, acting on column vectors.

#include "Runtime/Math/Simd/vec-math.h"

namespace math
{
    struct float3x3
    {
        float3 m0, m1, m2;

        float3x3() = default;
        float3x3(const float3& c0, const float3& c1, const float3& c2) : m0(c0), m1(c1), m2(c2) {}
    };

    namespace detail
    {
        template<int Lane> inline float3 broadcast(const float3& v)
        {
            return float3(_mm_shuffle_ps(v.p, v.p, _MM_SHUFFLE(Lane, Lane, Lane, Lane)));
        }
    }

    // m * v, the columns weighted by the components in the order x, y, z.
    inline float3 mul(const float3x3& m, const float3& v)
    {
        return m.m0 * detail::broadcast<0>(v) + m.m1 * detail::broadcast<1>(v) + m.m2 * detail::broadcast<2>(v);
    }

    inline float3x3 mul(const float3x3& a, const float3x3& b)
    {
        return float3x3(mul(a, b.m0), mul(a, b.m1), mul(a, b.m2));
    }

    inline float3x3 transpose(const float3x3& m)
    {
        // Lane w of the columns carries no value; it takes no part in the rows.
        __m128 c0 = m.m0.p, c1 = m.m1.p, c2 = m.m2.p, c3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        return float3x3(float3(c0), float3(c1), float3(c2));
    }

    // The triple product of the columns.
    inline float1 determinant(const float3x3& m)
    {
        return dot(cross(m.m0, m.m1), m.m2);
    }

    inline float1 det(const float3x3& m)
    {
        return determinant(m);
    }
}
