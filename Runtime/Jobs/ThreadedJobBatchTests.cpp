#include "Runtime/Jobs/ThreadedJobBatch.h"

#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    const int kThreads = 4;
    const int kDeferralsPerThread = 64;

    struct DeferredWork
    {
        int runs[kThreads * kDeferralsPerThread];
        JobFence fences[kThreads * kDeferralsPerThread];
    };

    struct DeferralRecord
    {
        DeferredWork* work;
        int slot;
    };

    void CountRun(void* userData)
    {
        DeferralRecord* record = static_cast<DeferralRecord*>(userData);
        __atomic_add_fetch(&record->work->runs[record->slot], 1, __ATOMIC_SEQ_CST);
    }

    void ScheduleCountRun(JobBatchDispatcher& dispatcher, void* userData)
    {
        DeferralRecord* record = static_cast<DeferralRecord*>(userData);
        dispatcher.ScheduleJobDependsInternal(record->work->fences[record->slot], CountRun, record, JobFence());
    }

    struct DeferringThread
    {
        ThreadedJobBatch::JobBatch* batch;
        DeferralRecord* records;
    };

    void* DeferIntoBatch(void* userData)
    {
        DeferringThread* thread = static_cast<DeferringThread*>(userData);
        ThreadedJobBatch::JobBatchScope scope(thread->batch);
        for (int i = 0; i < kDeferralsPerThread; ++i)
            ThreadedJobBatch::DeferScheduleJobsInternal(ScheduleCountRun, &thread->records[i]);
        return nullptr;
    }
}

UNIT_TEST_SUITE(ThreadedJobBatch)
{
    TEST(DeferralsFromSeveralThreads_RunOnceEach_OnlyAfterTheKick)
    {
        DeferredWork work = {};
        DeferralRecord records[kThreads * kDeferralsPerThread];
        for (int i = 0; i < kThreads * kDeferralsPerThread; ++i)
            records[i] = DeferralRecord{ &work, i };

        ThreadedJobBatch::JobBatch batch(kMemTempJobAlloc);
        Thread threads[kThreads];
        DeferringThread arguments[kThreads];
        for (int t = 0; t < kThreads; ++t)
        {
            arguments[t] = DeferringThread{ &batch, &records[t * kDeferralsPerThread] };
            threads[t].Run(DeferIntoBatch, &arguments[t]);
        }
        for (int t = 0; t < kThreads; ++t)
            threads[t].WaitForExit(false);

        for (int i = 0; i < kThreads * kDeferralsPerThread; ++i)
            CHECK(IsFenceEmpty(work.fences[i]));
        batch.KickJobs();
        for (int i = 0; i < kThreads * kDeferralsPerThread; ++i)
        {
            SyncFence(work.fences[i]);
            CHECK_EQUAL(1, __atomic_load_n(&work.runs[i], __ATOMIC_SEQ_CST));
        }
    }

    TEST(DeferralWithoutACurrentBatch_IsScheduledAtOnce)
    {
        DeferredWork work = {};
        DeferralRecord record = { &work, 0 };
        ThreadedJobBatch::DeferScheduleJobsInternal(ScheduleCountRun, &record);
        CHECK(!IsFenceEmpty(work.fences[0]));
        SyncFence(work.fences[0]);
        CHECK_EQUAL(1, __atomic_load_n(&work.runs[0], __ATOMIC_SEQ_CST));
    }

    TEST(DestroyingABatch_DropsWhatItHolds)
    {
        DeferredWork work = {};
        DeferralRecord record = { &work, 0 };
        {
            ThreadedJobBatch::JobBatch batch(kMemTempJobAlloc);
            ThreadedJobBatch::JobBatchScope scope(&batch);
            ThreadedJobBatch::DeferScheduleJobsInternal(ScheduleCountRun, &record);
        }
        CHECK(IsFenceEmpty(work.fences[0]));
        CHECK_EQUAL(0, work.runs[0]);
    }
}
