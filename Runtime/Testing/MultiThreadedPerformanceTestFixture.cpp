#include "Runtime/Testing/MultiThreadedPerformanceTestFixture.h"

#include "Runtime/Allocator/MemoryMacros.h"

MultiThreadedPerformanceTestDetails* MultiThreadedPerformanceTestFixture::s_MultiThreadedPerformanceTestDetails = nullptr;

MultiThreadedPerformanceTestFixture::MultiThreadedPerformanceTestFixture(size_t threadCount, int processorValue, int threadValue)
    : MultiThreadedTestFixture(threadCount, processorValue, static_cast<uint64_t>(threadValue), 0)
{
    MultiThreadedPerformanceTestDetails* const record = new (kMemProfiler, 8, __FILE__, __LINE__) MultiThreadedPerformanceTestDetails();
    record->readyCount.store(0);
    record->loopCount.store(0);
    record->threadCount.store(static_cast<int>(threadCount));
    record->measuredIterations.store(0);
    record->longestElapsed = 0;
    record->totalElapsed = 0;
    s_MultiThreadedPerformanceTestDetails = record;
}

MultiThreadedPerformanceTestFixture::~MultiThreadedPerformanceTestFixture()
{
    delete_internal(s_MultiThreadedPerformanceTestDetails, kMemProfiler);
    s_MultiThreadedPerformanceTestDetails = nullptr;
}
