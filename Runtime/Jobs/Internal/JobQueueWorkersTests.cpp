#include "Runtime/Jobs/Internal/JobQueue.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/SystemInfo.h"
#include "Runtime/Testing/Testing.h"

#include <pthread.h>
#include <string.h>
#include <unistd.h>

namespace
{
    struct WorkerCountCase
    {
        int requested;
        int expected; // -1: the processor count minus one, at least 1
    };

    void WorkerCountCases(Testing::TestCaseEmitter<WorkerCountCase>& emitter)
    {
        emitter.WithName("Zero").WithValues(WorkerCountCase{ 0, 1 });
        emitter.WithName("Negative").WithValues(WorkerCountCase{ -5, 1 });
        emitter.WithName("OneBelowTheProcessors").WithValues(WorkerCountCase{ -1, -1 });
        emitter.WithName("AboveTheLimit").WithValues(WorkerCountCase{ 500, kMaxMainJobQueueWorkers });
    }

    struct NameRecord
    {
        char name[32];
    };

    void RecordThreadName(void* userData)
    {
        NameRecord* record = static_cast<NameRecord*>(userData);
        pthread_getname_np(pthread_self(), record->name, sizeof(record->name));
    }

    void IncrementCounterJob(void* userData) { __atomic_add_fetch(static_cast<int*>(userData), 1, __ATOMIC_SEQ_CST); }
}

UNIT_TEST_SUITE(JobQueueWorkers)
{
    PARAMETRIC_TEST(CreateJobQueue_ClampsTheWorkerCount, WorkerCountCases, WorkerCountCase testCase)
    {
        const int saved = JobSystem::GetJobQueueThreadCount();
        DestroyJobQueue();
        CreateJobQueue("Job", "Worker", testCase.requested);
        int expected = testCase.expected;
        if (expected == -1)
        {
            const int processors = systeminfo::GetProcessorCount();
            expected = processors > 1 ? processors - 1 : 1;
            if (expected > kMaxMainJobQueueWorkers)
                expected = kMaxMainJobQueueWorkers;
        }
        CHECK_EQUAL(expected, JobSystem::GetJobQueueThreadCount());
        DestroyJobQueue();
        CreateJobQueue("Job", "Worker", saved);
    }

    TEST(Workers_AreNamedAfterTheQueueAndTheirIndex)
    {
        JobQueue* queue = new (kMemTest, 64, __FILE__, __LINE__) JobQueue(2, 32768, -1, 0, "Job", "Worker");
        NameRecord records[2] = {};
        JobGroupID ids[2];
        for (int i = 0; i < 2; ++i)
            ids[i] = queue->ScheduleJob(RecordThreadName, &records[i], queue->GetRootGroupID(), JobQueue::kNormalJobQueuePriority);
        queue->Shutdown(JobQueue::kShutdownWaitForAllJobs);
        for (int i = 0; i < 2; ++i)
        {
            CHECK(JobQueue::HasJobGroupIDCompleted(ids[i]));
            const bool workerName = strcmp(records[i].name, "Job.Worker 0") == 0 || strcmp(records[i].name, "Job.Worker 1") == 0;
            CHECK(workerName);
        }
        delete_internal(queue, kMemTest);
    }

    TEST(SecondShutdown_DoesNothing_AndAnotherQueueStillWorks)
    {
        JobQueue* queue = new (kMemTest, 64, __FILE__, __LINE__) JobQueue(1, 32768, -1, 3, "Once", "Worker");
        queue->Shutdown(JobQueue::kShutdownWaitForAllJobs);
        queue->Shutdown(JobQueue::kShutdownImmediate);
        CHECK_EQUAL(0, queue->GetWorkerCount());
        delete_internal(queue, kMemTest);

        int ran = 0;
        JobFence fence;
        ScheduleJobInternal(fence, IncrementCounterJob, &ran, kNormalJobPriority);
        SyncFence(fence);
        CHECK_EQUAL(1, ran);
    }

    TEST(LoweredActiveThreadCount_StillRunsEveryJob)
    {
        JobQueue* queue = GetJobQueue();
        queue->SetActiveThreadCount(0);
        int ran = 0;
        JobFence fences[64];
        for (JobFence& fence : fences)
            ScheduleJobInternal(fence, IncrementCounterJob, &ran, kNormalJobPriority);
        SyncFences(fences, 64);
        CHECK_EQUAL(64, __atomic_load_n(&ran, __ATOMIC_SEQ_CST));
        queue->SetActiveThreadCount(queue->GetWorkerCount());
        for (JobFence& fence : fences)
            ClearFenceWithoutSync(fence);
    }
}
