#include "Runtime/Jobs/BlockRangeJob.h"

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"

profiling::Marker gProfilerCombineJob(profiling::kInternal, "CombineJobResults", 0);

namespace
{
    const int kMaxJobsPerLoop = 16;

    size_t DivideRoundingUp(size_t value, size_t divisor)
    {
        return (value + divisor - 1) / divisor;
    }
}

int CalculateJobCountWithMinIndicesPerJob(size_t count, size_t minIndicesPerJob, int workerCount)
{
    if (workerCount <= 0)
        return 1;
    // A minimum of 0 indices per job means no minimum.
    const size_t byIndices = DivideRoundingUp(count, minIndicesPerJob > 0 ? minIndicesPerJob : 1);
    size_t jobs = byIndices < size_t(kMaxJobsPerLoop) ? byIndices : size_t(kMaxJobsPerLoop);
    const size_t byWorkers = size_t(2 * workerCount + 2);
    if (byWorkers < jobs)
        jobs = byWorkers;
    return jobs > 0 ? int(jobs) : 1;
}

int CalculateJobCountWithMinIndicesPerJob(size_t count, size_t minIndicesPerJob)
{
    return CalculateJobCountWithMinIndicesPerJob(count, minIndicesPerJob, JobSystem::GetJobQueueThreadCount());
}

int CalculateJobCountWithMinIndicesPerJobMaxWorkerThreads(size_t count, size_t minIndicesPerJob)
{
    const int workers = JobSystem::GetJobQueueThreadCount();
    int jobs = CalculateJobCountWithMinIndicesPerJob(count, minIndicesPerJob, workers);
    if (jobs > workers)
        jobs = workers;
    return jobs > 0 ? jobs : 1;
}

int ConfigureBlockRanges(BlockRange* ranges, size_t count, int jobCount)
{
    if (count == 0)
        return 0;
    if (jobCount < 1)
        jobCount = 1;
    const size_t blockSize = DivideRoundingUp(count, size_t(jobCount));
    const size_t blockCount = DivideRoundingUp(count, blockSize);
    for (size_t j = 0; j < blockCount; ++j)
    {
        ranges[j].startIndex = j * blockSize;
        ranges[j].rangeSize = j + 1 < blockCount ? blockSize : count - j * blockSize;
        ranges[j].rangesTotal = blockCount;
    }
    return int(blockCount);
}

int ConfigureBlockRangesWithMinIndicesPerJob(BlockRange* ranges, size_t count, size_t minIndicesPerJob)
{
    return ConfigureBlockRanges(ranges, count, CalculateJobCountWithMinIndicesPerJob(count, minIndicesPerJob));
}

size_t CombineBlockRangesOrdered(void* buffer, size_t elementSize, const BlockRange* ranges, const int* counts, size_t rangeCount)
{
    if (rangeCount == 0)
        return 0;
    PROFILER_AUTO(gProfilerCombineJob);
    char* bytes = static_cast<char*>(buffer);
    size_t total = size_t(counts[0]);
    for (size_t i = 1; i < rangeCount; ++i)
    {
        if (counts[i] <= 0)
            continue;
        memmove(bytes + total * elementSize, bytes + ranges[i].startIndex * elementSize, size_t(counts[i]) * elementSize);
        total += size_t(counts[i]);
    }
    return total;
}

namespace BlockRangeInternal
{
    size_t GetSizeFromLastBlockRange(const BlockRange* ranges, size_t rangeCount)
    {
        for (size_t i = rangeCount; i > 0; --i)
        {
            if (ranges[i - 1].rangeSize != 0)
                return ranges[i - 1].startIndex + ranges[i - 1].rangeSize;
        }
        return 0;
    }

    ptrdiff_t PopLastNodeIndex(BlockRange* ranges, size_t rangeCount, size_t stopIndex)
    {
        for (size_t i = rangeCount; i > stopIndex + 1; --i)
        {
            BlockRange& range = ranges[i - 1];
            if (range.rangeSize == 0)
                continue;
            --range.rangeSize;
            return ptrdiff_t(range.startIndex + range.rangeSize);
        }
        return -1;
    }
}

BlockRangeGroupRanges AddGroupToWorkload(BlockRangeBalancedWorkload& workload, size_t groupSize, dynamic_array<BlockRange>& ranges,
    dynamic_array<uint32_t>& groupIndices)
{
    // A task of no indices would never fill up.
    const size_t perTask = workload.indicesPerTask > 0 ? workload.indicesPerTask : 1;
    BlockRangeGroupRanges result = { ranges.size(), 0 };
    size_t position = 0;
    while (position < groupSize)
    {
        if (workload.taskSize >= perTask)
        {
            ++workload.taskIndex;
            BlockRange& task = workload.tasks[workload.taskIndex];
            task.startIndex = ranges.size();
            task.rangeSize = 0;
            task.rangesTotal = 0;
            workload.taskSize = 0;
        }
        const size_t room = perTask - workload.taskSize;
        const size_t left = groupSize - position;
        const size_t taken = room < left ? room : left;
        ranges.push_back(BlockRange{ position, taken, 0 });
        groupIndices.push_back(uint32_t(workload.groupIndex));
        ++workload.tasks[workload.taskIndex].rangeSize;
        workload.taskSize += taken;
        position += taken;
        ++result.rangeCount;
    }
    ++workload.groupIndex;
    return result;
}
