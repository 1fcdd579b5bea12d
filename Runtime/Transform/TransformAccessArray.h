#pragma once
// TransformAccessArray: a list of transforms that parallel jobs read and
// write. It keeps the user's order (user indices) apart from the sorted order
// the jobs see: sorted by block, then slot, and cut into job ranges that never
// share a block, so jobs may write their transforms in parallel. The array
// follows its transforms through structural changes of the tree (new
// handles, destruction, block clears) by an engine-wide table from instance
// identifier to (array, user index), fed by three hierarchy-change systems.
//
// Main thread only. Jobs read the sorted handles and the ranges; every edit
// first completes the fence of the last job scheduled over the array.

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Jobs/BlockRangeJob.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <map>
#include <set>
#include <stdint.h>

class BatchAllocator;
class Transform;

struct TransformAccessArray
{
    // Planned first in the one allocation of the per-entry arrays: its
    // address is the allocation's.
    TransformHierarchy** hierarchies;  // per job range in turn, the distinct blocks of its transforms
    uint32_t dependencyReserveCount;   // entries in use in hierarchies
    BlockRange* hierarchyRanges;       // per job, its run of hierarchies
    BlockRange* transformRanges;       // per job, its run of sorted transforms
    uint64_t jobCount;                 // ranges in use after the last sort
    uint32_t jobCapacity;
    uint32_t length;
    uint32_t capacity;
    int32_t desiredJobCount;           // 0 or less: derived from the capacity
    TransformAccess* sortedTransformAccess; // a null entry is TransformAccess::Null()
    uint32_t* userToSortedIndex;
    uint32_t* sortedToUserIndex;
    JobFence fence;                    // the combined fence of the last job over the array
    bool isDirtyForSorting;            // set by every edit, cleared by PrepareTransformAccessArray
};

struct TransformAccessArrayEntry
{
    TransformAccessArray* array;
    uint32_t userIndex;
};

// One element per (array, user index) holding a transform.
typedef std::multimap<int, TransformAccessArrayEntry, std::less<int>,
    stl_allocator<std::pair<const int, TransformAccessArrayEntry>, kMemTransformId> > TransformAccessArrayEntryMap;
extern RuntimeStatic<TransformAccessArrayEntryMap> gInstanceIDToTransformAccessArrayEntry;

// The hierarchy-change systems the arrays listen to; invalid until the
// class initialiser ran.
extern TransformHierarchyChangeSystemHandle kTransformAccessArrayChangeHandle;
extern TransformHierarchyChangeSystemHandle kTransformAccessArrayDestroyHandle;
extern TransformHierarchyChangeSystemHandle kTransformAccessArrayClearHandle;

TransformAccessArray* CreateTransformAccessArray(uint32_t capacity, int desiredJobCount);
// Null is ignored.
void DestroyTransformAccessArray(TransformAccessArray* array);

// Ignored below the length or at the current capacity.
void SetTransformsCapacity(TransformAccessArray& array, uint32_t capacity);
uint32_t GetTransformsCapacity(const TransformAccessArray& array);
uint32_t GetTransformsLength(const TransformAccessArray& array);

// A null transform makes a null entry.
void AddTransform(TransformAccessArray& array, Transform* transform);
void SetTransforms(TransformAccessArray& array, Transform* const* transforms, uint32_t count);
// Indices at or beyond the length are refused with an error.
void SetTransformAtUserIndex(TransformAccessArray& array, uint32_t userIndex, Transform* transform);
Transform* GetTransformAtUserIndex(const TransformAccessArray& array, uint32_t userIndex);
// The last transform takes the removed one's user index.
void RemoveTransformSwapBack(TransformAccessArray& array, uint32_t userIndex);

// Valid after PrepareTransformAccessArray.
const TransformAccess* GetSortedTransformAccessPtr(const TransformAccessArray& array);
const uint32_t* GetSortedToUserIndex(const TransformAccessArray& array);
// Sorts and cuts the job ranges when anything changed since the last time.
void PrepareTransformAccessArray(TransformAccessArray& array);
uint32_t GetDependencyReserveCount(const TransformAccessArray& array);
// Asserts that the two index maps are inverse to each other.
void ValidateSortIndices(const TransformAccessArray& array);

// Job use. The range data jobs read: per job, the sorted positions
// [ranges[2 j], ranges[2 j + 1]).
struct TransformJobRange
{
    uint32_t jobCount;
    uint32_t totalLength;
    uint32_t* ranges;
};
// Reserves the per-job pairs in the schedule's batch allocation.
void AllocateJobRange(BatchAllocator& allocator, const TransformAccessArray& array, TransformJobRange& range);
// After the batch allocation was committed.
void InitializeJobRange(const TransformAccessArray& array, TransformJobRange& range);
// Appends the job's block fences: empty ones skipped, repeats in a row collapsed.
void AddTransformJobDependencies(const TransformAccessArray& array, uint32_t jobIndex, dynamic_array<JobFence>& fences);
// Each block records the fence of the one job that owns it; the array keeps the combined one.
void DidScheduleTransformJob(TransformAccessArray& array, const JobFence& combinedFence, const JobFence* jobFences);

// Restores the entries that a block clear emptied, for the transforms of the set.
void RepairTransformAccessArrayEntries(const std::set<PPtr<Transform> >& transforms);
// A transform component replaced by one of another class hands its block
// slot over: the entries that held the old one now hold the new one.
void TransferTransformAccessArrayEntries(const Transform& from, const Transform& to);

namespace TransformAccessArrayInternal
{
    void InitializeClass(void* userData = nullptr);
    void CleanupClass(void* userData = nullptr);
    // Identifiers whose entries a block clear emptied.
    size_t GetInstanceIDsNeedingRepairCount();
}
