#include "Runtime/Jobs/Internal/JobSystemTestsHelper.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    void BlankJob(void*) {}
    void BlankJob2(void*) {}

    void WaitAndSignalManualFence(void* userData)
    {
        Thread::YieldProcessor();
        JobFence fence = *static_cast<JobFence*>(userData);
        CompleteManualJobFence(fence);
    }

    void SyncOrSpin(JobFence& fence, bool sync)
    {
        if (sync)
        {
            SyncFence(fence);
            return;
        }
        while (!IsFenceDone(fence))
            Thread::YieldProcessor();
    }

    struct SignalContext
    {
        Semaphore started;
        Semaphore release;
    };

    void WaitAndSignal(void* userData)
    {
        SignalContext* context = static_cast<SignalContext*>(userData);
        context->started.Signal();
        context->release.WaitForSignal();
    }

    struct CompleteManualJobData
    {
        JobFence fence;
        int successCount;
        int failCount;
    };

    void CompleteManualJobFenceJob(void* userData)
    {
        CompleteManualJobData* data = static_cast<CompleteManualJobData*>(userData);
        JobFence fence = data->fence;
        if (CompleteManualJobFence(fence))
            atomic_fetch_add(&data->successCount, 1);
        else
            atomic_fetch_add(&data->failCount, 1);
    }

    dynamic_array<int> GetJobWorkerCountTestCases()
    {
        dynamic_array<int> counts(kMemDynamicArray);
        for (int count = 1; count <= 32; ++count)
            counts.push_back(count);
        counts.push_back(64);
        return counts;
    }

    void SyncOrSpinPermutations(Testing::TestCaseEmitter<bool>& emitter)
    {
        emitter.WithValues(true);
        emitter.WithValues(false);
    }

    void PriorityAndJobThreadCountParams(Testing::TestCaseEmitter<int, JobPriority>& emitter)
    {
        const dynamic_array<int> counts = GetJobWorkerCountTestCases();
        for (size_t i = 0; i < counts.size(); ++i)
        {
            emitter.WithValues(counts[i], kNormalJobPriority);
            emitter.WithValues(counts[i], kHighJobPriority);
        }
    }

    void DrainQueuedJobs()
    {
        while (JobSystem::ExecuteOneJobQueueJob())
        {
        }
    }
}

UNIT_TEST_SUITE(ManualJobFence)
{
    PARAMETRIC_TEST(WhenDirectlyWaitingOnManualFence_DoesComplete, SyncOrSpinPermutations, bool sync)
    {
        JobFence manualFence = CreateManualJobFence();
        CHECK(!IsFenceDone(manualFence));
        JobFence jobFence;
        ScheduleJobInternal(jobFence, WaitAndSignalManualFence, &manualFence, kNormalJobPriority);
        SyncOrSpin(manualFence, sync);
        CHECK(IsFenceDone(manualFence));
        SyncFence(jobFence);
    }

    PARAMETRIC_TEST(WhenJobsAreDependent_JobsRunAfterManualCompletion, PriorityAndJobThreadCountParams, int workers, JobPriority priority)
    {
        AutoJobSystemForTests jobSystem(workers);
        JobFence manualFence = CreateManualJobFence();
        JobFence depJobFence[100];
        for (int i = 0; i < 100; ++i)
            ScheduleJobDependsInternal(depJobFence[i], BlankJob, nullptr, manualFence, priority);
        DrainQueuedJobs();
        for (int i = 0; i < 100; ++i)
            CHECK(!IsFenceDone(depJobFence[i]));

        JobFence completing;
        ScheduleJobInternal(completing, WaitAndSignalManualFence, &manualFence, kNormalJobPriority);
        for (int i = 0; i < 100; ++i)
        {
            SyncFence(depJobFence[i]);
            CHECK(IsFenceDone(depJobFence[i]));
        }
        SyncFence(completing);
    }

    TEST(WhenMultiDependencyJobIsDependent_JobsComplete)
    {
        JobFence manualFence1 = CreateManualJobFence();
        JobFence manualFence2 = CreateManualJobFence();
        const JobGroupID ids[2] = { manualFence1.groupID, manualFence2.groupID };
        JobFence combinedFence;
        combinedFence.groupID = GetJobQueue()->ScheduleJobMultipleDependencies(nullptr, nullptr, ids, 2, kMemTempJobAlloc);

        DrainQueuedJobs();
        CHECK(!IsFenceDone(combinedFence));
        CompleteManualJobFence(manualFence1);
        DrainQueuedJobs();
        CHECK(!IsFenceDone(combinedFence));
        CompleteManualJobFence(manualFence2);
        SyncFence(combinedFence);

        CHECK(IsFenceDone(combinedFence));
        CHECK(IsFenceDone(manualFence1));
        CHECK(IsFenceDone(manualFence2));
    }

    TEST(WhenDoubleComplete_ReturnsFalse)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "JobQueue::CompleteManualJobFenceGroup was called on a fence that has already completed");
        JobFence fence = CreateManualJobFence();
        JobFence fence2 = fence;
        CHECK(CompleteManualJobFence(fence));
        CHECK(!CompleteManualJobFence(fence2));
        CHECK(fence.groupID.group == nullptr);
        CHECK(fence2.groupID.group != nullptr);
    }

    TEST(WhenCalledOnNonManualJobFenceInTagMinus1State_ErrorIsReported)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "JobQueue::CompleteManualJobFenceGroup was called on a non-manual JobFence");
        SignalContext context;
        JobFence fence;
        ScheduleJobInternal(fence, WaitAndSignal, &context, kNormalJobPriority);
        context.started.WaitForSignal();
        CHECK_EQUAL(false, CompleteManualJobFence(fence));
        CHECK(fence.groupID.group != nullptr);
        context.release.Signal();
        SyncFence(fence);
    }

    TEST(WhenCalledOnNonManualJobFenceInTagMinus2State_ErrorIsReported)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "JobQueue::CompleteManualJobFenceGroup was called on a non-manual JobFence");
        JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
        JobFence fence;
        dispatcher.ScheduleJobDependsInternal(fence, BlankJob, nullptr, JobFence());
        CHECK_EQUAL(false, CompleteManualJobFence(fence));
        CHECK(fence.groupID.group != nullptr);
        dispatcher.KickJobs();
        SyncFence(fence);
    }
}

STRESS_TEST_SUITE(ManualJobFence_Stress)
{
    TEST(CompleteManualJobFence_TriggersDependentJobs)
    {
        for (int iteration = 0; iteration < 4096; ++iteration)
        {
            JobFence manualFence = CreateManualJobFence();
            JobFence fenceB[8];
            for (int j = 0; j < 8; ++j)
                ScheduleJobDependsInternal(fenceB[j], BlankJob2, nullptr, manualFence, kNormalJobPriority);
            DrainQueuedJobs();
            for (int j = 0; j < 8; ++j)
                CHECK(!IsFenceDone(fenceB[j]));
            CompleteManualJobFence(manualFence);
            for (int j = 0; j < 8; ++j)
            {
                SyncFence(fenceB[j]);
                CHECK(IsFenceDone(fenceB[j]));
            }
        }
    }

    TEST(CompleteManualJobFence_IsThreadSafe)
    {
        for (int iteration = 0; iteration < 512; ++iteration)
        {
            JobFence trigger = CreateManualJobFence();
            for (int k = 0; k < 7; ++k)
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "JobQueue::CompleteManualJobFenceGroup");
            JobFence triggerFences[8];
            CompleteManualJobData data;
            data.fence = CreateManualJobFence();
            data.successCount = 0;
            data.failCount = 0;
            for (int j = 0; j < 8; ++j)
                ScheduleJobDependsInternal(triggerFences[j], CompleteManualJobFenceJob, &data, trigger, kNormalJobPriority);
            DrainQueuedJobs();
            for (int j = 0; j < 8; ++j)
                CHECK(!IsFenceDone(triggerFences[j]));
            CompleteManualJobFence(trigger);
            for (int j = 0; j < 8; ++j)
            {
                SyncFence(triggerFences[j]);
                CHECK(IsFenceDone(triggerFences[j]));
            }
            CHECK_EQUAL(1, atomic_load(&data.successCount));
            CHECK_EQUAL(7, atomic_load(&data.failCount));
        }
    }
}
