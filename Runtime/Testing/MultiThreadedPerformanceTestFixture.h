#pragma once
// A performance test measured on several worker threads at once: each worker
// runs its own PERFORMANCE_TEST_LOOP in ThreadFunc; the first loop to start
// probes for all of them, they start the measured batch together, and the
// last loop to end reports the time per iteration of the slowest thread.
// Only one such fixture may exist at a time.

#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Threads/Mutex.h"

#include <atomic>
#include <stddef.h>
#include <stdint.h>

// What the worker threads' loops share. Created and destroyed by the fixture
// on the test's thread, outside the workers' lifetime.
struct MultiThreadedPerformanceTestDetails
{
    // Loops that have reached the start of the measured batch.
    std::atomic<int> readyCount;
    // Loops constructed and not yet destroyed; the one that raises it from 0
    // probes, the one that brings it back to 0 reports.
    std::atomic<int> loopCount;
    // Worker count; 1 once there is nothing to measure, which releases every
    // waiting loop.
    std::atomic<int> threadCount;
    // Published by the probing loop; 0 until then.
    std::atomic<uint64_t> measuredIterations;
    // Under lock.
    uint64_t longestElapsed;
    uint64_t totalElapsed;
    Mutex lock;
};

class MultiThreadedPerformanceTestFixture : public MultiThreadedTestFixture
{
public:
    // threadValue is the temporary allocator size of each worker (0: the default).
    MultiThreadedPerformanceTestFixture(size_t threadCount, int processorValue, int threadValue);
    ~MultiThreadedPerformanceTestFixture() override;

    // The record of the fixture that exists, or null.
    static MultiThreadedPerformanceTestDetails* s_MultiThreadedPerformanceTestDetails;
};
