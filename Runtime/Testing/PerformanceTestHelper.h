#pragma once
// The timing protocol behind PERFORMANCE_TEST_LOOP: probe how many iterations
// fit into the time limit (batches of 1, 4, 16, ... until one takes at least
// 10 us), run and time one measured batch, and report the time per iteration
// as the test property "Time" (milliseconds) when the helper goes away.
//
//     PERFORMANCE_TEST_LOOP(100000, -1)
//     {
//         sum += Work(PreventOptimization(input));
//     }

#include "External/UnitTest++/src/CurrentTest.h"
#include "Runtime/Testing/OptimizerPrevent.h"

#include <stddef.h>
#include <stdint.h>

namespace UnitTest
{
    class TestDetails;
}

class PerformanceTestHelper
{
public:
    // timeLimit in microseconds; negative selects the default of 50000, 0 means
    // no limit (the measured batch is then desiredIterationsCount long).
    PerformanceTestHelper(const UnitTest::TestDetails& details, size_t desiredIterationsCount, int timeLimit);
    ~PerformanceTestHelper();

    // Advances the state machine between batches; true means run the body again.
    bool UpdateState();
    void SetupProbing(size_t iterations);
    size_t CalculateAdjustedIterationsCount(size_t probeIterations, uint64_t elapsedTicks) const;

    enum State
    {
        kStateInitial = 0,
        kStateProbing = 1,
        kStateStartMeasuring = 2,
        kStateMeasuring = 3
    };

    // Decremented by the loop before every run of the body; all other fields
    // change only in UpdateState.
    uint64_t m_IterationsLeft;
    uint64_t m_BatchSize;
    uint64_t m_DesiredIterations;
    uint64_t m_ProbingSpent;
    // Ticks at the start of a batch, then the batch's elapsed ticks.
    uint64_t m_Timer;
    int m_TimeLimit;
    int m_State;
    const UnitTest::TestDetails* m_Details;

private:
    PerformanceTestHelper(const PerformanceTestHelper&) = delete;
    PerformanceTestHelper& operator=(const PerformanceTestHelper&) = delete;
};

// The loop adds one decrement and one test per iteration; after every
// UpdateState that returns true the body runs once at once and then batch-size
// more times, so a measured batch of N runs the body N + 1 times.
#define PERFORMANCE_TEST_LOOP(desiredIterationsCount, timeLimit)                                                               \
    for (PerformanceTestHelper performanceTestHelper(**::UnitTest::CurrentTest::Details(), (desiredIterationsCount), (timeLimit)); \
         performanceTestHelper.m_IterationsLeft-- != 0 || performanceTestHelper.UpdateState();)
