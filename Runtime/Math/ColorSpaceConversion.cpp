#include "Runtime/Math/ColorSpaceConversion.h"

#include "Runtime/Math/Simd/vec-math.h"

namespace
{
    // Each lane raised to the power; there is no four-lane power, and the
    // C library's keeps the results within the scalar forms' precision.
    math::float4 PowLanes(const math::float4& base, float exponent)
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, base.p);
        for (float& lane : lanes)
            lane = powf(lane, exponent);
        return math::float4(_mm_load_ps(lanes));
    }

    // 1 where value > threshold, else 0: the sign of value - threshold
    // clamped to [0, 1].
    math::float4 StepAbove(const math::float4& value, const math::float4& threshold)
    {
        const math::int4 above = value > threshold;
        return math::float4(_mm_and_ps(_mm_castsi128_ps(above.p), _mm_set1_ps(1.0f)));
    }

    math::float4 KeepW(const math::float4& converted, const math::float4& original)
    {
        return math::select(converted, original, math::int4(0, 0, 0, -1));
    }
}

math::float4 GammaToLinearSpace(const math::float4& value)
{
    const math::float4 kOneOverLowerScale(0.0773993805f);
    const math::float4 kOneOverHigherOffset(0.055f);
    const math::float4 kOneOverHigherScale(0.947867334f);
    const float kTwoPointFour = 2.4f;
    const math::float4 kLowerThreshold(0.04045f);
    const math::float4 kUpperThreshold(1.0f);
    const float kGammaToLinearPow = 2.2f;
    const math::float4 kZero(math::ZERO);

    const math::float4 c = math::max(value, kZero);
    const math::float4 low = c * kOneOverLowerScale;
    const math::float4 high = PowLanes((c + kOneOverHigherOffset) * kOneOverHigherScale, kTwoPointFour);
    // The blend order keeps 1 exact: the high branch alone gives 0.99999994.
    const math::float4 first = StepAbove(c, kLowerThreshold) * (high - low) + low;
    const math::float4 power = PowLanes(c, kGammaToLinearPow);
    const math::float4 result = StepAbove(c, kUpperThreshold) * (power - first) + first;
    return KeepW(result, value);
}

math::float4 LinearToGammaSpace01(const math::float4& value)
{
    const math::float4 kLowerScale(12.92f);
    const float kHigherExp = 0.4166667f;
    const math::float4 kHigherScale(1.055f);
    const math::float4 kHigherOffset(-0.055f);
    const math::float4 kLowerThreshold(0.0031308f);

    const math::float4 low = value * kLowerScale;
    const math::float4 high = PowLanes(value, kHigherExp) * kHigherScale + kHigherOffset;
    const math::float4 result = StepAbove(value, kLowerThreshold) * (high - low) + low;
    return KeepW(result, value);
}

ColorRGBAf CorrelatedColorTemperatureToRGB(float kelvin)
{
    const auto saturate = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };

    kelvin = kelvin < 1000.0f ? 1000.0f : (kelvin > 40000.0f ? 40000.0f : kelvin);
    const float t = kelvin / 1000.0f;
    const float t2 = t * t;

    float red;
    float green;
    float blue;
    if (t < 6.57f)
    {
        red = 1.0f;
        green = saturate((414.271f * t - 399.809f + 111.543f * t2) / (164.143f * t + 2779.24f + 84.7356f * t2));
    }
    else
    {
        red = saturate((0.216422f * t + 1.35651f + 0.000633715f * t2) / (0.918711f * t - 3.24223f));
        green = saturate((734.616f * t + 1370.38f + 0.689955f * t2) / (1699.87f * t - 4625.69f));
    }
    if (t > 6.57f)
        blue = 1.0f;
    else
        blue = saturate((348.963f - 523.53f * t + 183.62f * t2) / (2848.82f - 214.52f * t + 78.8614f * t2));
    return ColorRGBAf(red, green, blue, 1.0f);
}
