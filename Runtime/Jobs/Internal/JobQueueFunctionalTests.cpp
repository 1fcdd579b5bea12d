#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/Internal/JobSystemTestsHelper.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"

namespace JobQueueFunctionalTests
{
    struct TestData
    {
        JobFence fence;
        int expectedValue;
        int* counter;
        int stride;
    };

    enum Mode
    {
        kDirectCallMainThread = 0,
        kJobSyncFence = 1,
        kJobSyncFenceNoWorkSteal = 2,
        kJobSyncFenceDispatcher = 3,
        kJobChaining = 4,
        kJobChainingDispatcher = 5,
        kJobChainingDifferentJobsConcurrent = 6,
    };

    void IncrementAndExpectRecord(JobFence& fence, TestData& record)
    {
        if (!IsFenceEmpty(fence))
        {
            CompleteFenceInternal(fence, kWorkSteal);
            ClearFenceWithoutSync(fence);
        }
        CHECK_EQUAL(record.expectedValue, *record.counter);
        *record.counter += 1;
    }

    void IncrementAndExpectData(void* userData)
    {
        TestData* data = static_cast<TestData*>(userData);
        IncrementAndExpectRecord(data->fence, *data);
    }

    void IncrementAndExpectDataForEach(void* userData, unsigned i)
    {
        TestData* base = static_cast<TestData*>(userData);
        JobFence fence = base->fence;
        IncrementAndExpectRecord(fence, base[size_t(i) * base->stride]);
    }

    template<int kChains, int kSteps>
    void RunTests(Mode mode, bool forEach)
    {
        TestData records[kChains][kSteps];
        JobFence chainFences[kChains];
        int counters[kChains] = {};
        Job* jobs = static_cast<Job*>(malloc_internal(sizeof(Job) * kChains * kSteps, 8, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        for (int i = 0; i < kChains; ++i)
        {
            for (int j = 0; j < kSteps; ++j)
            {
                records[i][j].expectedValue = j;
                records[i][j].counter = &counters[i];
                records[i][j].stride = kSteps;
                jobs[j * kChains + i] = Job{ IncrementAndExpectData, &records[i][j] };
            }
        }
        JobBatchDispatcher* dispatcher = new (kMemTempAlloc, 8, __FILE__, __LINE__) JobBatchDispatcher(kNormalJobPriority, -1);

        auto advanceChain = [](JobFence& chainFence, JobFence& fence) {
            ClearFenceWithoutSync(chainFence);
            chainFence = fence;
            ClearFenceWithoutSync(fence);
        };

        if (!forEach && mode != kJobChainingDifferentJobsConcurrent)
        {
            for (int i = 0; i < kChains; ++i)
            {
                for (int j = 0; j < kSteps; ++j)
                {
                    TestData& record = records[i][j];
                    JobFence fence;
                    switch (mode)
                    {
                        case kDirectCallMainThread:
                            IncrementAndExpectData(&record);
                            break;
                        case kJobSyncFence:
                        case kJobSyncFenceNoWorkSteal:
                            record.fence = chainFences[i];
                            ScheduleJobInternal(fence, IncrementAndExpectData, &record, kNormalJobPriority);
                            if (mode == kJobSyncFenceNoWorkSteal)
                                SyncFenceNoWorkSteal(fence);
                            break;
                        case kJobSyncFenceDispatcher:
                            record.fence = chainFences[i];
                            dispatcher->ScheduleJobDependsInternal(fence, IncrementAndExpectData, &record, JobFence());
                            break;
                        case kJobChaining:
                            ScheduleJobDependsInternal(fence, IncrementAndExpectData, &record, chainFences[i], kNormalJobPriority);
                            break;
                        case kJobChainingDispatcher:
                            dispatcher->ScheduleJobDependsInternal(fence, IncrementAndExpectData, &record, chainFences[i]);
                            break;
                        default:
                            break;
                    }
                    advanceChain(chainFences[i], fence);
                }
            }
        }
        else if (!forEach)
        {
            for (int j = 0; j < kSteps; ++j)
            {
                JobFence fence;
                ScheduleDifferentJobsConcurrentDepends(fence, &jobs[j * kChains], kChains, chainFences[0], kNormalJobPriority);
                advanceChain(chainFences[0], fence);
            }
        }
        else
        {
            for (int j = 0; j < kSteps; ++j)
            {
                TestData* base = &records[0][j];
                JobFence fence;
                if (mode == kDirectCallMainThread)
                {
                    for (int i = 0; i < kChains; ++i)
                        IncrementAndExpectDataForEach(base, unsigned(i));
                }
                else if (mode == kJobChaining)
                {
                    ScheduleJobForEachDependsInternal(fence, IncrementAndExpectDataForEach, base, kChains, chainFences[0], nullptr, kNormalJobPriority);
                }
                else if (mode == kJobChainingDispatcher)
                {
                    dispatcher->ScheduleJobForEachInternal(fence, IncrementAndExpectDataForEach, base, kChains, nullptr, chainFences[0]);
                }
                advanceChain(chainFences[0], fence);
            }
        }

        delete_internal(dispatcher, kMemTempAlloc);

        for (int i = 0; i < kChains; ++i)
        {
            if (!IsFenceEmpty(chainFences[i]))
            {
                CompleteFenceInternal(chainFences[i], kWorkSteal);
                ClearFenceWithoutSync(chainFences[i]);
            }
            CHECK_EQUAL(kSteps, counters[i]);
        }
        free_alloc_internal(jobs, kMemTempAlloc);
        for (int i = kChains - 1; i >= 0; --i)
        {
            for (int j = kSteps - 1; j >= 0; --j)
                ClearFenceWithoutSync(records[i][j].fence);
        }
    }

    void PreallocateJobGroupsTest()
    {
        RunTests<40, 6>(kJobChaining, false);
        RunTests<40, 6>(kJobChaining, true);
    }

    void RunFortyChainsOfSix(Mode mode, bool forEach)
    {
        RunTests<40, 6>(mode, forEach);
    }

    void AllJobQueueFunctionalStressTests(Testing::TestCaseEmitter<int>& emitter)
    {
        for (int workers = 1; workers <= 32; ++workers)
            emitter.WithValues(workers);
    }
}

// The eleven bodies, shared by the integration suite (current job system)
// and the stress suite (a fresh main queue per worker count).
#define JOB_QUEUE_FUNCTIONAL_TESTS(DEFINE_TEST)                                                        \
    DEFINE_TEST(PreallocateJobGroups, PreallocateJobGroupsTest())                                      \
    DEFINE_TEST(DirectCallMainThread, RunFortyChainsOfSix(kDirectCallMainThread, false))                   \
    DEFINE_TEST(JobChaining, RunFortyChainsOfSix(kJobChaining, false))                                     \
    DEFINE_TEST(JobChaining_Dispatcher, RunFortyChainsOfSix(kJobChainingDispatcher, false))                \
    DEFINE_TEST(JobSyncFence, RunFortyChainsOfSix(kJobSyncFence, false))                                   \
    DEFINE_TEST(JobSyncFence_Dispatcher, RunFortyChainsOfSix(kJobSyncFenceDispatcher, false))              \
    DEFINE_TEST(JobSyncFenceNoWorkSteal, RunFortyChainsOfSix(kJobSyncFenceNoWorkSteal, false))             \
    DEFINE_TEST(JobChaining_DifferentJobsConcurrent, RunFortyChainsOfSix(kJobChainingDifferentJobsConcurrent, false)) \
    DEFINE_TEST(DirectCallMainThread_ForEach, RunFortyChainsOfSix(kDirectCallMainThread, true))            \
    DEFINE_TEST(JobChaining_ForEach, RunFortyChainsOfSix(kJobChaining, true))                              \
    DEFINE_TEST(JobChaining_ForEach_Dispatcher, RunFortyChainsOfSix(kJobChainingDispatcher, true))

#define JOB_QUEUE_FUNCTIONAL_TEST(Name, Body) \
    TEST(Name)                                \
    {                                         \
        using namespace JobQueueFunctionalTests; \
        Body;                                 \
    }

#define JOB_QUEUE_FUNCTIONAL_STRESS_TEST(Name, Body)                                                       \
    PARAMETRIC_TEST(Name, JobQueueFunctionalTests::AllJobQueueFunctionalStressTests, int workerCount)      \
    {                                                                                                      \
        using namespace JobQueueFunctionalTests;                                                           \
        AutoJobSystemForTests jobSystem(workerCount);                                                      \
        Body;                                                                                              \
    }

INTEGRATION_TEST_SUITE(JobQueueFunctional)
{
    JOB_QUEUE_FUNCTIONAL_TESTS(JOB_QUEUE_FUNCTIONAL_TEST)
}

STRESS_TEST_SUITE(JobQueueFunctionalStress)
{
    JOB_QUEUE_FUNCTIONAL_TESTS(JOB_QUEUE_FUNCTIONAL_STRESS_TEST)
}
