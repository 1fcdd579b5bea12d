#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Semaphore.h"

#include <stdint.h>

INTEGRATION_TEST_SUITE(BackgroundJobQueueMutablePriorityJob)
{
    struct MutablePriorityTestData
    {
        uint64_t threadId = 0;
        ThreadPriority priorityAtStart = kLowPriority;
        ThreadPriority priorityAtEnd = kLowPriority;
        Semaphore jobStarted;
        Semaphore continueJob;
    };

    // The last worker in worker order with that handle; a thread that is no
    // background worker reads as the normal priority.
    ThreadPriority GetThreadPriority(unsigned long threadId)
    {
        const JobQueue* queue = GetBackgroundJobQueue()->GetQueue();
        ThreadPriority priority = kNormalPriority;
        for (int i = 0; i < queue->GetWorkerCount(); ++i)
        {
            const JobQueue::ThreadInfo& info = queue->GetThreadInfo(i);
            if (pthread_equal(info.threadId.load(), ThreadId(threadId)))
                priority = info.thread.GetPriority();
        }
        return priority;
    }

    void MutablePriorityTestFunction(void* userData)
    {
        MutablePriorityTestData* data = static_cast<MutablePriorityTestData*>(userData);
        data->threadId = uint64_t(CurrentThread::GetID());
        data->priorityAtStart = GetThreadPriority((unsigned long)data->threadId);
        data->jobStarted.Signal();
        data->continueJob.WaitForSignal();
        data->priorityAtEnd = GetThreadPriority((unsigned long)data->threadId);
    }

    void JobWaitForCompletion(PriorityMutableBackgroundJob& job)
    {
        while (job.running.load(std::memory_order_acquire) != 0)
            CurrentThread::SleepForSeconds(0);
    }

    ThreadPriority RunJob(MutablePriorityTestData& data, ThreadPriority startPriority, const ThreadPriority* changedPriority)
    {
        PriorityMutableBackgroundJob job(&MutablePriorityTestFunction, &data, startPriority);
        GetBackgroundJobQueue()->SchedulePriorityMutableJob(job, BackgroundJobQueue::JobFence(), JobQueue::JobQueuePriority(0));
        data.jobStarted.WaitForSignal();
        if (changedPriority != nullptr)
            job.SetThreadPriority(*changedPriority);
        data.continueJob.Signal();
        JobWaitForCompletion(job);
        return GetThreadPriority((unsigned long)data.threadId);
    }

    ThreadPriority RunJobDoNotMutatePriorities(MutablePriorityTestData& data)
    {
        return RunJob(data, kLowPriority, nullptr);
    }

    ThreadPriority RunJobSetPriorityAtStartAndChangeDuringRun(MutablePriorityTestData& data, ThreadPriority startPriority, ThreadPriority changedPriority)
    {
        return RunJob(data, startPriority, &changedPriority);
    }

    TEST_WITH_ATTRIBUTES(Priority_SetAtStart_SameThroughout_ResetAtEnd,
        TestAttributes::NotYetImplemented("Linux requires user permissions to decrease niceness which are not enabled by default"))
    {
        MutablePriorityTestData data;
        const ThreadPriority after = RunJobSetPriorityAtStartAndChangeDuringRun(data, ThreadPriority(1), ThreadPriority(1));
        CHECK_EQUAL(1, int(data.priorityAtStart));
        CHECK_EQUAL(1, int(data.priorityAtEnd));
        CHECK_EQUAL(0, int(after));
    }

    TEST_WITH_ATTRIBUTES(Priority_ChangesDuringJob_ResetAtEnd,
        TestAttributes::NotYetImplemented("Linux requires user permissions to decrease niceness which are not enabled by default"))
    {
        MutablePriorityTestData data;
        const ThreadPriority after = RunJobSetPriorityAtStartAndChangeDuringRun(data, ThreadPriority(0), ThreadPriority(1));
        CHECK_EQUAL(0, int(data.priorityAtStart));
        CHECK_EQUAL(1, int(data.priorityAtEnd));
        CHECK_EQUAL(0, int(after));
    }

    TEST(Priority_IsExpectedDefaultOnBackgroundWorker)
    {
        MutablePriorityTestData data;
        const ThreadPriority after = RunJobDoNotMutatePriorities(data);
        CHECK_EQUAL(0, int(data.priorityAtStart));
        CHECK_EQUAL(0, int(data.priorityAtEnd));
        CHECK_EQUAL(0, int(after));
    }
}
