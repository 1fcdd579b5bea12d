#include "External/plinth/PAL_Timer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"

#include <string.h>
#include <atomic>

PERFORMANCE_TEST_SUITE(JobQueuePerformance)
{
    const int kValueCount = 8192;

    struct TestData
    {
        std::atomic<int>* start;
        int* source;
        int* destination;
        int repeatCount;
    };

    void PerformanceTestJob(void* userData)
    {
        TestData* data = static_cast<TestData*>(userData);
        while (data->start->load(std::memory_order_acquire) == 0)
            CurrentThread::SleepForSeconds(0);
        for (int i = 0; i < data->repeatCount; ++i)
            memcpy(data->destination, data->source, sizeof(int) * kValueCount);
    }

    void ReportTimeInMilliseconds(uint64_t ticks)
    {
        const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
        const double nanoseconds = static_cast<double>(ticks) * static_cast<double>(ratio.numerator) / static_cast<double>(ratio.denominator);
        UnitTest::TestProperty property;
        property.kind = UnitTest::TestProperty::kDouble;
        property.value.asDouble = nanoseconds / 1000000.0;
        (*UnitTest::CurrentTest::Results())->OnTestReportPropery(**UnitTest::CurrentTest::Details(), "Time", property);
    }

    template<int kChains, int kChainLength, int kFanOut, int kRepeats>
    void RunTests(bool useDispatcher)
    {
        const int kChainedJobs = kChains * kChainLength;
        const int kRecords = kChainedJobs + kChains * kFanOut;
        std::atomic<int> start(0);
        TestData* records = static_cast<TestData*>(malloc_internal(sizeof(TestData) * kRecords, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
        for (int i = 0; i < kRecords; ++i)
        {
            records[i].start = &start;
            records[i].source = static_cast<int*>(malloc_internal(sizeof(int) * kValueCount, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
            records[i].destination = static_cast<int*>(malloc_internal(sizeof(int) * kValueCount, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
            memset(records[i].source, i & 0xFF, sizeof(int) * kValueCount);
            records[i].repeatCount = kRepeats;
        }

        JobFence chainFences[kChains];
        JobFence endFences[kChains][kFanOut];
        {
            JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
            for (int c = 0; c < kChains; ++c)
            {
                for (int j = 0; j < kChainLength; ++j)
                {
                    TestData* record = &records[c * kChainLength + j];
                    JobFence next;
                    if (useDispatcher)
                        dispatcher.ScheduleJobDependsInternal(next, &PerformanceTestJob, record, chainFences[c]);
                    else
                        ScheduleJobDependsInternal(next, &PerformanceTestJob, record, chainFences[c], kNormalJobPriority);
                    chainFences[c] = next;
                }
                for (int f = 0; f < kFanOut; ++f)
                {
                    TestData* record = &records[kChainedJobs + c * kFanOut + f];
                    if (useDispatcher)
                        dispatcher.ScheduleJobDependsInternal(endFences[c][f], &PerformanceTestJob, record, chainFences[c]);
                    else
                        ScheduleJobDependsInternal(endFences[c][f], &PerformanceTestJob, record, chainFences[c], kNormalJobPriority);
                }
            }
            dispatcher.KickJobs();

            const uint64_t begin = PAL_Timer_GetHighPrecisionTimerTicks();
            start.store(1, std::memory_order_release);
            for (int c = 0; c < kChains; ++c)
                for (int f = 0; f < kFanOut; ++f)
                    SyncFence(endFences[c][f]);
            const uint64_t end = PAL_Timer_GetHighPrecisionTimerTicks();
            ReportTimeInMilliseconds(end - begin);
        }

        for (int i = 0; i < kRecords; ++i)
        {
            free_alloc_internal(records[i].source, kMemTest);
            free_alloc_internal(records[i].destination, kMemTest);
        }
        free_alloc_internal(records, kMemTest);
    }

    TEST(JobQueuePerformance_Chaining)
    {
        RunTests<4, 800, 50, 50>(false);
    }

    TEST(JobQueuePerformance_Chaining_Dispatcher)
    {
        RunTests<4, 800, 50, 50>(true);
    }
}
