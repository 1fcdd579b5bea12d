#include "Runtime/Math/ColorSpaceConversion.h"

#include "Runtime/Testing/Testing.h"

namespace
{
    float Lane(const math::float4& v, int lane)
    {
        return math::extract(v, lane);
    }

    // count values from..to in equal steps, each as the colour (v, v, v, v);
    // the four lanes are checked before the next value.
    template<class Scalar, class Lanes>
    void CompareWithScalar(float from, float to, int count, float tolerance, Scalar scalar, Lanes lanes)
    {
        const float step = (to - from) / (count - 1);
        for (int j = 0; j < count; ++j)
        {
            const float v = j * step + from;
            const ColorRGBAf expected = scalar(ColorRGBAf(v, v, v, v));
            const math::float4 actual = lanes(math::float4(v, v, v, v));
            CHECK_CLOSE(expected.r, Lane(actual, 0), tolerance);
            CHECK_CLOSE(expected.g, Lane(actual, 1), tolerance);
            CHECK_CLOSE(expected.b, Lane(actual, 2), tolerance);
            CHECK_EQUAL(expected.a, Lane(actual, 3));
        }
    }

    void GammaToLinearSpace_SIMDTheSameAsNonSIMD(float from, float to, int count, float tolerance)
    {
        CompareWithScalar(from, to, count, tolerance,
            [](const ColorRGBAf& c) { return GammaToLinearSpace(c); },
            [](const math::float4& v) { return GammaToLinearSpace(v); });
    }

    void LinearToGammaSpace01_SIMDTheSameAsNonSIMD(float from, float to, int count, float tolerance)
    {
        CompareWithScalar(from, to, count, tolerance,
            [](const ColorRGBAf& c) { return LinearToGammaSpace(c); },
            [](const math::float4& v) { return LinearToGammaSpace01(v); });
    }
}

UNIT_TEST_SUITE(ColorSpaceConversionSIMD)
{
    TEST(GammaToLinearSpace_SIMDTheSameAsNonSIMD_For8bitValueEquivalents)
    {
        GammaToLinearSpace_SIMDTheSameAsNonSIMD(0.0f, 1.0f, 256, 0.000001f);
    }

    TEST(GammaToLinearSpace_SIMDTheSameAsNonSIMD_From1ToLightmapRGBMMax)
    {
        GammaToLinearSpace_SIMDTheSameAsNonSIMD(1.0f, 5.0f, 100, 0.000001f);
    }

    TEST(GammaToLinearSpace_0IsExact)
    {
        const math::float4 result = GammaToLinearSpace(math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        for (int lane = 0; lane < 4; ++lane)
            CHECK_EQUAL(0.0f, Lane(result, lane));
    }

    TEST(GammaToLinearSpace_1IsExact)
    {
        const math::float4 result = GammaToLinearSpace(math::float4(1.0f, 1.0f, 1.0f, 1.0f));
        for (int lane = 0; lane < 4; ++lane)
            CHECK_EQUAL(1.0f, Lane(result, lane));
    }

    TEST(LinearToGammaSpace01_SIMDTheSameAsNonSIMD_For8bitValueEquivalents)
    {
        LinearToGammaSpace01_SIMDTheSameAsNonSIMD(0.0f, 1.0f, 256, 0.000001f);
    }

    TEST(LinearToGammaSpace01_0IsExact)
    {
        const math::float4 result = LinearToGammaSpace01(math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        for (int lane = 0; lane < 4; ++lane)
            CHECK_EQUAL(0.0f, Lane(result, lane));
    }

    TEST(LinearToGammaSpace01_1IsExact)
    {
        const math::float4 result = LinearToGammaSpace01(math::float4(1.0f, 1.0f, 1.0f, 1.0f));
        for (int lane = 0; lane < 4; ++lane)
            CHECK_EQUAL(1.0f, Lane(result, lane));
    }
}
