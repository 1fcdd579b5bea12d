#include "Runtime/Jobs/BlockRangeJob.h"

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <math.h>
#include <stdint.h>

namespace
{
    struct BlockRangeBalancedWorkloadFixture
    {
        static const size_t mixedDataWorkload[4];

        BlockRangeBalancedWorkloadFixture()
            : ranges(kMemDynamicArray)
            , groupIndices(kMemDynamicArray)
        {
            memset(tasks, 0, sizeof(tasks));
        }

        BlockRangeBalancedWorkload MakeWorkload(size_t indicesPerTask)
        {
            BlockRangeBalancedWorkload workload = { SIZE_MAX, SIZE_MAX, 0, tasks, indicesPerTask };
            return workload;
        }

        static size_t IndicesPerTask(int jobCount)
        {
            return size_t(ceilf(2602.0f / float(jobCount)));
        }

        size_t TaskWork(size_t task) const
        {
            size_t work = 0;
            for (size_t r = tasks[task].startIndex; r < tasks[task].startIndex + tasks[task].rangeSize; ++r)
                work += ranges[r].rangeSize;
            return work;
        }

        void CheckBalancedFor(int workerCount)
        {
            const int jobCount = CalculateJobCountWithMinIndicesPerJob(2602, 1, workerCount);
            BlockRangeBalancedWorkload workload = MakeWorkload(IndicesPerTask(jobCount));
            for (size_t group : mixedDataWorkload)
                AddGroupToWorkload(workload, group, ranges, groupIndices);
            const uint64_t expectedWork = TaskWork(0);
            const uint64_t tolerance = uint64_t(float(expectedWork) * 0.05f);
            for (int task = 1; task < jobCount; ++task)
                CHECK_CLOSE(expectedWork, uint64_t(TaskWork(size_t(task))), tolerance);
        }

        BlockRange tasks[16];
        dynamic_array<BlockRange> ranges;
        dynamic_array<uint32_t> groupIndices;
    };

    const size_t BlockRangeBalancedWorkloadFixture::mixedDataWorkload[4] = { 123, 456, 789, 1234 };
}

UNIT_TEST_SUITE(BlockRangeJobTests_BalancedWorkLoad)
{
    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, EmptyGroup_GeneratesNoSubtasks)
    {
        BlockRangeBalancedWorkload workload = MakeWorkload(10);
        AddGroupToWorkload(workload, 15, ranges, groupIndices);
        const size_t rangesBefore = ranges.size();
        const BlockRangeGroupRanges added = AddGroupToWorkload(workload, 0, ranges, groupIndices);
        CHECK_EQUAL(0u, added.rangeCount);
        CHECK_EQUAL(rangesBefore, ranges.size());
        CHECK_EQUAL(ranges.size(), groupIndices.size());
    }

    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, EmptyGroup_ConsumesGroupIndex)
    {
        BlockRangeBalancedWorkload workload = MakeWorkload(10);
        AddGroupToWorkload(workload, 0, ranges, groupIndices);
        AddGroupToWorkload(workload, 1, ranges, groupIndices);
        CHECK_EQUAL(1u, groupIndices.size());
        CHECK_EQUAL(1u, groupIndices[0]);
    }

    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, SmallGroups_CombineToOneTask)
    {
        BlockRangeBalancedWorkload workload = MakeWorkload(10);
        for (int i = 0; i < 5; ++i)
            AddGroupToWorkload(workload, 1, ranges, groupIndices);
        AddGroupToWorkload(workload, 10, ranges, groupIndices);
        CHECK_EQUAL(0u, tasks[0].startIndex);
        CHECK_EQUAL(6u, tasks[0].rangeSize);
    }

    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, MixedGroups_IsBalancedAcrossTasks_DualCore)
    {
        CheckBalancedFor(2);
    }

    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, MixedGroups_IsBalancedAcrossTasks_QuadCore)
    {
        CheckBalancedFor(4);
    }

    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, MixedGroups_IsBalancedAcrossTasks_HexCore)
    {
        CheckBalancedFor(6);
    }

    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, MixedGroups_IsBalancedAcrossTasks_OctoCore)
    {
        CheckBalancedFor(8);
    }

    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, MixedGroups_IsBalancedAcrossTasks_DynamicCores)
    {
        CheckBalancedFor(JobSystem::GetJobQueueThreadCount());
    }

    TEST_FIXTURE(BlockRangeBalancedWorkloadFixture, MixedGroups_AllWorkAccountedFor)
    {
        const int jobCount = CalculateJobCountWithMinIndicesPerJob(2602, 10);
        BlockRangeBalancedWorkload workload = MakeWorkload(IndicesPerTask(jobCount));
        dynamic_array<bool> groupWorks[4] = { dynamic_array<bool>(kMemTempJobAlloc), dynamic_array<bool>(kMemTempJobAlloc),
            dynamic_array<bool>(kMemTempJobAlloc), dynamic_array<bool>(kMemTempJobAlloc) };
        for (size_t g = 0; g < 4; ++g)
        {
            AddGroupToWorkload(workload, mixedDataWorkload[g], ranges, groupIndices);
            groupWorks[g].resize_initialized(mixedDataWorkload[g], false);
        }
        size_t counted = 0;
        for (int task = 0; task < jobCount; ++task)
        {
            for (size_t r = tasks[task].startIndex; r < tasks[task].startIndex + tasks[task].rangeSize; ++r)
            {
                const BlockRange& subTask = ranges[r];
                dynamic_array<bool>& groupWork = groupWorks[groupIndices[r]];
                for (size_t workIndex = 0; workIndex < subTask.rangeSize; ++workIndex)
                {
                    CHECK(!groupWork[subTask.startIndex + workIndex]);
                    groupWork[subTask.startIndex + workIndex] = true;
                    ++counted;
                }
            }
        }
        CHECK_EQUAL(2602u, counted);
    }

    TEST(Basic)
    {
        for (size_t total = 1; total < 100; ++total)
        {
            for (size_t minimum = 1; minimum < 100; ++minimum)
            {
                BlockRange ranges[16];
                const int jobCount = ConfigureBlockRangesWithMinIndicesPerJob(ranges, total, minimum);
                const bool acceptableNumberOfJobs = jobCount <= 16;
                const bool atLeastOneJob = jobCount >= 1;
                CHECK(acceptableNumberOfJobs);
                CHECK(atLeastOneJob);
                size_t sum = 0;
                size_t largestOther = 0;
                for (int k = 0; k < jobCount; ++k)
                {
                    CHECK_EQUAL(true, ranges[k].rangeSize > 0);
                    CHECK_EQUAL(true, ranges[k].rangeSize <= (total + jobCount - 1) / jobCount);
                    CHECK_EQUAL(size_t(jobCount), ranges[k].rangesTotal);
                    CHECK_EQUAL(true, ranges[k].startIndex <= total);
                    CHECK_EQUAL(true, ranges[k].startIndex + ranges[k].rangeSize <= total);
                    sum += ranges[k].rangeSize;
                    if (k + 1 < jobCount && ranges[k].rangeSize > largestOther)
                        largestOther = ranges[k].rangeSize;
                }
                CHECK_EQUAL(total, sum);
                if (jobCount == 1)
                    largestOther = ranges[0].rangeSize;
                CHECK_EQUAL(true, ranges[jobCount - 1].rangeSize <= largestOther);
            }
        }
    }
}

namespace
{
    struct CombineInput
    {
        int data[7] = { 0, 1, 2, 3, 4, 5, 6 };
        BlockRange ranges[4] = { { 0, 1, 0 }, { 3, 1, 0 }, { 4, 2, 0 }, { 6, 0, 0 } };
        int counts[4] = { 1, 1, 2, 0 };
    };

    void CheckFirstFour(const int* data, int a, int b, int c, int d)
    {
        CHECK_EQUAL(a, data[0]);
        CHECK_EQUAL(b, data[1]);
        CHECK_EQUAL(c, data[2]);
        CHECK_EQUAL(d, data[3]);
    }
}

UNIT_TEST_SUITE(BlockRangeJobTests_CombineRanges)
{
    TEST(CombineBlockRangesOrdered)
    {
        CombineInput input;
        CHECK_EQUAL(uint64_t(4), uint64_t(CombineBlockRangesOrdered(input.data, input.ranges, 4)));
        CheckFirstFour(input.data, 0, 3, 4, 5);
    }

    TEST(CombineBlockRangesOrderedElementSize)
    {
        CombineInput input;
        CHECK_EQUAL(uint64_t(4), uint64_t(CombineBlockRangesOrdered(static_cast<void*>(input.data), sizeof(int), input.ranges, input.counts, 4)));
        CheckFirstFour(input.data, 0, 3, 4, 5);
    }

    TEST(CombineBlockRangesUnordered)
    {
        CombineInput input;
        CHECK_EQUAL(uint64_t(4), uint64_t(CombineBlockRangesUnordered(input.data, input.ranges, 4)));
        CheckFirstFour(input.data, 0, 5, 4, 3);
    }
}
