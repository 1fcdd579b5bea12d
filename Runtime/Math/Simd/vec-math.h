#pragma once
// Lane-wise functions of the SIMD math library. Each works on float1 to
// float4 (and the integer types where it says so); most also have a scalar
// form of the same name.
//
// In this file: selection (bitselect, select, cond); signs, magnitudes and
// finiteness; min, max, clamp; rounding; angle units; reciprocal and square
// root with their estimates; power, remainder, interpolation; the approximate
// inverse trigonometric functions; reductions and vector geometry; logical
// shifts.
//
// The estimates come from the processor's rcpps and rsqrtps (about 12 bits),
// so refined results can differ in the last bits between processor vendors.

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Simd/vec-types.h"

#include <cmath>
#include <cstring>

namespace math
{
    namespace detail
    {
        inline __m128 SignMask() { return _mm_set1_ps(-0.0f); }

        // The lane of b where the mask lane is all ones, of a where it is zero.
        inline __m128 Select(__m128 a, __m128 b, __m128 mask)
        {
            return _mm_or_ps(_mm_andnot_ps(mask, a), _mm_and_ps(mask, b));
        }

        // A whole-lane mask from the sign bit of every lane.
        inline __m128 SignToMask(__m128i mask)
        {
            return _mm_castsi128_ps(_mm_srai_epi32(mask, 31));
        }

        inline __m128i FiniteMask(__m128 x)
        {
            const __m128i exponent = _mm_set1_epi32(0x7F800000);
            return Not(_mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(x), exponent), exponent));
        }

        inline float FloatFromBits(int bits)
        {
            float value;
            std::memcpy(&value, &bits, sizeof(value));
            return value;
        }

        inline int BitsFromFloat(float value)
        {
            int bits;
            std::memcpy(&bits, &value, sizeof(bits));
            return bits;
        }

        // log2 from the float's exponent bits and a cubic in its mantissa; exact
        // for powers of two, -127 for 0.
        inline __m128 Log2Estimate(__m128 x)
        {
            const __m128i bits = _mm_castps_si128(x);
            // Arithmetic shift: negative inputs get a very negative exponent.
            const __m128 exponent = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srai_epi32(bits, 23), _mm_set1_epi32(127)));
            const __m128i mantissaBits = _mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(static_cast<int>(0x807FFFFFu))), _mm_set1_epi32(0x3F800000));
            const __m128 f = _mm_sub_ps(_mm_castsi128_ps(mantissaBits), _mm_set1_ps(1.0f));
            const __m128 cubic = _mm_mul_ps(_mm_mul_ps(f, f), _mm_sub_ps(_mm_mul_ps(f, _mm_set1_ps(0.19438113f)), _mm_set1_ps(0.6322882f)));
            return _mm_add_ps(_mm_add_ps(cubic, _mm_mul_ps(f, _mm_set1_ps(1.4379071f))), exponent);
        }

        // 2^y from the integer part as exponent bits and a quadratic in the
        // fraction; exact for integers, and y = -127 builds exponent bits 0, the
        // float 0.
        inline __m128 Exp2Estimate(__m128 y)
        {
            __m128i i = _mm_cvtps_epi32(y);
            const __m128i over = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), y));
            i = _mm_add_epi32(i, over);  // the mask is -1 where rounding went up
            const __m128 g = _mm_sub_ps(y, _mm_cvtepi32_ps(i));
            const __m128 scale = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(i, _mm_set1_epi32(127)), 23));
            const __m128 quadratic = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(g, g), _mm_set1_ps(0.31772992f)), _mm_mul_ps(g, _mm_set1_ps(0.6822701f)));
            return _mm_mul_ps(_mm_add_ps(quadratic, _mm_set1_ps(1.0f)), scale);
        }

        // The estimate of 1/x scaled so that the estimate of 1/1 is exactly 1.
        inline __m128 ReciprocalEstimate(__m128 x)
        {
            return _mm_mul_ps(_mm_rcp_ps(x), _mm_set1_ps(1.0002443f));
        }

        // Two Newton steps on the estimate; lanes where they give NaN (0 and the
        // infinities) keep the estimate.
        inline __m128 Reciprocal(__m128 x)
        {
            const __m128 r0 = _mm_rcp_ps(x);
            const __m128 r1 = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(2.0000005f), _mm_mul_ps(x, r0)), r0);
            const __m128 r2 = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(x, r1)), r1);
            return Select(r2, r0, _mm_cmpunord_ps(r2, r2));
        }

        // The estimate scaled just below 1 and clamped to the largest float,
        // then one Newton step; the clamp makes 0 give +infinity, not NaN.
        inline __m128 ReciprocalSqrt(__m128 x)
        {
            __m128 r = _mm_mul_ps(_mm_rsqrt_ps(x), _mm_set1_ps(0.9999998f));
            r = _mm_min_ps(r, _mm_set1_ps(3.4028235e38f));
            const __m128 xrr = _mm_mul_ps(_mm_mul_ps(x, r), r);
            return _mm_mul_ps(_mm_mul_ps(r, _mm_set1_ps(0.5f)), _mm_sub_ps(_mm_set1_ps(3.0000002f), xrr));
        }

        inline __m128 Sum4(__m128 v)
        {
            const __m128 yxwz = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1));
            const __m128 pairs = _mm_add_ps(v, yxwz);                                     // x+y, x+y, z+w, z+w
            const __m128 swapped = _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(0, 0, 2, 2)); // z+w, z+w, x+y, x+y
            const __m128 sum = _mm_add_ps(pairs, swapped);                                 // (x+y)+(z+w) in lanes 0 and 1
            return _mm_shuffle_ps(sum, sum, 0);
        }

        inline __m128 KeepLanes(__m128 v, int width)
        {
            const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
            return _mm_and_ps(v, _mm_castsi128_ps(_mm_cmplt_epi32(lane, _mm_set1_epi32(width))));
        }

        inline __m128i MinInt(__m128i a, __m128i b) { return SelectBits(a, b, _mm_cmpgt_epi32(a, b)); }
        inline __m128i MaxInt(__m128i a, __m128i b) { return SelectBits(a, b, _mm_cmplt_epi32(a, b)); }
    }

    // Set in every lane from start-up on: 1 over the processor's estimate of
    // 1/sqrt(1), so that rsqrte(1) is exactly 1 on the running processor.
    extern const _float4 rsqrte_magicnumber;

    // bitselect: (a AND NOT mask) OR (b AND mask), bit by bit; the float forms
    // work on the bit patterns.
    inline int bitselect(int a, int b, int mask) { return (a & ~mask) | (b & mask); }

    template<class T> inline detail::if_int<T> bitselect(const T& a, const T& b, const T& mask)
    {
        return T(detail::SelectBits(a.p, b.p, mask.p));
    }

    inline float bitselect(float a, float b, int mask)
    {
        return detail::FloatFromBits(bitselect(detail::BitsFromFloat(a), detail::BitsFromFloat(b), mask));
    }

    template<class T> inline detail::if_float<T> bitselect(const T& a, const T& b, const detail::mask_t<T>& mask)
    {
        return T(_mm_castsi128_ps(detail::SelectBits(_mm_castps_si128(a.p), _mm_castps_si128(b.p), mask.p)));
    }

    // select: the lane of b where the sign bit of the mask lane is set, of a
    // elsewhere; no other bit of the mask counts.
    template<class T, class M> inline detail::if_float<T> select(const T& a, const T& b, const M& mask)
    {
        return T(detail::Select(a.p, b.p, detail::SignToMask(mask.p)));
    }

    template<class T> inline detail::if_int<T> select(const T& a, const T& b, const T& mask)
    {
        return T(detail::SelectBits(a.p, b.p, _mm_srai_epi32(mask.p, 31)));
    }

    inline float select(float a, float b, int mask) { return mask < 0 ? b : a; }

    // cond: a for every lane when the condition holds, b otherwise.
    template<class T> inline detail::if_float<T> cond(bool condition, const T& a, const T& b)
    {
        return T(detail::Select(b.p, a.p, _mm_castsi128_ps(_mm_set1_epi32(condition ? -1 : 0))));
    }

    inline float cond(bool condition, float a, float b) { return condition ? a : b; }

    template<class T> inline detail::if_float<T> abs(const T& x) { return T(_mm_andnot_ps(detail::SignMask(), x.p)); }

    // Two's complement: the most negative value maps to itself.
    template<class T> inline detail::if_int<T> abs(const T& x)
    {
        const __m128i s = _mm_srai_epi32(x.p, 31);
        return T(_mm_sub_epi32(_mm_xor_si128(x.p, s), s));
    }

    inline int abs(int x)
    {
        const uint32_t s = static_cast<uint32_t>(x >> 31);
        return static_cast<int>((static_cast<uint32_t>(x) ^ s) - s);
    }

    // -1, 0 or 1 per lane: the mask of x < 0 minus the mask of 0 < x, so both
    // zeros and NaN give 0. The scalar forms are in FloatConversion.h.
    template<class T> inline detail::if_float<T> sign(const T& x)
    {
        const __m128i negative = _mm_castps_si128(_mm_cmplt_ps(x.p, _mm_setzero_ps()));
        const __m128i positive = _mm_castps_si128(_mm_cmplt_ps(_mm_setzero_ps(), x.p));
        return T(_mm_cvtepi32_ps(_mm_sub_epi32(negative, positive)));
    }

    template<class T> inline detail::if_int<T> sign(const T& x)
    {
        const __m128i negative = _mm_cmplt_epi32(x.p, _mm_setzero_si128());
        const __m128i positive = _mm_cmpgt_epi32(x.p, _mm_setzero_si128());
        return T(_mm_sub_epi32(negative, positive));
    }

    // x with its sign flipped wherever the sign bit of y is set (-0 included).
    template<class T> inline detail::if_float<T> chgsign(const T& x, const T& y)
    {
        return T(_mm_xor_ps(x.p, _mm_and_ps(y.p, detail::SignMask())));
    }

    inline float chgsign(float x, float y)
    {
        return detail::FloatFromBits(detail::BitsFromFloat(x) ^ (detail::BitsFromFloat(y) & static_cast<int>(0x80000000u)));
    }

    // The magnitude of x with the sign bit of y.
    template<class T> inline detail::if_float<T> copysign(const T& x, const T& y)
    {
        return T(_mm_or_ps(_mm_andnot_ps(detail::SignMask(), x.p), _mm_and_ps(detail::SignMask(), y.p)));
    }

    inline float copysign(float x, float y)
    {
        return detail::FloatFromBits((detail::BitsFromFloat(x) & 0x7FFFFFFF) | (detail::BitsFromFloat(y) & static_cast<int>(0x80000000u)));
    }

    // Finite unless all exponent bits are set (infinity, NaN): a lane mask, or
    // 1 and 0 for float1.
    template<class T> inline detail::if_float<T, detail::mask_t<T>> isfinite(const T& x)
    {
        return detail::CompareResult<detail::mask_t<T>, detail::float_vector_width<T>::value>(detail::FiniteMask(x.p));
    }

    inline bool isfinite(float x) { return (detail::BitsFromFloat(x) & 0x7F800000) != 0x7F800000; }

    template<class T> inline detail::if_float<T, detail::mask_t<T>> isnan(const T& x)
    {
        return detail::CompareResult<detail::mask_t<T>, detail::float_vector_width<T>::value>(_mm_castps_si128(_mm_cmpunord_ps(x.p, x.p)));
    }

    template<class T> inline detail::if_float<T> min(const T& a, const T& b) { return T(_mm_min_ps(a.p, b.p)); }
    template<class T> inline detail::if_float<T> max(const T& a, const T& b) { return T(_mm_max_ps(a.p, b.p)); }
    template<class T> inline detail::if_int<T> min(const T& a, const T& b) { return T(detail::MinInt(a.p, b.p)); }
    template<class T> inline detail::if_int<T> max(const T& a, const T& b) { return T(detail::MaxInt(a.p, b.p)); }

    // The lower bound first, then the upper one, so the upper wins where they cross.
    template<class T> inline detail::if_float<T> clamp(const T& x, const T& lo, const T& hi) { return min(max(x, lo), hi); }
    template<class T> inline detail::if_int<T> clamp(const T& x, const T& lo, const T& hi) { return min(max(x, lo), hi); }
    inline float clamp(float x, float lo, float hi) { return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(x), _mm_set_ss(lo)), _mm_set_ss(hi))); }

    inline int clamp(int x, int lo, int hi)
    {
        const int raised = x < lo ? lo : x;
        return raised > hi ? hi : raised;
    }

    // Rounding to an integral value through a conversion to a 32-bit integer
    // and back: defined for |x| below 2^31. round ties to even (the processor's
    // default mode) and gives +0 for -0.
    template<class T> inline detail::if_float<T> trunc(const T& x)
    {
        return T(_mm_cvtepi32_ps(_mm_cvttps_epi32(x.p)));
    }

    template<class T> inline detail::if_float<T> floor(const T& x)
    {
        const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x.p));
        return T(_mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, x.p), _mm_set1_ps(1.0f))));
    }

    template<class T> inline detail::if_float<T> ceil(const T& x)
    {
        const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x.p));
        return T(_mm_add_ps(t, _mm_and_ps(_mm_cmplt_ps(t, x.p), _mm_set1_ps(1.0f))));
    }

    template<class T> inline detail::if_float<T> round(const T& x)
    {
        return T(_mm_cvtepi32_ps(_mm_cvtps_epi32(x.p)));
    }

    inline float trunc(float x) { return extract(trunc(_float1(x)), 0); }
    inline float floor(float x) { return extract(floor(_float1(x)), 0); }
    inline float ceil(float x) { return extract(ceil(_float1(x)), 0); }
    inline float round(float x) { return extract(round(_float1(x)), 0); }

    // The floats nearest these multiples of pi.
    inline float pi() { return 3.14159265f; }
    inline float pi_over_two() { return 1.57079633f; }
    inline float pi_over_four() { return 0.785398163f; }
    inline float pi_over_six() { return 0.523598776f; }

    // The factors are the floats nearest 180 / pi and pi / 180, so the floats
    // of pi, pi/2 and pi/4 convert to exactly 180, 90 and 45 and back.
    template<class T> inline detail::if_float<T> degrees(const T& x) { return x * T(57.29578f); }
    template<class T> inline detail::if_float<T> radians(const T& x) { return x * T(0.017453292f); }
    inline float degrees(float x) { return x * 57.29578f; }
    inline float radians(float x) { return x * 0.017453292f; }

    template<class T> inline detail::if_float<T> rcpe(const T& x) { return T(detail::ReciprocalEstimate(x.p)); }
    inline float rcpe(float x) { return _mm_cvtss_f32(detail::ReciprocalEstimate(_mm_set_ss(x))); }

    template<class T> inline detail::if_float<T> rcp(const T& x) { return T(detail::Reciprocal(x.p)); }
    inline float rcp(float x) { return 1.0f / x; }

    template<class T> inline detail::if_float<T> rsqrte(const T& x) { return T(_mm_mul_ps(_mm_rsqrt_ps(x.p), rsqrte_magicnumber.p)); }
    inline float rsqrte(float x) { return _mm_cvtss_f32(_mm_mul_ss(_mm_rsqrt_ss(_mm_set_ss(x)), rsqrte_magicnumber.p)); }

    template<class T> inline detail::if_float<T> rsqrt(const T& x) { return T(detail::ReciprocalSqrt(x.p)); }
    inline float rsqrt(float x) { return _mm_cvtss_f32(detail::ReciprocalSqrt(_mm_set1_ps(x))); }

    template<class T> inline detail::if_float<T> sqrt(const T& x) { return T(_mm_sqrt_ps(x.p)); }
    inline float sqrt(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }

    template<class T> inline detail::if_float<T> saturate(const T& x) { return min(max(x, T(ZERO)), T(1.0f)); }
    inline float saturate(float x) { return clamp(x, 0.0f, 1.0f); }

    // x to the power y for x >= 0. The vector forms use the logarithm and
    // exponential estimates, with y * log2(x) clamped from below at -127 so
    // that 0 to a positive power is exactly 0.
    template<class T> inline detail::if_float<T> powr(const T& x, const T& y)
    {
        const __m128 exponent = _mm_max_ps(_mm_mul_ps(y.p, detail::Log2Estimate(x.p)), _mm_set1_ps(-127.0f));
        return T(detail::Exp2Estimate(exponent));
    }

    inline float powr(float x, float y) { return std::exp2(std::log2(x) * y); }

    // x - trunc(x / y) * y, the quotient truncated through a 32-bit integer.
    template<class T> inline detail::if_float<T> fmod(const T& x, const T& y) { return x - trunc(x / y) * y; }

    // Unclamped: weights outside 0 to 1 extrapolate.
    template<class T> inline detail::if_float<T> lerp(const T& a, const T& b, const T& t) { return a + (b - a) * t; }
    inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

    template<class T> inline detail::if_float<T> mad(const T& a, const T& b, const T& c) { return a * b + c; }

    // Arctangent, t * P(t^2) on [-1, 1]; beyond, pi/2 minus the arctangent of
    // the reciprocal. Within 2e-6 of the C library everywhere.
    template<class T> inline detail::if_float<T> atan(const T& t)
    {
        const __m128 outside = _mm_cmpgt_ps(abs(t).p, _mm_set1_ps(1.0f));
        const T r(detail::Select(t.p, detail::Reciprocal(t.p), outside));
        const T u = r * r;
        T poly(0.007862508f);
        poly = poly * u + T(-0.037013143f);
        poly = poly * u + T(0.08387136f);
        poly = poly * u + T(-0.13487266f);
        poly = poly * u + T(0.19881524f);
        poly = poly * u + T(-0.3332646f);
        poly = poly * u + T(0.99999946f);
        const T a = r * poly;
        return T(detail::Select(a.p, (copysign(T(1.5707964f), t) - a).p, outside));
    }

    // y first, as in the C library. Both zero gives NaN.
    template<class T> inline detail::if_float<T> atan2(const T& y, const T& x)
    {
        const T a = atan(abs(y / x));
        // The sign bit of x itself is the mask, so -0 counts as negative.
        const __m128 xNegative = detail::SignToMask(_mm_castps_si128(x.p));
        return copysign(T(detail::Select(a.p, (T(3.1415927f) - a).p, xNegative)), y);
    }

    // Through the arctangent of |s| / sqrt(1 - s^2); the clamp inside rsqrt
    // makes |s| = 1 give +-pi/2.
    template<class T> inline detail::if_float<T> asin(const T& s)
    {
        const T one(1.0f);
        const T t = abs(s) * abs(rsqrt(one - s * s));
        return copysign(atan(t), s);
    }

    template<class T> inline detail::if_float<T> acos(const T& c)
    {
        return T(1.5707964f) - asin(c);
    }

    // Reductions over the lanes of the vector's width: the sum is added
    // pairwise as (x + y) + (z + w), zeros standing in for missing lanes; the
    // extremes repeat lanes of the width in place of the missing ones.
    inline _float1 csum(const _float4& v) { return _float1(detail::Sum4(v.p)); }
    inline _float1 csum(const _float3& v) { return _float1(detail::Sum4(detail::KeepLanes(v.p, 3))); }
    inline _float1 csum(const _float2& v) { return _float1(detail::Sum4(detail::KeepLanes(v.p, 2))); }

    namespace detail
    {
        template<class Op>
        inline __m128 Reduce4(__m128 v, Op op)
        {
            const __m128 pairs = op(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
            return op(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 0, 3, 2)));
        }

        template<class Op>
        inline __m128i Reduce4(__m128i v, Op op)
        {
            const __m128i pairs = op(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
            return op(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(1, 0, 3, 2)));
        }

        inline __m128 Max(__m128 a, __m128 b) { return _mm_max_ps(a, b); }
        inline __m128 Min(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
    }

    inline _float1 cmax(const _float4& v) { return _float1(detail::Reduce4(v.p, detail::Max)); }
    inline _float1 cmax(const _float3& v) { return _float1(detail::Reduce4(detail::Shuffle<0, 1, 2, 0>(v.p), detail::Max)); }
    inline _float1 cmax(const _float2& v) { return _float1(detail::Reduce4(detail::Shuffle<0, 1, 0, 1>(v.p), detail::Max)); }
    inline _float1 cmin(const _float4& v) { return _float1(detail::Reduce4(v.p, detail::Min)); }
    inline _float1 cmin(const _float3& v) { return _float1(detail::Reduce4(detail::Shuffle<0, 1, 2, 0>(v.p), detail::Min)); }
    inline _float1 cmin(const _float2& v) { return _float1(detail::Reduce4(detail::Shuffle<0, 1, 0, 1>(v.p), detail::Min)); }
    inline _int1 cmax(const _int4& v) { return _int1(detail::Reduce4(v.p, detail::MaxInt)); }
    inline _int1 cmax(const _int3& v) { return _int1(detail::Reduce4(detail::Shuffle<0, 1, 2, 0>(v.p), detail::MaxInt)); }
    inline _int1 cmax(const _int2& v) { return _int1(detail::Reduce4(detail::Shuffle<0, 1, 0, 1>(v.p), detail::MaxInt)); }
    inline _int1 cmin(const _int4& v) { return _int1(detail::Reduce4(v.p, detail::MinInt)); }
    inline _int1 cmin(const _int3& v) { return _int1(detail::Reduce4(detail::Shuffle<0, 1, 2, 0>(v.p), detail::MinInt)); }
    inline _int1 cmin(const _int2& v) { return _int1(detail::Reduce4(detail::Shuffle<0, 1, 0, 1>(v.p), detail::MinInt)); }

    // Vector geometry. The narrower forms clear the product lanes beyond their
    // width before summing.
    inline _float1 dot(const _float4& a, const _float4& b) { return csum(a * b); }
    inline _float1 dot(const _float3& a, const _float3& b) { return csum(a * b); }
    inline _float1 dot(const _float2& a, const _float2& b) { return csum(a * b); }

    inline _float1 length(const _float4& v) { return sqrt(dot(v, v)); }
    inline _float1 length(const _float3& v) { return sqrt(dot(v, v)); }
    inline _float1 length(const _float2& v) { return sqrt(dot(v, v)); }

    // v times the refined reciprocal square root of its squared length; the
    // zero vector gives non-finite lanes.
    inline _float4 normalize(const _float4& v) { return v * rsqrt(dot(v, v)); }
    inline _float3 normalize(const _float3& v) { return v * rsqrt(dot(v, v)); }
    inline _float2 normalize(const _float2& v) { return v * rsqrt(dot(v, v)); }

    // Zero where the squared length is not above 1e-30.
    inline _float3 normalizeSafe(const _float3& v)
    {
        const _float1 squared = dot(v, v);
        return _float3(_mm_and_ps((v * rsqrt(squared)).p, _mm_cmpgt_ps(squared.p, _mm_set1_ps(1e-30f))));
    }

    inline _float2 normalizeSafe(const _float2& v)
    {
        const _float1 squared = dot(v, v);
        return _float2(_mm_and_ps((v * rsqrt(squared)).p, _mm_cmpgt_ps(squared.p, _mm_set1_ps(1e-30f))));
    }

    // [0, 1] to 0..255, halves rounded up.
    inline _int4 normalizeToByte(const _float4& v)
    {
        return convert_int4(saturate(v) * 255.0f + 0.5f);
    }

    // (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x); the four-lane
    // form's w is a.w b.w - a.w b.w.
    inline _float4 cross(const _float4& a, const _float4& b)
    {
        const __m128 aYZX = _mm_shuffle_ps(a.p, a.p, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 bYZX = _mm_shuffle_ps(b.p, b.p, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 aZXY = _mm_shuffle_ps(a.p, a.p, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 bZXY = _mm_shuffle_ps(b.p, b.p, _MM_SHUFFLE(3, 1, 0, 2));
        return _float4(_mm_sub_ps(_mm_mul_ps(aYZX, bZXY), _mm_mul_ps(aZXY, bYZX)));
    }

    inline _float3 cross(const _float3& a, const _float3& b)
    {
        return _float3(cross(_float4(a.p), _float4(b.p)).p);
    }

    // True when the squared distance over the type's lanes is at most tolerance^2.
    inline bool compare_approx(const _float1& a, const _float1& b, float tolerance)
    {
        const float d = a - b;
        return d * d <= tolerance * tolerance;
    }

    template<class T> inline detail::if_wide_float<T, bool> compare_approx(const T& a, const T& b, float tolerance)
    {
        const T d = a - b;
        return static_cast<float>(dot(d, d)) <= tolerance * tolerance;
    }

    // Tolerances of the library's own comparisons.
    inline float epsilon_scale() { return 1e-9f; }
    inline float epsilon_normal_sqrt() { return 1e-15f; }

    // Every lane shifted by a count of 0 to 31, filling with zeros.
    inline _int4 shiftLeftLogical(const _int4& v, int count) { return _int4(_mm_sll_epi32(v.p, _mm_cvtsi32_si128(count))); }
    inline _int4 shiftRightLogical(const _int4& v, int count) { return _int4(_mm_srl_epi32(v.p, _mm_cvtsi32_si128(count))); }
}
