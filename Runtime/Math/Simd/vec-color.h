#pragma once
// Four channels at once through the sRGB-to-linear curve with a polynomial
// power: v / 12.92 up to 0.04045, ((v + 0.055) / 1.055)^2.4 below 1, v^2.2 from 1.

#include "Runtime/Math/Simd/vec-math.h"

namespace math
{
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

        const float4 y = max(exponent * float4(detail::Log2Estimate(base.p)), float4(-127.0f));
        return select(float4(detail::Exp2Estimate(y.p)), v, isnan(v));
    }
}
