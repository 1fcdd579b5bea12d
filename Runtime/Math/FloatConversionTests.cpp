#include "Runtime/Math/FloatConversion.h"

#include "Runtime/Testing/Testing.h"

#include <cfloat>

namespace
{
    uint32_t FloatToUInt(float value)
    {
        return FloatAsBits(value);
    }

    bool IsNaNByBits(float value)
    {
        const uint32_t bits = FloatToUInt(value);
        return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
    }

    // Kept from being folded at compile time.
    float RuntimeZero()
    {
        volatile float zero = 0.0f;
        return zero;
    }

    // A conversion pair that only moves bits: no rounding and no special values.
    float HalfToFloatByShifts(uint16_t half)
    {
        const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
        const uint32_t exponent = ((half >> 10) & 0x1Fu) + 112;
        const uint32_t mantissa = static_cast<uint32_t>(half & 0x03FFu) << 13;
        return BitsAsFloat(sign | (exponent << 23) | mantissa);
    }

    uint16_t FloatToHalfByShifts(float value)
    {
        const uint32_t bits = FloatToUInt(value);
        const uint32_t sign = (bits >> 16) & 0x8000u;
        const uint32_t exponent = (((bits & 0x7F800000u) - 0x38000000u) >> 13) & 0x7C00u;
        const uint32_t mantissa = (bits >> 13) & 0x03FFu;
        return static_cast<uint16_t>(sign | exponent | mantissa);
    }
}

UNIT_TEST_SUITE(FloatConversion)
{
    TEST(NANTests)
    {
        const float nans[] =
        {
            RuntimeZero() / RuntimeZero(),
            std::numeric_limits<float>::quiet_NaN(),
            std::numeric_limits<float>::signaling_NaN(),
            BitsAsFloat(0xFFC00000u),
            BitsAsFloat(0x7F800001u),
        };
        for (float value : nans)
        {
            CHECK_EQUAL(IsNaNByBits(value), IsNAN(value));
            CHECK_EQUAL(true, IsNAN(value));
        }
    }

    struct NextTowardCase
    {
        float expected;
        float from;
        float to;
    };

    const float kInf = std::numeric_limits<float>::infinity();
    const float kDenorm = BitsAsFloat(0x00000001u);

    void TestNextTowardTestCases(Testing::TestCaseEmitter<NextTowardCase>& emitter)
    {
        const struct
        {
            const char* name;
            NextTowardCase argument;
        } cases[] = {
            { "inf towards inf does not change", { kInf, kInf, kInf } },
            { "-inf towards -inf does not change", { -kInf, -kInf, -kInf } },
            { "inf-1ulps towards inf results in inf", { kInf, FLT_MAX, kInf } },
            { "-inf+1ulps towards -inf results in -inf", { -kInf, -FLT_MAX, -kInf } },
            { "inf towards 0 results in inf-1ulps", { FLT_MAX, kInf, 0.0f } },
            { "-inf towards 0 results in -inf+1ulps", { -FLT_MAX, -kInf, 0.0f } },
            { "0 towards 0 does not change", { 0.0f, 0.0f, 0.0f } },
            { "0 towards -0 does not change", { 0.0f, 0.0f, -0.0f } },
            { "-0 towards 0 does not change", { -0.0f, -0.0f, 0.0f } },
            { "-0 towards -0 does not change", { -0.0f, -0.0f, -0.0f } },
            { "0 towards 1 results in 1ulps", { kDenorm, 0.0f, 1.0f } },
            { "0 towards -1 results in -1ulps", { -kDenorm, 0.0f, -1.0f } },
            { "-0 towards 1 results in 1ulps", { kDenorm, -0.0f, 1.0f } },
            { "-0 towards -1 results in -1ulps", { -kDenorm, -0.0f, -1.0f } },
            { "2 towards 4 results in 2+1ulps", { BitsAsFloat(0x40000001u), 2.0f, 4.0f } },
            { "2 towards -4 results in 2-1ulps", { BitsAsFloat(0x3FFFFFFFu), 2.0f, -4.0f } },
            { "-2 towards 4 results in -2+1ulps", { BitsAsFloat(0xBFFFFFFFu), -2.0f, 4.0f } },
            { "-2 towards -4 results in -2-1ulps", { BitsAsFloat(0xC0000001u), -2.0f, -4.0f } },
        };
        for (const auto& testCase : cases)
            emitter.WithName(testCase.name).WithValues(testCase.argument);
    }

    PARAMETRIC_TEST(TestNextTowardTest, TestNextTowardTestCases, NextTowardCase c)
    {
        CHECK_EQUAL(c.expected, NextToward(c.from, c.to));
    }

    TEST(FloatConversionTests_FloatToHalf)
    {
        int fastConvFailCount = 0;
        for (uint32_t sign = 0; sign < 2; ++sign)
            for (uint32_t exponent = 0; exponent < 32; ++exponent)
                for (uint32_t mantissa = 0; mantissa < 1024; ++mantissa)
                {
                    const uint16_t h = static_cast<uint16_t>((sign << 15) | (exponent << 10) | mantissa);
                    const float f = HalfToFloat(h);
                    uint16_t conv;
                    FloatToHalfConverter::Convert(f, conv);
                    if (IsHalfNaN(h))
                    {
                        CHECK(IsHalfNaN(conv));
                        CHECK_EQUAL(h & 0x0200, conv & 0x0200);
                    }
                    else
                    {
                        CHECK_EQUAL(h, conv);
                    }

                    if (FloatToHalfByShifts(HalfToFloatByShifts(h)) != h)
                        ++fastConvFailCount;
                }
        CHECK(fastConvFailCount <= 7);
    }

    struct FloatToHalfCase
    {
        uint16_t expected;
        uint32_t floatBits;
    };

    void TestFloatToHalfTestCases(Testing::TestCaseEmitter<FloatToHalfCase>& emitter)
    {
        const struct
        {
            const char* name;
            FloatToHalfCase argument;
        } cases[] = {
            { "DenormMinRounding025DoesNotRound", { 0x0000, 0x32800000u } },
            { "DenormMinRounding050Rounds", { 0x0001, 0x33000000u } },
            { "DenormMinRounding100DoesNotRound", { 0x0001, 0x33800000u } },
            { "DenormMinRounding150Rounds", { 0x0002, 0x33C00000u } },
            { "DenormMinRoundingNeg025DoesNotRound", { 0x8000, 0xB2800000u } },
            { "DenormMinRoundingNeg050Rounds", { 0x8001, 0xB3000000u } },
            { "DenormMinRoundingNeg100DoesNotRound", { 0x8001, 0xB3800000u } },
            { "DenormMinRoundingNeg150Rounds", { 0x8002, 0xB3C00000u } },
            { "HalfEpsilonAfter1Div256RoundsUp", { 0x1C01, FloatToUInt(1.0f / 256.0f + 1.0f / 524288.0f) } },
            { "EpsilonAfter1Div256DoesNotRoundUp", { 0x1C01, FloatToUInt(1.0f / 256.0f + 1.0f / 262144.0f) } },
            { "HalfEpsilonAfter1RoundsUp", { 0x3C01, FloatToUInt(1.0f + 1.0f / 2048.0f) } },
            { "EpsilonAfter1DoesNotRoundUp", { 0x3C01, FloatToUInt(1.0f + 1.0f / 1024.0f) } },
            { "HalfEpsilonAfter32RoundsUp", { 0x5001, FloatToUInt(32.015625f) } },
            { "EpsilonAfter32DoesNotRoundUp", { 0x5001, FloatToUInt(32.03125f) } },
            { "HalfEpsilonAfter32768RoundsUp", { 0x7801, FloatToUInt(32784.0f) } },
            { "EpsilonAfter32768DoesNotRoundUp", { 0x7801, FloatToUInt(32800.0f) } },
            { "HalfEpsilonAfterNeg1Div256RoundsUp", { 0x9C01, FloatToUInt(-(1.0f / 256.0f + 1.0f / 524288.0f)) } },
            { "EpsilonAfterNeg1Div256DoesNotRoundUp", { 0x9C01, FloatToUInt(-(1.0f / 256.0f + 1.0f / 262144.0f)) } },
            { "HalfEpsilonAfterNeg1RoundsUp", { 0xBC01, FloatToUInt(-(1.0f + 1.0f / 2048.0f)) } },
            { "EpsilonAfterNeg1DoesNotRoundUp", { 0xBC01, FloatToUInt(-(1.0f + 1.0f / 1024.0f)) } },
            { "HalfEpsilonAfterNeg32RoundsUp", { 0xD001, FloatToUInt(-32.015625f) } },
            { "EpsilonAfterNeg32DoesNotRoundUp", { 0xD001, FloatToUInt(-32.03125f) } },
            { "HalfEpsilonAfterNeg32768RoundsUp", { 0xF801, FloatToUInt(-32784.0f) } },
            { "EpsilonAfterNeg32768DoesNotRoundUp", { 0xF801, FloatToUInt(-32800.0f) } },
            { "MaxVal", { 0x7BFF, FloatToUInt(65504.0f) } },
            { "MaxValRounds", { 0x7BFF, FloatToUInt(65519.0f) } },
            { "MaxValNeg", { 0xFBFF, FloatToUInt(-65504.0f) } },
            { "MaxValNegRounds", { 0xFBFF, FloatToUInt(-65519.0f) } },
            { "OutOfRangeBecomesInf1", { 0x7C00, FloatToUInt(65520.0f) } },
            { "OutOfRangeBecomesInf2", { 0xFC00, FloatToUInt(-65520.0f) } },
            { "OutOfRangeBecomesInf3", { 0x7C00, FloatToUInt(2000000.0f) } },
            { "OutOfRangeBecomesInf4", { 0xFC00, FloatToUInt(-2000000.0f) } },
            { "OutOfRangeBecomesInf5", { 0x7C00, FloatToUInt(2e11f) } },
            { "OutOfRangeBecomesInf6", { 0xFC00, FloatToUInt(-2e11f) } },
            { "ZeroPreservesSign", { 0x0000, FloatToUInt(0.0f) } },
            { "ZeroPreservesSignNeg", { 0x8000, FloatToUInt(-0.0f) } },
            { "InfPreservesSign", { 0x7C00, 0x7F800000u } },
            { "InfPreservesSignNeg", { 0xFC00, 0xFF800000u } },
            { "NaNRemainsNaN1", { 0x7D00, 0x7F800001u } },
            { "NaNRemainsNaN2", { 0xFD00, 0xFF800001u } },
            { "NaNRemainsNaN3", { 0x7D00, 0x7F800010u } },
            { "NaNRemainsNaN4", { 0xFD00, 0xFF800010u } },
            { "NaNRemainsNaN5", { 0x7D00, 0x7F800100u } },
            { "NaNRemainsNaN6", { 0xFD00, 0xFF800100u } },
            { "NaNPreservesPayload1", { 0x7D08, 0x7F810000u } },
            { "NaNPreservesPayload2", { 0xFD08, 0xFF810000u } },
            { "NaNPreservesQuietFlag1", { 0x7F00, 0x7FC00001u } },
            { "NaNPreservesQuietFlag2", { 0xFF00, 0xFFC00001u } },
        };
        for (const auto& testCase : cases)
            emitter.WithName(testCase.name).WithValues(testCase.argument);
    }

    PARAMETRIC_TEST(TestFloatToHalfTest, TestFloatToHalfTestCases, FloatToHalfCase c)
    {
        CHECK_EQUAL(c.expected, FloatToHalfConverter::ConvertBits(c.floatBits));
    }

    TEST(FloatConversionTests_IsFinite)
    {
        const float finite[] = { 0.0f, -0.0f, 1.0f, -1.0f, FLT_MAX, -FLT_MAX, FLT_MIN, BitsAsFloat(0x00000001u), 12345.678f };
        for (float value : finite)
            CHECK(IsFinite(value));

        const float notFinite[] =
        {
            std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::quiet_NaN(),
            -std::numeric_limits<float>::quiet_NaN(),
            std::numeric_limits<float>::signaling_NaN(),
            BitsAsFloat(0x7F800001u),
            BitsAsFloat(0xFFFFFFFFu),
            BitsAsFloat(0x7FFFFFFFu),
            RuntimeZero() / RuntimeZero(),
        };
        for (float value : notFinite)
            CHECK(!IsFinite(value));
    }

    TEST(FloatConversionTests_SignOrZero)
    {
        struct Case
        {
            int expected;
            float value;
        };
        const Case cases[] =
        {
            { 1, 1.0f }, { 1, 0.5f }, { 1, FLT_MAX }, { 1, std::numeric_limits<float>::infinity() }, { 1, BitsAsFloat(0x00000001u) },
            { 0, 0.0f }, { 0, -0.0f },
            { -1, -1.0f }, { -1, -0.5f }, { -1, -FLT_MAX }, { -1, -std::numeric_limits<float>::infinity() }, { -1, BitsAsFloat(0x80000001u) },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, SignOrZero(c.value));
    }

    TEST(FloatByteConversionTest)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();

        struct UnsignedCase
        {
            int expected;
            float value;
        };
        const UnsignedCase unsignedCases[] =
        {
            { 0, -1.0f }, { 0, 0.0f }, { 0, 0.001f }, { 127, 0.498f }, { 128, 0.5f }, { 255, 0.999f }, { 255, 1.0f }, { 255, 2.0f }, { 255, inf },
        };
        for (const UnsignedCase& c : unsignedCases)
            CHECK_EQUAL(c.expected, NormalizedFloatToByte(c.value));

        bool everyByteRoundTrips = true;
        for (int b = 0; b < 256; ++b)
            everyByteRoundTrips = everyByteRoundTrips && NormalizedFloatToByte(b / 255.0f) == b;
        CHECK(everyByteRoundTrips);
        CHECK(NormalizedFloatToByte(nan) == 0);

        struct SignedCase
        {
            int expected;
            float value;
        };
        const SignedCase signedCases[] =
        {
            { -127, -inf }, { -127, -2.0f }, { -127, -1.0f }, { -65, -0.51f }, { 0, -0.001f }, { 0, 0.0f }, { 80, 0.63f }, { 127, 1.0f }, { 127, 2.0f }, { 127, inf },
        };
        for (const SignedCase& c : signedCases)
            CHECK_EQUAL(c.expected, NormalizedFloatToSignedByte(c.value));

        bool everySignedByteRoundTrips = true;
        for (int s = -127; s <= 127; ++s)
            everySignedByteRoundTrips = everySignedByteRoundTrips && NormalizedFloatToSignedByte(s / 127.0f) == s;
        CHECK(everySignedByteRoundTrips);
        CHECK(NormalizedFloatToSignedByte(nan) == 0);
        CHECK(NormalizedFloatToSignedByte(0.25f) < NormalizedFloatToSignedByte(0.75f));
    }

    TEST(ByteToNormalizedHalfConversionTest)
    {
        int mismatches = 0;
        for (int b = 0; b < 256; ++b)
        {
            uint16_t half;
            FloatToHalfConverter::Convert(b / 255.0f, half);
            if (half != g_ByteToNormalizedHalf[b])
                ++mismatches;
        }
        CHECK_EQUAL(0, mismatches);
    }

    TEST(SignedByteToNormalizedHalfConversionTest)
    {
        int mismatches = 0;
        for (int s = -128; s <= 127; ++s)
        {
            uint16_t half;
            FloatToHalfConverter::Convert(s * 0.007874016f, half);
            if (half != g_SignedByteToNormalizedHalf[s & 0xFF])
                ++mismatches;
        }
        CHECK_EQUAL(0, mismatches);
    }

    TEST(FloatConversion_DeltaAngleRad)
    {
        CHECK(DeltaAngleRad(0.0f, 0.0f) == 0.0f);
        CHECK(DeltaAngleRad(1.0f, 1.0f) == 0.0f);
        CHECK(DeltaAngleRad(0.0f, 1.0f) > 0.0f);
        CHECK(DeltaAngleRad(1.0f, 0.0f) < 0.0f);
        CHECK(Abs(DeltaAngleRad(0.0f, 10.0f)) <= kPI);
        CHECK(Abs(DeltaAngleRad(-10.0f, 10.0f)) <= kPI);

        CHECK_CLOSE(BitsAsFloat(0x3FC90FDBu), DeltaAngleRad(0.0f, 0.5f * kPI), 0.00001f);
        CHECK_CLOSE(BitsAsFloat(0xBFC90FDBu), DeltaAngleRad(0.0f, 1.5f * kPI), 0.00001f);
    }

    TEST(FloatConversion_Repeat)
    {
        CHECK(Repeat(5.5f, 2.0f) >= 0.0f);
        CHECK(Repeat(5.5f, 2.0f) < 2.0f);
        CHECK(Repeat(-5.5f, 2.0f) >= 0.0f);
        CHECK(Repeat(-5.5f, 2.0f) < 2.0f);
        CHECK(Repeat(0.0f, 1.0f) == 0.0f);
        CHECK(Repeat(1.0f, 1.0f) == 0.0f);
        CHECK(Repeat(2.5f, 2.5f) == 0.0f);

        struct Case
        {
            float expected;
            float t;
            float length;
        };
        const Case cases[] =
        {
            { BitsAsFloat(0x3E0F5BE6u), 5.14f, 5.0f },
            { 3.0f, 8.0f, 5.0f },
            { -2.0f, 1.0f, -3.0f },
            { -3.0f, -3.0f, -5.0f },
            { 2.0f, -3.0f, 5.0f },
            { 0.0f, 10.0f, 5.0f },
            { 0.0f, -10.0f, 5.0f },
            { 1.0f, -9.0f, 5.0f },
            { 0.0f, 0.0f, 7.0f },
            { 29.0f, 129.0f, 50.0f },
        };
        for (const Case& c : cases)
            CHECK_CLOSE(c.expected, Repeat(c.t, c.length), 0.00001f);
    }

    TEST(FloatMax3_ReturnsMaxValue)
    {
        CHECK(FloatMax3(1.0f, 2.0f, 3.0f) == 3.0f);
        CHECK(FloatMax3(3.0f, 2.0f, 1.0f) == 3.0f);
        CHECK(FloatMax3(-1.0f, -3.0f, -2.0f) == -1.0f);
    }
}

UNIT_TEST_SUITE(HalfConversionTable)
{
    TEST(ExponentTable_HoldsBaseAndShiftPerExponentRange)
    {
        int mismatches = 0;
        for (int index = 0; index < 256; ++index)
        {
            const int e = index - 127;
            int base, shift;
            if (e < -25) { base = 0; shift = 24; }
            else if (e < -14) { base = 1024 >> (112 - index); shift = 125 - index; }
            else if (e <= 15) { base = (e + 15) << 11; shift = 12; }
            else if (e <= 127) { base = 0xF800; shift = 24; }
            else { base = 0xF800; shift = 12; }

            const FloatToHalfConverter::ExponentEntry& entry = FloatToHalfConverter::m_ExponentTable[index];
            if (entry.base != base || entry.shift != shift)
                ++mismatches;
        }
        CHECK_EQUAL(0, mismatches);
    }

    TEST(ConvertBits_RoundsHalfAwayFromZero_AndKeepsZerosInfinitiesAndNaNs)
    {
        struct Case
        {
            uint32_t floatBits;
            uint16_t expected;
        };
        const Case cases[] =
        {
            { 0x00000000u, 0x0000 },  // +0
            { 0x80000000u, 0x8000 },  // -0
            { 0x7F800000u, 0x7C00 },  // +infinity
            { 0xFF800000u, 0xFC00 },  // -infinity
            { 0x47800000u, 0x7C00 },  // 2^16
            { 0xC7800000u, 0xFC00 },  // -2^16
            { 0x7F7FFFFFu, 0x7C00 },  // the largest float
            { 0x3F800000u, 0x3C00 },  // 1
            { 0x477FE000u, 0x7BFF },  // 65504, the largest half
            { 0x33800000u, 0x0001 },  // 2^-24, the smallest half subnormal
            { 0x33000000u, 0x0001 },  // 2^-25 rounds up
            { 0x32FFFFFFu, 0x0000 },  // below 2^-25: signed zero
            { 0xB2FFFFFFu, 0x8000 },
            { 0x38800000u, 0x0400 },  // 2^-14, the smallest normal half
            { 0x7F800001u, 0x7D00 },  // NaN with only low mantissa bits stays NaN
            { 0xFF800001u, 0xFD00 },
            { 0x7F810000u, 0x7D08 },  // the top mantissa bits are kept
            { 0x7FC00001u, 0x7F00 },  // the quiet flag is kept
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, FloatToHalfConverter::ConvertBits(c.floatBits));
    }

    TEST(Convert_OfAFloat_EqualsConvertBitsOfItsBits)
    {
        const float values[] = { 0.1f, -3.75f, 65519.0f, 65520.0f, 1e-6f, -1e-8f };
        for (float value : values)
        {
            uint16_t half;
            FloatToHalfConverter::Convert(value, half);
            CHECK_EQUAL(FloatToHalfConverter::ConvertBits(FloatAsBits(value)), half);
        }
    }
}

UNIT_TEST_SUITE(MathScalarFunctions)
{
    TEST(Abs_OfNegativeZeroAndNaN_ComesBackUnchanged)
    {
        CHECK_EQUAL(0x80000000u, FloatAsBits(Abs(-0.0f)));
        CHECK_EQUAL(0xFFC00000u, FloatAsBits(Abs(BitsAsFloat(0xFFC00000u))));
        CHECK_EQUAL(2.5f, Abs(-2.5f));
    }

    TEST(Abs_OfTheMostNegativeInt_StaysItself)
    {
        CHECK_EQUAL(std::numeric_limits<int>::min(), Abs(std::numeric_limits<int>::min()));
        CHECK_EQUAL(7, Abs(-7));
    }

    TEST(Sign_OfZerosAndNaN_IsZero)
    {
        CHECK_EQUAL(0.0f, math::sign(-0.0f));
        CHECK_EQUAL(0.0f, math::sign(0.0f));
        CHECK_EQUAL(0.0f, math::sign(std::numeric_limits<float>::quiet_NaN()));
        CHECK_EQUAL(-1.0f, math::sign(-3.0f));
        CHECK_EQUAL(1.0f, math::sign(1e-30f));
        CHECK_EQUAL(-1, math::sign(-5));
        CHECK_EQUAL(0, math::sign(0));
        CHECK_EQUAL(1, math::sign(5));
    }

    TEST(NextToward_StepsOneRepresentableFloat)
    {
        CHECK_EQUAL(0x3F800001u, FloatAsBits(NextToward(1.0f, 2.0f)));
        CHECK_EQUAL(0x3F7FFFFFu, FloatAsBits(NextToward(1.0f, 0.0f)));
        CHECK_EQUAL(0x7F7FFFFFu, FloatAsBits(NextToward(std::numeric_limits<float>::infinity(), 0.0f)));
        CHECK_EQUAL(0x80000001u, FloatAsBits(NextToward(0.0f, -1.0f)));
    }
}
