#include "Runtime/Utilities/Utility.h"

#include "Runtime/Testing/OptimizerPrevent.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

PERFORMANCE_TEST_SUITE(Utility)
{
    // 64 bytes of which only the 32-bit word at byte 28 varies, so the 64-bit
    // reads of the comparison see one deciding word among eight.
    struct CompareElement
    {
        uint32_t words[16];
    };

    const CompareElement kCompareElements[8] = {
        { { 0, 0, 0, 0, 0, 0, 0, 1 } },
        { { 0, 0, 0, 0, 0, 0, 0, 4 } },
        { { 0, 0, 0, 0, 0, 0, 0, 2 } },
        { { 0, 0, 0, 0, 0, 0, 0, 8 } },
        { { 0, 0, 0, 0, 0, 0, 0, 5 } },
        { { 0, 0, 0, 0, 0, 0, 0, 3 } },
        { { 0, 0, 0, 0, 0, 0, 0, 6 } },
        { { 0, 0, 0, 0, 0, 0, 0, 7 } },
    };

    // One comparison per iteration over the 64 ordered pairs, i fastest.
    template<bool (*Compare)(const CompareElement&, const CompareElement&)>
    void CompareAllPairs()
    {
        int start = 0;
        int i = PreventOptimization(start);
        int j = PreventOptimization(start);
        int count = 0;
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            if (Compare(kCompareElements[i], kCompareElements[j]))
                ++count;
            if (++i == 8)
            {
                i = 0;
                if (++j == 8)
                    j = 0;
            }
        }
        PreventOptimization(count);
    }

    TEST(MemoryLessThan_64ByteElements)
    {
        CompareAllPairs<&MemoryLessThan<CompareElement> >();
    }

    TEST(MemoryGreaterThan_64ByteElements)
    {
        CompareAllPairs<&MemoryGreaterThan<CompareElement> >();
    }

    void FindIndexOfValueInArrayUnique_PerfParams(Testing::TestCaseEmitter<int, int, int, int>& emitter)
    {
        const int sizes[] = { 1, 3, 4, 7, 8, 16, 17, 18, 19 };
        for (int size : sizes)
        {
            const int indices[] = { -1, 0, size - 1 };
            for (int index : indices)
            {
                emitter.WithValues(size, index, 0, 1);
                emitter.WithValues(size, index, 0, -1);
            }
        }
    }

    PARAMETRIC_TEST(FindIndexOfValueInArrayUnique, FindIndexOfValueInArrayUnique_PerfParams, int arraySize, int index, int fillValue,
        int searchValue)
    {
        dynamic_array<int> values(kMemDynamicArray);
        values.resize_initialized(arraySize, fillValue);
        if (index != -1)
            values[index] = searchValue;
        const int start = 0;
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            const int searched = PreventOptimization(searchValue);
            const int count = PreventOptimization(arraySize);
            const int first = PreventOptimization(start);
            int found = FindIndexOfValueInArrayUnique(values.data() + first, count, searched);
            PreventOptimization(found);
        }
    }
}
