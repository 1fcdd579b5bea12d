#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ThreadSpecificValue.h"

PERFORMANCE_TEST_SUITE(ThreadSpecificValuePerformance)
{
    struct Fixture
    {
        static ThreadSpecificValue<int> tlsValue;
    };

    ThreadSpecificValue<int> Fixture::tlsValue;

    TEST_FIXTURE(Fixture, GetInt)
    {
        int start = 2;
        tlsValue = PreventOptimization(start);
        int sum = 0;
        int passes = 0;
        PERFORMANCE_TEST_LOOP(5000000, -1)
        {
            sum += PreventOptimization(tlsValue);
            ++passes;
        }
        // Both wrap alike.
        CHECK_EQUAL(static_cast<int>(2u * static_cast<unsigned int>(passes)), sum);
    }

    TEST_FIXTURE(Fixture, SetInt)
    {
        int counter = 0;
        tlsValue = 0;
        PERFORMANCE_TEST_LOOP(5000000, -1)
        {
            PreventOptimization(counter);
            ++counter;
            tlsValue = counter;
        }
        CHECK_EQUAL(counter, static_cast<int>(tlsValue));
    }
}
