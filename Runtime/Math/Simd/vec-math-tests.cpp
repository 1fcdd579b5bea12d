#include "Runtime/Math/Simd/vec-math.h"

#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/Testing.h"

#include <limits>

using namespace math;

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    float NaNFromBits(int bits)
    {
        return detail::FloatFromBits(bits);
    }
}

UNIT_TEST_SUITE(SIMDMath_BaseOps)
{
    const float epsilon = 1e-5f;
    const float approximationEpsilon = 0.0002f;

    // Bit patterns of 1.0f and -1.0f.
    const int floatOne = 0x3F800000;
    const int floatNegativeOne = static_cast<int>(0xBF800000u);

    TEST(as_int4_WithZero_ReturnsZero)
    {
        const int4 isZero = as_int4(float4(ZERO));
        CHECK(all(isZero == int4(ZERO)));
    }

    TEST(as_int4_WithOne_Returns0X3F800000)
    {
        const int4 is0X3F800000 = as_int4(float4(1.0f));
        CHECK(all(is0X3F800000 == int4(floatOne)));
    }

    TEST(as_int4_WithNegativeOne_Returns0XBF800000)
    {
        const int4 is0XBF800000 = as_int4(float4(-1.0f));
        CHECK(all(is0XBF800000 == int4(floatNegativeOne)));
    }

    TEST(as_int3_WithZero_ReturnsZero)
    {
        const int3 isZero = as_int3(float3(ZERO));
        CHECK(all(isZero == int3(ZERO)));
    }

    TEST(as_int3_WithOne_Returns0X3F800000)
    {
        const int3 is0X3F800000 = as_int3(float3(1.0f));
        CHECK(all(is0X3F800000 == int3(floatOne)));
    }

    TEST(as_int3_WithNegativeOne_Returns0XBF800000)
    {
        const int3 is0XBF800000 = as_int3(float3(-1.0f));
        CHECK(all(is0XBF800000 == int3(floatNegativeOne)));
    }

    TEST(as_int2_WithZero_ReturnsZero)
    {
        const int2 isZero = as_int2(float2(ZERO));
        CHECK(all(isZero == int2(ZERO)));
    }

    TEST(as_int2_WithOne_Returns0X3F800000)
    {
        const int2 is0X3F800000 = as_int2(float2(1.0f));
        CHECK(all(is0X3F800000 == int2(floatOne)));
    }

    TEST(as_int2_WithNegativeOne_Returns0XBF800000)
    {
        const int2 is0XBF800000 = as_int2(float2(-1.0f));
        CHECK(all(is0XBF800000 == int2(floatNegativeOne)));
    }

    TEST(as_float4_WithZero_ReturnsZero)
    {
        const float4 isZero = as_float4(int4(ZERO));
        CHECK(all(isZero == float4(ZERO)));
    }

    TEST(as_float4_With0X3F800000_ReturnsOne)
    {
        const float4 isOne = as_float4(int4(floatOne));
        CHECK(all(isOne == float4(1.0f)));
    }

    TEST(as_float4_With0XBF800000_ReturnsNegativeOne)
    {
        const float4 isNegativeOne = as_float4(int4(floatNegativeOne));
        CHECK(all(isNegativeOne == float4(-1.0f)));
    }

    TEST(as_float3_WithZero_ReturnsZero)
    {
        const float3 isZero = as_float3(int3(ZERO));
        CHECK(all(isZero == float3(ZERO)));
    }

    TEST(as_float3_With0X3F800000_ReturnsOne)
    {
        const float3 isOne = as_float3(int3(floatOne));
        CHECK(all(isOne == float3(1.0f)));
    }

    TEST(as_float3_With0XBF800000_ReturnsNegativeOne)
    {
        const float3 isNegativeOne = as_float3(int3(floatNegativeOne));
        CHECK(all(isNegativeOne == float3(-1.0f)));
    }

    TEST(as_float2_WithZero_ReturnsZero)
    {
        const float2 isZero = as_float2(int2(ZERO));
        CHECK(all(isZero == float2(ZERO)));
    }

    TEST(as_float2_With0X3F800000_ReturnsOne)
    {
        const float2 isOne = as_float2(int2(floatOne));
        CHECK(all(isOne == float2(1.0f)));
    }

    TEST(as_float2_With0XBF800000_ReturnsNegativeOne)
    {
        const float2 isNegativeOne = as_float2(int2(floatNegativeOne));
        CHECK(all(isNegativeOne == float2(-1.0f)));
    }

    TEST(convert_int4_WithZero_ReturnsZero)
    {
        const int4 isZero = convert_int4(float4(ZERO));
        CHECK(all(isZero == int4(ZERO)));
    }

    TEST(convert_int4_WithOne_ReturnsOne)
    {
        const int4 isOne = convert_int4(float4(1.0f));
        CHECK(all(isOne == int4(1)));
    }

    TEST(convert_int4_WithNegativeOne_ReturnsNegativeOne)
    {
        const int4 isNegativeOne = convert_int4(float4(-1.0f));
        CHECK(all(isNegativeOne == int4(-1)));
    }

    TEST(convert_int4_WithFractionnalPart_ReturnsTruncatedValue)
    {
        // Integer division truncates toward zero too.
        CHECK(all(convert_int4(float4(-9.0f / 4.0f)) == int4(-9 / 4)));
        CHECK(all(convert_int4(float4(14.0f / 3.0f)) == int4(14 / 3)));
    }

    TEST(convert_int3_WithOne_ReturnsOne)
    {
        const int3 isOne = convert_int3(float3(1.0f));
        CHECK(all(isOne == int3(1)));
    }

    TEST(convert_int2_WithOne_ReturnsOne)
    {
        const int2 isOne = convert_int2(float2(1.0f));
        CHECK(all(isOne == int2(1)));
    }

    TEST(convert_float4_WithZero_ReturnsZero)
    {
        const float4 isZero = convert_float4(int4(ZERO));
        CHECK(all(isZero == float4(ZERO)));
    }

    TEST(convert_float4_WithOne_ReturnsOne)
    {
        const float4 isOne = convert_float4(int4(1));
        CHECK(all(isOne == float4(1.0f)));
    }

    TEST(convert_float4_WithNegativeOne_ReturnsNegativeOne)
    {
        const float4 isNegativeOne = convert_float4(int4(-1));
        CHECK(all(isNegativeOne == float4(-1.0f)));
    }

    TEST(convert_float3_WithOne_ReturnsOne)
    {
        const float3 isOne = convert_float3(int3(1));
        CHECK(all(isOne == float3(1.0f)));
    }

    TEST(convert_float2_WithOne_ReturnsOne)
    {
        const float2 isOne = convert_float2(int2(1));
        CHECK(all(isOne == float2(1.0f)));
    }

    TEST(bitselect_int4_Works)
    {
        const int4 a(1, 2, 3, 4), b(5, 6, 7, 8);
        int4 result = bitselect(a, b, int4(ZERO));
        CHECK(all(result == a));
        result = bitselect(a, b, int4(~0));
        CHECK(all(result == b));
        result = bitselect(a, b, int4(0, ~0, 0, ~0));
        CHECK(all(result == int4(1, 6, 3, 8)));
    }

    TEST(bitselect_int3_Works)
    {
        const int3 a(1, 2, 3), b(5, 6, 7);
        int3 result = bitselect(a, b, int3(ZERO));
        CHECK(all(result == a));
        result = bitselect(a, b, int3(~0));
        CHECK(all(result == b));
        result = bitselect(a, b, int3(0, ~0, 0));
        CHECK(all(result == int3(1, 6, 3)));
    }

    TEST(bitselect_int2_Works)
    {
        const int2 a(1, 2), b(5, 6);
        int2 result = bitselect(a, b, int2(ZERO));
        CHECK(all(result == a));
        result = bitselect(a, b, int2(~0));
        CHECK(all(result == b));
        result = bitselect(a, b, int2(0, ~0));
        CHECK(all(result == int2(1, 6)));
    }

    TEST(bitselect_int1_Works)
    {
        const int1 a(1), b(5);
        int1 result = bitselect(a, b, int1(ZERO));
        CHECK(result == a);
        result = bitselect(a, b, int1(~0));
        CHECK(result == b);
    }

    TEST(bitselect_int_Works)
    {
        const int a = 1, b = 5;
        int result = bitselect(a, b, 0);
        CHECK(result == a);
        result = bitselect(a, b, ~0);
        CHECK(result == b);
    }

    TEST(bitselect_float4_Works)
    {
        const float4 a(1, 2, 3, 4), b(5, 6, 7, 8);
        float4 result = bitselect(a, b, int4(ZERO));
        CHECK(all(result == a));
        result = bitselect(a, b, int4(~0));
        CHECK(all(result == b));
        result = bitselect(a, b, int4(0, ~0, 0, ~0));
        CHECK(all(result == float4(1.f, 6.f, 3.f, 8.f)));
    }

    TEST(bitselect_float3_Works)
    {
        const float3 a(1, 2, 3), b(5, 6, 7);
        float3 result = bitselect(a, b, int3(ZERO));
        CHECK(all(result == a));
        result = bitselect(a, b, int3(~0));
        CHECK(all(result == b));
        result = bitselect(a, b, int3(0, ~0, 0));
        CHECK(all(result == float3(1.f, 6.f, 3.f)));
    }

    TEST(bitselect_float2_Works)
    {
        const float2 a(1, 2), b(5, 6);
        float2 result = bitselect(a, b, int2(ZERO));
        CHECK(all(result == a));
        result = bitselect(a, b, int2(~0));
        CHECK(all(result == b));
        result = bitselect(a, b, int2(0, ~0));
        CHECK(all(result == float2(1.f, 6.f)));
    }

    TEST(bitselect_float1_Works)
    {
        const float1 a(1), b(5);
        float1 result = bitselect(a, b, int1(ZERO));
        CHECK(result == a);
        result = bitselect(a, b, int1(~0));
        CHECK(result == b);
    }

    TEST(bitselect_float_Works)
    {
        const float a = 1.f, b = 5.f;
        float result = bitselect(a, b, 0);
        CHECK(result == a);
        result = bitselect(a, b, ~0);
        CHECK(result == b);
    }

    TEST(select_int4_Works)
    {
        const int4 a(1, 2, 3, 4), b(5, 6, 7, 8);
        int4 result = select(a, b, int4(ZERO));
        CHECK(all(result == a));
        result = select(a, b, int4(-1));
        CHECK(all(result == b));
        result = select(a, b, int4(0, ~0, 0, ~0));
        CHECK(all(result == int4(1, 6, 3, 8)));
    }

    TEST(select_int_Works)
    {
        // Integers go through the float form and come back truncated.
        const int a = 1, b = 5;
        int result = static_cast<int>(select(a, b, 0));
        CHECK(result == a);
        result = static_cast<int>(select(a, b, -1));
        CHECK(result == b);
    }

    TEST(select_float4_Works)
    {
        const float4 a(-1, -0.263f, 345, 0), b(5, 2.34f, -12.76f, 54);
        const int4 allBits(-1);

        float4 c = select(a, b, int4(ZERO));
        CHECK(all(c == a));
        c = select(a, b, allBits);
        CHECK(all(c == b));
        c = select(a, b, float4(0) < float4(1));
        CHECK(all(c == b));
        // Only the sign bit of a mask lane counts.
        c = select(a, b, int4(1));
        CHECK(all(c == a));
        c = select(a, b, int4(53));
        CHECK(all(c == a));
        c = select(a, b, int4(-53));
        CHECK(all(c == b));
        c = select(a, b, allBits);
        CHECK(all(c == b));
        c = select(a, b, float4(1) < float4(0));
        CHECK(all(c == a));
        c = select(a, b, a < b);
        CHECK(all(c == float4(5.F, 2.34f, 345.f, 54.f)));
        c = select(a, b, b < a);
        CHECK(all(c == float4(-1.f, -.263f, -12.76f, 0.f)));

        float4 d = select(a, float4(3.f), allBits);
        CHECK(all(d == float4(3.f, 3.f, 3.f, 3.f)));
        d = select(d, float4(2), allBits);
        CHECK(all(d == float4(2.f, 2.f, 2.f, 2.f)));
        d = select(float4(0), float4(1), float4(0) != float4(0));
        CHECK(all(d == float4(0.f)));
        d = select(float4(0), float4(1), float4(0) != float4(0.3));
        CHECK(all(d == float4(1.f)));
    }

    TEST(select_float3_Works)
    {
        const float3 a(1, 2, 3), b(5, 6, 7);
        float3 result = select(a, b, int3(ZERO));
        CHECK(all(result == a));
        result = select(a, b, int3(-1));
        CHECK(all(result == b));
        result = select(a, b, int3(0, ~0, 0));
        CHECK(all(result == float3(1.f, 6.f, 3.f)));
    }

    TEST(select_float2_Works)
    {
        const float2 a(1, 2), b(5, 6);
        float2 result = select(a, b, int2(ZERO));
        CHECK(all(result == a));
        result = select(a, b, int2(-1));
        CHECK(all(result == b));
        result = select(a, b, int2(0, ~0));
        CHECK(all(result == float2(1.f, 6.f)));
    }

    TEST(select_float1_Works)
    {
        const float1 a(1), b(5);
        float1 result = select(a, b, int1(ZERO));
        CHECK(result == a);
        result = select(a, b, int1(-1));
        CHECK(result == b);
    }

    TEST(select_float_Works)
    {
        const float a = 1.f, b = 5.f;
        float result = select(a, b, 0);
        CHECK(result == a);
        result = select(1.f, 5.f, -1);
        CHECK(result == b);
    }

    TEST(cond_float4_Work)
    {
        const float4 a4(1, -2, 3, -4), b4(-5, 6, -7, 8);
        float4 res4 = cond(true, a4, b4);
        CHECK(all(res4 == a4));
        res4 = cond(false, a4, b4);
        CHECK(all(res4 == b4));
    }

    TEST(cond_float3_Work)
    {
        const float3 a3(1, -2, 3), b3(-5, 6, -7);
        float3 res3 = cond(true, a3, b3);
        CHECK(all(res3 == a3));
        res3 = cond(false, a3, b3);
        CHECK(all(res3 == b3));
    }

    TEST(cond_float2_Work)
    {
        const float2 a2(1, -2), b2(-5, 6);
        float2 res2 = cond(true, a2, b2);
        CHECK(all(res2 == a2));
        res2 = cond(false, a2, b2);
        CHECK(all(res2 == b2));
    }

    TEST(cond_float1_Work)
    {
        const float1 a1(1), b1(0);
        float1 res1 = cond(true, a1, b1);
        CHECK(res1 == a1);
        res1 = cond(false, a1, b1);
        CHECK(res1 == b1);
        // A one-lane comparison reads as a truth value.
        res1 = cond(float1(0) < float1(1), a1, b1);
        CHECK(res1 == a1);
        res1 = cond(float1(1) < float1(0), a1, b1);
        CHECK(res1 == b1);

        float res = cond(true, 1.f, 2.f);
        CHECK(res == 1.f);
        res = cond(false, 1.f, 2.f);
        CHECK(res == 2.f);
        res = cond(2.f < 1.f, 1.f, 2.f);
        CHECK(res == 2.f);
        res = cond(1.f < 2.f, 1.f, 2.f);
        CHECK(res == 1.f);
    }

    TEST(sign_int4_Works)
    {
        const int4 c = sign(int4(-25, 0, 23, 0));
        CHECK(all(c == int4(-1, 0, 1, 0)));
    }

    TEST(sign_int3_Works)
    {
        int3 c = sign(int3(-25, 0, 23));
        CHECK(all(c == int3(-1, 0, 1)));
        c = sign(int3(ZERO));
        CHECK(all(c == int3(0)));
    }

    TEST(sign_int2_Works)
    {
        int2 c = sign(int2(-25, 0));
        CHECK(all(c == int2(-1, 0)));
        c = sign(int2(23, 0));
        CHECK(all(c == int2(1, 0)));
    }

    TEST(sign_int1_Works)
    {
        int1 c = sign(int1(-25));
        CHECK(c == int1(-1));
        c = sign(int1(23));
        CHECK(c == int1(1));
        c = sign(int1(0));
        CHECK(c == int1(0));
        c = sign(int1(ZERO));
        CHECK(c == int1(0));
    }

    TEST(sign_int_Works)
    {
        int c = math::sign(-25);
        CHECK(c == -1);
        c = math::sign(23);
        CHECK(c == 1);
        c = math::sign(0);
        CHECK(c == 0);
        c = math::sign(-1);
        CHECK(c == -1);
    }

    TEST(sign_float4_Works)
    {
        const float4 c = sign(float4(-25, 0, 23.5f, -0.0f));
        CHECK(all(c == float4(-1, 0.f, 1.f, 0.f)));
    }

    TEST(sign_float3_Works)
    {
        float3 c = sign(float3(-25, 0, 23.5f));
        CHECK(all(c == float3(-1.f, 0.f, 1.f)));
        c = sign(float3(-0.0f));
        CHECK(all(c == float3(0.f)));
    }

    TEST(sign_float2_Works)
    {
        float2 c = sign(float2(-25, 0));
        CHECK(all(c == float2(-1.f, 0.f)));
        c = sign(float2(23, -0.0f));
        CHECK(all(c == float2(1.f, 0.f)));
    }

    TEST(sign_float1_Works)
    {
        float1 c = sign(float1(-25));
        CHECK(c == float1(-1.f));
        c = sign(float1(23));
        CHECK(c == float1(1.f));
        c = sign(float1(0));
        CHECK(c == float1(0.f));
        c = sign(float1(-0.0f));
        CHECK(c == float1(0.f));
    }

    TEST(sign_float_Works)
    {
        float c = math::sign(-25.f);
        CHECK(c == -1.f);
        c = math::sign(23.5f);
        CHECK(c == 1.f);
        c = math::sign(0.f);
        CHECK(c == 0.f);
        c = math::sign(-0.0f);
        CHECK(c == 0.f);
    }

    TEST(floor_float4_Works)
    {
        const float4 c = floor(float4(1.5f, -1.5f, 0, 2.99f));
        CHECK(all(c == float4(1.f, -2.f, 0.f, 2.f)));
    }

    TEST(floor_float3_Works)
    {
        const float3 c = floor(float3(1.5f, -1.5f, 0));
        CHECK(all(c == float3(1.f, -2.f, 0.f)));
    }

    TEST(floor_float2_Works)
    {
        float2 c = floor(float2(1.5f, -1.5f));
        CHECK(all(c == float2(1.f, -2.f)));
        c = floor(float2(0, 2.99f));
        CHECK(all(c == float2(0.f, 2.f)));
    }

    TEST(floor_float1_Works)
    {
        float1 c = floor(float1(1.5f));
        CHECK(c == float1(1.f));
        c = floor(float1(0.f));
        CHECK(c == float1(0.f));
        c = floor(float1(-1.5f));
        CHECK(c == float1(-2.f));
        c = floor(float1(2.99f));
        CHECK(c == float1(2.f));
    }

    TEST(floor_float_Works)
    {
        float c = math::floor(1.5f);
        CHECK(c == 1.f);
        c = math::floor(0.f);
        CHECK(c == 0.f);
        c = math::floor(-1.5f);
        CHECK(c == -2.f);
        c = math::floor(2.99f);
        CHECK(c == 2.f);
        c = math::floor(-0.5f);
        CHECK(c == -1.f);
    }

    TEST(ceil_float4_Works)
    {
        const float4 c = ceil(float4(1.5f, -1.5f, 0, 2.99f));
        CHECK(all(c == float4(2.f, -1.f, 0.f, 3.f)));
    }

    TEST(ceil_float3_Works)
    {
        const float3 c = ceil(float3(1.5f, -1.5f, 0));
        CHECK(all(c == float3(2.f, -1.f, 0.f)));
    }

    TEST(ceil_float2_Works)
    {
        float2 c = ceil(float2(1.5f, -1.5f));
        CHECK(all(c == float2(2.f, -1.f)));
        c = ceil(float2(0, 2.99f));
        CHECK(all(c == float2(0.f, 3.f)));
    }

    TEST(ceil_float1_Works)
    {
        float1 c = ceil(float1(1.5f));
        CHECK(c == float1(2.f));
        c = ceil(float1(0.f));
        CHECK(c == float1(0.f));
        c = ceil(float1(-1.5f));
        CHECK(c == float1(-1.f));
        c = ceil(float1(2.99f));
        CHECK(c == float1(3.f));
    }

    TEST(ceil_float_Works)
    {
        float c = math::ceil(1.5f);
        CHECK(c == 2.f);
        c = math::ceil(0.f);
        CHECK(c == 0.f);
        c = math::ceil(-1.5f);
        CHECK(c == -1.f);
        c = math::ceil(2.99f);
        CHECK(c == 3.f);
        c = math::ceil(-0.5f);
        CHECK(c == 0.f);
    }

    TEST(trunc_float4_Works)
    {
        const float4 c = trunc(float4(1.5f, -1.5f, 0, 2.99f));
        CHECK(all(c == float4(1.f, -1.f, 0.f, 2.f)));
    }

    TEST(trunc_float3_Works)
    {
        const float3 c = trunc(float3(1.5f, -1.5f, 0));
        CHECK(all(c == float3(1.f, -1.f, 0.f)));
    }

    TEST(trunc_float2_Works)
    {
        float2 c = trunc(float2(1.5f, -1.5f));
        CHECK(all(c == float2(1.f, -1.f)));
        c = trunc(float2(0, 2.99f));
        CHECK(all(c == float2(0.f, 2.f)));
    }

    TEST(trunc_float1_Works)
    {
        float1 c = trunc(float1(1.5f));
        CHECK(c == float1(1.f));
        c = trunc(float1(0.f));
        CHECK(c == float1(0.f));
        c = trunc(float1(-1.5f));
        CHECK(c == float1(-1.f));
        c = trunc(float1(2.99f));
        CHECK(c == float1(2.f));
    }

    TEST(trunc_float_Works)
    {
        float c = math::trunc(1.5f);
        CHECK(c == 1.f);
        c = math::trunc(0.f);
        CHECK(c == 0.f);
        c = math::trunc(-1.5f);
        CHECK(c == -1.f);
        c = math::trunc(2.99f);
        CHECK(c == 2.f);
        c = math::trunc(-0.5f);
        CHECK(c == 0.f);
    }

    TEST(chgsign_float4_Works)
    {
        const float4 c = chgsign(float4(1, 2, 3, -4), float4(-1, 0, -0.0f, -23.56f));
        CHECK(all(c == float4(-1.f, 2.f, -3.f, 4.f)));
    }

    TEST(chgsign_float3_Works)
    {
        const float3 c = chgsign(float3(1, -2, 3), float3(-1, 23.548f, -0.0f));
        CHECK(all(c == float3(-1.f, -2.f, -3.f)));
    }

    TEST(chgsign_float2_Works)
    {
        const float2 c = chgsign(float2(1, -2), float2(-1, 23.548f));
        CHECK(all(c == float2(-1.f, -2.f)));
    }

    TEST(chgsign_float1_Works)
    {
        float1 c = chgsign(float1(1), float1(-1));
        CHECK(c == float1(-1.f));
        c = chgsign(float1(1), float1(1));
        CHECK(c == float1(1.f));
        c = chgsign(float1(-1), float1(-1));
        CHECK(c == float1(1.f));
        c = chgsign(float1(-1), float1(1));
        CHECK(c == float1(-1.f));
        c = chgsign(float1(1), float1(-0.0f));
        CHECK(c == float1(-1.f));
        c = chgsign(float1(-1), float1(-0.0f));
        CHECK(c == float1(1.f));
    }

    TEST(chgsign_float_Works)
    {
        float c = chgsign(1.f, -1.f);
        CHECK(c == -1.f);
        c = chgsign(1.f, 1.f);
        CHECK(c == 1.f);
        c = chgsign(-1.f, -1.f);
        CHECK(c == 1.f);
        c = chgsign(-1.f, 1.f);
        CHECK(c == -1.f);
        c = chgsign(1.f, -0.0f);
        CHECK(c == -1.f);
        c = chgsign(-1.f, -0.0f);
        CHECK(c == 1.f);
    }

    TEST(round_float4_Works)
    {
        float4 c = round(float4(1.2f, 4.52f, -1.02f, -100.9f));
        CHECK(all(c == float4(1.f, 5.f, -1.f, -101.f)));
        c = round(float4(1, 0, -1, -0.0f));
        CHECK(all(c == float4(1.f, 0.f, -1.f, 0.f)));
        c = round(float4(-0.50001f));
        CHECK(all(c == float4(-1.f)));
        c = round(float4(-0.49999f));
        CHECK(all(c == float4(0.f)));
    }

    TEST(round_float3_Works)
    {
        float3 c = round(float3(1.2f, 4.52f, -1.02f));
        CHECK(all(c == float3(1.f, 5.f, -1.f)));
        c = round(float3(1, 0, -1));
        CHECK(all(c == float3(1.f, 0.f, -1.f)));
        c = round(float3(-0.49999f));
        CHECK(all(c == float3(0.f)));
    }

    TEST(round_float2_Works)
    {
        float2 c = round(float2(1.2f, -1.02f));
        CHECK(all(c == float2(1.f, -1.f)));
        c = round(float2(1, 0));
        CHECK(all(c == float2(1.f, 0.f)));
        c = round(float2(-0.49999f));
        CHECK(all(c == float2(0.f)));
    }

    TEST(round_float1_Works)
    {
        float1 c = round(float1(1.2f));
        CHECK(c == float1(1.f));
        c = round(float1(-4.6f));
        CHECK(c == float1(-5.f));
        c = round(float1(3.f));
        CHECK(c == float1(3.f));
        c = round(float1(3.9f));
        CHECK(c == float1(4.f));
        c = round(float1(-0.49999f));
        CHECK(c == float1(0.f));
    }

    TEST(round_float_Works)
    {
        float c = math::round(1.2f);
        CHECK(c == 1.f);
        c = math::round(4.52f);
        CHECK(c == 5.f);
        c = math::round(-1.02f);
        CHECK(c == -1.f);
        c = math::round(-100.9f);
        CHECK(c == -101.f);
        c = math::round(-0.50001f);
        CHECK(c == -1.f);
        c = math::round(-0.49999f);
        CHECK(c == 0.f);
    }

    TEST(copysign_float4_Works)
    {
        const float4 c = copysign(float4(1, 2, 3, -4), float4(-1, 0, -0.0f, -23.56f));
        CHECK(all(c == float4(-1.f, 2.f, -3.f, -4.f)));
    }

    TEST(copysign_float3_Works)
    {
        const float3 c = copysign(float3(1, -2, 3), float3(-1, 23.548f, -0.0f));
        CHECK(all(c == float3(-1.f, 2.f, -3.f)));
    }

    TEST(copysign_float2_Works)
    {
        const float2 c = copysign(float2(1, -2), float2(-1, 23.548f));
        CHECK(all(c == float2(-1.f, 2.f)));
    }

    TEST(copysign_float1_Works)
    {
        float1 c = copysign(float1(1), float1(-1));
        CHECK(c == float1(-1.f));
        c = copysign(float1(1), float1(1));
        CHECK(c == float1(1.f));
        c = copysign(float1(-1), float1(-1));
        CHECK(c == float1(-1.f));
        c = copysign(float1(-1), float1(1));
        CHECK(c == float1(1.f));
        c = copysign(float1(-1), float1(0.0f));
        CHECK(c == float1(1.f));
        c = copysign(float1(1), float1(-0.0f));
        CHECK(c == float1(-1.f));
    }

    TEST(copysign_float_Works)
    {
        float c = math::copysign(1.f, -1.f);
        CHECK(c == -1.f);
        c = math::copysign(1.f, 1.f);
        CHECK(c == 1.f);
        c = math::copysign(-1.f, -1.f);
        CHECK(c == -1.f);
        c = math::copysign(-1.f, 1.f);
        CHECK(c == 1.f);
        c = math::copysign(-1.f, 0.0f);
        CHECK(c == 1.f);
        c = math::copysign(1.f, -0.0f);
        CHECK(c == -1.f);
    }

    TEST(isfinite_float4_Works)
    {
        const int4 c = isfinite(float4(0, 1, kInfinity, NaNFromBits(0x7FC00000)));
        CHECK(all(c == int4(~0, ~0, 0, 0)));
    }

    TEST(isfinite_float3_Works)
    {
        const int3 c = isfinite(float3(1, kInfinity, NaNFromBits(0x7FC00000)));
        CHECK(all(c == int3(~0, 0, 0)));
    }

    TEST(isfinite_float2_Works)
    {
        int2 c = isfinite(float2(1, 0));
        CHECK(all(c == int2(~0, ~0)));
        c = isfinite(float2(-kInfinity, NaNFromBits(0x7FC00000)));
        CHECK(all(c == int2(0, 0)));
    }

    TEST(isfinite_float1_Works)
    {
        int1 c = isfinite(float1(1));
        CHECK(c == 1);
        c = isfinite(float1(kInfinity));
        CHECK(c == 0);
    }

    TEST(isfinite_float_Works)
    {
        CHECK(math::isfinite(1.f));
        CHECK(!math::isfinite(NaNFromBits(0x7FC00000)));
    }

    TEST(rcpe_float4_Works)
    {
        const float4 c = rcpe(float4(1, 0, 10, 1e9f));
        CHECK_EQUAL(1.0f, c.x);
        CHECK_EQUAL(kInfinity, c.y);
        CHECK_CLOSE(0.1f, c.z, approximationEpsilon);
        CHECK_CLOSE(0.0f, c.w, approximationEpsilon);
    }

    TEST(rcpe_float3_Works)
    {
        const float3 c = rcpe(float3(1, 0, 1e9f));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(kInfinity, extract(c, 1));
        CHECK_CLOSE(0.0f, extract(c, 2), approximationEpsilon);
    }

    TEST(rcpe_float2_Works)
    {
        float2 c = rcpe(float2(1, 0));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(kInfinity, extract(c, 1));
        c = rcpe(float2(10, 1e9f));
        CHECK_CLOSE(0.1f, extract(c, 0), approximationEpsilon);
        CHECK_CLOSE(0.0f, extract(c, 1), approximationEpsilon);
    }

    TEST(rcpe_float1_Works)
    {
        CHECK_EQUAL(1.0f, rcpe(float1(1)));
        CHECK_EQUAL(kInfinity, rcpe(float1(0)));
        CHECK_CLOSE(0.1f, rcpe(float1(10)), approximationEpsilon);
        CHECK_CLOSE(0.0f, rcpe(float1(1e9f)), approximationEpsilon);
    }

    TEST(rcpe_float_Works)
    {
        CHECK_EQUAL(1.0f, rcpe(1.0f));
        CHECK_CLOSE(0.1f, rcpe(10.0f), approximationEpsilon);
        CHECK_CLOSE(0.0f, rcpe(1e9f), approximationEpsilon);
    }

    TEST(rcp_float4_Works)
    {
        const float4 c = rcp(float4(1, 0, 10, kInfinity));
        CHECK_EQUAL(1.0f, c.x);
        CHECK_EQUAL(kInfinity, c.y);
        CHECK_CLOSE(0.1f, c.z, epsilon);
        CHECK_CLOSE(0.0f, c.w, epsilon);
    }

    TEST(rcp_float3_Works)
    {
        const float3 c = rcp(float3(1, 0, kInfinity));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(kInfinity, extract(c, 1));
        CHECK_CLOSE(0.0f, extract(c, 2), epsilon);
    }

    TEST(rcp_float2_Works)
    {
        float2 c = rcp(float2(1, 0));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(kInfinity, extract(c, 1));
        c = rcp(float2(10, kInfinity));
        CHECK_CLOSE(0.1f, extract(c, 0), epsilon);
        CHECK_CLOSE(0.0f, extract(c, 1), epsilon);
    }

    TEST(rcp_float1_Works)
    {
        CHECK_EQUAL(1.0f, rcp(float1(1)));
        CHECK_EQUAL(kInfinity, rcp(float1(0)));
        CHECK_CLOSE(0.1f, rcp(float1(10)), epsilon);
        CHECK_CLOSE(0.0f, rcp(float1(kInfinity)), epsilon);
    }

    TEST(rcp_float_Works)
    {
        CHECK_EQUAL(1.0f, rcp(1.0f));
        CHECK_EQUAL(kInfinity, rcp(0.0f));
        CHECK_CLOSE(0.1f, rcp(10.0f), epsilon);
        CHECK_CLOSE(0.0f, rcp(1e9f), epsilon);
    }

    TEST(rsqrte_float4_Works)
    {
        const float4 c = rsqrte(float4(1, 0, 16, 1e12f));
        CHECK_EQUAL(1.0f, c.x);
        CHECK_EQUAL(kInfinity, c.y);
        CHECK_CLOSE(0.25f, c.z, epsilon);
        CHECK_CLOSE(0.0f, c.w, epsilon);
    }

    TEST(rsqrte_float3_Works)
    {
        const float3 c = rsqrte(float3(1, 0, 16));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(kInfinity, extract(c, 1));
        CHECK_CLOSE(0.25f, extract(c, 2), epsilon);
    }

    TEST(rsqrte_float2_Works)
    {
        float2 c = rsqrte(float2(1, 0));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(kInfinity, extract(c, 1));
        c = rsqrte(float2(16, 1e12f));
        CHECK_CLOSE(0.25f, extract(c, 0), epsilon);
        CHECK_CLOSE(0.0f, extract(c, 1), epsilon);
    }

    TEST(rsqrte_float1_Works)
    {
        CHECK_EQUAL(1.0f, rsqrte(float1(1)));
        CHECK_EQUAL(kInfinity, rsqrte(float1(0)));
        CHECK_CLOSE(0.25f, rsqrte(float1(16)), epsilon);
        CHECK_CLOSE(0.0f, rsqrte(float1(1e12f)), epsilon);
    }

    TEST(rsqrte_float_Works)
    {
        CHECK_CLOSE(1.0f, rsqrte(1.0f), approximationEpsilon);
        CHECK_CLOSE(0.25f, rsqrte(16.0f), approximationEpsilon);
        CHECK_CLOSE(0.0f, rsqrte(1e12f), approximationEpsilon);
    }

    TEST(rsqrt_float4_Works)
    {
        const float4 c = rsqrt(float4(1, 0, 16, 1e12f));
        CHECK_EQUAL(1.0f, c.x);
        CHECK_EQUAL(kInfinity, c.y);
        CHECK_CLOSE(0.25f, c.z, epsilon);
        CHECK_CLOSE(0.0f, c.w, epsilon);
    }

    TEST(rsqrt_float3_Works)
    {
        const float3 c = rsqrt(float3(1, 0, 16));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(kInfinity, extract(c, 1));
        CHECK_CLOSE(0.25f, extract(c, 2), epsilon);
    }

    TEST(rsqrt_float2_Works)
    {
        float2 c = rsqrt(float2(1, 0));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(kInfinity, extract(c, 1));
        c = rsqrt(float2(16, 1e12f));
        CHECK_CLOSE(0.25f, extract(c, 0), epsilon);
        CHECK_CLOSE(0.0f, extract(c, 1), epsilon);
    }

    TEST(rsqrt_float1_Works)
    {
        CHECK_EQUAL(1.0f, rsqrt(float1(1)));
        CHECK_EQUAL(kInfinity, rsqrt(float1(0)));
        CHECK_CLOSE(0.25f, rsqrt(float1(16)), epsilon);
        CHECK_CLOSE(0.0f, rsqrt(float1(1e12f)), epsilon);
    }

    TEST(rsqrt_float_Works)
    {
        CHECK_EQUAL(1.0f, rsqrt(1.0f));
        CHECK_EQUAL(kInfinity, rsqrt(0.0f));
        CHECK_CLOSE(0.25f, rsqrt(16.0f), epsilon);
        CHECK_CLOSE(0.0f, rsqrt(1e12f), epsilon);
    }

    TEST(sqrt_float4_Works)
    {
        const float4 c = sqrt(float4(1, 0, 16, 456.234f));
        CHECK_CLOSE(1.0f, c.x, epsilon);
        CHECK_CLOSE(0.0f, c.y, epsilon);
        CHECK_CLOSE(4.0f, c.z, epsilon);
        CHECK_CLOSE(21.359634f, c.w, epsilon);
    }

    TEST(sqrt_float3_Works)
    {
        const float3 c = sqrt(float3(1, 0, 16));
        CHECK_CLOSE(1.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(0.0f, extract(c, 1), epsilon);
        CHECK_CLOSE(4.0f, extract(c, 2), epsilon);
    }

    TEST(sqrt_float2_Works)
    {
        float2 c = sqrt(float2(1, 0));
        CHECK_CLOSE(1.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(0.0f, extract(c, 1), epsilon);
        c = sqrt(float2(16, 456.234f));
        CHECK_CLOSE(4.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(21.359634f, extract(c, 1), epsilon);
    }

    TEST(sqrt_float1_Works)
    {
        CHECK_CLOSE(1.0f, sqrt(float1(1)), epsilon);
        CHECK_CLOSE(0.0f, sqrt(float1(0)), epsilon);
        CHECK_CLOSE(4.0f, sqrt(float1(16)), epsilon);
        CHECK_CLOSE(21.359634f, sqrt(float1(456.234f)), epsilon);
    }

    TEST(sqrt_float_Works)
    {
        CHECK_CLOSE(1.0f, math::sqrt(1.0f), epsilon);
        CHECK_CLOSE(0.0f, math::sqrt(0.0f), epsilon);
        CHECK_CLOSE(4.0f, math::sqrt(16.0f), epsilon);
        CHECK_CLOSE(21.359634f, math::sqrt(456.234f), epsilon);
    }

    TEST(saturate_float4_Works)
    {
        const float4 c = saturate(float4(-1.345f, 0, 0.345f, 1.345f));
        CHECK_CLOSE(0.0f, c.x, epsilon);
        CHECK_CLOSE(0.0f, c.y, epsilon);
        CHECK_CLOSE(0.345f, c.z, epsilon);
        CHECK_CLOSE(1.0f, c.w, epsilon);
    }

    TEST(saturate_float3_Works)
    {
        float3 c = saturate(float3(-1.345f, 0, 0.345f));
        CHECK_CLOSE(0.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(0.0f, extract(c, 1), epsilon);
        CHECK_CLOSE(0.345f, extract(c, 2), epsilon);
        c = saturate(float3(1.345f, 1.0f, 100.0f));
        CHECK(all(c == float3(1.f)));
    }

    TEST(saturate_float2_Works)
    {
        float2 c = saturate(float2(-1.345f, 0));
        CHECK_CLOSE(0.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(0.0f, extract(c, 1), epsilon);
        c = saturate(float2(0.345f, 1.345f));
        CHECK_CLOSE(0.345f, extract(c, 0), epsilon);
        CHECK_CLOSE(1.0f, extract(c, 1), epsilon);
    }

    TEST(saturate_float1_Works)
    {
        CHECK_CLOSE(0.0f, saturate(float1(-1.345f)), epsilon);
        CHECK_CLOSE(0.0f, saturate(float1(0)), epsilon);
        CHECK_CLOSE(0.345f, saturate(float1(0.345f)), epsilon);
        CHECK_CLOSE(1.0f, saturate(float1(1.345f)), epsilon);
    }

    TEST(saturate_float_Works)
    {
        CHECK_CLOSE(0.0f, saturate(-1.345f), epsilon);
        CHECK_CLOSE(0.0f, saturate(0.0f), epsilon);
        CHECK_CLOSE(0.345f, saturate(0.345f), epsilon);
        CHECK_CLOSE(1.0f, saturate(1.345f), epsilon);
    }

    TEST(clamp_float4_Works)
    {
        const float4 c = clamp(float4(1, 0, 350, -100), float4(0, 1, 100, -10), float4(2, 3, 200, -2));
        CHECK(all(c == float4(1.f, 1.f, 200.f, -10.f)));
    }

    TEST(clamp_float3_Works)
    {
        const float3 c = clamp(float3(1, 0, 350), float3(0, 1, 100), float3(2, 3, 200));
        CHECK(all(c == float3(1.f, 1.f, 200.f)));
    }

    TEST(clamp_float2_Works)
    {
        const float2 c = clamp(float2(1, 0), float2(0, 1), float2(2, 3));
        CHECK(all(c == float2(1.f, 1.f)));
    }

    TEST(clamp_float1_Works)
    {
        float1 c = clamp(float1(1), float1(0), float1(2));
        CHECK(c == float1(1.f));
        c = clamp(float1(0), float1(1), float1(3));
        CHECK(c == float1(1.f));
        c = clamp(float1(350), float1(100), float1(200));
        CHECK(c == float1(200.f));
        c = clamp(float1(-100), float1(-10), float1(-2));
        CHECK(c == float1(-10.f));
    }

    TEST(clamp_float_Works)
    {
        float c = math::clamp(1.f, 0.f, 2.f);
        CHECK(c == 1.f);
        c = math::clamp(0.f, 1.f, 3.f);
        CHECK(c == 1.f);
        c = math::clamp(350.f, 100.f, 200.f);
        CHECK(c == 200.f);
        c = math::clamp(-100.f, -10.f, -2.f);
        CHECK(c == -10.f);
    }

    TEST(clamp_int4_Works)
    {
        const int4 c = clamp(int4(1, 0, 350, -100), int4(0, 1, 100, -10), int4(2, 3, 200, -2));
        CHECK(all(c == int4(1, 1, 200, -10)));
    }

    TEST(clamp_int3_Works)
    {
        const int3 c = clamp(int3(1, 0, 350), int3(0, 1, 100), int3(2, 3, 200));
        CHECK(all(c == int3(1, 1, 200)));
    }

    TEST(clamp_int2_Works)
    {
        const int2 c = clamp(int2(1, 0), int2(0, 1), int2(2, 3));
        CHECK(all(c == int2(1, 1)));
    }

    TEST(clamp_int1_Works)
    {
        int1 c = clamp(int1(1), int1(0), int1(2));
        CHECK(c == int1(1));
        c = clamp(int1(0), int1(1), int1(3));
        CHECK(c == int1(1));
        c = clamp(int1(350), int1(100), int1(200));
        CHECK(c == int1(200));
        c = clamp(int1(-100), int1(-10), int1(-2));
        CHECK(c == int1(-10));
    }

    TEST(clamp_int_Works)
    {
        int c = math::clamp(1, 0, 2);
        CHECK(c == 1);
        c = math::clamp(0, 1, 3);
        CHECK(c == 1);
        c = math::clamp(350, 100, 200);
        CHECK(c == 200);
        c = math::clamp(-100, -10, -2);
        CHECK(c == -10);
    }

    TEST(csum_float4_Works)
    {
        CHECK_CLOSE(213.0f, csum(float4(9, 81, 49, 74)), epsilon);
        CHECK_CLOSE(0.0f, csum(float4(ZERO)), epsilon);
    }

    TEST(csum_float3_Works)
    {
        CHECK_CLOSE(6.0f, csum(float3(1, 2, 3)), epsilon);
    }

    TEST(csum_float2_Works)
    {
        CHECK_CLOSE(30.0f, csum(float2(10, 20)), epsilon);
    }

    TEST(cmax_float4_Works)
    {
        CHECK_CLOSE(345.0f, cmax(float4(-1, -0.263f, 345, 0)), epsilon);
    }

    TEST(cmax_float3_Works)
    {
        // All lanes negative: a fourth lane of 0 must not win.
        CHECK_CLOSE(-0.263f, cmax(float3(-1, -0.263f, -10)), epsilon);
    }

    TEST(cmax_float2_Works)
    {
        CHECK_CLOSE(-1.0f, cmax(float2(-1, -10)), epsilon);
    }

    TEST(cmax_int4_Works)
    {
        CHECK_EQUAL(345, cmax(int4(-1, -263, 345, 0)));
    }

    TEST(cmax_int3_Works)
    {
        CHECK_EQUAL(-1, cmax(int3(-1, -263, -10)));
    }

    TEST(cmax_int2_Works)
    {
        CHECK_EQUAL(-1, cmax(int2(-1, -10)));
    }

    TEST(cmin_float4_Works)
    {
        CHECK_CLOSE(-1.0f, cmin(float4(-1, -0.263f, 345, 0)), epsilon);
    }

    TEST(cmin_float3_Works)
    {
        CHECK_CLOSE(-10.0f, cmin(float3(-1, -0.263f, -10)), epsilon);
    }

    TEST(cmin_float2_Works)
    {
        CHECK_CLOSE(-10.0f, cmin(float2(-1, -10)), epsilon);
    }

    TEST(cmin_int4_Works)
    {
        CHECK_EQUAL(-263, cmin(int4(-1, -263, 345, 0)));
    }

    TEST(cmin_int3_Works)
    {
        // All lanes positive: a fourth lane of 0 must not win.
        CHECK_EQUAL(1, cmin(int3(1, 263, 10)));
    }

    TEST(cmin_int2_Works)
    {
        CHECK_EQUAL(-10, cmin(int2(-1, -10)));
    }

    TEST(dot_float4_Works)
    {
        CHECK_CLOSE(0.0f, dot(float4(1, 0, 0, 0), float4(0, 1, 0, 0)), epsilon);
        CHECK_CLOSE(1.0f, dot(float4(1, 0, 0, 0), float4(1, 0, 0, 0)), epsilon);
        CHECK_CLOSE(0.7071f, dot(normalize(float4(1, 1, 0, 0)), float4(1, 0, 0, 0)), epsilon);
        CHECK_CLOSE(129.0f, dot(float4(10, 5, 2, 0), float4(10, 5, 2, 0)), epsilon);
    }

    TEST(dot_float3_Works)
    {
        CHECK_CLOSE(0.0f, dot(float3(1, 0, 0), float3(0, 1, 0)), epsilon);
        CHECK_CLOSE(1.0f, dot(float3(1, 0, 0), float3(1, 0, 0)), epsilon);
        CHECK_CLOSE(0.7071f, dot(normalize(float3(1, 1, 0)), float3(1, 0, 0)), epsilon);
        CHECK_CLOSE(129.0f, dot(float3(10, 5, 2), float3(10, 5, 2)), epsilon);
    }

    TEST(dot_float2_Works)
    {
        CHECK_CLOSE(0.0f, dot(float2(1, 0), float2(0, 1)), epsilon);
        CHECK_CLOSE(1.0f, dot(float2(1, 0), float2(1, 0)), epsilon);
        CHECK_CLOSE(0.7071f, dot(normalize(float2(1, 1)), float2(1, 0)), epsilon);
    }

    TEST(length_float4_Works)
    {
        CHECK_CLOSE(1.0f, length(float4(1, 0, 0, 0)), epsilon);
        CHECK_CLOSE(11.357816f, length(float4(10, 5, 2, 0)), epsilon);
        CHECK_CLOSE(0.0f, length(float4(ZERO)), epsilon);
    }

    TEST(length_float3_Works)
    {
        CHECK_CLOSE(1.0f, length(float3(1, 0, 0)), epsilon);
        CHECK_CLOSE(11.357816f, length(float3(10, 5, 2)), epsilon);
        CHECK_CLOSE(0.0f, length(float3(ZERO)), epsilon);
    }

    TEST(length_float2_Works)
    {
        CHECK_CLOSE(1.0f, length(float2(1, 0)), epsilon);
        CHECK_CLOSE(11.1803398, length(float2(10, 5)), epsilon);
        CHECK_CLOSE(0.0f, length(float2(ZERO)), epsilon);
    }

    TEST(normalize_float4_Works)
    {
        float4 n = normalize(float4(0, 0, 0, 1));
        CHECK_CLOSE(0.0f, n.x, epsilon);
        CHECK_CLOSE(0.0f, n.y, epsilon);
        CHECK_CLOSE(0.0f, n.z, epsilon);
        CHECK_CLOSE(1.0f, n.w, epsilon);
        n = normalize(float4(10, 5, 2, 0));
        CHECK_CLOSE(0.880451f, n.x, epsilon);
        CHECK_CLOSE(0.440225f, n.y, epsilon);
        CHECK_CLOSE(0.17609f, n.z, epsilon);
        CHECK_CLOSE(0.0f, n.w, epsilon);
    }

    TEST(normalize_float3_Works)
    {
        float3 n = normalize(float3(0, 0, 1));
        CHECK_CLOSE(0.0f, extract(n, 0), epsilon);
        CHECK_CLOSE(0.0f, extract(n, 1), epsilon);
        CHECK_CLOSE(1.0f, extract(n, 2), epsilon);
        n = normalize(float3(10, 5, 2));
        CHECK_CLOSE(0.880451f, extract(n, 0), epsilon);
        CHECK_CLOSE(0.440225f, extract(n, 1), epsilon);
        CHECK_CLOSE(0.17609f, extract(n, 2), epsilon);
    }

    TEST(normalize_float2_Works)
    {
        float2 n = normalize(float2(0, 1));
        CHECK_CLOSE(0.0f, extract(n, 0), epsilon);
        CHECK_CLOSE(1.0f, extract(n, 1), epsilon);
        n = normalize(float2(10, 5));
        CHECK_CLOSE(0.894427f, extract(n, 0), epsilon);
        CHECK_CLOSE(0.447214f, extract(n, 1), epsilon);
    }

    TEST(normalizeToByte_float4_Works)
    {
        int4 b = normalizeToByte(float4(-3.4028235e38f, -1, -0.001f, 0.499f));
        CHECK_EQUAL(0, b.x);
        CHECK_EQUAL(0, b.y);
        CHECK_EQUAL(0, b.z);
        CHECK_EQUAL(127, b.w);
        b = normalizeToByte(float4(0.501f, 1, 1.001f, 2));
        CHECK_EQUAL(128, b.x);
        CHECK_EQUAL(255, b.y);
        CHECK_EQUAL(255, b.z);
        CHECK_EQUAL(255, b.w);
        b = normalizeToByte(float4(3.4028235e38f));
        CHECK_EQUAL(255, b.x);
    }

    TEST(cross_float4_Works)
    {
        float4 c = cross(float4(0, 1, 0, 0), float4(1, 0, 0, 0));
        CHECK(all(c == float4(0.f, 0.f, -1.f, 0.f)));
        c = cross(float4(-1, 2, -4, 1), float4(4, 1, -3, 1));
        CHECK(all(c == float4(-2.f, -19.f, -9.f, 0.f)));
    }

    TEST(cross_float3_Works)
    {
        float3 c = cross(float3(0, 1, 0), float3(1, 0, 0));
        CHECK(all(c == float3(0.f, 0.f, -1.f)));
        c = cross(float3(-1, 2, -4), float3(4, 1, -3));
        CHECK(all(c == float3(-2.f, -19.f, -9.f)));
    }

    TEST(degrees_float4_Works)
    {
        const float4 c = degrees(float4(pi(), pi_over_two(), pi_over_four(), 0));
        CHECK(all(c == float4(180.f, 90.f, 45.f, 0.f)));
    }

    TEST(degrees_float3_Works)
    {
        const float3 c = degrees(float3(pi(), pi_over_two(), pi_over_four()));
        CHECK(all(c == float3(180.f, 90.f, 45.f)));
    }

    TEST(degrees_float2_Works)
    {
        const float2 c = degrees(float2(pi(), pi_over_two()));
        CHECK(all(c == float2(180.f, 90.f)));
    }

    TEST(degrees_float1_Works)
    {
        float1 c = degrees(float1(pi()));
        CHECK(c == float1(180.f));
        c = degrees(float1(pi_over_two()));
        CHECK(c == float1(90.f));
        c = degrees(float1(pi_over_four()));
        CHECK(c == float1(45.f));
    }

    TEST(degrees_float_Works)
    {
        CHECK_CLOSE(180.f, degrees(pi()), epsilon);
        CHECK_CLOSE(90.f, degrees(pi_over_two()), epsilon);
        CHECK_CLOSE(45.f, degrees(pi_over_four()), epsilon);
    }

    TEST(radians_float4_Works)
    {
        const float4 c = radians(float4(180, 90, 45, 0));
        CHECK(all(c == float4(math::pi(), math::pi_over_two(), math::pi_over_four(), 0.f)));
    }

    TEST(radians_float3_Works)
    {
        const float3 c = radians(float3(180, 90, 45));
        CHECK(all(c == float3(math::pi(), math::pi_over_two(), math::pi_over_four())));
    }

    TEST(radians_float2_Works)
    {
        const float2 c = radians(float2(180, 90));
        CHECK(all(c == float2(math::pi(), math::pi_over_two())));
    }

    TEST(radians_float1_Works)
    {
        float1 c = radians(float1(180));
        CHECK(c == float1(math::pi()));
        c = radians(float1(90));
        CHECK(c == float1(math::pi_over_two()));
        c = radians(float1(45));
        CHECK(c == float1(math::pi_over_four()));
    }

    TEST(radians_float_Works)
    {
        CHECK_CLOSE(math::pi(), radians(180.f), epsilon);
        CHECK_CLOSE(math::pi_over_two(), radians(90.f), epsilon);
        CHECK_CLOSE(math::pi_over_four(), radians(45.f), epsilon);
    }

    TEST(powr_float4_Works)
    {
        const float4 c = powr(float4(0, 1, 0.5f, 2), float4(4, 0, 4, 4));
        CHECK_CLOSE(0.0f, c.x, epsilon);
        CHECK_CLOSE(1.0f, c.y, epsilon);
        CHECK_CLOSE(0.0625f, c.z, epsilon);
        CHECK_CLOSE(16.0f, c.w, epsilon);
    }

    TEST(powr_float3_Works)
    {
        const float3 c = powr(float3(0, 1, 0.5f), float3(4, 0, 4));
        CHECK_CLOSE(0.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(1.0f, extract(c, 1), epsilon);
        CHECK_CLOSE(0.0625f, extract(c, 2), epsilon);
    }

    TEST(powr_float2_Works)
    {
        const float2 c = powr(float2(0, 1), float2(4, 0));
        CHECK_CLOSE(0.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(1.0f, extract(c, 1), epsilon);
    }

    struct PowerCase
    {
        float x, y, expected;
    };

    const PowerCase kPowerCases[] =
    {
        { 0.0f, 4.0f, 0.0f },
        { 1.0f, 0.0f, 1.0f },
        { 0.5f, 4.0f, 0.0625f },
        { 2.0f, 4.0f, 16.0f },
        { 1.0f, 4.0f, 1.0f },
    };

    TEST(powr_float1_Works)
    {
        for (const PowerCase& c : kPowerCases)
            CHECK_CLOSE(c.expected, powr(float1(c.x), float1(c.y)), epsilon);
    }

    TEST(powr_float_Works)
    {
        for (const PowerCase& c : kPowerCases)
            CHECK_CLOSE(c.expected, powr(c.x, c.y), epsilon);
    }

    TEST(fmod_float4_Works)
    {
        const float4 c = fmod(float4(9.45f), float4(1, 2, 5, 10));
        CHECK_CLOSE(0.45f, c.x, epsilon);
        CHECK_CLOSE(1.45f, c.y, epsilon);
        CHECK_CLOSE(4.45f, c.z, epsilon);
        CHECK_CLOSE(9.45f, c.w, epsilon);
    }

    TEST(fmod_float3_Works)
    {
        const float3 c = fmod(float3(9.45f), float3(1, 2, 5));
        CHECK_CLOSE(0.45f, extract(c, 0), epsilon);
        CHECK_CLOSE(1.45f, extract(c, 1), epsilon);
        CHECK_CLOSE(4.45f, extract(c, 2), epsilon);
    }

    TEST(fmod_float2_Works)
    {
        const float2 c = fmod(float2(9.45f), float2(1, 2));
        CHECK_CLOSE(0.45f, extract(c, 0), epsilon);
        CHECK_CLOSE(1.45f, extract(c, 1), epsilon);
    }

    TEST(fmod_float1_Works)
    {
        const float divisors[] = { 1.0f, 2.0f, 5.0f, 10.0f };
        const float expected[] = { 0.45f, 1.45f, 4.45f, 9.45f };
        for (int i = 0; i < 4; ++i)
            CHECK_CLOSE(expected[i], fmod(float1(9.45f), float1(divisors[i])), epsilon);
    }

    TEST(lerp_float4_Works)
    {
        const float4 a(1, 2, 3, 4), b(3, 4, 5, 6);
        float4 c = lerp(a, b, float4(0.5f));
        CHECK_CLOSE(2.0f, c.x, epsilon);
        CHECK_CLOSE(3.0f, c.y, epsilon);
        CHECK_CLOSE(4.0f, c.z, epsilon);
        CHECK_CLOSE(5.0f, c.w, epsilon);
        // Weights outside 0 to 1 extrapolate.
        c = lerp(a, b, float4(-0.5f, 0, 1, 1.5f));
        CHECK_CLOSE(0.0f, c.x, epsilon);
        CHECK_CLOSE(2.0f, c.y, epsilon);
        CHECK_CLOSE(5.0f, c.z, epsilon);
        CHECK_CLOSE(7.0f, c.w, epsilon);
    }

    TEST(lerp_float3_Works)
    {
        const float3 a(1, 2, 3), b(3, 4, 5);
        float3 c = lerp(a, b, float3(0.5f));
        CHECK_CLOSE(2.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(3.0f, extract(c, 1), epsilon);
        CHECK_CLOSE(4.0f, extract(c, 2), epsilon);
        c = lerp(a, b, float3(-0.5f, 0, 1));
        CHECK_CLOSE(0.0f, extract(c, 0), epsilon);
        CHECK_CLOSE(2.0f, extract(c, 1), epsilon);
        CHECK_CLOSE(5.0f, extract(c, 2), epsilon);
    }

    TEST(lerp_float1_Works)
    {
        CHECK_CLOSE(2.0f, lerp(float1(1), float1(3), float1(0.5f)), epsilon);
    }

    TEST(lerp_float_Works)
    {
        CHECK_CLOSE(2.0f, lerp(1.0f, 3.0f, 0.5f), epsilon);
    }

    TEST(vector_float4_Works)
    {
        const float4 c = vector(float4(-25, 0, 0.5f, 1.5f));
        CHECK(all(c == float4(-25.f, 0.f, .5f, 0.f)));
    }

    TEST(extract_float4_Works)
    {
        const float4 v(-25, 0, 0.5f, 1.5f);
        CHECK_EQUAL(-25.f, extract(v, 0));
        CHECK_EQUAL(0.f, extract(v, 1));
        CHECK_EQUAL(.5f, extract(v, 2));
        CHECK_EQUAL(1.5f, extract(v, 3));
    }

    TEST(extract_float3_Works)
    {
        const float3 v(-25, 0, 0.5f);
        CHECK_EQUAL(-25.f, extract(v, 0));
        CHECK_EQUAL(0.f, extract(v, 1));
        CHECK_EQUAL(.5f, extract(v, 2));
    }

    TEST(extract_float2_Works)
    {
        const float2 v(-25, 0);
        CHECK_EQUAL(-25.f, extract(v, 0));
        CHECK_EQUAL(0.f, extract(v, 1));
    }

    TEST(insert_float4_Works)
    {
        float4 c(9.f);
        c = insert(c, 0, -25.f);
        c = insert(c, 1, 0.f);
        c = insert(c, 2, .5f);
        c = insert(c, 3, 1.5f);
        CHECK(all(c == float4(-25.f, 0.f, .5f, 1.5f)));
    }

    TEST(insert_float3_Works)
    {
        float3 c(9.f);
        c = insert(c, 0, -25.f);
        c = insert(c, 1, 0.f);
        c = insert(c, 2, .5f);
        CHECK(all(c == float3(-25.f, 0.f, .5f)));
    }

    TEST(insert_float2_Works)
    {
        float2 c(9.f);
        c = insert(c, 0, -25.f);
        c = insert(c, 1, 0.f);
        CHECK(all(c == float2(-25.f, 0.f)));
    }
}
