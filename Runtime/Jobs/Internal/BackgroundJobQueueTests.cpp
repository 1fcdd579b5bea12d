#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"

INTEGRATION_TEST_SUITE(BackgroundJobQueue)
{
    struct TestData
    {
        int index;
        int* mainCounter;
        int* jobCounter;
    };

    void TestAndIncrementMain(void* userData)
    {
        TestData* data = static_cast<TestData*>(userData);
        CHECK_EQUAL(data->index, *data->mainCounter);
        *data->mainCounter += 1;
    }

    void TestIncrementAndScheduleMain(void* userData)
    {
        TestData* data = static_cast<TestData*>(userData);
        CHECK_EQUAL(data->index, *data->jobCounter);
        *data->jobCounter += 1;
        GetBackgroundJobQueue()->ScheduleMainThreadJobInternal(&TestAndIncrementMain, data);
    }

    TEST(BackgroundJobQueueTestsChained)
    {
        const int kJobCount = 100;
        int mainCounter = 0;
        int jobCounter = 0;
        TestData records[kJobCount];
        BackgroundJobQueue::JobFence fence;
        for (int j = 0; j < kJobCount; ++j)
        {
            records[j].index = j;
            records[j].mainCounter = &mainCounter;
            records[j].jobCounter = &jobCounter;
            fence = GetBackgroundJobQueue()->ScheduleJobInternal(&TestIncrementAndScheduleMain, &records[j], fence, JobQueue::JobQueuePriority(0));
        }

        while (!GetBackgroundJobQueue()->IsFenceCompleted(fence))
        {
            GetBackgroundJobQueue()->ExecuteMainThreadJobs();
            CurrentThread::SleepForSeconds(0);
        }
        GetBackgroundJobQueue()->ExecuteMainThreadJobs();

        CHECK_EQUAL(100, jobCounter);
        CHECK_EQUAL(100, mainCounter);
    }
}
