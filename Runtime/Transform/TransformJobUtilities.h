#pragma once
// Helpers for systems that process many transforms in jobs: cutting a list
// sorted by block into job ranges that never split a block (one job owns a
// block, no two jobs write one), collecting the distinct job fences of a list
// of blocks, and sorting handles by block and slot while keeping the
// permutation. Pure functions over arrays the caller owns.

#include "Runtime/Jobs/BlockRangeJob.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Transform/TransformHierarchy.h"

#include <stddef.h>
#include <stdint.h>

inline const TransformHierarchy* GetTransformHierarchy(const TransformAccessReadOnly& access) { return access.hierarchy; }
inline const TransformHierarchy* GetTransformHierarchy(const TransformAccess& access) { return access.hierarchy; }
inline const TransformHierarchy* GetTransformHierarchy(const TransformHierarchy* hierarchy) { return hierarchy; }

// The number of leading items that share the first item's block.
template<typename T>
size_t FindNextDifferentHierarchySortedInternal(const T* items, size_t count)
{
    if (count == 0)
        return 0;
    const TransformHierarchy* first = GetTransformHierarchy(items[0]);
    size_t i = 1;
    while (i < count && GetTransformHierarchy(items[i]) == first)
        ++i;
    return i;
}

// Fill ranges (room for jobCount) and return how many were written.
size_t ConfigureBlockRangesFromSortedTransforms(const TransformAccessReadOnly* items, size_t count, size_t jobCount, BlockRange* ranges);
size_t ConfigureBlockRangesFromSortedTransforms(const TransformAccess* items, size_t count, size_t jobCount, BlockRange* ranges);
size_t ConfigureBlockRangesFromSortedTransformHierarchies(TransformHierarchy* const* blocks, size_t count, size_t jobCount, BlockRange* ranges);

// The distinct fences of the listed blocks (room for count) in order,
// repeats in a row removed; the second form also clears every block's fence.
size_t GetUniqueDependencies(TransformHierarchy* const* blocks, size_t count, JobFence* fences);
size_t GetUniqueDependenciesAndClearHierarchyFence(TransformHierarchy* const* blocks, size_t count, JobFence* fences);

// Handle a before b when a's block address is lower, or the blocks are equal
// and a's slot is lower.
struct TransformAccessSortOrder
{
    bool operator()(const TransformAccess& a, const TransformAccess& b) const
    {
        const uintptr_t blockA = reinterpret_cast<uintptr_t>(a.hierarchy);
        const uintptr_t blockB = reinterpret_cast<uintptr_t>(b.hierarchy);
        return blockA < blockB || (blockA == blockB && a.index < b.index);
    }
};

// indices becomes the permutation that sorts handles; apply_indices writes
// handles[j] = old handles[indices[j]].
void sort_indices(const TransformAccess* handles, uint32_t* indices, size_t count);
void apply_indices(const uint32_t* indices, TransformAccess* handles, size_t count);
