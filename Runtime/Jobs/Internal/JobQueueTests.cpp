#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Jobs/Internal/JobQueue.h"
#include "Runtime/Jobs/Internal/JobSystemTestsHelper.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/BatchAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <string.h>

namespace
{
    struct ParentJobData
    {
        int sleepMs;
        bool* completed;
    };

    void ParentJobFunc(void* userData)
    {
        ParentJobData* data = static_cast<ParentJobData*>(userData);
        CurrentThread::SleepForSeconds(data->sleepMs / 1000.0f);
        *data->completed = true;
    }

    struct MainJobData
    {
        int parentJobCount;
        JobFence parentJobFences[256];
        bool parentJobsCompleted[256];
        bool mainJobCompleted;

        void Clear()
        {
            parentJobCount = 0;
            for (JobFence& fence : parentJobFences)
                ClearFenceWithoutSync(fence);
            memset(parentJobsCompleted, 0, sizeof(parentJobsCompleted));
            mainJobCompleted = false;
        }
    };

    void MainJobFunc(void* userData)
    {
        MainJobData* data = static_cast<MainJobData*>(userData);
        for (int i = 0; i < data->parentJobCount; ++i)
            CHECK(IsFenceDone(data->parentJobFences[i]));
        for (int i = 0; i < data->parentJobCount; ++i)
            CHECK(data->parentJobsCompleted[i]);
        data->mainJobCompleted = true;
    }

    struct StubJob
    {
        static void MyJobFunc(void* data) { ++*static_cast<int*>(data); }
    };

    struct PrivateJobQueueFixture
    {
        PrivateJobQueueFixture()
        {
            counter = static_cast<int*>(malloc_internal(sizeof(int), 4, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__));
            *counter = 0;
            queue = new (kMemDefault, 16, __FILE__, __LINE__) JobQueue(1, 32768, -1, 3, "TestGroup", "kJobQueueTypeName");
        }

        void DestroyQueue()
        {
            queue->Shutdown(JobQueue::kShutdownWaitForAllJobs);
            delete_internal(queue, kMemDefault);
            queue = nullptr;
        }

        ~PrivateJobQueueFixture()
        {
            if (queue != nullptr)
                DestroyQueue();
            free_alloc_internal(counter, kMemDefault);
        }

        int* counter;
        JobQueue* queue;
    };

    // Parents sleeping before one main job; how the main job joins them
    // differs per test.
    enum MainJobScheduling
    {
        kQueueMultipleDependencies,
        kDispatcherCombined,
        kDispatcherCombinedHighPriority,
        kDispatcherCombinedTwice,
    };

    void RunMultipleDependencyTest(int parentCount, int sleepMs, MainJobScheduling scheduling)
    {
        MainJobData mainJobData;
        mainJobData.Clear();
        mainJobData.parentJobCount = parentCount;
        ParentJobData parents[256];
        for (int k = 0; k < parentCount; ++k)
        {
            parents[k].sleepMs = sleepMs;
            parents[k].completed = &mainJobData.parentJobsCompleted[k];
            ScheduleJobInternal(mainJobData.parentJobFences[k], ParentJobFunc, &parents[k], kNormalJobPriority);
        }

        JobFence fence;
        if (scheduling == kQueueMultipleDependencies)
        {
            JobGroupID ids[256];
            for (int k = 0; k < parentCount; ++k)
                ids[k] = mainJobData.parentJobFences[k].groupID;
            fence.groupID = GetJobQueue()->ScheduleJobMultipleDependencies(MainJobFunc, &mainJobData, ids, uint32_t(parentCount), kMemTempJobAlloc);
            SyncFence(fence);
        }
        else
        {
            JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
            JobFence combined;
            ScheduleMultiDependencyJob(combined, dispatcher, mainJobData.parentJobFences, parentCount, kMemTempJobAlloc);
            if (scheduling == kDispatcherCombinedTwice)
            {
                JobFence pair[2] = { combined, mainJobData.parentJobFences[0] };
                ScheduleMultiDependencyJob(combined, dispatcher, pair, 2, kMemTempJobAlloc);
            }
            const JobPriority priority = scheduling == kDispatcherCombinedHighPriority ? kHighJobPriority : kNormalJobPriority;
            ScheduleJobDependsInternal(fence, MainJobFunc, &mainJobData, combined, priority);
            SyncFence(fence);
        }
        CHECK(mainJobData.mainJobCompleted);
        // Parents are complete once the main job ran; syncing releases nothing more.
        for (int k = 0; k < parentCount; ++k)
            SyncFence(mainJobData.parentJobFences[k]);
    }

    struct SleepJobData
    {
        Semaphore started;
        int sleepMs;
        void (*callback)(void*);
        void* callbackData;
    };

    void SleepJob(void* userData)
    {
        SleepJobData* data = static_cast<SleepJobData*>(userData);
        data->started.Signal();
        do
            CurrentThread::SleepForSeconds(atomic_load(&data->sleepMs) / 1000.0);
        while (atomic_load(&data->sleepMs) > 0);
        if (data->callback != nullptr)
            data->callback(data->callbackData);
    }

    struct ChainJobData
    {
        int previousIndex;
        int index;
        int* lastIndex;
    };

    void ChainJob(void* userData)
    {
        ChainJobData* data = static_cast<ChainJobData*>(userData);
        CHECK_EQUAL(data->previousIndex + 1, data->index);
        CHECK_EQUAL(data->previousIndex, *data->lastIndex);
        *data->lastIndex = data->index;
    }

    struct SyncFenceTestJobData
    {
        uint64_t threadId;
    };

    uint64_t CurrentThreadIdValue()
    {
        return uint64_t(CurrentThread::GetID());
    }

    void SyncFenceTestJob(void* userData)
    {
        static_cast<SyncFenceTestJobData*>(userData)->threadId = CurrentThreadIdValue();
    }

    struct SyncFenceThreadData
    {
        Semaphore signal;
        uint64_t threadId;
        JobFence fence;
        bool useWorkStealing;
    };

    void* SyncFenceThreadFunc(void* userData)
    {
        SyncFenceThreadData* data = static_cast<SyncFenceThreadData*>(userData);
        data->threadId = CurrentThreadIdValue();
        data->signal.Signal();
        if (data->useWorkStealing)
            SyncFence(data->fence);
        else
            SyncFenceNoWorkSteal(data->fence);
        return nullptr;
    }

    void TestSyncFenceNoWorkStealJob(void* userData)
    {
        SyncFenceThreadData* data = static_cast<SyncFenceThreadData*>(userData);
        data->threadId = CurrentThreadIdValue();
        SyncFenceNoWorkSteal(data->fence);
        data->signal.Signal();
    }

    struct SleepJobFixture
    {
        SleepJobFixture()
            : chain(kMemDynamicArray)
            , lastIndex(-1)
        {
            sleepJob.sleepMs = 0;
            sleepJob.callback = nullptr;
            sleepJob.callbackData = nullptr;
        }

        // The single worker is inside the sleep job when this returns.
        void BlockTheWorker(void (*callback)(void*), void* callbackData)
        {
            atomic_store(&sleepJob.sleepMs, 10);
            sleepJob.callback = callback;
            sleepJob.callbackData = callbackData;
            ScheduleJobInternal(sleepFence, SleepJob, &sleepJob, kHighJobPriority);
            sleepJob.started.WaitForSignal();
        }

        SleepJobData sleepJob;
        JobFence sleepFence;
        dynamic_array<ChainJobData> chain;
        int lastIndex;
    };

    struct SyncFenceFixture : SleepJobFixture
    {
        SyncFenceFixture()
        {
            threadData.threadId = 0;
            threadData.useWorkStealing = false;
            jobThreadIds[0].threadId = 0;
            jobThreadIds[1].threadId = 0;
        }

        void ScheduleTheTwoJobs()
        {
            ScheduleJobInternal(fence[0], SyncFenceTestJob, &jobThreadIds[0], kHighJobPriority);
            ScheduleJobInternal(fence[1], SyncFenceTestJob, &jobThreadIds[1], kHighJobPriority);
            threadData.fence = fence[0];
        }

        JobFence fence[2];
        SyncFenceTestJobData jobThreadIds[2];
        SyncFenceThreadData threadData;
        Thread thread;
    };
}

UNIT_TEST_SUITE(JobQueue)
{
    TEST_FIXTURE(PrivateJobQueueFixture, JobQueue_WaitForAllBeforeQuitModeWithOneJob_CheckJobExecuted)
    {
        queue->SetThreadPriority(kBelowNormalPriority);
        queue->ScheduleJob(StubJob::MyJobFunc, counter, queue->GetRootGroupID(), JobQueue::kNormalJobQueuePriority);
        DestroyQueue();
        CHECK_EQUAL(1, *counter);
    }

    TEST(JobQueue_CreateJobQueue_CreatesAtLeastOneWorkerThread)
    {
        const int saved = JobSystem::GetJobQueueThreadCount();
        DestroyJobQueue();
        CreateJobQueue("TestJob", "Worker", 0);
        CHECK_EQUAL(1, JobSystem::GetJobQueueThreadCount());
        DestroyJobQueue();
        CreateJobQueue("Job", "Worker", saved);
    }

    TEST(JobQueue_MultipleDependencyJob_DependentJobsAreRunBeforeJob)
    {
        RunMultipleDependencyTest(6, 20, kQueueMultipleDependencies);
    }

    TEST(JobQueue_MultipleDependencyJob_DependentJobsAreRunBeforeJobUsingBatchDispatcher)
    {
        RunMultipleDependencyTest(6, 20, kDispatcherCombined);
    }

    TEST(JobQueue_MultipleDependencyJob_SlowDependentJobsAreRunBeforeJobUsingBatchDispatcher)
    {
        AutoJobSystemForTests jobSystem(1);
        RunMultipleDependencyTest(16, 10, kDispatcherCombinedHighPriority);
    }

    TEST(JobQueue_MultipleDependencyJob_DependsOnMultipleDependencyJob_DependentJobsAreRunBeforeJobUsingBatchDispatcher)
    {
        AutoJobSystemForTests jobSystem(1);
        RunMultipleDependencyTest(16, 10, kDispatcherCombinedTwice);
    }

    TEST_FIXTURE(PrivateJobQueueFixture, Shutdown_DoesNotDeleteGlobalJobGroups)
    {
        JobQueue* extra = new (kMemTest, 16, __FILE__, __LINE__) JobQueue(1, 32768, -1, 3, "ExtraTestJobQueue", "TestWorker");
        const JobGroupID id = queue->ScheduleJob(StubJob::MyJobFunc, counter, queue->GetRootGroupID(), JobQueue::kNormalJobQueuePriority);
        queue->WaitForJobGroupID(id, JobQueue::kJobQueueWorkSteal);
        extra->Shutdown(JobQueue::kShutdownWaitForAllJobs);
        delete_internal(extra, kMemTest);

        BaseAllocator* allocator = GetMemoryManager().GetAllocatorContainingPtr(id.group);
        const bool groupValid = allocator != nullptr && allocator->Contains(id.group) && allocator->ValidateIntegrity(id.group);
        CHECK(groupValid);
    }

    TEST_FIXTURE(SleepJobFixture, JobQueue_HighPriorityJobDependsOnNormalPriorityChain)
    {
        AutoJobSystemForTests jobSystem(1);
        BlockTheWorker(nullptr, nullptr);

        chain.resize_uninitialized(3);
        JobFence fences[3];
        JobFence dependency = sleepFence;
        for (int k = 0; k < 3; ++k)
        {
            chain[k].previousIndex = k - 1;
            chain[k].index = k;
            chain[k].lastIndex = &lastIndex;
            ScheduleJobDependsInternal(fences[k], ChainJob, &chain[k], dependency, k == 2 ? kHighJobPriority : kNormalJobPriority);
            dependency = fences[k];
        }
        atomic_store(&sleepJob.sleepMs, 0);
        SyncFence(fences[2]);
        SyncFence(sleepFence);
        CHECK_EQUAL(2, lastIndex);
        SyncFence(fences[0]);
        SyncFence(fences[1]);
    }

    TEST_FIXTURE(SyncFenceFixture, SyncFenceWillRunJobsFromOutsideOfTheJobGroup)
    {
        AutoJobSystemForTests jobSystem(1);
        BlockTheWorker(nullptr, nullptr);
        ScheduleTheTwoJobs();
        threadData.useWorkStealing = true;
        thread.Run(SyncFenceThreadFunc, &threadData, 0, -1);
        thread.WaitForExit(true);
        CHECK(IsFenceDone(fence[0]));
        CHECK(IsFenceDone(fence[1]));
        atomic_store(&sleepJob.sleepMs, 0);
        SyncFence(sleepFence);
        CHECK_EQUAL(threadData.threadId, jobThreadIds[0].threadId);
        CHECK_EQUAL(threadData.threadId, jobThreadIds[1].threadId);
        SyncFence(fence[0]);
        SyncFence(fence[1]);
    }

    TEST_FIXTURE(SyncFenceFixture, SyncFenceNoWorkSteal_NotOnJobWorkerThread_WillNotRunJobs)
    {
        AutoJobSystemForTests jobSystem(1);
        BlockTheWorker(nullptr, nullptr);
        ScheduleTheTwoJobs();
        threadData.useWorkStealing = false;
        thread.Run(SyncFenceThreadFunc, &threadData, 0, -1);
        threadData.signal.WaitForSignal();
        atomic_store(&sleepJob.sleepMs, 0);
        SyncFence(sleepFence);
        thread.WaitForExit(true);
        CHECK(IsFenceDone(fence[0]));
        CHECK(IsFenceDone(fence[1]));
        CHECK(threadData.threadId != jobThreadIds[0].threadId);
        CHECK(threadData.threadId != jobThreadIds[1].threadId);
        SyncFence(fence[0]);
        SyncFence(fence[1]);
    }

    TEST_FIXTURE(SyncFenceFixture, SyncFenceNoWorkSteal_OnJobWorkerThread_WillRunJobs)
    {
        AutoJobSystemForTests jobSystem(1);
        BlockTheWorker(TestSyncFenceNoWorkStealJob, &threadData);
        ScheduleTheTwoJobs();
        atomic_store(&sleepJob.sleepMs, 0);
        threadData.signal.WaitForSignal();
        SyncFence(sleepFence);
        CHECK_EQUAL(threadData.threadId, jobThreadIds[0].threadId);
        CHECK_EQUAL(threadData.threadId, jobThreadIds[1].threadId);
        SyncFence(fence[0]);
        SyncFence(fence[1]);
    }
}

namespace
{
    struct BubbleSortJob
    {
        int count;
        int* values;
        int* smallest;
        bool started;
    };

    void BubbleSortFindSmallest(void* userData)
    {
        BubbleSortJob* job = static_cast<BubbleSortJob*>(userData);
        __atomic_store_n(&job->started, true, __ATOMIC_SEQ_CST);
        bool swapped = true;
        while (swapped)
        {
            swapped = false;
            for (int i = 0; i + 1 < job->count; ++i)
            {
                if (job->values[i] > job->values[i + 1])
                {
                    const int value = job->values[i];
                    job->values[i] = job->values[i + 1];
                    job->values[i + 1] = value;
                    swapped = true;
                }
            }
        }
        *job->smallest = job->values[0];
    }

    struct DependentJob
    {
        JobFence syncFence;
        int* a;
        int* b;
        int* out;
    };

    void DependentAdd(void* userData)
    {
        DependentJob* job = static_cast<DependentJob*>(userData);
        if (!IsFenceEmpty(job->syncFence))
            SyncFence(job->syncFence);
        *job->out = *job->a + *job->b;
    }

    enum JobsTestFlags
    {
        kJobsTestSingleMode = 0,
        kJobsTestMixedModes = 1,
    };

    template<int L, int C>
    void TestLongDependencyChains(JobPriority priority, bool syncFenceInJob, JobsTestFlags flags)
    {
        int values[1000];
        for (int j = 0; j < 1000; ++j)
            values[j] = (347 * (j + 1)) % 997 + 3;
        values[999] = 3;
        int smallest = -1;
        BubbleSortJob bubble = { 1000, values, &smallest, false };
        JobFence bubbleFence;
        ScheduleJobInternal(bubbleFence, BubbleSortFindSmallest, &bubble, kNormalJobPriority);
        while (!__atomic_load_n(&bubble.started, __ATOMIC_SEQ_CST))
            Thread::YieldProcessor();

        dynamic_array<int> addends(size_t(C * L), 0, kMemTest);
        dynamic_array<int> results(size_t(C * L), 0, kMemTest);
        dynamic_array<DependentJob> jobs(kMemTest);
        jobs.resize_uninitialized(size_t(C * L));
        JobFence chainFences[C];
        for (int i = 0; i < C; ++i)
        {
            const bool waitInJob = flags == kJobsTestMixedModes ? ((i / 2) % 2) == 1 : syncFenceInJob;
            JobFence predecessor = bubbleFence;
            for (int j = 0; j < L; ++j)
            {
                const int slot = i * L + j;
                addends[slot] = 5 * j + 1;
                DependentJob& job = jobs[slot];
                new (&job) DependentJob();
                job.a = j == 0 ? &smallest : &results[slot - 1];
                job.b = &addends[slot];
                job.out = &results[slot];
                JobFence fence;
                if (waitInJob)
                {
                    job.syncFence = predecessor;
                    ScheduleJobInternal(fence, DependentAdd, &job, priority);
                }
                else
                {
                    ScheduleJobDependsInternal(fence, DependentAdd, &job, predecessor, priority);
                }
                predecessor = fence;
            }
            chainFences[i] = predecessor;
        }
        ClearFenceWithoutSync(bubbleFence);

        for (int i = C - 1; i >= 0; --i)
        {
            SyncFence(chainFences[i]);
            CHECK_EQUAL(3 + (5 * L * (L - 1) / 2) + L, results[i * L + L - 1]);
        }
    }

    struct TestJob
    {
        int counter;
        static void MyJobFunc(void* data) { atomic_fetch_add(&static_cast<TestJob*>(data)->counter, 1); }
    };

    template<int N>
    struct TestForEachJob
    {
        int counters[N];
        static void MyForEachJobFunc(void* data, unsigned index) { atomic_fetch_add(&static_cast<TestForEachJob*>(data)->counters[index], 1); }
    };
}

INTEGRATION_TEST_SUITE(Jobs)
{
    TEST(Jobs_LongDependencyChains_Depends_NormalPriority)
    {
        TestLongDependencyChains<8, 16>(kNormalJobPriority, false, kJobsTestSingleMode);
    }

    TEST(Jobs_LongDependencyChains_SyncFence_NormalPriority)
    {
        TestLongDependencyChains<8, 16>(kNormalJobPriority, true, kJobsTestSingleMode);
    }

    TEST(Jobs_LongDependencyChains_MixedSyncFenceAndDepends_NormalPriority)
    {
        TestLongDependencyChains<8, 16>(kNormalJobPriority, false, kJobsTestMixedModes);
    }

    TEST(Jobs_LongDependencyChains_Depends_HighPriority)
    {
        TestLongDependencyChains<8, 16>(kHighJobPriority, false, kJobsTestSingleMode);
    }
}

INTEGRATION_TEST_SUITE(ExtendedJobs)
{
    TEST(ExtendedJobs_LongDependencyChains_Depends_NormalPriority)
    {
        TestLongDependencyChains<50, 50>(kNormalJobPriority, false, kJobsTestSingleMode);
    }

    TEST(ExtendedJobs_LongDependencyChains_SyncFence_NormalPriority)
    {
        TestLongDependencyChains<50, 50>(kNormalJobPriority, true, kJobsTestSingleMode);
    }

    TEST(ExtendedJobs_LongDependencyChains_MixedSyncFenceAndDepends_NormalPriority)
    {
        TestLongDependencyChains<50, 50>(kNormalJobPriority, false, kJobsTestMixedModes);
    }
}

INTEGRATION_TEST_SUITE(JobBatchDispatcher)
{
    TEST(ScheduleJob_SyncFence_BeforeJobDispatcherKickJobs_CompletesJob)
    {
        JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
        TestJob job = { 0 };
        JobFence fence;
        dispatcher.ScheduleJobDependsInternal(fence, TestJob::MyJobFunc, &job, JobFence());
        SyncFence(fence);
        CHECK_EQUAL(1, atomic_load(&job.counter));
    }

    TEST(ScheduleJobForEach_SyncFence_BeforeJobDispatcherKickJobs_CompletesJob)
    {
        JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
        TestForEachJob<2> job = { { 0, 0 } };
        JobFence fence;
        dispatcher.ScheduleJobForEachInternal(fence, TestForEachJob<2>::MyForEachJobFunc, &job, 2, nullptr, JobFence());
        SyncFence(fence);
        CHECK_EQUAL(1, atomic_load(&job.counters[0]));
        CHECK_EQUAL(1, atomic_load(&job.counters[1]));
    }
}

namespace
{
    struct MultipleDependenciesTestJobMutipleDependenciesTestJobData
    {
        MainJobData* mainJobData;
        ParentJobData* parents;
        bool* stop;
        int* pendingChains;
    };

    JobFence ScheduleMultipleDependenciesTestJob(bool* stop, int* pendingChains);

    // Each chain goes on until stop is set; the count of chains still going
    // lets the test wait for the last one, so that no job outlives the queue.
    void SpawnMultipleDependencyJob(void* userData)
    {
        MultipleDependenciesTestJobMutipleDependenciesTestJobData* record = static_cast<MultipleDependenciesTestJobMutipleDependenciesTestJobData*>(userData);
        bool* stop = record->stop;
        int* pendingChains = record->pendingChains;
        free_alloc_internal(record, kMemTempJobAlloc);
        if (!__atomic_load_n(stop, __ATOMIC_SEQ_CST))
            ScheduleMultipleDependenciesTestJob(stop, pendingChains);
        __atomic_fetch_sub(pendingChains, 1, __ATOMIC_SEQ_CST);
    }

    JobFence ScheduleMultipleDependenciesTestJob(bool* stop, int* pendingChains)
    {
        __atomic_fetch_add(pendingChains, 1, __ATOMIC_SEQ_CST);
        MultipleDependenciesTestJobMutipleDependenciesTestJobData* record;
        BatchAllocator allocator;
        allocator.Allocate(record, 1, 8);
        allocator.AllocateInternal(reinterpret_cast<void**>(offsetof(MultipleDependenciesTestJobMutipleDependenciesTestJobData, mainJobData)), 0,
            sizeof(MainJobData), 1, 8);
        allocator.AllocateInternal(reinterpret_cast<void**>(offsetof(MultipleDependenciesTestJobMutipleDependenciesTestJobData, parents)), 0,
            sizeof(ParentJobData), 6, 8);
        allocator.Commit(kMemTempJobAlloc);

        MainJobData& mainJobData = *record->mainJobData;
        mainJobData.Clear();
        mainJobData.parentJobCount = 6;
        record->stop = stop;
        record->pendingChains = pendingChains;
        for (int k = 0; k < 6; ++k)
        {
            record->parents[k].sleepMs = 1;
            record->parents[k].completed = &mainJobData.parentJobsCompleted[k];
            ScheduleJobInternal(mainJobData.parentJobFences[k], ParentJobFunc, &record->parents[k], kNormalJobPriority);
        }
        JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
        JobFence combined;
        ScheduleMultiDependencyJob(combined, dispatcher, mainJobData.parentJobFences, 6, kMemTempJobAlloc);
        JobFence fence;
        ScheduleJobDependsInternal(fence, SpawnMultipleDependencyJob, record, combined, kNormalJobPriority);
        return fence;
    }
}

REGRESSION_TEST_SUITE(JobQueue)
{
    PARAMETRIC_TEST(JobQueue_ScheduleMultipleDependencyJobsFromMultipleThreadsDoesNotAssert, AllPossibleJobQueueWorkerThreadCounts, int workerCount)
    {
        bool stop = false;
        int pendingChains = 0;
        AutoJobSystemForTests jobSystem(workerCount);
        JobFence fences[50];
        for (int k = 0; k < 50; ++k)
            fences[k] = ScheduleMultipleDependenciesTestJob(&stop, &pendingChains);
        SyncFences(fences, 50);
        __atomic_store_n(&stop, true, __ATOMIC_SEQ_CST);
        while (__atomic_load_n(&pendingChains, __ATOMIC_SEQ_CST) != 0)
        {
            if (!JobSystem::ExecuteOneJobQueueJob())
                Thread::YieldProcessor();
        }
    }
}
