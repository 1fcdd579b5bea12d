#pragma once
// Sine, cosine, tangent and both at once, lane by lane, angles in radians;
// and the medium-precision forms of every trigonometric function.
//
// The high-precision forms (the default) evaluate in double precision after
// reducing the angle by pi/2 given in two parts, within 2e-6 of the
// C library's float functions. Where the angle is exactly a multiple of the
// float nearest pi/2, the reduced angle is taken as 0, so the floats nearest
// pi/2 and pi give exact results (sin pi = +0, cos pi = -1, tan pi/2 = +inf).
// The medium-precision forms (argument kMediumPrecision, float4 only) use
// short float polynomials, within 0.01.
//
// The high-precision inverse functions (asin, acos, atan, atan2) are in
// vec-math.h.

#include "Runtime/Math/Simd/vec-math.h"

namespace math
{
    // Selects the medium-precision form of a trigonometric function.
    struct MediumPrecision {};
    inline constexpr MediumPrecision kMediumPrecision = {};

    namespace detail
    {
        // The double lanes' masks of the quadrant bits of k: lanes 0 and 1 of k
        // hold the quadrants of the two double lanes.
        inline __m128d QuadrantBit(__m128i k, int bit)
        {
            const __m128i spread = _mm_shuffle_epi32(k, _MM_SHUFFLE(1, 1, 0, 0));
            const __m128i b = _mm_set1_epi32(bit);
            return _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(spread, b), b));
        }

        inline __m128d SelectPd(__m128d a, __m128d b, __m128d mask)
        {
            return _mm_or_pd(_mm_andnot_pd(mask, a), _mm_and_pd(mask, b));
        }

        // Negation as a subtraction from +0, so a zero result is +0.
        inline __m128d NegateWhere(__m128d v, __m128d mask)
        {
            return SelectPd(v, _mm_sub_pd(_mm_setzero_pd(), v), mask);
        }

        // Sine and cosine of the reduced angle r, |r| <= pi/4, and the quadrant k.
        inline void ReducedSinCos(__m128d x, __m128d& s, __m128d& c, __m128i& k)
        {
            k = _mm_cvtpd_epi32(_mm_mul_pd(x, _mm_set1_pd(0.63661977236758134)));
            const __m128d kd = _mm_cvtepi32_pd(k);
            __m128d r = _mm_sub_pd(x, _mm_mul_pd(kd, _mm_set1_pd(1.57079632673412561417)));
            r = _mm_sub_pd(r, _mm_mul_pd(kd, _mm_set1_pd(6.07710050650619224932e-11)));
            // Exact in double: zero only at multiples of the float pi/2.
            const __m128d onFloatMultiple = _mm_sub_pd(x, _mm_mul_pd(kd, _mm_set1_pd(1.57079637050628662109375)));
            r = _mm_andnot_pd(_mm_cmpeq_pd(onFloatMultiple, _mm_setzero_pd()), r);

            // Taylor series; the first omitted terms are below 1e-16 on |r| <= pi/4.
            const __m128d z = _mm_mul_pd(r, r);
            __m128d ps = _mm_set1_pd(-7.6471637318198164759e-13);
            ps = _mm_add_pd(_mm_mul_pd(ps, z), _mm_set1_pd(1.6059043836821614599e-10));
            ps = _mm_add_pd(_mm_mul_pd(ps, z), _mm_set1_pd(-2.5052108385441718775e-8));
            ps = _mm_add_pd(_mm_mul_pd(ps, z), _mm_set1_pd(2.7557319223985890653e-6));
            ps = _mm_add_pd(_mm_mul_pd(ps, z), _mm_set1_pd(-1.9841269841269841270e-4));
            ps = _mm_add_pd(_mm_mul_pd(ps, z), _mm_set1_pd(8.3333333333333333333e-3));
            ps = _mm_add_pd(_mm_mul_pd(ps, z), _mm_set1_pd(-1.6666666666666666667e-1));
            s = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, z), ps));

            __m128d pc = _mm_set1_pd(4.7794773323873852974e-14);
            pc = _mm_add_pd(_mm_mul_pd(pc, z), _mm_set1_pd(-1.1470745597729724714e-11));
            pc = _mm_add_pd(_mm_mul_pd(pc, z), _mm_set1_pd(2.0876756987868098979e-9));
            pc = _mm_add_pd(_mm_mul_pd(pc, z), _mm_set1_pd(-2.7557319223985890653e-7));
            pc = _mm_add_pd(_mm_mul_pd(pc, z), _mm_set1_pd(2.4801587301587301587e-5));
            pc = _mm_add_pd(_mm_mul_pd(pc, z), _mm_set1_pd(-1.3888888888888888889e-3));
            pc = _mm_add_pd(_mm_mul_pd(pc, z), _mm_set1_pd(4.1666666666666666667e-2));
            pc = _mm_add_pd(_mm_mul_pd(pc, z), _mm_set1_pd(-0.5));
            c = _mm_add_pd(_mm_set1_pd(1.0), _mm_mul_pd(z, pc));
        }

        enum TrigFunction { kSine, kCosine, kTangent };

        inline __m128d TrigHighPd(__m128d x, TrigFunction function)
        {
            __m128d s, c;
            __m128i k;
            ReducedSinCos(x, s, c, k);
            const __m128d odd = QuadrantBit(k, 1);
            switch (function)
            {
                case kSine:
                    return NegateWhere(SelectPd(s, c, odd), QuadrantBit(k, 2));
                case kCosine:
                    // Quadrants 1 and 2 negate: bit 1 of k + 1.
                    return NegateWhere(SelectPd(c, s, odd), QuadrantBit(_mm_add_epi32(k, _mm_set1_epi32(1)), 2));
                case kTangent:
                default:
                    // -cos / sin in the odd quadrants, with the sign on the
                    // divisor so that a reduced angle of +0 gives +infinity.
                    return _mm_div_pd(SelectPd(s, c, odd), SelectPd(c, _mm_sub_pd(_mm_setzero_pd(), s), odd));
            }
        }

        inline __m128 TrigHigh(__m128 x, TrigFunction function)
        {
            const __m128d low = TrigHighPd(_mm_cvtps_pd(x), function);
            const __m128d high = TrigHighPd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), function);
            return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
        }

        // Medium precision: the float pi/2 in two parts, quintic sine and
        // quartic cosine on |r| <= pi/4.
        inline void SinCosMedium(__m128 x, __m128& sine, __m128& cosine, __m128& tangent)
        {
            const __m128i k = _mm_cvtps_epi32(_mm_mul_ps(x, _mm_set1_ps(0.63661977f)));
            const __m128 kf = _mm_cvtepi32_ps(k);
            __m128 r = _mm_sub_ps(x, _mm_mul_ps(kf, _mm_set1_ps(1.5703125f)));
            r = _mm_sub_ps(r, _mm_mul_ps(kf, _mm_set1_ps(4.8387051e-4f)));
            const __m128 z = _mm_mul_ps(r, r);
            const __m128 s = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(r, z), _mm_add_ps(_mm_set1_ps(-0.16666667f), _mm_mul_ps(z, _mm_set1_ps(0.0083333333f)))));
            const __m128 c = _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(z, _mm_add_ps(_mm_set1_ps(-0.5f), _mm_mul_ps(z, _mm_set1_ps(0.041666667f)))));

            const __m128i one = _mm_set1_epi32(1);
            const __m128i two = _mm_set1_epi32(2);
            const __m128 odd = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(k, one), one));
            const __m128 sineNegative = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(k, two), two)), SignMask());
            const __m128 kPlusOne = _mm_castsi128_ps(_mm_add_epi32(k, one));
            const __m128 cosineNegative = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(kPlusOne), two), two)), SignMask());
            sine = _mm_xor_ps(Select(s, c, odd), sineNegative);
            cosine = _mm_xor_ps(Select(c, s, odd), cosineNegative);
            tangent = _mm_div_ps(Select(s, c, odd), Select(c, _mm_sub_ps(_mm_setzero_ps(), s), odd));
        }

        // Arctangent within 0.0015: pi/4 t - t (|t| - 1)(0.2447 + 0.0663 |t|)
        // on [-1, 1], pi/2 minus that of the reciprocal beyond.
        inline __m128 AtanMedium(__m128 t)
        {
            const __m128 magnitude = _mm_andnot_ps(SignMask(), t);
            const __m128 outside = _mm_cmpgt_ps(magnitude, _mm_set1_ps(1.0f));
            const __m128 r = Select(t, Reciprocal(t), outside);
            const __m128 m = _mm_andnot_ps(SignMask(), r);
            const __m128 poly = _mm_add_ps(_mm_set1_ps(0.2447f), _mm_mul_ps(m, _mm_set1_ps(0.0663f)));
            const __m128 a = _mm_sub_ps(_mm_mul_ps(r, _mm_set1_ps(0.78539816f)), _mm_mul_ps(_mm_mul_ps(r, _mm_sub_ps(m, _mm_set1_ps(1.0f))), poly));
            const __m128 halfPi = _mm_or_ps(_mm_set1_ps(1.5707964f), _mm_and_ps(SignMask(), t));
            return Select(a, _mm_sub_ps(halfPi, a), outside);
        }
    }

    template<class T> inline detail::if_float<T> sin(const T& x) { return T(detail::TrigHigh(x.p, detail::kSine)); }
    template<class T> inline detail::if_float<T> cos(const T& x) { return T(detail::TrigHigh(x.p, detail::kCosine)); }
    template<class T> inline detail::if_float<T> tan(const T& x) { return T(detail::TrigHigh(x.p, detail::kTangent)); }

    template<class T> inline detail::if_float<T, void> sincos(const T& x, T& sine, T& cosine)
    {
        sine = sin(x);
        cosine = cos(x);
    }

    inline _float4 sin(const _float4& x, MediumPrecision)
    {
        __m128 s, c, t;
        detail::SinCosMedium(x.p, s, c, t);
        return _float4(s);
    }

    inline _float4 cos(const _float4& x, MediumPrecision)
    {
        __m128 s, c, t;
        detail::SinCosMedium(x.p, s, c, t);
        return _float4(c);
    }

    inline _float4 tan(const _float4& x, MediumPrecision)
    {
        __m128 s, c, t;
        detail::SinCosMedium(x.p, s, c, t);
        return _float4(t);
    }

    inline void sincos(const _float4& x, _float4& sine, _float4& cosine, MediumPrecision)
    {
        __m128 t;
        detail::SinCosMedium(x.p, sine.p, cosine.p, t);
    }

    inline _float4 atan(const _float4& t, MediumPrecision) { return _float4(detail::AtanMedium(t.p)); }

    inline _float4 atan2(const _float4& y, const _float4& x, MediumPrecision)
    {
        const __m128 a = detail::AtanMedium(abs(y / x).p);
        const __m128 xNegative = detail::SignToMask(_mm_castps_si128(x.p));
        return copysign(_float4(detail::Select(a, _mm_sub_ps(_mm_set1_ps(3.1415927f), a), xNegative)), y);
    }

    inline _float4 asin(const _float4& s, MediumPrecision)
    {
        const _float4 t = abs(s) * abs(rsqrt(_float4(1.0f) - s * s));
        return copysign(atan(t, kMediumPrecision), s);
    }

    inline _float4 acos(const _float4& c, MediumPrecision)
    {
        return _float4(1.5707964f) - asin(c, kMediumPrecision);
    }
}
