#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Testing/PerformanceTestData.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

namespace
{
    template<int kCount, int kIterations>
    struct FloatToHalfPerfFixture
    {
        FloatToHalfPerfFixture() { FillPerformanceTestData(sources, kCount, -100000.0f, 100000.0f, 0); }

        static const int kIterationCount = kIterations;
        float sources[kCount];
        uint16_t results[kCount];
        // Read through the barrier so the loop bound is not a constant.
        const int count = kCount;
    };

    template<int kCount, int kIterations>
    struct HalfToFloatPerfFixture
    {
        HalfToFloatPerfFixture() { FillPerformanceTestDataHalf(sources, kCount, -65000.0f, 65000.0f, 0); }

        static const int kIterationCount = kIterations;
        uint16_t sources[kCount];
        float results[kCount];
        const int count = kCount;
    };

    typedef FloatToHalfPerfFixture<1000, 100000> FloatToHalfFixture;
    typedef HalfToFloatPerfFixture<1000, 100000> HalfToFloatFixture;
}

PERFORMANCE_TEST_SUITE(FloatConversion)
{
    TEST_FIXTURE(FloatToHalfFixture, FloatToHalf_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterationCount, -1)
        {
            PreventOptimization(sources);
            const uint32_t n = static_cast<uint32_t>(PreventOptimization(count));
            for (uint32_t i = 0; i < n; ++i)
                FloatToHalfConverter::Convert(sources[i], results[i]);
            PreventOptimization(results);
        }
    }

    TEST_FIXTURE(FloatToHalfFixture, FloatToHalf_Array_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterationCount, -1)
        {
            PreventOptimization(sources);
            const size_t n = static_cast<size_t>(PreventOptimization(count));
            FloatToHalfConverter::Convert(sources, results, n);
            PreventOptimization(results);
        }
    }

    TEST_FIXTURE(HalfToFloatFixture, HalfToFloat_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterationCount, -1)
        {
            PreventOptimization(sources);
            const int n = PreventOptimization(count);
            for (int i = 0; i < n; ++i)
                HalfToFloat(sources[i], results[i]);
            PreventOptimization(results);
        }
    }

    TEST_FIXTURE(HalfToFloatFixture, HalfToFloat_ReturnValUsed_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterationCount, -1)
        {
            PreventOptimization(sources);
            const int n = PreventOptimization(count);
            for (int i = 0; i < n; ++i)
                results[i] = 2.0f * HalfToFloat(sources[i]);
            PreventOptimization(results);
        }
    }

    TEST_FIXTURE(HalfToFloatFixture, HalfToFloat_Array_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterationCount, -1)
        {
            PreventOptimization(sources);
            const size_t n = static_cast<size_t>(PreventOptimization(count));
            HalfToFloat(sources, results, n);
            PreventOptimization(results);
        }
    }
}
