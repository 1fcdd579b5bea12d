#include "Runtime/Math/Simd/vec-math.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Math/Simd/vec-color.h"
#include "Runtime/Testing/Testing.h"

#include <cmath>
#include <limits>

namespace
{
    const float kFloatInfinity = std::numeric_limits<float>::infinity();

    float Lane0(const math::float4& v)
    {
        return math::extract(v, 0);
    }

    // The sRGB curve in double precision.
    double GammaToLinear(double v)
    {
        if (v <= 0.04045)
            return v / 12.92;
        if (v < 1.0)
            return std::pow((v + 0.055) / 1.055, 2.4);
        return std::pow(v, 2.2);
    }
}

UNIT_TEST_SUITE(SimdApproximations)
{
    TEST(rsqrt_IsCloseToTheQuotient_AndZeroGivesInfinityNotNaN)
    {
        for (float x = 0.001f; x < 1000.0f; x *= 1.7f)
            CHECK_CLOSE(1.0f / std::sqrt(x), Lane0(math::rsqrt(math::float4(x))), 1e-6f / std::sqrt(x));
        CHECK_EQUAL(kFloatInfinity, Lane0(math::rsqrt(math::float4(0.0f))));
    }

    TEST(rcp_IsCloseToTheQuotient_AndKeepsTheEstimateAtZeroAndInfinity)
    {
        for (float x = -1000.0f; x < 1000.0f; x += 37.3f)
            CHECK_CLOSE(1.0f / x, Lane0(math::rcp(math::float4(x))), 2e-7f * Abs(1.0f / x));
        CHECK_EQUAL(kFloatInfinity, Lane0(math::rcp(math::float4(0.0f))));
        CHECK_EQUAL(0.0f, Lane0(math::rcp(math::float4(kFloatInfinity))));
    }

    TEST(atan_MatchesTheCLibrary_OnEitherSideOfOne)
    {
        for (float t = -50.0f; t <= 50.0f; t += 0.173f)
            CHECK_CLOSE(std::atan(t), Lane0(math::atan(math::float4(t))), 2e-6f);
        CHECK_CLOSE(1.5707964f, Lane0(math::atan(math::float4(kFloatInfinity))), 2e-6f);
        CHECK_CLOSE(-1.5707964f, Lane0(math::atan(math::float4(-kFloatInfinity))), 2e-6f);
    }

    TEST(atan2_MatchesTheCLibrary_AndBothZeroGivesNaN)
    {
        for (float y = -1.0f; y <= 1.0f; y += 0.05f)
            for (float x = -1.0f; x <= 1.0f; x += 0.05f)
                CHECK_CLOSE(std::atan2(y, x), Lane0(math::atan2(math::float4(y), math::float4(x))), 2e-6f);
        CHECK_CLOSE(3.1415927f, Lane0(math::atan2(math::float4(0.0f), math::float4(-1.0f))), 2e-6f);
        CHECK_CLOSE(-3.1415927f, Lane0(math::atan2(math::float4(-0.0f), math::float4(-1.0f))), 2e-6f);
        CHECK(IsNAN(Lane0(math::atan2(math::float4(0.0f), math::float4(0.0f)))));
    }

    TEST(asin_MatchesTheCLibrary_AndIsFiniteAtPlusMinusOne)
    {
        for (float s = -0.99f; s <= 0.99f; s += 0.01f)
            CHECK_CLOSE(std::asin(s), Lane0(math::asin(math::float4(s))), 1e-5f);
        CHECK_EQUAL(1.5707964f, Lane0(math::asin(math::float4(1.0f))));
        CHECK_EQUAL(-1.5707964f, Lane0(math::asin(math::float4(-1.0f))));
    }

    TEST(GammaToLinearSpaceApprox_FollowsTheSRGBCurve)
    {
        const math::float4 result = math::GammaToLinearSpaceApprox(math::float4(0.0f, 0.04045f, 0.5f, 1.0f));
        CHECK_EQUAL(0.0f, math::extract(result, 0));
        // The polynomial power is good to about half a percent.
        CHECK_CLOSE(0.0031f, math::extract(result, 1), 0.0001f);
        CHECK_CLOSE(0.215f, math::extract(result, 2), 0.001f);
        CHECK_EQUAL(1.0f, math::extract(result, 3));

        const math::float4 outside = math::GammaToLinearSpaceApprox(math::float4(2.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), 5.0f));
        CHECK_CLOSE(4.5947934f, math::extract(outside, 0), 0.01f);
        CHECK_EQUAL(0.0f, math::extract(outside, 1));
        CHECK(IsNAN(math::extract(outside, 2)));
        CHECK_CLOSE(34.493f, math::extract(outside, 3), 0.2f);

        for (float v = 0.0f; v <= 1.0f; v += 0.01f)
        {
            const double expected = GammaToLinear(v);
            CHECK_CLOSE(expected, static_cast<double>(Lane0(math::GammaToLinearSpaceApprox(math::float4(v)))), 0.001 + 0.005 * expected);
        }
    }

    TEST(Printers_WriteTheLanesOfTheirWidth)
    {
        UnitTest::MemoryOutStream int1Stream(256), int3Stream(256), float1Stream(256), float3Stream(256);
        int1Stream << math::int1(-7);
        int3Stream << math::int3(math::int4(1, 2, 3, 4).p);
        float1Stream << math::float1(1.5f);
        float3Stream << math::float3(math::float4(1.0f, -0.5f, 0.0f, 9.0f).p);
        CHECK_EQUAL("{x: -7}", int1Stream.GetText());
        CHECK_EQUAL("{x: 1, y: 2, z: 3}", int3Stream.GetText());
        CHECK_EQUAL("{x: 1.500000f}", float1Stream.GetText());
        CHECK_EQUAL("{x: 1.000000f, y: -0.500000f, z: 0.000000f}", float3Stream.GetText());
    }
}
