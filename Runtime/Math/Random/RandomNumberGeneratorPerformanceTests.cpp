#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

PERFORMANCE_TEST_SUITE(Rand)
{
    TEST(RandRandomizeState)
    {
        Rand generator(0);
        PERFORMANCE_TEST_LOOP(1000000, -1)
        {
            generator.RandomizeState();
        }
    }
}
