#include "Runtime/Utilities/BitUtility.h"

#include "Runtime/Testing/OptimizerPrevent.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

PERFORMANCE_TEST_SUITE(BitUtilityPerformance)
{
    // Well-mixed words without a random generator: multiples of an odd
    // constant, each passed through the barrier so none is folded.
    void GenerateBitPatterns(uint64_t* out, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            uint64_t pattern = uint64_t(i) * 72976435u;
            out[i] = PreventOptimization(pattern);
        }
    }

    // Times passes of countBits over the patterns; one pass is one iteration.
    template<int PatternCount, typename CountBits>
    void TimeCountingPasses(CountBits countBits)
    {
        uint64_t patterns[PatternCount];
        GenerateBitPatterns(patterns, PatternCount);
        int start = 0;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            int sum = PreventOptimization(start);
            sum += countBits(patterns);
            PreventOptimization(sum);
        }
    }

    TEST(BitsInMask64_Perf)
    {
        TimeCountingPasses<1024>([](uint64_t(&patterns)[1024]) {
            int sum = 0;
            for (uint64_t pattern : PreventOptimization(patterns))
                sum += BitsInMask64(pattern) + BitsInMask64(~pattern);
            return sum;
        });
    }

    TEST(BitsInMask64_ArraySize4_Perf)
    {
        TimeCountingPasses<4096>([](const uint64_t* patterns) {
            int sum = 0;
            for (const uint64_t* words = patterns; words != patterns + 4096; words += 4)
                sum += BitsInMask64(words[0]) + BitsInMask64(words[1]) + BitsInMask64(words[2]) + BitsInMask64(words[3]);
            return sum;
        });
    }

    TEST(BitsInArray64_ArraySize4_Perf)
    {
        TimeCountingPasses<4096>([](const uint64_t* patterns) {
            int sum = 0;
            for (const uint64_t* words = patterns; words != patterns + 4096; words += 4)
                sum += BitsInMask<4>(words);
            return sum;
        });
    }
}
