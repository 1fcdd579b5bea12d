#include "Runtime/Math/Simd/vec-pix.h"

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Simd/vec-load-store.h"
#include "Runtime/Testing/Testing.h"

using namespace math;

UNIT_TEST_SUITE(SIMDMath_pixOps)
{
    // Pixel by pixel, channel 0 first.
    const unsigned char bytes0[16] = { 255, 200, 140, 60, 0, 0, 0, 0, 0, 50, 100, 150, 11, 22, 33, 44 };
    const unsigned char bytes1[16] = { 100, 50, 221, 50, 255, 255, 255, 255, 0, 50, 100, 150, 55, 66, 77, 88 };
    const unsigned char bytes2[16] = { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25 };

    TEST(pix4_BytesOrder_Matches_ColorRGBA32)
    {
        // Colour i holds the bytes of pixel i as r, g, b, a.
        ColorRGBA32 cols0[4], cols1[4];
        for (int i = 0; i < 4; ++i)
        {
            cols0[i] = ColorRGBA32(bytes0[4 * i], bytes0[4 * i + 1], bytes0[4 * i + 2], bytes0[4 * i + 3]);
            cols1[i] = ColorRGBA32(bytes1[4 * i], bytes1[4 * i + 1], bytes1[4 * i + 2], bytes1[4 * i + 3]);
        }
        const pix4 pix0(vload16uc(bytes0));
        const pix4 pix1(vload16uc(bytes1));
        CHECK(all(pix0 == pix4(vload16uc(cols0[0].GetPtr()))));
        CHECK(all(pix1 == pix4(vload16uc(cols1[0].GetPtr()))));
    }

    TEST(convert_pix1_Works)
    {
        const pix4 pix0 = convert_pix1(int4(0, 127, 128, 255));
        const uint32_t pixValue = 0xff807f00u;
        CHECK(all(pix0 == pix4(pixValue, pixValue, pixValue, pixValue)));
    }

    TEST(pix4_BytesOrder_Matches_MAKE_PIX)
    {
        const pix4 pix0(vload16uc(bytes0));
        const pix4 pix1(vload16uc(bytes1));
        CHECK(all(pix0 == pix4(MAKE_PIX(255, 200, 140, 60), MAKE_PIX(0, 0, 0, 0), MAKE_PIX(0, 50, 100, 150), MAKE_PIX(11, 22, 33, 44))));
        CHECK(all(pix1 == pix4(MAKE_PIX(100, 50, 221, 50), MAKE_PIX(255, 255, 255, 255), MAKE_PIX(0, 50, 100, 150), MAKE_PIX(55, 66, 77, 88))));
    }

    TEST(pix_permute4_Works)
    {
        const unsigned char identity[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
        const unsigned char swapFirstAndLast[16] = { 12, 13, 14, 15, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3 };
        const unsigned char mixed[16] = { 13, 10, 12, 11, 9, 14, 0, 11, 2, 9, 3, 3, 3, 1, 5, 6 };
        const pix4 pix0(vload16uc(bytes2));
        const int4 mask0 = vload16uc(identity);
        const int4 mask1 = vload16uc(swapFirstAndLast);
        const int4 mask2 = vload16uc(mixed);
        CHECK(all(pix_permute4(pix0, mask0) == pix4(MAKE_PIX(10, 11, 12, 13), MAKE_PIX(14, 15, 16, 17), MAKE_PIX(18, 19, 20, 21), MAKE_PIX(22, 23, 24, 25))));
        CHECK(all(pix_permute4(pix0, mask1) == pix4(MAKE_PIX(22, 23, 24, 25), MAKE_PIX(14, 15, 16, 17), MAKE_PIX(18, 19, 20, 21), MAKE_PIX(10, 11, 12, 13))));
        CHECK(all(pix_permute4(pix0, mask2) == pix4(MAKE_PIX(23, 20, 22, 21), MAKE_PIX(19, 24, 10, 21), MAKE_PIX(12, 19, 13, 13), MAKE_PIX(13, 11, 15, 16))));
    }

    TEST(add_Works)
    {
        const pix4 pix0(vload16uc(bytes0));
        const pix4 pix1(vload16uc(bytes1));
        const pix4 a = pix0 + pix1;
        CHECK(all(a == pix4(MAKE_PIX(255, 250, 255, 110), MAKE_PIX(255, 255, 255, 255), MAKE_PIX(0, 100, 200, 255), MAKE_PIX(66, 88, 110, 132))));
    }

    TEST(copy_alpha_Works)
    {
        const pix4 pix0(vload16uc(bytes0));
        const pix4 pix1(vload16uc(bytes1));
        const pix4 a = copy_alpha(pix0, pix1);
        CHECK(all(a == pix4(MAKE_PIX(255, 200, 140, 50), MAKE_PIX(0, 0, 0, 255), MAKE_PIX(0, 50, 100, 150), MAKE_PIX(11, 22, 33, 88))));
    }

    TEST(lerp_Works)
    {
        const pix4 pix0(vload16uc(bytes0));
        const pix4 pix1(vload16uc(bytes1));
        // 84, 255, 102 and 0 in every byte of their pixel.
        const int4 weights = pix_weight(float4(0.33f, 1.0f, 0.4f, 0.0f));
        const pix4 a = lerp(pix0, pix1, weights);
        CHECK(all(a == pix4(MAKE_PIX(204, 151, 167, 57), MAKE_PIX(254, 254, 254, 254), MAKE_PIX(0, 50, 100, 150), MAKE_PIX(11, 22, 33, 44))));
    }

    TEST(multiply_Works)
    {
        const pix4 pix0(vload16uc(bytes0));
        const pix4 pix1(vload16uc(bytes1));
        const pix4 a = pix0 * pix1;
        CHECK(all(a == pix4(MAKE_PIX(100, 39, 121, 12), MAKE_PIX(0, 0, 0, 0), MAKE_PIX(0, 10, 39, 88), MAKE_PIX(2, 6, 10, 15))));
    }
}
