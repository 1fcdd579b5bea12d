#pragma once
// Splitting an index range among the jobs of a parallel loop: equal blocks,
// blocks balanced over several groups of different sizes, and the combine
// steps that make the elements the jobs kept contiguous again.

#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace profiling { class Marker; }

// The sample of the steps that combine what the jobs of a split produced.
extern profiling::Marker gProfilerCombineJob;

struct BlockRange
{
    size_t startIndex;
    size_t rangeSize;
    size_t rangesTotal; // the number of blocks of the split
};

// Fills tasks opened one after another with at most indicesPerTask indices
// each. A task entry is a BlockRange used as (first range index, number of
// ranges). taskIndex and taskSize start at SIZE_MAX so the first index opens
// task 0.
struct BlockRangeBalancedWorkload
{
    size_t taskIndex;
    size_t taskSize;
    size_t groupIndex;
    BlockRange* tasks;
    size_t indicesPerTask;
};

struct BlockRangeGroupRanges
{
    size_t firstRange;
    size_t rangeCount;
};

// 1 without workers; otherwise the smallest of ceil(count / minIndicesPerJob),
// 16 and 2 x workers + 2, and at least 1.
int CalculateJobCountWithMinIndicesPerJob(size_t count, size_t minIndicesPerJob, int workerCount);
int CalculateJobCountWithMinIndicesPerJob(size_t count, size_t minIndicesPerJob);
// As above but at most the main queue's worker count.
int CalculateJobCountWithMinIndicesPerJobMaxWorkerThreads(size_t count, size_t minIndicesPerJob);

// Blocks of ceil(count / jobCount) indices, the last holding the rest; returns
// the number written (0 for an empty range).
int ConfigureBlockRanges(BlockRange* ranges, size_t count, int jobCount);
int ConfigureBlockRangesWithMinIndicesPerJob(BlockRange* ranges, size_t count, size_t minIndicesPerJob);

// Block i's job wrote counts[i] elements at element ranges[i].startIndex;
// moves them behind one another in block order and returns the total.
size_t CombineBlockRangesOrdered(void* buffer, size_t elementSize, const BlockRange* ranges, const int* counts, size_t rangeCount);

template<typename T>
size_t CombineBlockRangesOrdered(T* data, const BlockRange* ranges, size_t rangeCount)
{
    dynamic_array<int> counts(kMemTempAlloc);
    counts.resize_uninitialized(rangeCount);
    for (size_t i = 0; i < rangeCount; ++i)
        counts[i] = int(ranges[i].rangeSize);
    return CombineBlockRangesOrdered(data, sizeof(T), ranges, counts.data(), rangeCount);
}

// Fills the gap behind each block's kept elements with elements taken from
// the back of the last later blocks (sizes move from later blocks to earlier
// ones); returns the end of the last block that still holds elements.
template<typename T>
size_t CombineBlockRangesUnordered(T* data, BlockRange* ranges, size_t rangeCount)
{
    for (size_t j = 0; j + 1 < rangeCount; ++j)
    {
        size_t donor = rangeCount - 1;
        while (ranges[j].startIndex + ranges[j].rangeSize < ranges[j + 1].startIndex)
        {
            while (donor > j && ranges[donor].rangeSize == 0)
                --donor;
            if (donor == j)
                break;
            BlockRange& from = ranges[donor];
            --from.rangeSize;
            data[ranges[j].startIndex + ranges[j].rangeSize] = data[from.startIndex + from.rangeSize];
            ++ranges[j].rangeSize;
        }
    }
    for (size_t i = rangeCount; i > 0; --i)
    {
        if (ranges[i - 1].rangeSize != 0)
            return ranges[i - 1].startIndex + ranges[i - 1].rangeSize;
    }
    return 0;
}

namespace BlockRangeInternal
{
    // start + size of the last block that holds elements, 0 when none does.
    size_t GetSizeFromLastBlockRange(const BlockRange* ranges, size_t rangeCount);
    // Takes the last index of the last non-empty block after stopIndex;
    // -1 when there is none.
    ptrdiff_t PopLastNodeIndex(BlockRange* ranges, size_t rangeCount, size_t stopIndex);
}

BlockRangeGroupRanges AddGroupToWorkload(BlockRangeBalancedWorkload& workload, size_t groupSize, dynamic_array<BlockRange>& ranges,
    dynamic_array<uint32_t>& groupIndices);
