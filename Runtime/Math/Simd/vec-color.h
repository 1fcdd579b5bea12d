#pragma once
// Four channels at once through the sRGB-to-linear curve with a polynomial
// power: v / 12.92 up to 0.04045, ((v + 0.055) / 1.055)^2.4 below 1, v^2.2 from 1.

#include "Runtime/Math/Simd/vec-math.h"

namespace math
{
    namespace detail
    {
        // log2 from the float's exponent bits and a cubic in its mantissa.
        inline float4 log2Approx(const float4& x)
        {
            const __m128i bits = _mm_castps_si128(x.p);
            // Arithmetic shift: negative inputs get a very negative exponent.
            const __m128 exponent = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srai_epi32(bits, 23), _mm_set1_epi32(127)));
            const __m128i mantissaBits = _mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(static_cast<int>(0x807FFFFFu))), _mm_set1_epi32(0x3F800000));
            const float4 f = float4(_mm_castsi128_ps(mantissaBits)) - 1.0f;
            return f * f * (f * 0.19438113f - 0.6322882f) + f * 1.4379071f + float4(exponent);
        }

        // 2^y from the integer part as exponent bits and a quadratic in the
        // fraction; y = -127 builds exponent bits 0, the float 0.
        inline float4 exp2Approx(const float4& y)
        {
            __m128i i = _mm_cvtps_epi32(y.p);
            const __m128i over = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), y.p));
            i = _mm_add_epi32(i, over);  // the mask is -1 where rounding went up
            const float4 g = y - float4(_mm_cvtepi32_ps(i));
            const float4 scale(_mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(i, _mm_set1_epi32(127)), 23)));
            return (g * g * 0.31772992f + g * 0.6822701f + 1.0f) * scale;
        }
    }

    // Inputs of 0 or below give exactly 0; NaN stays NaN.
    inline float4 GammaToLinearSpaceApprox(const float4& v)
    {
        const int4 low = v <= float4(0.04045f);
        const int4 middle = (v > float4(0.04045f)) & (v < float4(1.0f));
        float4 base = v;
        float4 exponent(2.2f);
        base = select(base, (v + 0.055f) * 0.94786733f, middle);
        exponent = select(exponent, float4(2.4f), middle);
        base = select(base, v * 0.07739938f, low);
        exponent = select(exponent, float4(1.0f), low);

        const float4 y = max(exponent * detail::log2Approx(base), float4(-127.0f));
        return select(detail::exp2Approx(y), v, isnan(v));
    }
}
