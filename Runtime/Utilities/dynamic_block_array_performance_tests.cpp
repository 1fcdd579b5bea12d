#include "Runtime/Utilities/dynamic_block_array.h"

#include "Runtime/Testing/OptimizerPrevent.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

PERFORMANCE_TEST_SUITE(DynamicBlockArrayPerformance)
{
    typedef dynamic_block_array<float, 10> FloatBlockArray;

    TEST(Construct_Destruct_WithEmptyArray)
    {
        PERFORMANCE_TEST_LOOP(20000, -1)
        {
            FloatBlockArray array(kMemTempAlloc);
            PreventOptimization(array);
        }
    }

    TEST(Construct_Destruct_NonEmptyArray)
    {
        PERFORMANCE_TEST_LOOP(20000, -1)
        {
            FloatBlockArray array(kMemTempAlloc);
            PreventOptimization(array);
            float value = 1.0f;
            PreventOptimization(value);
            array.emplace_back(value);
        }
    }
}
