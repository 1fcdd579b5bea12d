#include "Runtime/Math/Color.h"

#include "Runtime/Testing/Testing.h"

namespace
{
    ColorRGBA32 Pattern(int n)
    {
        return ColorRGBA32(uint8_t(n), uint8_t(n + 1), uint8_t(n + 2), uint8_t(n + 3));
    }

    void TestMultiplyColorRGBA32(const ColorRGBA32& a, const ColorRGBA32& b, int tolerance)
    {
        const ColorRGBA32 res = a * b;
        CHECK_CLOSE((a.r * b.r) / 255, int(res.r), tolerance);
        CHECK_CLOSE((a.g * b.g) / 255, int(res.g), tolerance);
        CHECK_CLOSE((a.b * b.b) / 255, int(res.b), tolerance);
        CHECK_CLOSE((a.a * b.a) / 255, int(res.a), tolerance);
    }
}

UNIT_TEST_SUITE(Color)
{
    TEST(Multiplication_ForColor_ReturnsExpectedResult)
    {
        const ColorRGBA32 black(0, 0, 0, 0);
        const ColorRGBA32 white(255, 255, 255, 255);
        for (int n = 0; n <= 252; n += 4)
        {
            TestMultiplyColorRGBA32(black, Pattern(n), 0);
            TestMultiplyColorRGBA32(Pattern(n), black, 0);
            TestMultiplyColorRGBA32(Pattern(n), white, 0);
            TestMultiplyColorRGBA32(white, Pattern(n), 0);
        }
        for (int i = 0; i <= 252; i += 4)
        {
            for (int j = i; j <= 252; j += 4)
                TestMultiplyColorRGBA32(Pattern(j), Pattern(i), 1);
        }
    }

    TEST(Addition_ForColor_ReturnsExpectedResult)
    {
        ColorRGBA32 res = ColorRGBA32(200, 200, 50, 100) + ColorRGBA32(100, 50, 50, 100);
        CHECK(res == ColorRGBA32(255, 250, 100, 200));
        res = ColorRGBA32(255, 200, 128, 1) + ColorRGBA32(1, 100, 128, 255);
        CHECK(res == ColorRGBA32(255, 255, 255, 255));
    }

    TEST(MultiplyWithScalar_ForColor_ReturnsExpectedResult)
    {
        const ColorRGBA32 c(100, 150, 255, 150);
        ColorRGBA32 res = c * 1;
        CHECK(ColorRGBA32(0, 0, 0, 0) == res);
        res = c * 21;
        CHECK(ColorRGBA32(8, 12, 20, 12) == res);
        res = c * 151;
        CHECK(ColorRGBA32(58, 88, 150, 88) == res);
        res = c * 256;
        CHECK(ColorRGBA32(100, 150, 255, 150) == res);
    }

    TEST(Lerp_ForColor_ReturnsExpectedResult)
    {
        const ColorRGBA32 from(100, 150, 255, 0);
        const ColorRGBA32 to(200, 100, 0, 255);
        ColorRGBA32 res = Lerp(from, to, 0);
        CHECK(ColorRGBA32(100, 150, 255, 0) == res);
        res = Lerp(from, to, 90);
        CHECK(ColorRGBA32(135, 132, 165, 89) == res);
        res = Lerp(from, to, 200);
        CHECK(ColorRGBA32(178, 110, 55, 199) == res);
        res = Lerp(from, to, 255);
        CHECK(ColorRGBA32(199, 100, 0, 254) == res);
    }
}

// Behaviour no suite above covers.
UNIT_TEST_SUITE(ColorOperations)
{
    TEST(Set_ClampsAndRoundsEachChannel)
    {
        ColorRGBA32 c;
        c.Set(ColorRGBAf(1.5f, -0.2f, 0.5f, 1.0f));
        CHECK(ColorRGBA32(255, 0, 128, 255) == c);
        c.Set(ColorRGBAf(std::numeric_limits<float>::quiet_NaN(), 0.001f, 0.002f, 1.0f / 255.0f));
        CHECK(ColorRGBA32(0, 0, 1, 1) == c);
    }

    TEST(Word_IsLittleEndianRGBA)
    {
        CHECK_EQUAL(0xFF0000FFu, ColorRGBA32(255, 0, 0, 255).GetUInt32());
        CHECK_EQUAL(0xFFFFFFFFu, ColorRGBA32(255, 255, 255, 255).GetUInt32());
        CHECK(ColorRGBA32(1, 2, 3, 4) == ColorRGBA32::FromUInt32(0x04030201u));
    }

    TEST(Multiplication_ByWhiteKeepsAndByZeroClears)
    {
        for (int n = 0; n < 256; n += 5)
        {
            const ColorRGBA32 c(uint8_t(n), uint8_t(255 - n), uint8_t(n / 2), uint8_t(n / 3));
            CHECK(c == c * ColorRGBA32(255, 255, 255, 255));
            CHECK(ColorRGBA32(0, 0, 0, 0) == c * ColorRGBA32(0, 0, 0, 0));
        }
    }

    TEST(FloatColor_ArithmeticIsPerChannel)
    {
        const ColorRGBAf a(1, 2, 3, 4), b(0.5f, 0.25f, 2, -1);
        CHECK(ColorRGBAf(1.5f, 2.25f, 5, 3) == a + b);
        CHECK(ColorRGBAf(0.5f, 1.75f, 1, 5) == a - b);
        CHECK(ColorRGBAf(0.5f, 0.5f, 6, -4) == a * b);
        CHECK(ColorRGBAf(2, 4, 6, 8) == a * 2.0f);
        CHECK(ColorRGBAf(0.5f, 1, 1.5f, 2) == a / 2.0f);
        CHECK(ColorRGBAf(0.75f, 1.125f, 2.5f, 1.5f) == Lerp(a, b, 0.5f));
        CHECK(ColorRGBAf(0, -1.5f, 1, -6) == Lerp(a, b, 2.0f));
    }

    TEST(CompareApproximately_IncludesTheEpsilonAndFailsOnNaN)
    {
        CHECK(CompareApproximately(ColorRGBAf(0, 0, 0, 0), ColorRGBAf(0, 0, 0.5f, 0), 0.5f));
        CHECK(!CompareApproximately(ColorRGBAf(0, 0, 0, 0), ColorRGBAf(0, 0, 0.51f, 0), 0.5f));
        CHECK(!CompareApproximately(ColorRGBAf(0, 0, 0, std::numeric_limits<float>::quiet_NaN()), ColorRGBAf(0, 0, 0, 0), 1.0f));
    }
}
