#pragma once
// Lane-wise functions of the SIMD math library: signs, min and max, the
// approximate reciprocal, reciprocal square root and inverse trigonometric
// functions, and the vector geometry built on them.
//
// The approximations trade the last bits for branch-free code. Their initial
// estimates come from the processor's rcpps and rsqrtps (about 12 bits), so
// results can differ in the last bits between processor vendors.

#include "Runtime/Math/Simd/vec-types.h"

namespace math
{
    namespace detail
    {
        inline __m128 SignMask() { return _mm_set1_ps(-0.0f); }
    }

    template<class T> inline detail::if_float<T> abs(const T& x) { return T(_mm_andnot_ps(detail::SignMask(), x.p)); }
    template<class T> inline detail::if_float<T> min(const T& a, const T& b) { return T(_mm_min_ps(a.p, b.p)); }
    template<class T> inline detail::if_float<T> max(const T& a, const T& b) { return T(_mm_max_ps(a.p, b.p)); }
    template<class T> inline detail::if_float<T> clamp(const T& x, const T& lo, const T& hi) { return min(max(x, lo), hi); }

    // The magnitude of x with the sign bit of y.
    template<class T> inline detail::if_float<T> copysign(const T& x, const T& y)
    {
        return T(_mm_or_ps(_mm_andnot_ps(detail::SignMask(), x.p), _mm_and_ps(detail::SignMask(), y.p)));
    }

    template<class T> inline detail::if_float<T, typename detail::mask_of<T>::type> isnan(const T& x)
    {
        return x != x;
    }

    // The estimate scaled just below 1 and clamped to the largest float, then
    // one Newton step; the clamp makes 0 give +infinity instead of NaN.
    template<class T> inline detail::if_float<T> rsqrt(const T& x)
    {
        __m128 r = _mm_mul_ps(_mm_rsqrt_ps(x.p), _mm_set1_ps(0.9999998f));
        r = _mm_min_ps(r, _mm_set1_ps(3.4028235e38f));
        const __m128 xrr = _mm_mul_ps(_mm_mul_ps(x.p, r), r);
        return T(_mm_mul_ps(_mm_mul_ps(r, _mm_set1_ps(0.5f)), _mm_sub_ps(_mm_set1_ps(3.0000002f), xrr)));
    }

    // Two Newton steps on the estimate; lanes where they give NaN (0 and the
    // infinities) keep the estimate.
    template<class T> inline detail::if_float<T> rcp(const T& x)
    {
        const __m128 r0 = _mm_rcp_ps(x.p);
        const __m128 r1 = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(2.0000005f), _mm_mul_ps(x.p, r0)), r0);
        const __m128 r2 = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(x.p, r1)), r1);
        const __m128 nan = _mm_cmpunord_ps(r2, r2);
        return T(_mm_or_ps(_mm_andnot_ps(nan, r2), _mm_and_ps(nan, r0)));
    }

    // t * P(t^2) on [-1, 1]; beyond, pi/2 minus the arctangent of the reciprocal.
    template<class T> inline detail::if_float<T> atan(const T& t)
    {
        const T one(1.0f);
        const typename detail::mask_of<T>::type outside = abs(t) > one;
        const T r = select(t, rcp(t), outside);
        const T u = r * r;
        T poly(0.007862508f);
        poly = poly * u + T(-0.037013143f);
        poly = poly * u + T(0.08387136f);
        poly = poly * u + T(-0.13487266f);
        poly = poly * u + T(0.19881524f);
        poly = poly * u + T(-0.3332646f);
        poly = poly * u + T(0.99999946f);
        const T a = r * poly;
        return select(a, copysign(T(1.5707964f), t) - a, outside);
    }

    // y first, as in the C library. Both zero gives NaN.
    template<class T> inline detail::if_float<T> atan2(const T& y, const T& x)
    {
        const T a = atan(abs(y / x));
        // The sign bit of x itself is the mask, so -0 counts as negative.
        const _int4 xNegative(_mm_castps_si128(x.p));
        return copysign(select(a, T(3.1415927f) - a, xNegative), y);
    }

    // Through the arctangent of |s| / sqrt(1 - s^2); the clamp inside rsqrt
    // makes |s| = 1 give +-pi/2.
    template<class T> inline detail::if_float<T> asin(const T& s)
    {
        const T one(1.0f);
        const T t = abs(s) * abs(rsqrt(one - s * s));
        return copysign(atan(t), s);
    }

    // Vector geometry. The three-lane forms ignore lane w.
    inline _float1 csum(const _float4& v)
    {
        const __m128 yxwz = _mm_shuffle_ps(v.p, v.p, _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 pairs = _mm_add_ps(v.p, yxwz);                                  // x+y, x+y, z+w, z+w
        const __m128 swapped = _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(0, 0, 2, 2)); // z+w, z+w, x+y, x+y
        const __m128 sum = _mm_add_ps(pairs, swapped);                                // (x+y)+(z+w) in lanes 0 and 1
        return _float1(_mm_shuffle_ps(sum, sum, 0));
    }

    inline _float1 dot(const _float4& a, const _float4& b)
    {
        return csum(a * b);
    }

    inline _float1 dot(const _float3& a, const _float3& b)
    {
        const __m128 keepXYZ = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
        return csum(_float4(_mm_and_ps(_mm_mul_ps(a.p, b.p), keepXYZ)));
    }

    inline _float3 cross(const _float3& a, const _float3& b)
    {
        const __m128 aYZX = _mm_shuffle_ps(a.p, a.p, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 bYZX = _mm_shuffle_ps(b.p, b.p, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 aZXY = _mm_shuffle_ps(a.p, a.p, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 bZXY = _mm_shuffle_ps(b.p, b.p, _MM_SHUFFLE(3, 1, 0, 2));
        return _float3(_mm_sub_ps(_mm_mul_ps(aYZX, bZXY), _mm_mul_ps(aZXY, bYZX)));
    }

    template<class T> inline detail::if_wide_float<T> normalize(const T& v)
    {
        return v * rsqrt(dot(v, v));
    }
}
