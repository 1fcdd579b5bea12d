#include "Runtime/Math/Simd/vec-quat.h"

namespace math
{
    namespace
    {
        struct Lanes
        {
            float x, y, z, w;
        };

        Lanes GetLanes(const float4& v)
        {
            alignas(16) float lanes[4];
            _mm_store_ps(lanes, v.p);
            return Lanes { lanes[0], lanes[1], lanes[2], lanes[3] };
        }

        Lanes GetLanes(const float3& v)
        {
            return GetLanes(float4(v.p));
        }
    }

    float4 eulerToQuat(const float3& euler, RotationOrder order)
    {
        float4 s, c;
        sincos(float4(euler.p) * 0.5f, s, c);
        const __m128 cccc = _mm_shuffle_ps(c.p, s.p, _MM_SHUFFLE(2, 2, 2, 2));  // cz, cz, sz, sz
        const float4 xxyy(_mm_shuffle_ps(s.p, c.p, _MM_SHUFFLE(0, 0, 0, 0)));    // sx, sx, cx, cx
        const float4 xxyyFlipped(_mm_shuffle_ps(c.p, s.p, _MM_SHUFFLE(0, 0, 0, 0))); // cx, cx, sx, sx
        const float4 cy(_mm_shuffle_ps(c.p, c.p, _MM_SHUFFLE(1, 1, 1, 1)));
        const float4 sy(_mm_shuffle_ps(s.p, s.p, _MM_SHUFFLE(1, 1, 1, 1)));
        const float4 zFirst(_mm_shuffle_ps(cccc, cccc, _MM_SHUFFLE(0, 2, 2, 0)));  // cz, sz, sz, cz
        const float4 zSecond(_mm_shuffle_ps(cccc, cccc, _MM_SHUFFLE(2, 0, 0, 2))); // sz, cz, cz, sz
        const float4 first = xxyy * cy * zFirst;          // sx cy cz, sx cy sz, cx cy sz, cx cy cz
        const float4 second = xxyyFlipped * sy * zSecond; // cx sy sz, cx sy cz, sx sy cz, sx sy sz
        const int index = order >= 0 && order < kRotationOrderCount ? order : kOrderXYZ;
        return first * kRotationOrderLUT[index][0] + second * kRotationOrderLUT[index][1];
    }

    float3x3 quatToMatrix(const float4& q)
    {
        const Lanes l = GetLanes(q);
        const float x2 = l.x + l.x, y2 = l.y + l.y, z2 = l.z + l.z;
        const float xx = l.x * x2, yy = l.y * y2, zz = l.z * z2;
        const float xy = l.x * y2, xz = l.x * z2, yz = l.y * z2;
        const float wx = l.w * x2, wy = l.w * y2, wz = l.w * z2;
        return float3x3(
            float3(1.0f - (yy + zz), xy + wz, xz - wy),
            float3(xy - wz, 1.0f - (xx + zz), yz + wx),
            float3(xz + wy, yz - wx, 1.0f - (xx + yy)));
    }

    float4 matrixToQuat(const float3& x, const float3& y, const float3& z)
    {
        const Lanes c0 = GetLanes(x), c1 = GetLanes(y), c2 = GetLanes(z);
        const float m00 = c0.x, m10 = c0.y, m20 = c0.z;
        const float m01 = c1.x, m11 = c1.y, m21 = c1.z;
        const float m02 = c2.x, m12 = c2.y, m22 = c2.z;

        // All four candidates, then lane masks pick one; >= sends NaN to the
        // second choice of each test.
        const float4 q0(m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22);
        const float4 q1(1.0f + m00 - m11 - m22, m10 + m01, m02 + m20, m21 - m12);
        const float4 q2(m10 + m01, 1.0f - m00 + m11 - m22, m21 + m12, m02 - m20);
        const float4 q3(m02 + m20, m21 + m12, 1.0f - m00 - m11 + m22, m10 - m01);

        const int4 xPositive = float4(m00) >= float4(0.0f);
        const int4 yzPositive = float4(m11 + m22) >= float4(0.0f);
        const int4 yzDiffPositive = float4(m11 - m22) >= float4(0.0f);
        const float4 positiveX = select(q1, q0, yzPositive);
        const float4 negativeX = select(q3, q2, yzDiffPositive);
        const float4 q = select(negativeX, positiveX, xPositive);
        return q * rsqrt(dot(q, q));
    }

    namespace
    {
        // atan2(2 (t1 u1 + t2 u2), u1^2 + u2^2 - t1^2 - t2^2): the whole rotation
        // about one axis when the middle axis is at +-90 degrees.
        float LockedAngle(float t1, float u1, float t2, float u2)
        {
            const float yv = 2.0f * (t1 * u1 + t2 * u2);
            const float xv = u1 * u1 + u2 * u2 - t1 * t1 - t2 * t2;
            return atan2(float1(yv), float1(xv));
        }

        float ClampedAsin(float s)
        {
            return asin(clamp(float1(s), float1(-1.0f), float1(1.0f)));
        }
    }

    float3 quatToEuler(const float4& q, RotationOrder order)
    {
        const Lanes l = GetLanes(q);
        const float x = l.x, y = l.y, z = l.z, w = l.w;
        const float xx = x * x, yy = y * y, zz = z * z, ww = w * w;
        const float xy = x * y, xz = x * z, xw = x * w, yz = y * z, yw = y * w, zw = z * w;

        // Doubled products for the gimbal-lock angle.
        const float xz2 = 2.0f * xz, xy2 = 2.0f * xy, yz2 = 2.0f * yz;
        const float wx2 = 2.0f * xw, wy2 = 2.0f * yw, wz2 = 2.0f * zw;

        float s = 0.0f;
        float4 regularY, regularX;  // atan2 arguments of the two outer axes
        switch (order)
        {
            case kOrderXYZ: s = 2.0f * (xz - yw); regularY = float4(2.0f * (xw + yz), 0.0f, 2.0f * (xy + zw), 0.0f); regularX = float4(ww - xx - yy + zz, 1.0f, ww + xx - yy - zz, 1.0f); break;
            case kOrderXZY: s = 2.0f * (xy + zw); regularY = float4(2.0f * (xw - yz), 2.0f * (yw - xz), 0.0f, 0.0f); regularX = float4(ww - xx + yy - zz, ww + xx - yy - zz, 1.0f, 1.0f); break;
            case kOrderYZX: s = 2.0f * (xy - zw); regularY = float4(2.0f * (xw + yz), 2.0f * (xz + yw), 0.0f, 0.0f); regularX = float4(ww - xx + yy - zz, ww + xx - yy - zz, 1.0f, 1.0f); break;
            case kOrderYXZ: s = 2.0f * (xw + yz); regularY = float4(0.0f, 2.0f * (yw - xz), 2.0f * (zw - xy), 0.0f); regularX = float4(1.0f, ww - xx - yy + zz, ww - xx + yy - zz, 1.0f); break;
            case kOrderZXY: s = 2.0f * (yz - xw); regularY = float4(0.0f, 2.0f * (xz + yw), 2.0f * (xy + zw), 0.0f); regularX = float4(1.0f, ww - xx - yy + zz, ww - xx + yy - zz, 1.0f); break;
            case kOrderZYX: s = 2.0f * (xz + yw); regularY = float4(2.0f * (xw - yz), 0.0f, 2.0f * (zw - xy), 0.0f); regularX = float4(ww - xx - yy + zz, 1.0f, ww + xx - yy - zz, 1.0f); break;
            default: return float3(ZERO);
        }

        const Lanes outer = GetLanes(atan2(regularY, regularX));
        const float middle = ClampedAsin(s);
        // Also true for NaN.
        const bool locked = !(s * s < 0.99999595f);

        switch (order)
        {
            case kOrderXYZ:
                return locked ? float3(LockedAngle(xz2, wz2, xy2, wy2), -middle, 0.0f) : float3(outer.x, -middle, outer.z);
            case kOrderXZY:
                return locked ? float3(LockedAngle(xz2, wz2, xy2, wy2), 0.0f, middle) : float3(outer.x, outer.y, middle);
            case kOrderYZX:
                return locked ? float3(0.0f, LockedAngle(xy2, wx2, yz2, wz2), -middle) : float3(outer.x, outer.y, -middle);
            case kOrderYXZ:
                return locked ? float3(middle, LockedAngle(xy2, wx2, yz2, wz2), 0.0f) : float3(middle, outer.y, outer.z);
            case kOrderZXY:
                return locked ? float3(-middle, 0.0f, LockedAngle(xz2, wx2, yz2, wy2)) : float3(-middle, outer.y, outer.z);
            case kOrderZYX:
            default:
                return locked ? float3(0.0f, middle, LockedAngle(xz2, wx2, yz2, wy2)) : float3(outer.x, middle, outer.z);
        }
    }
}
