#include "Runtime/Math/ColorSpaceConversion.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(ColorSpaceConversion)
{
    TEST(ConvertFloatValueOne)
    {
        CHECK_EQUAL(1.0f, GammaToLinearSpace(1.0f));
        CHECK_EQUAL(1.0f, LinearToGammaSpace(1.0f));
    }

    TEST(ConvertFloatValueHalf)
    {
        CHECK_CLOSE(0.21404114f, GammaToLinearSpace(0.5f), 0.000001f);
        CHECK_CLOSE(0.73535698f, LinearToGammaSpace(0.5f), 0.000001f);
    }

    TEST(CorrelatedColorTemperatureToRGB)
    {
        const ColorRGBAf a1000(1.0f, 0.041611645f, 0.0033366901f, 1.0f);
        const ColorRGBAf a1500(1.0f, 0.14693816f, 0.0f, 1.0f);
        const ColorRGBAf a2500(1.0f, 0.3584142f, 0.066929027f, 1.0f);
        const ColorRGBAf a3500(1.0f, 0.55024546f, 0.24998036f, 1.0f);
        const ColorRGBAf a4500(1.0f, 0.71137053f, 0.49171683f, 1.0f);
        const ColorRGBAf a6500(1.0f, 0.94336247f, 0.98279023f, 1.0f);
        const ColorRGBAf a6570(1.0f, 0.9517203f, 0.99831563f, 1.0f);
        const ColorRGBAf a6580(1.0f, 0.95038784f, 1.0f, 1.0f);
        const ColorRGBAf a6600(0.996894f, 0.94774336f, 1.0f, 1.0f);
        const ColorRGBAf a10000(0.60288876f, 0.71005642f, 1.0f, 1.0f);
        const ColorRGBAf a40000(0.32911316f, 0.50275207f, 1.0f, 1.0f);
        CHECK(CompareApproximately(a1000, CorrelatedColorTemperatureToRGB(1000.0f), 0.0001F));
        CHECK(CompareApproximately(a1500, CorrelatedColorTemperatureToRGB(1500.0f), 0.0001F));
        CHECK(CompareApproximately(a2500, CorrelatedColorTemperatureToRGB(2500.0f), 0.0001F));
        CHECK(CompareApproximately(a3500, CorrelatedColorTemperatureToRGB(3500.0f), 0.0001F));
        CHECK(CompareApproximately(a4500, CorrelatedColorTemperatureToRGB(4500.0f), 0.0001F));
        CHECK(CompareApproximately(a6500, CorrelatedColorTemperatureToRGB(6500.0f), 0.0001F));
        CHECK(CompareApproximately(a6570, CorrelatedColorTemperatureToRGB(6570.0f), 0.0001F));
        CHECK(CompareApproximately(a6580, CorrelatedColorTemperatureToRGB(6580.0f), 0.0001F));
        CHECK(CompareApproximately(a6600, CorrelatedColorTemperatureToRGB(6600.0f), 0.0001F));
        CHECK(CompareApproximately(a10000, CorrelatedColorTemperatureToRGB(10000.0f), 0.0001F));
        CHECK(CompareApproximately(a40000, CorrelatedColorTemperatureToRGB(40000.0f), 0.0001F));
    }
}

// Behaviour no suite above covers.
UNIT_TEST_SUITE(ColorSpaceConversionScalar)
{
    TEST(ScalarConversions_AtTheBranchEdges)
    {
        struct Case { float value; float gammaToLinear; float linearToGamma; };
        const Case cases[] =
        {
            { 0.0f, 0.0f, 0.0f },
            { 1.0f, 1.0f, 1.0f },
            { -0.5f, -0.5f / 12.92f, 0.0f },
            { 0.002f, 0.002f / 12.92f, 0.002f * 12.92f },
            { 2.0f, 4.5947938f, 1.3703509f },
            { 4.0f, 21.112127f, 1.8778618f },
        };
        for (const Case& c : cases)
        {
            CHECK_CLOSE(c.gammaToLinear, GammaToLinearSpace(c.value), 0.00001f);
            CHECK_CLOSE(c.linearToGamma, LinearToGammaSpace(c.value), 0.00001f);
        }
        CHECK(IsNAN(GammaToLinearSpace(std::numeric_limits<float>::quiet_NaN())));
        CHECK(IsNAN(LinearToGammaSpace(std::numeric_limits<float>::quiet_NaN())));
    }

    TEST(ColorConversions_LeaveAlphaAlone)
    {
        const ColorRGBAf linear = GammaToLinearSpace(ColorRGBAf(1.0f, 0.0f, 0.5f, 0.5f));
        CHECK_EQUAL(0.5f, linear.a);
        CHECK_EQUAL(1.0f, linear.r);
        const ColorRGBAf gamma = LinearToGammaSpace(ColorRGBAf(1.0f, 0.0f, 0.5f, 0.25f));
        CHECK_EQUAL(0.25f, gamma.a);
        CHECK_EQUAL(0.0f, gamma.g);
    }

    TEST(CorrelatedColorTemperatureToRGB_ClampsTheTemperature)
    {
        CHECK(CompareApproximately(CorrelatedColorTemperatureToRGB(1000.0f), CorrelatedColorTemperatureToRGB(500.0f), 0.0f));
        CHECK(CompareApproximately(CorrelatedColorTemperatureToRGB(40000.0f), CorrelatedColorTemperatureToRGB(50000.0f), 0.0f));
    }
}
