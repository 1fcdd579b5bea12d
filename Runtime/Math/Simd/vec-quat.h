#pragma once
// SIMD quaternions: float4 with lanes (x, y, z, w), w the scalar part.

#include "Runtime/Math/RotationOrder.h"
#include "Runtime/Math/Simd/vec-matrix.h"

namespace math
{
    inline float4 quatIdentity()
    {
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    }

    inline float4 quatConj(const float4& q)
    {
        return float4(_mm_xor_ps(q.p, _mm_setr_ps(-0.0f, -0.0f, -0.0f, 0.0f)));
    }

    // The product a * b: b's rotation is applied first.
    inline float4 quatMul(const float4& a, const float4& b)
    {
        const __m128 ax = _mm_shuffle_ps(a.p, a.p, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 ay = _mm_shuffle_ps(a.p, a.p, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 az = _mm_shuffle_ps(a.p, a.p, _MM_SHUFFLE(2, 2, 2, 2));
        const __m128 aw = _mm_shuffle_ps(a.p, a.p, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128 bWZYX = _mm_xor_ps(_mm_shuffle_ps(b.p, b.p, _MM_SHUFFLE(0, 1, 2, 3)), _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f));
        const __m128 bZWXY = _mm_xor_ps(_mm_shuffle_ps(b.p, b.p, _MM_SHUFFLE(1, 0, 3, 2)), _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f));
        const __m128 bYXWZ = _mm_xor_ps(_mm_shuffle_ps(b.p, b.p, _MM_SHUFFLE(2, 3, 0, 1)), _mm_setr_ps(-0.0f, 0.0f, 0.0f, -0.0f));
        __m128 r = _mm_mul_ps(aw, b.p);
        r = _mm_add_ps(r, _mm_mul_ps(ax, bWZYX));
        r = _mm_add_ps(r, _mm_mul_ps(ay, bZWXY));
        r = _mm_add_ps(r, _mm_mul_ps(az, bYXWZ));
        return float4(r);
    }

    float3x3 quatToMatrix(const float4& q);

    // The unit quaternion of a rotation matrix given by its columns.
    float4 matrixToQuat(const float3& x, const float3& y, const float3& z);

    inline float4 matrixToQuat(const float3x3& m)
    {
        return matrixToQuat(m.m0, m.m1, m.m2);
    }

    // Euler angles in radians (lanes x, y, z) of a unit quaternion. At gimbal
    // lock the axis applied first carries the whole rotation and the axis
    // applied last is 0. An order outside 0 to 5 gives zero.
    float3 quatToEuler(const float4& q, RotationOrder order);
}
