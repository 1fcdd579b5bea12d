#include "Runtime/Math/Simd/vec-soa.h"

#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Math/Simd/vec-color.h"
#include "Runtime/Math/Simd/vec-load-store.h"
#include "Runtime/Testing/PerformanceTestData.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

using namespace math;

namespace
{
    // Each channel clamped to [0, 1] (maximum with 0 first), times 255, plus
    // 0.5, truncated: byte 4j + k holds channel k of pixel j.
    pix4 reference_convert_pixN(const floatNx4& colors)
    {
        const floatN* channels[4] = { &colors.x, &colors.y, &colors.z, &colors.w };
        uint32_t pixels[4] = {};
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
            {
                float v = extract(*channels[k], j);
                v = v > 0.0f ? v : 0.0f;
                v = v < 1.0f ? v : 1.0f;
                const int byte = static_cast<int>(v * 255.0f + 0.5f);
                pixels[j] |= static_cast<uint32_t>(byte & 0xff) << (8 * k);
            }
        return pix4(pixels[0], pixels[1], pixels[2], pixels[3]);
    }

    // Byte k of pixel j over 255 as lane j of component k.
    floatNx4 reference_convert_floatNx4(const pix4& pixels)
    {
        alignas(16) uint8_t bytes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), pixels.p);
        float channels[4][4];
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                channels[k][j] = static_cast<float>(bytes[4 * j + k]) / 255.0f;
        return floatNx4(vload4f(channels[0]), vload4f(channels[1]), vload4f(channels[2]), vload4f(channels[3]));
    }

    float3 Lane(const floatNx3& v, int k)
    {
        return float3(extract(v.x, k), extract(v.y, k), extract(v.z, k));
    }

    float2 Lane(const floatNx2& v, int k)
    {
        return float2(extract(v.x, k), extract(v.y, k));
    }
}

UNIT_TEST_SUITE(SIMDMath_SoAOps)
{
    // Operands with the same vector in every lane, as four SoA vectors.
    const floatNx3 A(floatN(0.1f), floatN(0.0f), floatN(-1.5f));
    const floatNx3 B(floatN(-345.5f), floatN(100.0f), floatN(-1543.9f));
    const floatNx2 A2(A.x, A.y);
    const floatNx2 B2(B.x, B.y);
    const floatN t(0.0f, 0.4f, 2.4f, -0.7f);
    const intN M(~0, 0, ~0, 0);

    // Operands of the per-lane tests: a different vector in every lane.
    const floatNx3 P(floatN(0.1f, -2.0f, 3.5f, 7.0f), floatN(0.0f, 1.5f, -4.0f, 2.0f), floatN(-1.5f, 0.25f, 6.0f, -3.0f));
    const floatNx3 Q(floatN(-345.5f, 2.0f, 0.5f, -1.0f), floatN(100.0f, -3.0f, 8.0f, 0.125f), floatN(-1543.9f, 4.0f, -2.0f, 9.0f));
    const floatNx2 P2(P.x, P.y);
    const floatNx2 Q2(Q.x, Q.y);

    TEST(CanEmulate_RoundfToIntPos_Between0and1)
    {
        // Every float on the 2^-23 grid from 0 to 1, both ends included.
        for (float f = 0.0f; f <= 1.0f; f += 1.1920929e-07f)
        {
            const float c = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            const int expected = RoundfToIntPos(c * 255.0f);
            const int actual = extract(convert_int4(float4(c * 255.0f + 0.5f)), 0);
            CHECK_EQUAL(expected, actual);
        }
    }

    TEST(convert_pixN_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx4 floatColors(floatN(0.0f), floatN(0.333f), floatN(0.666f), floatN(1.0f));
        const pix4 pixColors = convert_pixN(floatColors);
        const pix4 expectedPixColors = reference_convert_pixN(floatColors);
        CHECK(math::all(expectedPixColors == pixColors));
        CHECK(math::all(pixColors == math::pixN(MAKE_PIX(0, 85, 170, 255), MAKE_PIX(0, 85, 170, 255), MAKE_PIX(0, 85, 170, 255), MAKE_PIX(0, 85, 170, 255))));
    }

    TEST(convert_floatNx4_GivesSameResultsAs_ReferenceImpl)
    {
        const math::pixN pixColors(MAKE_PIX(0, 85, 170, 255), MAKE_PIX(0, 85, 170, 255), MAKE_PIX(0, 85, 170, 255), MAKE_PIX(0, 85, 170, 255));
        const floatNx4 floatColors = convert_floatNx4(pixColors);
        const floatNx4 expectedFloatColors = reference_convert_floatNx4(pixColors);
        CHECK(math::all(expectedFloatColors.x == floatColors.x) && math::all(expectedFloatColors.y == floatColors.y) && math::all(expectedFloatColors.z == floatColors.z) && math::all(expectedFloatColors.w == floatColors.w));
        CHECK(math::compare_approx(floatColors.x, math::floatN(math::ZERO), 0.01f) && math::compare_approx(floatColors.y, math::floatN(0.333f), 0.01f) && math::compare_approx(floatColors.z, math::floatN(0.666f), 0.01f) && math::compare_approx(floatColors.w, math::floatN(1.0f), 0.01f));
    }

    TEST(GammaToLinearSpaceApprox_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN gammaValues(0.01f, 0.8f, 1.7f, 0.2f);
        const floatN linearValues = math::GammaToLinearSpaceApprox(gammaValues);
        const floatN expectedLinearValues(GammaToLinearSpace(0.01f), GammaToLinearSpace(0.8f), GammaToLinearSpace(1.7f), GammaToLinearSpace(0.2f));
        CHECK(math::compare_approx(expectedLinearValues, linearValues, 0.01f));
    }

    TEST(abs_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 values(floatN(-0.1f), floatN(-0.0f), floatN(-1.5f));
        const floatNx3 absValues = math::abs(values);
        const floatNx3 expectedAbsValues(math::abs(values.x), math::abs(values.y), math::abs(values.z));
        CHECK(math::all(expectedAbsValues.x == absValues.x) && math::all(expectedAbsValues.y == absValues.y) && math::all(expectedAbsValues.z == absValues.z));
    }

    TEST(dot3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN dotValues = math::dot(P, Q);
        const float1 expectedDotValue0 = math::dot(Lane(P, 0), Lane(Q, 0));
        const float1 expectedDotValue1 = math::dot(Lane(P, 1), Lane(Q, 1));
        const float1 expectedDotValue2 = math::dot(Lane(P, 2), Lane(Q, 2));
        const float1 expectedDotValue3 = math::dot(Lane(P, 3), Lane(Q, 3));
        CHECK(math::compare_approx(expectedDotValue0, (math::float1)dotValues.x, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedDotValue1, (math::float1)dotValues.y, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedDotValue2, (math::float1)dotValues.z, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedDotValue3, (math::float1)dotValues.w, (math::float1)math::epsilon_scale()));
    }

    TEST(dot2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN dotValues = math::dot(P2, Q2);
        const float1 expectedDotValue0 = math::dot(Lane(P2, 0), Lane(Q2, 0));
        const float1 expectedDotValue1 = math::dot(Lane(P2, 1), Lane(Q2, 1));
        const float1 expectedDotValue2 = math::dot(Lane(P2, 2), Lane(Q2, 2));
        const float1 expectedDotValue3 = math::dot(Lane(P2, 3), Lane(Q2, 3));
        CHECK(math::compare_approx(expectedDotValue0, (math::float1)dotValues.x, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedDotValue1, (math::float1)dotValues.y, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedDotValue2, (math::float1)dotValues.z, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedDotValue3, (math::float1)dotValues.w, (math::float1)math::epsilon_scale()));
    }

    TEST(cross_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 crossValues = math::cross(P, Q);
        const float3 expectedCrossValue0 = math::cross(Lane(P, 0), Lane(Q, 0));
        const float3 expectedCrossValue1 = math::cross(Lane(P, 1), Lane(Q, 1));
        const float3 expectedCrossValue2 = math::cross(Lane(P, 2), Lane(Q, 2));
        const float3 expectedCrossValue3 = math::cross(Lane(P, 3), Lane(Q, 3));
        CHECK(math::compare_approx(expectedCrossValue0, math::float3(crossValues.x.x, crossValues.y.x, crossValues.z.x), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedCrossValue1, math::float3(crossValues.x.y, crossValues.y.y, crossValues.z.y), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedCrossValue2, math::float3(crossValues.x.z, crossValues.y.z, crossValues.z.z), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedCrossValue3, math::float3(crossValues.x.w, crossValues.y.w, crossValues.z.w), math::epsilon_scale()));
    }

    TEST(length3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN lengthValues = math::length(P);
        const float1 expectedLengthValue0 = math::length(Lane(P, 0));
        const float1 expectedLengthValue1 = math::length(Lane(P, 1));
        const float1 expectedLengthValue2 = math::length(Lane(P, 2));
        const float1 expectedLengthValue3 = math::length(Lane(P, 3));
        CHECK(math::compare_approx(expectedLengthValue0, (math::float1)lengthValues.x, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedLengthValue1, (math::float1)lengthValues.y, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedLengthValue2, (math::float1)lengthValues.z, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedLengthValue3, (math::float1)lengthValues.w, (math::float1)math::epsilon_scale()));
    }

    TEST(length2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN lengthValues = math::length(P2);
        const float1 expectedLengthValue0 = math::length(Lane(P2, 0));
        const float1 expectedLengthValue1 = math::length(Lane(P2, 1));
        const float1 expectedLengthValue2 = math::length(Lane(P2, 2));
        const float1 expectedLengthValue3 = math::length(Lane(P2, 3));
        CHECK(math::compare_approx(expectedLengthValue0, (math::float1)lengthValues.x, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedLengthValue1, (math::float1)lengthValues.y, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedLengthValue2, (math::float1)lengthValues.z, (math::float1)math::epsilon_scale()));
        CHECK(math::compare_approx(expectedLengthValue3, (math::float1)lengthValues.w, (math::float1)math::epsilon_scale()));
    }

    TEST(min3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 minValues = math::min(A, B);
        const floatNx3 expectedMinValues(math::min(A.x, B.x), math::min(A.y, B.y), math::min(A.z, B.z));
        CHECK(math::all(expectedMinValues.x == minValues.x) && math::all(expectedMinValues.y == minValues.y) && math::all(expectedMinValues.z == minValues.z));
    }

    TEST(min2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 minValues = math::min(A2, B2);
        const floatNx2 expectedMinValues(math::min(A2.x, B2.x), math::min(A2.y, B2.y));
        CHECK(math::all(expectedMinValues.x == minValues.x) && math::all(expectedMinValues.y == minValues.y));
    }

    TEST(max3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 maxValues = math::max(A, B);
        const floatNx3 expectedMaxValues(math::max(A.x, B.x), math::max(A.y, B.y), math::max(A.z, B.z));
        CHECK(math::all(expectedMaxValues.x == maxValues.x) && math::all(expectedMaxValues.y == maxValues.y) && math::all(expectedMaxValues.z == maxValues.z));
    }

    TEST(max2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 maxValues = math::max(A2, B2);
        const floatNx2 expectedMaxValues(math::max(A2.x, B2.x), math::max(A2.y, B2.y));
        CHECK(math::all(expectedMaxValues.x == maxValues.x) && math::all(expectedMaxValues.y == maxValues.y));
    }

    TEST(cmin3_GivesSameResultsAs_ReferenceImpl)
    {
        const float3 minValues = math::cmin(A);
        const float3 expectedMinValues(math::cmin(A.x), math::cmin(A.y), math::cmin(A.z));
        CHECK(math::all(expectedMinValues == minValues));
    }

    TEST(cmin2_GivesSameResultsAs_ReferenceImpl)
    {
        const float2 minValues = math::cmin(A2);
        const float2 expectedMinValues(math::cmin(A2.x), math::cmin(A2.y));
        CHECK(math::all(expectedMinValues == minValues));
    }

    TEST(cmax3_GivesSameResultsAs_ReferenceImpl)
    {
        const float3 maxValues = math::cmax(A);
        const float3 expectedMaxValues(math::cmax(A.x), math::cmax(A.y), math::cmax(A.z));
        CHECK(math::all(expectedMaxValues == maxValues));
    }

    TEST(cmax2_GivesSameResultsAs_ReferenceImpl)
    {
        const float2 maxValues = math::cmax(A2);
        const float2 expectedMaxValues(math::cmax(A2.x), math::cmax(A2.y));
        CHECK(math::all(expectedMaxValues == maxValues));
    }

    TEST(mul4_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx4 a(A.x, A.y, A.z, floatN(0.9f));
        const floatNx4 b(B.x, B.y, B.z, floatN(-456641.56f));
        const floatNx4 mulValues = a * b;
        const floatNx4 expectedMulValues(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
        CHECK(math::all(expectedMulValues.x == mulValues.x) && math::all(expectedMulValues.y == mulValues.y) && math::all(expectedMulValues.z == mulValues.z) && math::all(expectedMulValues.w == mulValues.w));
    }

    TEST(mul3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 mulValues = A * B;
        const floatNx3 expectedMulValues(A.x * B.x, A.y * B.y, A.z * B.z);
        CHECK(math::all(expectedMulValues.x == mulValues.x) && math::all(expectedMulValues.y == mulValues.y) && math::all(expectedMulValues.z == mulValues.z));
    }

    TEST(mul2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 mulValues = A2 * B2;
        const floatNx2 expectedMulValues(A2.x * B2.x, A2.y * B2.y);
        CHECK(math::all(expectedMulValues.x == mulValues.x) && math::all(expectedMulValues.y == mulValues.y));
    }

    TEST(div3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN divisor(-35.5f);
        const floatNx3 divValues = A / divisor;
        const floatNx3 expectedDivValues(A.x / divisor, A.y / divisor, A.z / divisor);
        CHECK(math::all(expectedDivValues.x == divValues.x) && math::all(expectedDivValues.y == divValues.y) && math::all(expectedDivValues.z == divValues.z));
    }

    TEST(div2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN divisor(-35.5f);
        const floatNx2 divValues = A2 / divisor;
        const floatNx2 expectedDivValues(A2.x / divisor, A2.y / divisor);
        CHECK(math::all(expectedDivValues.x == divValues.x) && math::all(expectedDivValues.y == divValues.y));
    }

    TEST(mad3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN b(-35.5f), c(0.2f);
        const floatNx3 madValues = math::mad(A, b, c);
        const floatNx3 expectedMadValues(math::mad(A.x, b, c), math::mad(A.y, b, c), math::mad(A.z, b, c));
        CHECK(math::all(expectedMadValues.x == madValues.x) && math::all(expectedMadValues.y == madValues.y) && math::all(expectedMadValues.z == madValues.z));
    }

    TEST(mad2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatN b(-35.5f), c(0.2f);
        const floatNx2 madValues = math::mad(A2, b, c);
        const floatNx2 expectedMadValues(math::mad(A2.x, b, c), math::mad(A2.y, b, c));
        CHECK(math::all(expectedMadValues.x == madValues.x) && math::all(expectedMadValues.y == madValues.y));
    }

    TEST(select3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 selectValues = math::select(A, B, M);
        const floatNx3 expectedSelectValues(math::select(A.x, B.x, M), math::select(A.y, B.y, M), math::select(A.z, B.z, M));
        CHECK(math::all(expectedSelectValues.x == selectValues.x) && math::all(expectedSelectValues.y == selectValues.y) && math::all(expectedSelectValues.z == selectValues.z));
    }

    TEST(select2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 selectValues = math::select(A2, B2, M);
        const floatNx2 expectedSelectValues(math::select(A2.x, B2.x, M), math::select(A2.y, B2.y, M));
        CHECK(math::all(expectedSelectValues.x == selectValues.x) && math::all(expectedSelectValues.y == selectValues.y));
    }

    TEST(normalize3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 values(floatN(0.1f), floatN(0.02f), floatN(-1.5f));
        const floatNx3 normalizeValues = math::normalize(values);
        const float3 expectedNormalizeValue0 = math::normalize(float3(0.1f, 0.02f, -1.5f));
        const float3 expectedNormalizeValue1 = math::normalize(float3(0.1f, 0.02f, -1.5f));
        const float3 expectedNormalizeValue2 = math::normalize(float3(0.1f, 0.02f, -1.5f));
        const float3 expectedNormalizeValue3 = math::normalize(float3(0.1f, 0.02f, -1.5f));
        CHECK(math::compare_approx(expectedNormalizeValue0, math::float3(normalizeValues.x.x, normalizeValues.y.x, normalizeValues.z.x), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue1, math::float3(normalizeValues.x.y, normalizeValues.y.y, normalizeValues.z.y), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue2, math::float3(normalizeValues.x.z, normalizeValues.y.z, normalizeValues.z.z), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue3, math::float3(normalizeValues.x.w, normalizeValues.y.w, normalizeValues.z.w), math::epsilon_normal_sqrt()));
    }

    TEST(normalize2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 values(floatN(0.1f), floatN(0.02f));
        const floatNx2 normalizeValues = math::normalize(values);
        const float2 expectedNormalizeValue0 = math::normalize(float2(0.1f, 0.02f));
        const float2 expectedNormalizeValue1 = math::normalize(float2(0.1f, 0.02f));
        const float2 expectedNormalizeValue2 = math::normalize(float2(0.1f, 0.02f));
        const float2 expectedNormalizeValue3 = math::normalize(float2(0.1f, 0.02f));
        CHECK(math::compare_approx(expectedNormalizeValue0, math::float2(normalizeValues.x.x, normalizeValues.y.x), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue1, math::float2(normalizeValues.x.y, normalizeValues.y.y), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue2, math::float2(normalizeValues.x.z, normalizeValues.y.z), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue3, math::float2(normalizeValues.x.w, normalizeValues.y.w), math::epsilon_normal_sqrt()));
    }

    TEST(normalizeSafe3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 values(floatN(0.1f), floatN(0.0f), floatN(-1.5f));
        const floatNx3 normalizeValues = math::normalizeSafe(values);
        const float3 expectedNormalizeValue0 = math::normalizeSafe(float3(0.1f, 0.0f, -1.5f));
        const float3 expectedNormalizeValue1 = math::normalizeSafe(float3(0.1f, 0.0f, -1.5f));
        const float3 expectedNormalizeValue2 = math::normalizeSafe(float3(0.1f, 0.0f, -1.5f));
        const float3 expectedNormalizeValue3 = math::normalizeSafe(float3(0.1f, 0.0f, -1.5f));
        CHECK(math::compare_approx(expectedNormalizeValue0, math::float3(normalizeValues.x.x, normalizeValues.y.x, normalizeValues.z.x), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue1, math::float3(normalizeValues.x.y, normalizeValues.y.y, normalizeValues.z.y), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue2, math::float3(normalizeValues.x.z, normalizeValues.y.z, normalizeValues.z.z), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue3, math::float3(normalizeValues.x.w, normalizeValues.y.w, normalizeValues.z.w), math::epsilon_normal_sqrt()));
    }

    TEST(normalizeSafe2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 values(floatN(0.1f), floatN(0.0f));
        const floatNx2 normalizeValues = math::normalizeSafe(values);
        const float2 expectedNormalizeValue0 = math::normalizeSafe(float2(0.1f, 0.0f));
        const float2 expectedNormalizeValue1 = math::normalizeSafe(float2(0.1f, 0.0f));
        const float2 expectedNormalizeValue2 = math::normalizeSafe(float2(0.1f, 0.0f));
        const float2 expectedNormalizeValue3 = math::normalizeSafe(float2(0.1f, 0.0f));
        CHECK(math::compare_approx(expectedNormalizeValue0, math::float2(normalizeValues.x.x, normalizeValues.y.x), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue1, math::float2(normalizeValues.x.y, normalizeValues.y.y), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue2, math::float2(normalizeValues.x.z, normalizeValues.y.z), math::epsilon_normal_sqrt()));
        CHECK(math::compare_approx(expectedNormalizeValue3, math::float2(normalizeValues.x.w, normalizeValues.y.w), math::epsilon_normal_sqrt()));
    }

    TEST(floor3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 floorValues = math::floor(A);
        const floatNx3 expectedFloorValues(math::floor(A.x), math::floor(A.y), math::floor(A.z));
        CHECK(math::all(expectedFloorValues.x == floorValues.x) && math::all(expectedFloorValues.y == floorValues.y) && math::all(expectedFloorValues.z == floorValues.z));
    }

    TEST(floor2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 floorValues = math::floor(A2);
        const floatNx2 expectedFloorValues(math::floor(A2.x), math::floor(A2.y));
        CHECK(math::all(expectedFloorValues.x == floorValues.x) && math::all(expectedFloorValues.y == floorValues.y));
    }

    // Saturates to x 0.1, y 0, z 0, w 1.
    const floatNx4 kSaturateInput(floatN(0.1f), floatN(-2.0f), floatN(-0.5f), floatN(3.0f));

    TEST(saturate4_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx4 saturateValues = math::saturate(kSaturateInput);
        const floatNx4 expectedSaturateValues(math::saturate(kSaturateInput.x), math::saturate(kSaturateInput.y), math::saturate(kSaturateInput.z), math::saturate(kSaturateInput.w));
        CHECK(math::all(expectedSaturateValues.x == saturateValues.x) && math::all(expectedSaturateValues.y == saturateValues.y) && math::all(expectedSaturateValues.z == saturateValues.z) && math::all(expectedSaturateValues.w == saturateValues.w));
    }

    TEST(saturate3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 input(kSaturateInput.x, kSaturateInput.y, kSaturateInput.z);
        const floatNx3 saturateValues = math::saturate(input);
        const floatNx3 expectedSaturateValues(math::saturate(input.x), math::saturate(input.y), math::saturate(input.z));
        CHECK(math::all(expectedSaturateValues.x == saturateValues.x) && math::all(expectedSaturateValues.y == saturateValues.y) && math::all(expectedSaturateValues.z == saturateValues.z));
    }

    TEST(saturate2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 input(kSaturateInput.x, kSaturateInput.y);
        const floatNx2 saturateValues = math::saturate(input);
        const floatNx2 expectedSaturateValues(math::saturate(input.x), math::saturate(input.y));
        CHECK(math::all(expectedSaturateValues.x == saturateValues.x) && math::all(expectedSaturateValues.y == saturateValues.y));
    }

    TEST(lerp4_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx4 a(A.x, A.y, A.z, floatN(2.0f));
        const floatNx4 b(B.x, B.y, B.z, floatN(4.0f));
        const floatNx4 lerpValues = math::lerp(a, b, t);
        const floatNx4 expectedLerpValues(math::lerp(a.x, b.x, t), math::lerp(a.y, b.y, t), math::lerp(a.z, b.z, t), math::lerp(a.w, b.w, t));
        CHECK(math::all(expectedLerpValues.x == lerpValues.x) && math::all(expectedLerpValues.y == lerpValues.y) && math::all(expectedLerpValues.z == lerpValues.z) && math::all(expectedLerpValues.w == lerpValues.w));
    }

    TEST(lerp3_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx3 lerpValues = math::lerp(A, B, t);
        const floatNx3 expectedLerpValues(math::lerp(A.x, B.x, t), math::lerp(A.y, B.y, t), math::lerp(A.z, B.z, t));
        CHECK(math::all(expectedLerpValues.x == lerpValues.x) && math::all(expectedLerpValues.y == lerpValues.y) && math::all(expectedLerpValues.z == lerpValues.z));
    }

    TEST(lerp2_GivesSameResultsAs_ReferenceImpl)
    {
        const floatNx2 lerpValues = math::lerp(A2, B2, t);
        const floatNx2 expectedLerpValues(math::lerp(A2.x, B2.x, t), math::lerp(A2.y, B2.y, t));
        CHECK(math::all(expectedLerpValues.x == lerpValues.x) && math::all(expectedLerpValues.y == lerpValues.y));
    }

    TEST(mul3_affine_GivesSameResultsAs_ReferenceImpl)
    {
        const float4 q = math::eulerToQuat(float3(1, 2, 3));
        const affineX a(quatToMatrix(q), float3(1, 2, 3));
        const floatNx3 mulValues = math::mul(a, B);
        const float3 point(-345.5f, 100.0f, -1543.9f);
        const float3 expectedMulValue0 = math::mul(a, point);
        const float3 expectedMulValue1 = math::mul(a, point);
        const float3 expectedMulValue2 = math::mul(a, point);
        const float3 expectedMulValue3 = math::mul(a, point);
        CHECK(math::compare_approx(expectedMulValue0, math::float3(mulValues.x.x, mulValues.y.x, mulValues.z.x), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedMulValue1, math::float3(mulValues.x.y, mulValues.y.y, mulValues.z.y), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedMulValue2, math::float3(mulValues.x.z, mulValues.y.z, mulValues.z.z), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedMulValue3, math::float3(mulValues.x.w, mulValues.y.w, mulValues.z.w), math::epsilon_scale()));
    }

    TEST(mul3_float3x3_GivesSameResultsAs_ReferenceImpl)
    {
        const float4 q = math::eulerToQuat(float3(1, 2, 3));
        const float3x3 m = math::quatToMatrix(q);
        const floatNx3 mulValues = math::mul(m, B);
        const float3 point(-345.5f, 100.0f, -1543.9f);
        const float3 expectedMulValue0 = math::mul(m, point);
        const float3 expectedMulValue1 = math::mul(m, point);
        const float3 expectedMulValue2 = math::mul(m, point);
        const float3 expectedMulValue3 = math::mul(m, point);
        CHECK(math::compare_approx(expectedMulValue0, math::float3(mulValues.x.x, mulValues.y.x, mulValues.z.x), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedMulValue1, math::float3(mulValues.x.y, mulValues.y.y, mulValues.z.y), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedMulValue2, math::float3(mulValues.x.z, mulValues.y.z, mulValues.z.z), math::epsilon_scale()));
        CHECK(math::compare_approx(expectedMulValue3, math::float3(mulValues.x.w, mulValues.y.w, mulValues.z.w), math::epsilon_scale()));
    }

    TEST(eulerToMatrix_GivesSameResultsAs_ReferenceImpl)
    {
        // Far outside one turn: the last angle is about 246 turns.
        const floatNx3 angles(floatN(-345.5f), floatN(100.0f), floatN(-1543.9f));
        floatNx3 matrixValues[3];
        math::eulerToMatrix(angles, matrixValues);
        Matrix3x3f expectedMatrixValues[4];
        for (int m = 0; m < 4; ++m)
            EulerToMatrix(Vector3f(-345.5f, 100.0f, -1543.9f), expectedMatrixValues[m]);
        for (int m = 0; m < 4; ++m)
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    CHECK(CompareApproximately(expectedMatrixValues[m].Get(x, y), math::extract(*((&matrixValues[y].x) + x), m), 0.01f));
    }
}

namespace
{
    struct convert_floatNx4_PerfFixture
    {
        convert_floatNx4_PerfFixture()
        {
            FillPerformanceTestData(reinterpret_cast<uint32_t*>(input), 4 * 1000, 0u, 0xFFFFFFFFu, 0);
        }

        pix4 input[1000];
        floatNx4 output[1000];
    };

    struct convert_pixN_PerfFixture
    {
        convert_pixN_PerfFixture()
        {
            FillPerformanceTestData(reinterpret_cast<float*>(input), 16 * 1000, 0.0f, 1.0f, 0);
        }

        floatNx4 input[1000];
        pix4 output[1000];
    };

    // One pass converts the 1000 blocks; the barriers keep the conversions
    // from being hoisted or dropped.
    template<class In, class Out, class Convert>
    void TimeConversions(In (&input)[1000], Out (&output)[1000], Convert convert)
    {
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            PreventOptimization(input);
            for (int i = 0; i < 1000; ++i)
                output[i] = convert(input[i]);
            PreventOptimization(output);
        }
    }
}

// Each library conversion beside its scalar reference, on the same data.
PERFORMANCE_TEST_SUITE(SIMDMath_SoAOps)
{
    TEST_FIXTURE(convert_pixN_PerfFixture, reference_convert_pixN_Perf)
    {
        TimeConversions(input, output, [](const floatNx4& colors) { return reference_convert_pixN(colors); });
    }

    TEST_FIXTURE(convert_pixN_PerfFixture, convert_pixN_Perf)
    {
        TimeConversions(input, output, [](const floatNx4& colors) { return convert_pixN(colors); });
    }

    TEST_FIXTURE(convert_floatNx4_PerfFixture, reference_convert_floatNx4_Perf)
    {
        TimeConversions(input, output, [](const pix4& pixels) { return reference_convert_floatNx4(pixels); });
    }

    TEST_FIXTURE(convert_floatNx4_PerfFixture, convert_floatNx4_Perf)
    {
        TimeConversions(input, output, [](const pix4& pixels) { return convert_floatNx4(pixels); });
    }
}
