#pragma once
// Private to Runtime/Geometry: moving Vector3f values in and out of SIMD
// lanes for the four-lane tests, with lane w kept at zero.

#include "Runtime/Math/Simd/vec-math.h"
#include "Runtime/Math/Vector3.h"

// All bits in lanes x, y and z, none in w.
extern const math::int4 kXYZMask;

inline math::float4 LoadXYZ(const Vector3f& v)
{
    return math::float4(v.x, v.y, v.z, 0.0f);
}

// x + y + z of the lanes, lane w masked out.
inline float SumXYZ(const math::float4& v)
{
    return math::csum(math::float4(_mm_and_ps(v.p, _mm_castsi128_ps(kXYZMask.p))));
}
