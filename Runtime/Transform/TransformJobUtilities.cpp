#include "Runtime/Transform/TransformJobUtilities.h"

#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>

namespace
{
    template<typename T>
    size_t ConfigureBlockRanges(const T* items, size_t count, size_t jobCount, BlockRange* ranges)
    {
        if (count == 0 || jobCount == 0)
            return 0;
        const size_t target = (count - 1 + jobCount) / jobCount;
        size_t start = 0;
        if (GetTransformHierarchy(items[0]) == nullptr)
            start = FindNextDifferentHierarchySortedInternal(items, count);
        size_t written = 0;
        while (start < count && written < jobCount)
        {
            const size_t tentativeLast = std::min(count - 1, start + target - 1);
            const size_t end = tentativeLast + FindNextDifferentHierarchySortedInternal(items + tentativeLast, count - tentativeLast);
            ranges[written].startIndex = start;
            ranges[written].rangeSize = end - start;
            ++written;
            start = end;
        }
        for (size_t i = 0; i < written; ++i)
            ranges[i].rangesTotal = written;
        return written;
    }

    bool SameFence(const JobFence& a, const JobFence& b)
    {
        return a.groupID.group == b.groupID.group && a.groupID.version == b.groupID.version;
    }

    size_t CollectUniqueFences(TransformHierarchy* const* blocks, size_t count, JobFence* fences, bool clear)
    {
        size_t written = 0;
        for (size_t i = 0; i < count; ++i)
        {
            JobFence& fence = blocks[i]->fence;
            if (!IsFenceEmpty(fence) && (written == 0 || !SameFence(fences[written - 1], fence)))
                fences[written++] = fence;
            if (clear)
                fence = JobFence();
        }
        return written;
    }
}

size_t ConfigureBlockRangesFromSortedTransforms(const TransformAccessReadOnly* items, size_t count, size_t jobCount, BlockRange* ranges)
{
    return ConfigureBlockRanges(items, count, jobCount, ranges);
}

size_t ConfigureBlockRangesFromSortedTransforms(const TransformAccess* items, size_t count, size_t jobCount, BlockRange* ranges)
{
    return ConfigureBlockRanges(items, count, jobCount, ranges);
}

size_t ConfigureBlockRangesFromSortedTransformHierarchies(TransformHierarchy* const* blocks, size_t count, size_t jobCount, BlockRange* ranges)
{
    return ConfigureBlockRanges(const_cast<const TransformHierarchy* const*>(blocks), count, jobCount, ranges);
}

size_t GetUniqueDependencies(TransformHierarchy* const* blocks, size_t count, JobFence* fences)
{
    return CollectUniqueFences(blocks, count, fences, false);
}

size_t GetUniqueDependenciesAndClearHierarchyFence(TransformHierarchy* const* blocks, size_t count, JobFence* fences)
{
    return CollectUniqueFences(blocks, count, fences, true);
}

void sort_indices(const TransformAccess* handles, uint32_t* indices, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        indices[i] = uint32_t(i);
    const TransformAccessSortOrder less;
    std::sort(indices, indices + count, [handles, &less](uint32_t a, uint32_t b) { return less(handles[a], handles[b]); });
}

void apply_indices(const uint32_t* indices, TransformAccess* handles, size_t count)
{
    dynamic_array<TransformAccess> copy(kMemTempAlloc);
    copy.assign(handles, handles + count);
    for (size_t j = 0; j < count; ++j)
        handles[j] = copy[indices[j]];
}
