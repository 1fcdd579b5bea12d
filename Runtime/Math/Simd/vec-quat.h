#pragma once
// SIMD quaternions: float4 with lanes (x, y, z, w), w the scalar part.

#include "Runtime/Math/RotationOrder.h"
#include "Runtime/Math/Simd/vec-matrix.h"
#include "Runtime/Math/Simd/vec-trig.h"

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

    // v rotated by the unit quaternion q: v + w t + u x t with t = 2 u x v, u
    // the vector part; exact for axis half turns.
    inline float3 quatMulVec(const float4& q, const float3& v)
    {
        const float3 u(q.p);
        const float3 t = cross(u, v) * 2.0f;
        return v + t * float1(_mm_shuffle_ps(q.p, q.p, _MM_SHUFFLE(3, 3, 3, 3))) + cross(u, t);
    }

    // q / |q|, or the identity where the squared length is not above 1e-30;
    // the choice is made by mask, so a NaN quotient never reaches the result.
    inline float4 quatNormalize(const float4& q)
    {
        const float1 squared = dot(q, q);
        const float4 quotient = q / float4(sqrt(squared));
        return float4(detail::Select(quatIdentity().p, quotient.p, _mm_cmpgt_ps(squared.p, _mm_set1_ps(1e-30f))));
    }

    // The shortest rotation turning direction from into direction to, for
    // directions of any length. Opposite directions give non-finite lanes: no
    // substitute axis is chosen.
    inline float4 quatArcRotate(const float3& from, const float3& to)
    {
        const float1 w = dot(from, to) + sqrt(dot(from, from) * dot(to, to));
        return normalize(float4(cross(from, to), w));
    }

    // The part of q that turns about the Y axis: q followed by the arc that
    // brings its image of Y back to Y, keeping lanes y and w.
    inline float4 quatProjOnYPlane(const float4& q)
    {
        const float3 yAxis(0.0f, 1.0f, 0.0f);
        const float4 arc = quatArcRotate(quatMulVec(q, yAxis), yAxis);
        return quatNormalize(quatMul(arc, q) * float4(0.0f, 1.0f, 0.0f, 1.0f));
    }

    // The angle in radians of the rotation between a and b, in [0, pi]; the
    // same for b and -b.
    inline float quatDiff(const float4& a, const float4& b)
    {
        const float4 p = normalize(quatMul(quatConj(a), b));
        const float3 v(p.p);
        const float1 squared = dot(v, v);
        const float1 l = sqrt(squared);
        return 2.0f * atan(l / sqrt(max(float1(1.0f) - squared, float1(ZERO))));
    }

    // Sign vectors of eulerToQuat per rotation order: the quaternion of the
    // half-angle sines s and cosines c is
    // (sx cy cz F0 + cx sy sz S0, sx cy sz F1 + cx sy cz S1,
    //  cx cy sz F2 + sx sy cz S2, cx cy cz F3 + sx sy sz S3).
    // Every compile unit that includes this header fills its own copy.
    static const float4 kRotationOrderLUT[kRotationOrderCount][2] =
    {
        { float4(1.0f, 1.0f, 1.0f, 1.0f), float4(-1.0f, 1.0f, -1.0f, 1.0f) },   // XYZ: qZ qY qX
        { float4(1.0f, 1.0f, 1.0f, 1.0f), float4(1.0f, 1.0f, -1.0f, -1.0f) },   // XZY: qY qZ qX
        { float4(1.0f, -1.0f, 1.0f, 1.0f), float4(-1.0f, 1.0f, 1.0f, 1.0f) },   // YZX: qX qZ qY
        { float4(1.0f, 1.0f, 1.0f, 1.0f), float4(-1.0f, 1.0f, 1.0f, -1.0f) },   // YXZ: qZ qX qY
        { float4(1.0f, -1.0f, 1.0f, 1.0f), float4(1.0f, 1.0f, -1.0f, 1.0f) },   // ZXY: qY qX qZ
        { float4(1.0f, -1.0f, 1.0f, 1.0f), float4(1.0f, 1.0f, 1.0f, -1.0f) },   // ZYX: qX qY qZ
    };

    // Euler angles in radians (lanes x, y, z) to a unit quaternion; the
    // rotations are applied in the order's sequence. Not renormalized.
    float4 eulerToQuat(const float3& euler, RotationOrder order = kOrderXYZ);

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
