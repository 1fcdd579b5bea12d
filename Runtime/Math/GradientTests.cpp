#include "Runtime/Math/Gradient.h"

#include "Runtime/Math/TransferTestDoubles.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    ColorRGBA32 FirstPixel(const math::pix4& pixels)
    {
        return ColorRGBA32::FromUInt32(static_cast<uint32_t>(_mm_cvtsi128_si32(pixels.p)));
    }

    ColorRGBA32 Pixel(const math::pix4& pixels, int lane)
    {
        alignas(16) uint32_t words[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(words), pixels.p);
        return ColorRGBA32::FromUInt32(words[lane]);
    }

    ColorRGBAf FirstColor(const math::floatNx4& c)
    {
        return ColorRGBAf(math::extract(c.x, 0), math::extract(c.y, 0), math::extract(c.z, 0), math::extract(c.w, 0));
    }

    // The five-colour, three-alpha gradient of the evaluation tests.
    void SetEvaluationKeys(Gradient& gradient, const ColorRGBAf* colors, const float* alphas)
    {
        static const uint16_t kColorTimes[5] = { 0, 16577, 37394, 52814, 65535 };
        static const uint16_t kAlphaTimes[3] = { 0, 32768, 65535 };
        gradient.m_NumColorKeys = 5;
        gradient.m_NumAlphaKeys = 3;
        for (int i = 0; i < 5; ++i)
        {
            gradient.m_Keys[i] = ColorRGBAf(colors[i].r, colors[i].g, colors[i].b, alphas[i]);
            gradient.m_ColorTimes[i] = kColorTimes[i];
        }
        for (int i = 0; i < 3; ++i)
            gradient.m_AlphaTimes[i] = kAlphaTimes[i];
    }

    void SetKeyEntries(Gradient& gradient, int colorCount, int alphaCount, const float (*keys)[4], const uint16_t* colorTimes, const uint16_t* alphaTimes)
    {
        gradient.m_NumColorKeys = static_cast<uint8_t>(colorCount);
        gradient.m_NumAlphaKeys = static_cast<uint8_t>(alphaCount);
        for (int i = 0; i < 8; ++i)
        {
            gradient.m_Keys[i] = ColorRGBAf(keys[i][0], keys[i][1], keys[i][2], keys[i][3]);
            gradient.m_ColorTimes[i] = colorTimes[i];
            gradient.m_AlphaTimes[i] = alphaTimes[i];
        }
    }
}

UNIT_TEST_SUITE(Gradient)
{
    TEST(GetNumAlphaKeys_ForNewGradient_ReturnsTwoKeys)
    {
        Gradient gradient;
        CHECK_EQUAL(2, gradient.m_NumAlphaKeys);
    }

    TEST(GetNumColorKeys_ForNewGradient_ReturnsTwoKeys)
    {
        Gradient gradient;
        CHECK_EQUAL(2, gradient.m_NumColorKeys);
    }

    TEST(SetColorKeys_WithMultipleKeys_SortsThemBasedOnTime)
    {
        Gradient gradient;
        const Gradient::ColorKey keys[] =
        {
            Gradient::ColorKey(ColorRGBAf(0, 0, 0, 0), 0.2f),
            Gradient::ColorKey(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), 0.7f),
            Gradient::ColorKey(ColorRGBAf(1, 1, 1, 1), 0.5f),
            Gradient::ColorKey(ColorRGBAf(2, 2, 2, 1), 0.6f),
        };
        gradient.SetColorKeys(keys, 4);
        CHECK_EQUAL(0.0f, gradient.m_Keys[0].r);
        CHECK_CLOSE(0.2f, gradient.m_ColorTimes[0] / 65535.0f, 0.01f);
        CHECK_EQUAL(1.0f, gradient.m_Keys[1].r);
        CHECK_CLOSE(0.5f, gradient.m_ColorTimes[1] / 65535.0f, 0.01f);
        CHECK_EQUAL(2.0f, gradient.m_Keys[2].r);
        CHECK_CLOSE(0.6f, gradient.m_ColorTimes[2] / 65535.0f, 0.01f);
        CHECK_EQUAL(0.5f, gradient.m_Keys[3].r);
        CHECK_CLOSE(0.7f, gradient.m_ColorTimes[3] / 65535.0f, 0.01f);
    }

    TEST(SetAlphaKeys_WithMultipleKeys_SortsThemBasedOnTime)
    {
        Gradient gradient;
        const Gradient::AlphaKey keys[] =
        {
            Gradient::AlphaKey(0.0f, 0.2f), Gradient::AlphaKey(0.25f, 0.7f), Gradient::AlphaKey(0.5f, 0.5f), Gradient::AlphaKey(0.75f, 0.6f),
        };
        gradient.SetAlphaKeys(keys, 4);
        CHECK_CLOSE(0.0f, gradient.m_Keys[0].a, 0.01f);
        CHECK_CLOSE(0.2f, gradient.m_AlphaTimes[0] / 65535.0f, 0.01f);
        CHECK_CLOSE(0.5f, gradient.m_Keys[1].a, 0.01f);
        CHECK_CLOSE(0.5f, gradient.m_AlphaTimes[1] / 65535.0f, 0.01f);
        CHECK_CLOSE(0.75f, gradient.m_Keys[2].a, 0.01f);
        CHECK_CLOSE(0.6f, gradient.m_AlphaTimes[2] / 65535.0f, 0.01f);
        CHECK_CLOSE(0.25f, gradient.m_Keys[3].a, 0.01f);
        CHECK_CLOSE(0.7f, gradient.m_AlphaTimes[3] / 65535.0f, 0.01f);
    }

    TEST(GradientTests_GradientEvaluate)
    {
        Gradient gradient;
        const ColorRGBAf colors[5] =
        {
            ColorRGBAf(1, 0, 0), ColorRGBAf(248 / 255.0f, 1, 0), ColorRGBAf(0, 1, 73 / 255.0f), ColorRGBAf(34 / 255.0f, 0, 1), ColorRGBAf(1, 0, 230 / 255.0f)
        };
        const float alphas[5] = { 1, 0, 1, 0, 0 };
        SetEvaluationKeys(gradient, colors, alphas);

        CHECK(ColorRGBA32(0xff, 0x00, 0x00, 0xff) == gradient.Evaluate(0.0f));
        CHECK(ColorRGBA32(0xfe, 0x32, 0x00, 0xe6) == gradient.Evaluate(0.05f));
        CHECK(ColorRGBA32(0xfb, 0x97, 0x00, 0xb3) == gradient.Evaluate(0.15f));
        CHECK(ColorRGBA32(0xf8, 0xfc, 0x00, 0x80) == gradient.Evaluate(0.25f));
        CHECK(ColorRGBA32(0xac, 0xff, 0x16, 0x4d) == gradient.Evaluate(0.35f));
        CHECK(ColorRGBA32(0x5e, 0xff, 0x2d, 0x1a) == gradient.Evaluate(0.45f));
        CHECK(ColorRGBA32(0x10, 0xff, 0x44, 0x19) == gradient.Evaluate(0.55f));
        CHECK(ColorRGBA32(0x0b, 0xa9, 0x86, 0x4c) == gradient.Evaluate(0.65f));
        CHECK(ColorRGBA32(0x1a, 0x3d, 0xd4, 0x7f) == gradient.Evaluate(0.75f));
        CHECK(ColorRGBA32(0x54, 0x00, 0xf9, 0xb2) == gradient.Evaluate(0.85f));
        CHECK(ColorRGBA32(0xc6, 0x00, 0xec, 0xe5) == gradient.Evaluate(0.95f));
        CHECK(ColorRGBA32(0xff, 0x00, 0xe6, 0xff) == gradient.Evaluate(1.0f));

        OptimizedGradient optimized;
        gradient.InitializeOptimized(optimized);
        float t = 0.0f;
        for (int i = 0; i < 51; ++i, t += 0.02f)
        {
            const ColorRGBA32 expected = FirstPixel(optimized.Evaluate<kGradientModeBlend>(math::float4(t)));
            const ColorRGBA32 actual(FirstColor(gradient.EvaluateHDR<kGradientModeBlend>(math::float4(t))));
            CHECK_CLOSE(expected, actual, 2);
        }

        for (int i = 0; i < gradient.m_NumColorKeys; ++i)
        {
            const float keyTime = gradient.m_ColorTimes[i] / 65535.0f;
            CHECK_CLOSE(FirstPixel(optimized.Evaluate<kGradientModeBlend>(math::float4(keyTime))), gradient.Evaluate<kGradientModeBlend>(keyTime), 0);
        }
        for (int i = 0; i < gradient.m_NumAlphaKeys; ++i)
        {
            const float keyTime = gradient.m_AlphaTimes[i] / 65535.0f;
            CHECK_CLOSE(FirstPixel(optimized.Evaluate<kGradientModeBlend>(math::float4(keyTime))), gradient.Evaluate<kGradientModeBlend>(keyTime), 0);
        }
    }

    TEST(GradientTests_GradientEvaluateHDR)
    {
        Gradient gradient;
        const ColorRGBAf colors[5] =
        {
            ColorRGBAf(2, 1, 1.5f), ColorRGBAf(2, 20, 0.5f), ColorRGBAf(2, 1, 1.5f), ColorRGBAf(0.3f, 1, 0.5f), ColorRGBAf(0, 0, 0)
        };
        const float alphas[5] = { 1, 1, 0.5f, 0.2f, 1 };
        SetEvaluationKeys(gradient, colors, alphas);

        struct Case { float time; ColorRGBAf expected; };
        const Case cases[] =
        {
            { 0.0f, ColorRGBAf(2, 1, 1.5f, 1) },
            { 0.05f, ColorRGBAf(2, 4.755701f, 1.3023316f, 1) },
            { 0.15f, ColorRGBAf(2, 12.267102f, 0.90699464f, 1) },
            { 0.25f, ColorRGBAf(2, 19.778503f, 0.5116577f, 1) },
            { 0.35f, ColorRGBAf(2, 14.1949005f, 0.8055315f, 1) },
            { 0.45f, ColorRGBAf(2, 8.213419f, 1.1203463f, 1) },
            { 0.55f, ColorRGBAf(2, 2.2319374f, 1.4351611f, 0.95000684f) },
            { 0.65f, ColorRGBAf(1.426305f, 1, 1.1625324f, 0.8500053f) },
            { 0.75f, ColorRGBAf(0.7038051f, 1, 0.73753244f, 0.7500038f) },
            { 0.85f, ColorRGBAf(0.2318273f, 0.77275765f, 0.38637882f, 0.6500023f) },
            { 0.95f, ColorRGBAf(0.07727577f, 0.25758588f, 0.12879294f, 0.5500008f) },
            { 1.0f, ColorRGBAf(0, 0, 0, 0.5f) },
        };
        for (const Case& c : cases)
        {
            const ColorRGBAf actual = FirstColor(gradient.EvaluateHDR<kGradientModeBlend>(math::float4(c.time)));
            CHECK_CLOSE(c.expected, actual, 0.0001f);
        }
    }

    TEST(GradientTests_GradientComparisonEvaluate)
    {
        const float k32 = 32 / 255.0f, k64 = 64 / 255.0f, k96 = 96 / 255.0f, k128 = 128 / 255.0f;
        const float k144 = 144 / 255.0f, k160 = 160 / 255.0f, k192 = 192 / 255.0f;
        const uint16_t eightTimes[8] = { 0, 8192, 16384, 24576, 32768, 40960, 49152, 65535 };
        const uint16_t threeTimes[8] = { 0, 32768, 65535, 0, 0, 0, 0, 0 };
        const uint16_t unevenTimes[8] = { 0, 4096, 12288, 24576, 32768, 43008, 49152, 65535 };

        const float keys1[8][4] =
        {
            { 0, 0, 0, 1 }, { 1, 0, 0, k160 }, { 0, 1, 0, k96 }, { 0, 0, 1, k32 }, { 1, 1, 0, k32 }, { 1, 0, 1, k96 }, { 0, 1, 1, k160 }, { 1, 1, 1, 1 }
        };
        const float keys2[8][4] =
        {
            { 34 / 255.0f, 86 / 255.0f, 144 / 255.0f, 1 }, { 136 / 255.0f, 136 / 255.0f, 67 / 255.0f, 1 }, { 132 / 255.0f, 161 / 255.0f, 249 / 255.0f, 0 },
            { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }
        };
        const float keys3[8][4] =
        {
            { 0, 0, 0, k32 }, { 1, 0, 0, 1 }, { 0, 1, 0, k64 }, { 0, 0, 1, k192 }, { 1, 1, 0, k96 }, { 1, 0, 1, k160 }, { 0, 1, 1, k128 }, { 1, 1, 1, k144 }
        };

        Gradient a1, b1;
        SetKeyEntries(a1, 8, 3, keys1, eightTimes, threeTimes);
        SetKeyEntries(b1, 8, 3, keys1, eightTimes, threeTimes);
        CHECK_EQUAL(a1, b1);

        Gradient a2, b2;
        SetKeyEntries(a2, 3, 8, keys2, threeTimes, eightTimes);
        SetKeyEntries(b2, 3, 8, keys2, threeTimes, eightTimes);
        CHECK_EQUAL(a2, b2);

        Gradient a3, b3;
        SetKeyEntries(a3, 3, 8, keys3, eightTimes, unevenTimes);
        SetKeyEntries(b3, 3, 8, keys3, eightTimes, unevenTimes);
        CHECK_EQUAL(a3, b3);
    }
}

// Behaviour no suite above covers: key setting and validation, fixed mode,
// the optimized form's layout, equality details and the transfer routine.
UNIT_TEST_SUITE(GradientOperations)
{
    TEST(NewGradient_IsOpaqueWhiteEverywhere)
    {
        const Gradient gradient;
        for (float t = 0.0f; t <= 1.0f; t += 0.125f)
            CHECK(ColorRGBA32(255, 255, 255, 255) == gradient.Evaluate(t));
    }

    TEST(SetColorKeys_WithOneOrNoKeys_GivesAConstantGradient)
    {
        Gradient gradient;
        const Gradient::ColorKey one(ColorRGBAf(0.5f, 0.25f, 0, 1), 0.3f);
        gradient.SetColorKeys(&one, 1);
        CHECK_EQUAL(2, gradient.GetNumColorKeys());
        CHECK_EQUAL(0, gradient.m_ColorTimes[0]);
        CHECK_EQUAL(65535, gradient.m_ColorTimes[1]);
        CHECK(ColorRGBA32(128, 64, 0, 255) == gradient.Evaluate(0.9f));

        gradient.SetColorKeys(nullptr, 0);
        CHECK_EQUAL(2, gradient.GetNumColorKeys());
        CHECK(ColorRGBA32(128, 64, 0, 255) == gradient.Evaluate(0.1f));
    }

    TEST(SetKeys_ClampsTimesAndIgnoresKeysBeyondEight)
    {
        Gradient::ColorKey colorKeys[10];
        for (int i = 0; i < 10; ++i)
            colorKeys[i] = Gradient::ColorKey(ColorRGBAf(float(i), 0, 0, 0), i * 0.25f - 0.5f);
        const Gradient::AlphaKey alphaKeys[] = { Gradient::AlphaKey(0.5f, std::numeric_limits<float>::quiet_NaN()), Gradient::AlphaKey(1.0f, 2.0f) };
        Gradient gradient;
        gradient.SetKeys(colorKeys, 10, alphaKeys, 2);
        CHECK_EQUAL(8, gradient.GetNumColorKeys());
        CHECK_EQUAL(0, gradient.m_ColorTimes[0]);
        CHECK_EQUAL(65535, gradient.m_ColorTimes[7]);
        CHECK_EQUAL(0, gradient.m_AlphaTimes[0]);
        CHECK_EQUAL(65535, gradient.m_AlphaTimes[1]);
    }

    TEST(FixedMode_HoldsEachKeyUpToItsTime_AndTheOptimizedFormOneStepEarlier)
    {
        Gradient gradient;
        gradient.m_Mode = kGradientModeFixed;
        const ColorRGBAf colors[3] = { ColorRGBAf(1, 0, 0), ColorRGBAf(0, 1, 0), ColorRGBAf(0, 0, 1) };
        gradient.m_NumColorKeys = 3;
        for (int i = 0; i < 3; ++i)
            gradient.m_Keys[i] = ColorRGBAf(colors[i].r, colors[i].g, colors[i].b, 1);
        gradient.m_ColorTimes[0] = 0;
        gradient.m_ColorTimes[1] = 32768;
        gradient.m_ColorTimes[2] = 65535;

        const ColorRGBA32 A(255, 0, 0, 255), B(0, 255, 0, 255), C(0, 0, 255, 255);
        CHECK(A == gradient.Evaluate(0.0f));
        CHECK(B == gradient.Evaluate(0.001f));
        CHECK(B == gradient.Evaluate(32768 / 65535.0f));
        CHECK(C == gradient.Evaluate(32769 / 65535.0f));

        OptimizedGradient optimized;
        gradient.InitializeOptimized(optimized);
        const math::pix4 pixels = optimized.Evaluate<kGradientModeFixed>(math::float4(0.0f, 32766 / 65535.0f, 32767 / 65535.0f, 1.0f));
        CHECK(B == Pixel(pixels, 0));
        CHECK(B == Pixel(pixels, 1));
        CHECK(C == Pixel(pixels, 2));
        CHECK(C == Pixel(pixels, 3));
    }

    TEST(InitializeOptimized_WithSixteenDistinctTimes_ReplacesTheLastByOne)
    {
        Gradient gradient;
        gradient.m_NumColorKeys = 8;
        gradient.m_NumAlphaKeys = 8;
        for (int i = 0; i < 8; ++i)
        {
            gradient.m_ColorTimes[i] = static_cast<uint16_t>(1000 + 2000 * i);
            gradient.m_AlphaTimes[i] = static_cast<uint16_t>(2000 + 2000 * i);
        }
        OptimizedGradient optimized;
        gradient.InitializeOptimized(optimized);
        CHECK_EQUAL(16, optimized.keyCount);
        CHECK_EQUAL(1.0f, optimized.times[15]);
        CHECK_EQUAL(0.0f, optimized.inverseLengths[0]);
        for (int i = 1; i < 15; ++i)
        {
            CHECK(optimized.times[i - 1] < optimized.times[i]);
            CHECK_CLOSE(1.0f / (optimized.times[i] - optimized.times[i - 1]), optimized.inverseLengths[i], optimized.inverseLengths[i] * 0.00001f);
        }
    }

    TEST(InitializeOptimized_OfANewGradient_MergesTheKeyTimesAndAppendsTheEnd)
    {
        // The times 0 and 1 of both key lists merge; the end time 1 is
        // appended all the same.
        const Gradient gradient;
        OptimizedGradient optimized;
        gradient.InitializeOptimized(optimized);
        CHECK_EQUAL(3, optimized.keyCount);
        CHECK_EQUAL(0.0f, optimized.times[0]);
        CHECK_EQUAL(1.0f, optimized.times[1]);
        CHECK_EQUAL(1.0f, optimized.times[2]);
        const math::pix4 pixels = optimized.Evaluate<kGradientModeBlend>(math::float4(0.0f, 0.3f, 0.7f, 1.0f));
        for (int lane = 0; lane < 4; ++lane)
            CHECK(ColorRGBA32(255, 255, 255, 255) == Pixel(pixels, lane));
    }

    TEST(FourLaneEvaluation_GivesEachLaneTheScalarResult)
    {
        Gradient gradient;
        const Gradient::ColorKey colorKeys[] = { Gradient::ColorKey(ColorRGBAf(1, 0, 0), 0.1f), Gradient::ColorKey(ColorRGBAf(0, 0.5f, 1), 0.8f) };
        const Gradient::AlphaKey alphaKeys[] = { Gradient::AlphaKey(0, 0), Gradient::AlphaKey(1, 0.5f), Gradient::AlphaKey(0.2f, 1) };
        gradient.SetKeys(colorKeys, 2, alphaKeys, 3);
        const float times[4] = { -1.0f, 0.33f, 0.5f, 2.0f };
        const math::pix4 pixels = gradient.Evaluate<kGradientModeBlend>(math::float4(times[0], times[1], times[2], times[3]));
        const math::floatNx4 colors = gradient.EvaluateHDR<kGradientModeFixed>(math::float4(times[0], times[1], times[2], times[3]));
        for (int lane = 0; lane < 4; ++lane)
        {
            CHECK(gradient.Evaluate<kGradientModeBlend>(times[lane]) == Pixel(pixels, lane));
            gradient.m_Mode = kGradientModeFixed;
            const ColorRGBAf fixed = gradient.EvaluateHDR(times[lane]);
            gradient.m_Mode = kGradientModeBlend;
            CHECK_EQUAL(fixed.g, math::extract(colors.y, lane));
            CHECK_EQUAL(fixed.a, math::extract(colors.w, lane));
        }
    }

    TEST(Equality_ComparesOnlyTheKeysInUse)
    {
        Gradient a, b;
        b.m_Keys[5] = ColorRGBAf(3, 3, 3, 3);
        b.m_ColorTimes[5] = 77;
        CHECK(a == b);

        a.m_NumColorKeys = 5;
        b.m_NumColorKeys = 5;
        b.m_Keys[3].a = 0.5f;  // no alpha key uses it, yet it is compared
        CHECK(a != b);

        Gradient c, d;
        d.m_Keys[0].r = -0.0f;
        c.m_Keys[0].r = 0.0f;
        CHECK(c != d);
    }

    TEST(Transfer_WritesTheVersion2Layout)
    {
        Gradient gradient;
        transfer_test::TreeRecorder recorder;
        recorder.TransferRoot(gradient);
        const auto& nodes = recorder.m_Nodes;
        CHECK_EQUAL(2, nodes[0].version);
        CHECK_EQUAL(std::string("Gradient"), nodes[0].type);
        // Each key is a colour node with its flag and four float fields;
        // every member is hidden in the editor.
        CHECK_EQUAL(std::string("key0"), nodes[1].name);
        CHECK_EQUAL(std::string("ColorRGBA"), nodes[1].type);
        CHECK_EQUAL(kColorTransferMetaFlag | kHideInEditorMask, nodes[1].metaFlags);
        CHECK_EQUAL(std::string("r"), nodes[2].name);
        CHECK_EQUAL(std::string("float"), nodes[2].type);
        CHECK_EQUAL(std::string("key7"), nodes[36].name);
        CHECK_EQUAL(std::string("ctime0"), nodes[41].name);
        CHECK_EQUAL(std::string("UInt16"), nodes[41].type);
        CHECK_EQUAL(std::string("atime7"), nodes[56].name);
        CHECK_EQUAL(std::string("m_Mode"), nodes[57].name);
        CHECK_EQUAL(std::string("int"), nodes[57].type);
        CHECK_EQUAL(std::string("m_NumColorKeys"), nodes[58].name);
        CHECK_EQUAL(std::string("UInt8"), nodes[58].type);
        CHECK_EQUAL(std::string("m_NumAlphaKeys"), nodes[59].name);
        CHECK_EQUAL(int(kHideInEditorMask), nodes[59].metaFlags);
        CHECK_EQUAL(60u, nodes.size());

        transfer_test::StreamWriter writer;
        gradient.Transfer(writer);
        CHECK_EQUAL(168u, writer.m_Bytes.size());  // 166 bytes and the padding
    }

    TEST(Transfer_RoundTripsThroughTheStreamedForm)
    {
        Gradient gradient;
        const Gradient::ColorKey colorKeys[] = { Gradient::ColorKey(ColorRGBAf(0.1f, 2.5f, -1, 0), 0), Gradient::ColorKey(ColorRGBAf(1, 0, 0.3f, 0), 0.4f), Gradient::ColorKey(ColorRGBAf(0, 0, 1, 0), 1) };
        const Gradient::AlphaKey alphaKeys[] = { Gradient::AlphaKey(0.25f, 0.5f), Gradient::AlphaKey(1, 0.75f) };
        gradient.SetKeys(colorKeys, 3, alphaKeys, 2);
        gradient.m_Mode = kGradientModeFixed;

        transfer_test::StreamWriter writer;
        gradient.Transfer(writer);
        Gradient read;
        transfer_test::StreamReader reader(writer.m_Bytes);
        read.Transfer(reader);
        CHECK_EQUAL(gradient, read);
        CHECK_EQUAL(168u, reader.m_Position);
    }

    TEST(Transfer_OfVersion1Data_ReadsKeysAs32BitColours)
    {
        // The version-1 layout: each key one 32-bit word.
        transfer_test::StreamWriter writer;
        for (int i = 0; i < 8; ++i)
        {
            ColorRGBA32 key = i == 0 ? ColorRGBA32(0, 0, 255, 128) : ColorRGBA32(255, 255, 255, 255);
            writer.Transfer(key, "key");
        }
        uint16_t times[16] = { 0, 65535, 0, 0, 0, 0, 0, 0, 0, 65535 };
        for (uint16_t& time : times)
            writer.Transfer(time, "time");
        int mode = 0;
        uint8_t colorCount = 2, alphaCount = 2;
        writer.Transfer(mode, "m_Mode");
        writer.Transfer(colorCount, "m_NumColorKeys");
        writer.Transfer(alphaCount, "m_NumAlphaKeys");
        writer.Align();

        Gradient read;
        transfer_test::StreamReader reader(writer.m_Bytes, 1);
        read.Transfer(reader);
        CHECK_CLOSE(ColorRGBAf(0, 0, 1, 0.50196f), read.m_Keys[0], 0.00001f);
        CHECK_CLOSE(ColorRGBAf(1, 1, 1, 1), read.m_Keys[1], 0.0f);
    }

    TEST(Transfer_ClampsStoredKeyCountsAboveEight)
    {
        Gradient gradient;
        gradient.m_NumColorKeys = 200;
        gradient.m_NumAlphaKeys = 9;
        transfer_test::StreamWriter writer;
        gradient.Transfer(writer);

        Gradient read;
        transfer_test::StreamReader reader(writer.m_Bytes);
        read.Transfer(reader);
        CHECK_EQUAL(8, read.GetNumColorKeys());
        CHECK_EQUAL(8, read.GetNumAlphaKeys());
        // Evaluating reads only the eight entries there are.
        read.Evaluate(0.5f);
        OptimizedGradient optimized;
        read.InitializeOptimized(optimized);
    }

    TEST(Transfer_RepairsStoredCountsBelowTwo)
    {
        Gradient gradient;
        gradient.m_Keys[0] = ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f);
        gradient.m_NumColorKeys = 0;
        gradient.m_NumAlphaKeys = 1;
        transfer_test::StreamWriter writer;
        gradient.Transfer(writer);

        Gradient read;
        transfer_test::StreamReader reader(writer.m_Bytes);
        read.Transfer(reader);
        CHECK_EQUAL(2, read.GetNumColorKeys());
        CHECK_EQUAL(2, read.GetNumAlphaKeys());
        CHECK(ColorRGBA32(51, 102, 153, 204) == read.Evaluate(0.7f));
    }
}

namespace
{
    // A reader that always takes keys as 32-bit colours, as the
    // remote-settings reader does.
    class Keys32BitReader : public transfer_test::StreamReader
    {
    public:
        using StreamReader::StreamReader;
    };
}

template<>
struct GradientKeysReadAs32Bit<Keys32BitReader> : std::true_type
{
};

UNIT_TEST_SUITE(GradientTransfer)
{
    TEST(Transfer_WithAReaderOf32BitKeys_ReadsWordsWhateverTheVersion)
    {
        transfer_test::StreamWriter writer;
        for (int i = 0; i < 8; ++i)
        {
            ColorRGBA32 key(255, 0, 0, 255);
            writer.Transfer(key, "key");
        }
        uint16_t times[16] = { 0, 65535, 0, 0, 0, 0, 0, 0, 0, 65535 };
        for (uint16_t& time : times)
            writer.Transfer(time, "time");
        int mode = 0;
        uint8_t colorCount = 2, alphaCount = 2;
        writer.Transfer(mode, "m_Mode");
        writer.Transfer(colorCount, "m_NumColorKeys");
        writer.Transfer(alphaCount, "m_NumAlphaKeys");

        Gradient read;
        Keys32BitReader reader(writer.m_Bytes, 2);
        read.Transfer(reader);
        CHECK(ColorRGBA32(255, 0, 0, 255) == read.Evaluate(0.5f));
    }
}
