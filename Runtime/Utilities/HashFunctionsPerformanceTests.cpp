#include "Runtime/Utilities/HashFunctions.h"

#include "External/SpookyHash/SpookyHash.h"
#include "Runtime/Testing/OptimizerPrevent.h"
#include "Runtime/Testing/PerformanceTestData.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <stddef.h>
#include <stdint.h>
#include <xxhash.h>

PERFORMANCE_TEST_SUITE(HashFunctionsPerformance)
{
    // The input repeats 0 to 255; the size constant goes through the barrier
    // in each iteration, so no length is folded into the hash.
    template<int InputSize, int IterationCount>
    struct HashPerfFixture
    {
        enum { kInputSize = InputSize };
        static const size_t kIterations = IterationCount;

        HashPerfFixture()
        {
            for (int i = 0; i < InputSize; ++i)
                data[i] = static_cast<uint8_t>(i % 256);
        }

        size_t Length()
        {
            size_t length = kInputSize;
            return PreventOptimization(length);
        }

        const uint8_t* Data()
        {
            uint8_t* pointer = data;
            return PreventOptimization(pointer);
        }

        uint8_t data[InputSize];
    };

    typedef HashPerfFixture<27, 1000000> HashPerfFixture27B;
    typedef HashPerfFixture<4096, 100000> HashPerfFixture4KB;

    TEST_FIXTURE(HashPerfFixture27B, Hash32_27B_Generic_ComputeHash32_Perf)
    {
        uint32_t h = 1234;
        PreventOptimization(h);
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            h = ComputeHash32(Data(), Length(), h);
        }
        PreventOptimization(h);
    }

    TEST_FIXTURE(HashPerfFixture27B, Hash64_27B_Generic_ComputeHash64_Perf)
    {
        uint64_t h = 1234;
        PreventOptimization(h);
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            h = ComputeHash64(Data(), Length(), h);
        }
        PreventOptimization(h);
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash32_4KB_Generic_ComputeHash32_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            uint32_t r = ComputeHash32(Data(), Length());
            PreventOptimization(r);
        }
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash32_4KB_xxHash32_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            uint32_t seed = 0x1234;
            uint32_t r = XXH32(Data(), Length(), PreventOptimization(seed));
            PreventOptimization(r);
        }
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash32_4KB_xxHash64take32_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            uint64_t seed = 0x1234;
            uint64_t r = XXH64(Data(), Length(), PreventOptimization(seed));
            PreventOptimization(r);
        }
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash32_4KB_SpookyV2_32_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            uint64_t seed = 0x1234;
            uint64_t a = PreventOptimization(seed);
            uint64_t b = a;
            SpookyHash::Hash128(Data(), Length(), &a, &b);
            uint32_t r = static_cast<uint32_t>(a);
            PreventOptimization(r);
        }
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash64_4KB_Generic_ComputeHash64_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            uint64_t seed = 1234;
            uint64_t r = ComputeHash64(Data(), Length(), PreventOptimization(seed));
            PreventOptimization(r);
        }
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash64_4KB_xxHash64_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            uint64_t seed = 1234;
            uint64_t r = XXH64(Data(), Length(), PreventOptimization(seed));
            PreventOptimization(r);
        }
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash64_4KB_SpookyV2_64_Perf)
    {
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            uint64_t seed = 1234;
            uint64_t a = PreventOptimization(seed);
            uint64_t b = a;
            SpookyHash::Hash128(Data(), Length(), &a, &b);
            PreventOptimization(a);
        }
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash128_4KB_Generic_ComputeHash128_Perf)
    {
        Hash128 state;
        state.hashData.u64[0] = 1234;
        state.hashData.u64[1] = 1234;
        PreventOptimization(state);
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            ComputeHash128(Data(), Length(), state);
        }
        PreventOptimization(state);
    }

    TEST_FIXTURE(HashPerfFixture4KB, Hash128_4KB_SpookyV2_128_Perf)
    {
        uint64_t state[2];
        FillPerformanceTestData(state, 2, 0);
        PERFORMANCE_TEST_LOOP(kIterations, -1)
        {
            SpookyHash::Hash128(Data(), Length(), &state[0], &state[1]);
        }
        PreventOptimization(state);
    }
}
