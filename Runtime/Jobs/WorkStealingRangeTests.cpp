#include "Runtime/Jobs/WorkStealingRange.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/BatchAllocator.h"

namespace
{
    struct WorkStealingRangeFixture
    {
        WorkStealingRangeFixture()
            : range(nullptr)
        {
            allocator.Allocate(range, 1, 8);
        }

        ~WorkStealingRangeFixture()
        {
            free_alloc_internal(range, kMemTempAlloc);
        }

        void MakeRange(int iterationCount, int batchSize)
        {
            AllocateWorkStealingRange(allocator, iterationCount, batchSize, allocationData, -1);
            allocator.Commit(kMemTempAlloc);
            InitializeWorkStealingRange(allocationData, *range);
        }

        BatchAllocator allocator;
        WorkStealingRange* range;
        WorkStealingAllocationData allocationData;
    };

    void WorkStealingRangeTestPermutations(Testing::TestCaseEmitter<int, int, int>& emitter)
    {
        emitter.WithName("SingleRangeWhenBatchSizeEqualsIterationCount").WithValues(1024, 1024, 1);
        emitter.WithName("SingleRangeWhenBatchSizeGreaterThanIterationCount").WithValues(1024, 2048, 1);
        emitter.WithName("TwoRangeWhenBatchSizeHalfIterationCount").WithValues(1024, 512, 2);
        emitter.WithName("TwoRangeWhenBatchSizeSlightlyOverHalfIterationCount").WithValues(1024, 513, 2);
    }

    const int kWorkStealingRangeStressSize = 10485760;

    struct WorkStealingRangeStressJob
    {
        WorkStealingRange range;
        int* items;

        static void Run(void* userData, unsigned jobIndex)
        {
            WorkStealingRangeStressJob* job = static_cast<WorkStealingRangeStressJob*>(userData);
            int beginIndex;
            int endIndex;
            while (GetWorkStealingRange(job->range, int(jobIndex), beginIndex, endIndex))
            {
                CHECK(beginIndex >= 0);
                CHECK(endIndex <= kWorkStealingRangeStressSize);
                for (int i = beginIndex; i < endIndex; ++i)
                    job->items[i] += 1;
            }
        }
    };
}

UNIT_TEST_SUITE(WorkStealingRange)
{
    PARAMETRIC_TEST_FIXTURE(WorkStealingRangeFixture, BatchCountCreates, WorkStealingRangeTestPermutations, int iterationCount, int batchSize,
        int expectedJobCount)
    {
        MakeRange(iterationCount, batchSize);
        CHECK_EQUAL(expectedJobCount, range->numJobs);
        int beginIndex;
        int endIndex;
        for (int rng = 0; rng < expectedJobCount; ++rng)
        {
            CHECK(GetWorkStealingRange(*range, rng, beginIndex, endIndex));
            CHECK_EQUAL(rng * batchSize, beginIndex);
            CHECK_EQUAL(std::min((rng + 1) * batchSize, iterationCount), endIndex);
        }
        for (int rng = 0; rng < expectedJobCount; ++rng)
            CHECK(!GetWorkStealingRange(*range, rng, beginIndex, endIndex));
    }

    TEST_FIXTURE(WorkStealingRangeFixture, CanStealRanges)
    {
        MakeRange(1024, 1);
        int items[1024] = {};
        CHECK(range->numJobs > 1);
        int beginIndex;
        int endIndex;
        while (GetWorkStealingRange(*range, 0, beginIndex, endIndex))
        {
            CHECK(beginIndex >= 0);
            CHECK(endIndex <= 1024);
            for (int i = beginIndex; i < endIndex; ++i)
            {
                if (i >= 0 && i < 1024)
                    items[i] = 1;
            }
        }
        for (int i = 0; i < 1024; ++i)
            CHECK_EQUAL(1, items[i]);
        for (int i = 0; i < range->numJobs; ++i)
            CHECK(!GetWorkStealingRange(*range, i, beginIndex, endIndex));
    }

    TEST_FIXTURE(WorkStealingRangeFixture, BatchCountIsClampedToMinimumValueOfOne)
    {
        MakeRange(2, 0);
        CHECK_EQUAL(2, range->numJobs);
        int beginIndex;
        int endIndex;
        CHECK(GetWorkStealingRange(*range, 0, beginIndex, endIndex));
        CHECK_EQUAL(0, beginIndex);
        CHECK_EQUAL(1, endIndex);
        CHECK(GetWorkStealingRange(*range, 1, beginIndex, endIndex));
        CHECK_EQUAL(1, beginIndex);
        CHECK_EQUAL(2, endIndex);
        CHECK(!GetWorkStealingRange(*range, 0, beginIndex, endIndex));
        CHECK(!GetWorkStealingRange(*range, 1, beginIndex, endIndex));
    }

    TEST_FIXTURE(WorkStealingRangeFixture, HugeBatchSizeDoesNotCrash)
    {
        MakeRange(40000, 40000);
        int beginIndex;
        int endIndex;
        CHECK(GetWorkStealingRange(*range, 0, beginIndex, endIndex));
        CHECK_EQUAL(0, beginIndex);
        CHECK_EQUAL(40000, endIndex);
        CHECK(!GetWorkStealingRange(*range, 0, beginIndex, endIndex));
    }
}

STRESS_TEST_SUITE(WorkStealingRangeStress)
{
    TEST(ForEachJobProcessAllItems)
    {
        WorkStealingRangeStressJob* job;
        BatchAllocator allocator;
        allocator.Allocate(job, 1, 8);
        WorkStealingAllocationData data;
        AllocateWorkStealingRange(allocator, kWorkStealingRangeStressSize, 1, data, -1);
        allocator.Commit(kMemTempAlloc);
        job->items = new (kMemDefault, 16, __FILE__, __LINE__) int[kWorkStealingRangeStressSize];

        for (int repeat = 0; repeat < 10; ++repeat)
        {
            InitializeWorkStealingRange(data, job->range);
            memset(job->items, 0, sizeof(int) * kWorkStealingRangeStressSize);
            JobFence fence;
            ScheduleJobForEachInternal(fence, WorkStealingRangeStressJob::Run, job, job->range.numJobs, nullptr, kNormalJobPriority);
            SyncFence(fence);
            int wrong = 0;
            for (int i = 0; i < kWorkStealingRangeStressSize; ++i)
                wrong += job->items[i] != 1 ? 1 : 0;
            CHECK_EQUAL(0, wrong);
        }

        free_alloc_internal(job->items, kMemDefault);
        free_alloc_internal(job, kMemTempAlloc);
    }
}
