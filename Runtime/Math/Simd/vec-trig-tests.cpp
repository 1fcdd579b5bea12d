#include "Runtime/Math/Simd/vec-trig.h"

#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/Testing.h"

#include <cmath>
#include <limits>

using namespace math;

REGRESSION_TEST_SUITE(SIMDMath_trigonometricOps)
{
    const float epsilonHighPrecision = 2e-6f;
    const float epsilonMediumPrecision = 0.01f;

    const float kInfinity = std::numeric_limits<float>::infinity();

    typedef float (*Reference)(float);
    typedef float4 (*Function)(const float4&);
    typedef float (*Reference2)(float, float);
    typedef float4 (*Function2)(const float4&, const float4&);

    // Whole degrees from first to last, the angle formed in single precision
    // so that both sides see the same float; lane x of the result is checked.
    void CompareOverDegrees(int first, int last, Reference reference, Function function, float tolerance)
    {
        for (int i = first; i <= last; ++i)
        {
            const float angle = static_cast<float>(i) * 0.017453292f;
            CHECK_CLOSE(reference(angle), function(float4(angle)).x, tolerance);
        }
    }

    void CompareSinCosOverDegrees(int first, int last, void (*function)(const float4&, float4&, float4&), float tolerance)
    {
        for (int i = first; i <= last; ++i)
        {
            const float angle = static_cast<float>(i) * 0.017453292f;
            float expectedSine, expectedCosine;
            sincosf(angle, &expectedSine, &expectedCosine);
            float4 sine, cosine;
            function(float4(angle), sine, cosine);
            CHECK_CLOSE(expectedSine, sine.x, tolerance);
            CHECK_CLOSE(expectedCosine, cosine.x, tolerance);
        }
    }

    // The 41 values from -1 upward in float steps of 0.05, clamped to [-1, 1]:
    // the sum drifts (the 21st is not 0, the last 1.0000002) and the clamp
    // brings the ends back to exactly -1 and 1.
    struct Grid
    {
        float values[41];

        Grid()
        {
            float v = -1.0f;
            for (float& value : values)
            {
                value = v <= -1.0f ? -1.0f : (v < 1.0f ? v : 1.0f);
                v += 0.05f;
            }
        }
    };

    void CompareOverGrid(Reference reference, Function function, float tolerance)
    {
        const Grid grid;
        for (float c : grid.values)
            CHECK_CLOSE(reference(c), function(float4(c)).x, tolerance);
    }

    void CompareOverGridPairs(Reference2 reference, Function2 function, float tolerance)
    {
        const Grid grid;
        for (float y : grid.values)
            for (float x : grid.values)
                CHECK_CLOSE(reference(y, x), function(float4(y), float4(x)).x, tolerance);
    }

    TEST(sin_float4_CompareHighPrecision)
    {
        CompareOverDegrees(-1000, 999, sinf, [](const float4& a) { return sin(a); }, epsilonHighPrecision);
    }

    TEST(sin_float4_CompareMediumPrecision)
    {
        CompareOverDegrees(-1000, 999, sinf, [](const float4& a) { return sin(a, kMediumPrecision); }, epsilonMediumPrecision);
    }

    TEST(sin_float3_HighPrecisionCriticalValuesAreExact)
    {
        const float3 r = sin(float3(0.0f, pi_over_two(), pi()));
        CHECK_EQUAL(0.0f, extract(r, 0));
        CHECK_EQUAL(1.0f, extract(r, 1));
        CHECK_EQUAL(0.0f, extract(r, 2));
    }

    TEST(sin_float2_HighPrecisionCriticalValuesAreExact)
    {
        float2 r = sin(float2(0.0f, pi_over_two()));
        CHECK_EQUAL(0.0f, extract(r, 0));
        CHECK_EQUAL(1.0f, extract(r, 1));
        r = sin(float2(pi(), pi_over_six()));
        CHECK_EQUAL(0.0f, extract(r, 0));
        CHECK_EQUAL(0.5f, extract(r, 1));
    }

    TEST(sin_float1_HighPrecisionCriticalValuesAreExact)
    {
        CHECK_EQUAL(0.0f, sin(float1(0.0f)));
        CHECK_EQUAL(1.0f, sin(float1(pi_over_two())));
        CHECK_EQUAL(0.0f, sin(float1(pi())));
        CHECK_EQUAL(0.5f, sin(float1(pi_over_six())));
    }

    TEST(cos_float4_CompareHighPrecision)
    {
        CompareOverDegrees(-1000, 999, cosf, [](const float4& a) { return cos(a); }, epsilonHighPrecision);
    }

    TEST(cos_float4_CompareMediumPrecision)
    {
        CompareOverDegrees(-1000, 999, cosf, [](const float4& a) { return cos(a, kMediumPrecision); }, epsilonMediumPrecision);
    }

    TEST(cos_float3_HighPrecisionCriticalValuesAreExact)
    {
        const float3 r = cos(float3(0.0f, pi_over_two(), pi()));
        CHECK_EQUAL(1.0f, extract(r, 0));
        CHECK_EQUAL(0.0f, extract(r, 1));
        CHECK_EQUAL(-1.0f, extract(r, 2));
    }

    TEST(cos_float2_HighPrecisionCriticalValuesAreExact)
    {
        float2 r = cos(float2(0.0f, pi_over_two()));
        CHECK_EQUAL(1.0f, extract(r, 0));
        CHECK_EQUAL(0.0f, extract(r, 1));
        r = cos(float2(pi(), pi()));
        CHECK_EQUAL(-1.0f, extract(r, 0));
    }

    TEST(cos_float1_HighPrecisionCriticalValuesAreExact)
    {
        CHECK_EQUAL(1.0f, cos(float1(0.0f)));
        CHECK_EQUAL(0.0f, cos(float1(pi_over_two())));
        CHECK_EQUAL(-1.0f, cos(float1(pi())));
    }

    TEST(tan_float4_CompareHighPrecision)
    {
        // The tangent grows without bound toward 90 degrees: the tight
        // tolerance holds up to 81 degrees.
        const Function function = [](const float4& a) { return tan(a); };
        CompareOverDegrees(-89, -82, tanf, function, epsilonMediumPrecision);
        CompareOverDegrees(-81, 81, tanf, function, epsilonHighPrecision);
        CompareOverDegrees(82, 89, tanf, function, epsilonMediumPrecision);
    }

    TEST(tan_float4_CompareMediumPrecision)
    {
        CompareOverDegrees(-89, 88, tanf, [](const float4& a) { return tan(a, kMediumPrecision); }, epsilonMediumPrecision);
    }

    TEST(tan_float3_HighPrecisionCriticalValuesAreExact)
    {
        const float3 r = tan(float3(0.0f, pi_over_four(), pi_over_two()));
        CHECK_EQUAL(0.0f, extract(r, 0));
        CHECK_EQUAL(1.0f, extract(r, 1));
        CHECK_EQUAL(kInfinity, extract(r, 2));
    }

    TEST(tan_float2_HighPrecisionCriticalValuesAreExact)
    {
        float2 r = tan(float2(0.0f, pi_over_four()));
        CHECK_EQUAL(0.0f, extract(r, 0));
        CHECK_EQUAL(1.0f, extract(r, 1));
        r = tan(float2(pi(), pi_over_two()));
        CHECK_EQUAL(0.0f, extract(r, 0));
        CHECK_EQUAL(kInfinity, extract(r, 1));
    }

    TEST(tan_float1_HighPrecisionCriticalValuesAreExact)
    {
        CHECK_EQUAL(0.0f, tan(float1(0.0f)));
        CHECK_EQUAL(kInfinity, tan(float1(pi_over_two())));
        CHECK_EQUAL(0.0f, tan(float1(pi())));
        CHECK_EQUAL(1.0f, tan(float1(pi_over_four())));
    }

    TEST(sincos_float4_CompareHighPrecision)
    {
        CompareSinCosOverDegrees(-180, 179, [](const float4& a, float4& s, float4& c) { sincos(a, s, c); }, epsilonHighPrecision);
    }

    TEST(sincos_float4_CompareMediumPrecision)
    {
        CompareSinCosOverDegrees(-180, 179, [](const float4& a, float4& s, float4& c) { sincos(a, s, c, kMediumPrecision); }, epsilonMediumPrecision);
    }

    TEST(sincos_float3_Works)
    {
        float3 s, c;
        sincos(float3(0.0f, pi_over_two(), pi()), s, c);
        CHECK_EQUAL(0.0f, extract(s, 0));
        CHECK_EQUAL(1.0f, extract(s, 1));
        CHECK_EQUAL(0.0f, extract(s, 2));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(0.0f, extract(c, 1));
        CHECK_EQUAL(-1.0f, extract(c, 2));
    }

    TEST(sincos_float2_Works)
    {
        float2 s, c;
        sincos(float2(0.0f, pi_over_two()), s, c);
        CHECK_EQUAL(0.0f, extract(s, 0));
        CHECK_EQUAL(1.0f, extract(s, 1));
        CHECK_EQUAL(1.0f, extract(c, 0));
        CHECK_EQUAL(0.0f, extract(c, 1));
    }

    TEST(sincos_float1_Works)
    {
        float1 s, c;
        sincos(float1(0.0f), s, c);
        CHECK_EQUAL(0.0f, s);
        CHECK_EQUAL(1.0f, c);
        sincos(float1(pi_over_two()), s, c);
        CHECK_EQUAL(1.0f, s);
        CHECK_EQUAL(0.0f, c);
    }

    TEST(acos_float4_CompareHighPrecision)
    {
        CompareOverGrid(acosf, [](const float4& c) { return acos(c); }, epsilonHighPrecision);
    }

    TEST(acos_float4_CompareMediumPrecision)
    {
        CompareOverGrid(acosf, [](const float4& c) { return acos(c, kMediumPrecision); }, epsilonMediumPrecision);
    }

    TEST(acos_float3_Works)
    {
        const float3 r = acos(float3(-1.0f, 0.0f, 1.0f));
        CHECK_CLOSE(3.1415927f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(1.5707964f, extract(r, 1), epsilonHighPrecision);
        CHECK_CLOSE(0.0f, extract(r, 2), epsilonHighPrecision);
    }

    TEST(acos_float2_Works)
    {
        const float2 r = acos(float2(-1.0f, 1.0f));
        CHECK_CLOSE(3.1415927f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(0.0f, extract(r, 1), epsilonHighPrecision);
    }

    TEST(acos_float1_Works)
    {
        CHECK_CLOSE(3.1415927f, acos(float1(-1.0f)), epsilonHighPrecision);
        CHECK_CLOSE(1.5707964f, acos(float1(0.0f)), epsilonHighPrecision);
        CHECK_CLOSE(0.0f, acos(float1(1.0f)), epsilonHighPrecision);
    }

    TEST(asin_float4_CompareHighPrecision)
    {
        CompareOverGrid(asinf, [](const float4& s) { return asin(s); }, epsilonHighPrecision);
    }

    TEST(asin_float4_CompareMediumPrecision)
    {
        CompareOverGrid(asinf, [](const float4& s) { return asin(s, kMediumPrecision); }, epsilonMediumPrecision);
    }

    TEST(asin_float3_Works)
    {
        const float3 r = asin(float3(-1.0f, 0.0f, 1.0f));
        CHECK_CLOSE(-1.5707964f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(0.0f, extract(r, 1), epsilonHighPrecision);
        CHECK_CLOSE(1.5707964f, extract(r, 2), epsilonHighPrecision);
    }

    TEST(asin_float2_Works)
    {
        const float2 r = asin(float2(-1.0f, 1.0f));
        CHECK_CLOSE(-1.5707964f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(1.5707964f, extract(r, 1), epsilonHighPrecision);
    }

    TEST(asin_float1_Works)
    {
        CHECK_CLOSE(-1.5707964f, asin(float1(-1.0f)), epsilonHighPrecision);
        CHECK_CLOSE(0.0f, asin(float1(0.0f)), epsilonHighPrecision);
        CHECK_CLOSE(1.5707964f, asin(float1(1.0f)), epsilonHighPrecision);
    }

    TEST(atan_float4_CompareHighPrecision)
    {
        CompareOverGrid(atanf, [](const float4& t) { return atan(t); }, epsilonHighPrecision);
    }

    TEST(atan_float4_CompareMediumPrecision)
    {
        CompareOverGrid(atanf, [](const float4& t) { return atan(t, kMediumPrecision); }, epsilonMediumPrecision);
    }

    TEST(atan_float3_Works)
    {
        const float3 r = atan(float3(1.0f, 0.0f, kInfinity));
        CHECK_CLOSE(0.78539819f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(0.0f, extract(r, 1), epsilonHighPrecision);
        CHECK_CLOSE(1.5707964f, extract(r, 2), epsilonHighPrecision);
    }

    TEST(atan_float2_Works)
    {
        float2 r = atan(float2(1.0f, 0.0f));
        CHECK_CLOSE(0.78539819f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(0.0f, extract(r, 1), epsilonHighPrecision);
        r = atan(float2(-1.0f, -kInfinity));
        CHECK_CLOSE(-0.78539819f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(-1.5707964f, extract(r, 1), epsilonHighPrecision);
    }

    TEST(atan_float1_Works)
    {
        CHECK_CLOSE(-0.78539819f, atan(float1(-1.0f)), epsilonHighPrecision);
        CHECK_CLOSE(0.0f, atan(float1(0.0f)), epsilonHighPrecision);
        CHECK_CLOSE(0.78539819f, atan(float1(1.0f)), epsilonHighPrecision);
        CHECK_CLOSE(-1.5707964f, atan(float1(-kInfinity)), epsilonHighPrecision);
        CHECK_CLOSE(1.5707964f, atan(float1(kInfinity)), epsilonHighPrecision);
    }

    TEST(atan2_float4_CompareHighPrecision)
    {
        CompareOverGridPairs(atan2f, [](const float4& y, const float4& x) { return atan2(y, x); }, epsilonHighPrecision);
    }

    TEST(atan2_float4_CompareMediumPrecision)
    {
        CompareOverGridPairs(atan2f, [](const float4& y, const float4& x) { return atan2(y, x, kMediumPrecision); }, epsilonMediumPrecision);
    }

    TEST(atan2_float3_Works)
    {
        const float3 r = atan2(float3(1.0f, -1.0f, 1.0f), float3(1.0f, 1.0f, -1.0f));
        CHECK_CLOSE(0.78539819f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(-0.78539819f, extract(r, 1), epsilonHighPrecision);
        CHECK_CLOSE(2.3561945f, extract(r, 2), epsilonHighPrecision);
    }

    TEST(atan2_float2_Works)
    {
        float2 r = atan2(float2(1.0f, -1.0f), float2(0.0f, 0.0f));
        CHECK_CLOSE(1.5707964f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(-1.5707964f, extract(r, 1), epsilonHighPrecision);
        r = atan2(float2(0.0f, 0.0f), float2(1.0f, -1.0f));
        CHECK_CLOSE(0.0f, extract(r, 0), epsilonHighPrecision);
        CHECK_CLOSE(3.1415927f, extract(r, 1), epsilonHighPrecision);
    }

    TEST(atan2_float1_Works)
    {
        CHECK_CLOSE(1.5707964f, atan2(float1(1.0f), float1(0.0f)), epsilonHighPrecision);
        CHECK_CLOSE(-1.5707964f, atan2(float1(-1.0f), float1(0.0f)), epsilonHighPrecision);
    }
}
