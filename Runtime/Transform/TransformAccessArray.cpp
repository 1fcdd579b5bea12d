#include "Runtime/Transform/TransformAccessArray.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/hash_set.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformJobUtilities.h"
#include "Runtime/Utilities/BatchAllocator.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"


RuntimeStatic<TransformAccessArrayEntryMap> gInstanceIDToTransformAccessArrayEntry(kMemTransform, "TransformAccessArray",
    "gInstanceIDToTransformAccessArrayEntry");

TransformHierarchyChangeSystemHandle kTransformAccessArrayChangeHandle;
TransformHierarchyChangeSystemHandle kTransformAccessArrayDestroyHandle;
TransformHierarchyChangeSystemHandle kTransformAccessArrayClearHandle;

namespace
{
    struct InstanceIDSet : core::hash_set<int>
    {
        InstanceIDSet() : core::hash_set<int>(kMemTransform) {}
    };
    RuntimeStatic<InstanceIDSet> gInstanceIDsNeedingRepair(kMemTransform, "TransformAccessArray", "gInstanceIDsNeedingRepair");

    RegisterRuntimeInitializeAndCleanup s_TransformAccessArrayInitialize(TransformAccessArrayInternal::InitializeClass,
        TransformAccessArrayInternal::CleanupClass, 0);

    profiling::Marker gSortMarker(profiling::kScripts, "TransformAccessArray.Sort", 0);

    // Permutations up to this many entries stay on the stack.
    const uint32_t kStackPermutation = 500;
    const size_t kMinTransformsPerJob = 32;

    void CompleteArrayFence(TransformAccessArray& array)
    {
        if (!IsFenceEmpty(array.fence))
            CompleteFenceInternal(array.fence, kWorkSteal);
    }

    void CompleteBlockFence(TransformHierarchy* hierarchy)
    {
        if (hierarchy != nullptr && !IsFenceEmpty(hierarchy->fence))
            CompleteFenceInternal(hierarchy->fence, kWorkSteal);
    }

    void CompleteAllBlockFences(TransformAccessArray& array)
    {
        const TransformHierarchy* previous = nullptr;
        for (uint32_t i = 0; i < array.length; ++i)
        {
            TransformHierarchy* hierarchy = array.sortedTransformAccess[i].hierarchy;
            if (hierarchy != previous)
                CompleteBlockFence(hierarchy);
            previous = hierarchy;
        }
    }

    TransformAccess& EntryAt(TransformAccessArray& array, uint32_t userIndex)
    {
        return array.sortedTransformAccess[array.userToSortedIndex[userIndex]];
    }

    Transform* TransformOf(const TransformAccess& access)
    {
        return access.hierarchy != nullptr ? access.hierarchy->transformPointers[access.index] : nullptr;
    }

    void SetArrayInterests(TransformAccess access, bool interested)
    {
        if (access.hierarchy == nullptr)
            return;
        const TransformHierarchyChangeSystemHandle handles[] = { kTransformAccessArrayChangeHandle, kTransformAccessArrayDestroyHandle,
            kTransformAccessArrayClearHandle };
        for (const TransformHierarchyChangeSystemHandle& handle : handles)
        {
            if (handle.IsValid())
                TransformHierarchyChangeDispatch::SetSystemInterested(access, handle, interested);
        }
    }

    void AddTableEntry(TransformAccessArray& array, uint32_t userIndex, Transform& transform, TransformAccess access)
    {
        const TransformAccessArrayEntry entry = { &array, userIndex };
        gInstanceIDToTransformAccessArrayEntry->insert(std::make_pair(transform.GetInstanceID(), entry));
        SetArrayInterests(access, true);
    }

    // The table element of (array, userIndex). A null entry has one only
    // when a block clear emptied it: then it is among the waiting identifiers.
    TransformAccessArrayEntryMap::iterator FindTableEntry(TransformAccessArray& array, uint32_t userIndex, TransformAccess access)
    {
        TransformAccessArrayEntryMap& table = *gInstanceIDToTransformAccessArrayEntry;
        auto findIn = [&](int instanceID) {
            auto range = table.equal_range(instanceID);
            for (auto it = range.first; it != range.second; ++it)
            {
                if (it->second.array == &array && it->second.userIndex == userIndex)
                    return it;
            }
            return table.end();
        };
        if (Transform* transform = TransformOf(access))
            return findIn(transform->GetInstanceID());
        for (int instanceID : *gInstanceIDsNeedingRepair)
        {
            auto found = findIn(instanceID);
            if (found != table.end())
                return found;
        }
        return table.end();
    }

    // Erases the element of (array, userIndex); the interests go with the
    // transform's last element.
    void RemoveTableEntry(TransformAccessArray& array, uint32_t userIndex, TransformAccess access)
    {
        TransformAccessArrayEntryMap& table = *gInstanceIDToTransformAccessArrayEntry;
        auto found = FindTableEntry(array, userIndex, access);
        if (found == table.end())
            return;
        const int instanceID = found->first;
        table.erase(found);
        if (table.find(instanceID) == table.end())
            SetArrayInterests(access, false);
    }

    void RenumberTableEntry(TransformAccessArray& array, uint32_t from, uint32_t to, TransformAccess access)
    {
        auto found = FindTableEntry(array, from, access);
        if (found != gInstanceIDToTransformAccessArrayEntry->end())
            found->second.userIndex = to;
    }

    void SetEveryEntryOf(int instanceID, TransformAccess access)
    {
        auto range = gInstanceIDToTransformAccessArrayEntry->equal_range(instanceID);
        for (auto it = range.first; it != range.second; ++it)
        {
            TransformAccessArray& array = *it->second.array;
            EntryAt(array, it->second.userIndex) = access;
            array.isDirtyForSorting = true;
        }
    }

    void OnTransformAccessChanged(const TransformAccess* transforms, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (Transform* transform = TransformOf(transforms[i]))
                SetEveryEntryOf(transform->GetInstanceID(), transforms[i]);
        }
    }

    // Destruction and block clears empty every entry of the reported
    // transforms; a destroyed one also loses its elements, a cleared one
    // waits for a repair with them.
    void EmptyEntriesOf(const TransformAccess* transforms, uint32_t count, bool destroyed)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            Transform* transform = TransformOf(transforms[i]);
            if (transform == nullptr)
                continue;
            SetArrayInterests(transforms[i], false);
            const int instanceID = transform->GetInstanceID();
            SetEveryEntryOf(instanceID, TransformAccess::Null());
            if (destroyed)
            {
                gInstanceIDToTransformAccessArrayEntry->erase(instanceID);
                gInstanceIDsNeedingRepair->erase(instanceID);
            }
            else
                gInstanceIDsNeedingRepair->insert(instanceID);
        }
    }

    void OnTransformDestroyed(const TransformAccess* transforms, uint32_t count) { EmptyEntriesOf(transforms, count, true); }
    void OnTransformHierarchyCleared(const TransformAccess* transforms, uint32_t count) { EmptyEntriesOf(transforms, count, false); }

    // Appends without the fence and growth checks.
    void AppendEntry(TransformAccessArray& array, Transform* transform)
    {
        const uint32_t userIndex = array.length++;
        array.userToSortedIndex[userIndex] = userIndex;
        array.sortedToUserIndex[userIndex] = userIndex;
        const TransformAccess access = transform != nullptr ? transform->GetTransformAccess() : TransformAccess::Null();
        array.sortedTransformAccess[userIndex] = access;
        if (transform != nullptr)
            AddTableEntry(array, userIndex, *transform, access);
        array.isDirtyForSorting = true;
    }

    void RemoveAllEntries(TransformAccessArray& array)
    {
        // Also the elements of entries a block clear emptied: none may
        // outlive the array.
        for (uint32_t userIndex = 0; userIndex < array.length; ++userIndex)
            RemoveTableEntry(array, userIndex, EntryAt(array, userIndex));
        array.length = 0;
        array.isDirtyForSorting = true;
    }

    void FreePerEntryArrays(TransformAccessArray& array)
    {
        if (array.hierarchies != nullptr)
            free_alloc_internal(array.hierarchies, kMemDefault);
        array.hierarchies = nullptr;
        array.hierarchyRanges = nullptr;
        array.transformRanges = nullptr;
        array.sortedTransformAccess = nullptr;
        array.userToSortedIndex = nullptr;
        array.sortedToUserIndex = nullptr;
    }
}

TransformAccessArray* CreateTransformAccessArray(uint32_t capacity, int desiredJobCount)
{
    // Value-initialised: every field zero, the fence empty.
    TransformAccessArray* array = OZMAR_NEW(TransformAccessArray, kMemDefault)();
    array->desiredJobCount = desiredJobCount;
    if (capacity != 0)
        SetTransformsCapacity(*array, capacity);
    array->isDirtyForSorting = true;
    return array;
}

void DestroyTransformAccessArray(TransformAccessArray* array)
{
    if (array == nullptr)
        return;
    CompleteArrayFence(*array);
    CompleteAllBlockFences(*array);
    RemoveAllEntries(*array);
    FreePerEntryArrays(*array);
    OZMAR_DELETE(array, kMemDefault);
}

void SetTransformsCapacity(TransformAccessArray& array, uint32_t capacity)
{
    if (capacity < array.length || capacity == array.capacity)
        return;
    CompleteArrayFence(array);
    uint32_t jobCapacity = 0;
    if (array.desiredJobCount > 0 && capacity != 0)
        jobCapacity = uint32_t(array.desiredJobCount);
    else if (capacity != 0)
        jobCapacity = uint32_t(CalculateJobCountWithMinIndicesPerJob(capacity, kMinTransformsPerJob));

    if (capacity == 0)
    {
        FreePerEntryArrays(array);
        array.capacity = 0;
        array.jobCapacity = 0;
        array.jobCount = 0;
        array.dependencyReserveCount = 0;
        return;
    }

    void* oldBlock = array.hierarchies;
    BatchAllocator batch;
    batch.Allocate(array.hierarchies, capacity);
    batch.Reallocate(array.sortedTransformAccess, capacity, array.length);
    batch.Reallocate(array.userToSortedIndex, capacity, array.length);
    batch.Reallocate(array.sortedToUserIndex, capacity, array.length);
    batch.Allocate(array.hierarchyRanges, jobCapacity);
    batch.Allocate(array.transformRanges, jobCapacity);
    batch.Commit(kMemDefault);
    if (oldBlock != nullptr)
        free_alloc_internal(oldBlock, kMemDefault);
    array.capacity = capacity;
    array.jobCapacity = jobCapacity;
    // The ranges were not kept: the next schedule sorts again.
    array.jobCount = 0;
    array.dependencyReserveCount = 0;
    array.isDirtyForSorting = true;
}

uint32_t GetTransformsCapacity(const TransformAccessArray& array)
{
    return array.capacity;
}

uint32_t GetTransformsLength(const TransformAccessArray& array)
{
    return array.length;
}

void AddTransform(TransformAccessArray& array, Transform* transform)
{
    CompleteArrayFence(array);
    if (array.length == array.capacity)
        SetTransformsCapacity(array, (array.length + 1) * 2);
    AppendEntry(array, transform);
}

void SetTransforms(TransformAccessArray& array, Transform* const* transforms, uint32_t count)
{
    CompleteArrayFence(array);
    CompleteAllBlockFences(array);
    RemoveAllEntries(array);
    if (count > array.capacity)
        SetTransformsCapacity(array, count);
    for (uint32_t i = 0; i < count; ++i)
        AppendEntry(array, transforms[i]);
}

void SetTransformAtUserIndex(TransformAccessArray& array, uint32_t userIndex, Transform* transform)
{
    if (userIndex >= array.length)
    {
        DebugStringToFile("TransformAccessArray index out of range", __FILE__, __LINE__, -1, kError);
        return;
    }
    TransformAccess& entry = EntryAt(array, userIndex);
    CompleteBlockFence(entry.hierarchy);
    CompleteArrayFence(array);
    RemoveTableEntry(array, userIndex, entry);
    entry = transform != nullptr ? transform->GetTransformAccess() : TransformAccess::Null();
    if (transform != nullptr)
        AddTableEntry(array, userIndex, *transform, entry);
    array.isDirtyForSorting = true;
}

Transform* GetTransformAtUserIndex(const TransformAccessArray& array, uint32_t userIndex)
{
    if (userIndex >= array.length)
        return nullptr;
    return TransformOf(array.sortedTransformAccess[array.userToSortedIndex[userIndex]]);
}

void RemoveTransformSwapBack(TransformAccessArray& array, uint32_t userIndex)
{
    if (userIndex >= array.length)
    {
        DebugStringToFile("TransformAccessArray index out of range", __FILE__, __LINE__, -1, kError);
        return;
    }
    CompleteArrayFence(array);
    const uint32_t last = array.length - 1;
    RemoveTableEntry(array, userIndex, EntryAt(array, userIndex));
    if (userIndex != last)
    {
        const TransformAccess moved = EntryAt(array, last);
        RenumberTableEntry(array, last, userIndex, moved);
        EntryAt(array, userIndex) = moved;
    }
    // The sorted slot of the last user index is free now: the entry at the
    // last sorted position fills it.
    const uint32_t freed = array.userToSortedIndex[last];
    if (freed != last)
    {
        array.sortedTransformAccess[freed] = array.sortedTransformAccess[last];
        const uint32_t user = array.sortedToUserIndex[last];
        array.sortedToUserIndex[freed] = user;
        array.userToSortedIndex[user] = freed;
    }
    array.length = last;
    array.isDirtyForSorting = true;
}

const TransformAccess* GetSortedTransformAccessPtr(const TransformAccessArray& array)
{
    return array.sortedTransformAccess;
}

const uint32_t* GetSortedToUserIndex(const TransformAccessArray& array)
{
    return array.sortedToUserIndex;
}

uint32_t GetDependencyReserveCount(const TransformAccessArray& array)
{
    return array.dependencyReserveCount;
}

void PrepareTransformAccessArray(TransformAccessArray& array)
{
    if (!array.isDirtyForSorting)
        return;
    PROFILER_AUTO(gSortMarker);
    array.isDirtyForSorting = false;
    CompleteArrayFence(array);

    const uint32_t count = array.length;
    uint32_t stackPermutation[kStackPermutation];
    dynamic_array<uint32_t> heapPermutation(kMemTempAlloc);
    uint32_t* permutation = stackPermutation;
    if (count > kStackPermutation)
    {
        heapPermutation.resize_uninitialized(count);
        permutation = heapPermutation.data();
    }
    sort_indices(array.sortedTransformAccess, permutation, count);
    apply_indices(permutation, array.sortedTransformAccess, count);
    dynamic_array<uint32_t> users(kMemTempAlloc);
    users.assign(array.sortedToUserIndex, array.sortedToUserIndex + count);
    for (uint32_t i = 0; i < count; ++i)
    {
        array.sortedToUserIndex[i] = users[permutation[i]];
        array.userToSortedIndex[array.sortedToUserIndex[i]] = i;
    }

    array.jobCount = ConfigureBlockRangesFromSortedTransforms(array.sortedTransformAccess, count, array.jobCapacity, array.transformRanges);
    uint32_t reserve = 0;
    for (uint64_t job = 0; job < array.jobCount; ++job)
    {
        const BlockRange& range = array.transformRanges[job];
        const uint32_t first = reserve;
        const TransformHierarchy* previous = nullptr;
        for (size_t i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
        {
            TransformHierarchy* hierarchy = array.sortedTransformAccess[i].hierarchy;
            if (hierarchy == nullptr || hierarchy == previous)
                continue;
            array.hierarchies[reserve++] = hierarchy;
            previous = hierarchy;
        }
        array.hierarchyRanges[job].startIndex = first;
        array.hierarchyRanges[job].rangeSize = reserve - first;
        array.hierarchyRanges[job].rangesTotal = array.jobCount;
    }
    array.dependencyReserveCount = reserve;
}

void ValidateSortIndices(const TransformAccessArray& array)
{
    for (uint32_t user = 0; user < array.length; ++user)
    {
        const uint32_t sorted = array.userToSortedIndex[user];
        AssertMsg(sorted < array.length && array.sortedToUserIndex[sorted] == user,
            "TransformAccessArray sort indices are inconsistent at user index %u", user);
    }
}

void AllocateJobRange(BatchAllocator& allocator, const TransformAccessArray& array, TransformJobRange& range)
{
    range.jobCount = uint32_t(array.jobCount);
    range.totalLength = array.length;
    range.ranges = nullptr;
    allocator.Allocate(range.ranges, size_t(array.jobCount) * 2);
}

void InitializeJobRange(const TransformAccessArray& array, TransformJobRange& range)
{
    range.jobCount = uint32_t(array.jobCount);
    range.totalLength = array.length;
    for (uint32_t job = 0; job < range.jobCount; ++job)
    {
        const BlockRange& transforms = array.transformRanges[job];
        range.ranges[job * 2] = uint32_t(transforms.startIndex);
        range.ranges[job * 2 + 1] = uint32_t(transforms.startIndex + transforms.rangeSize);
    }
}

void AddTransformJobDependencies(const TransformAccessArray& array, uint32_t jobIndex, dynamic_array<JobFence>& fences)
{
    if (jobIndex >= array.jobCount)
        return;
    const BlockRange& range = array.hierarchyRanges[jobIndex];
    const size_t firstNew = fences.size();
    for (size_t i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
    {
        const JobFence& fence = array.hierarchies[i]->fence;
        if (IsFenceEmpty(fence))
            continue;
        if (fences.size() > firstNew)
        {
            const JobFence& previous = fences.back();
            if (previous.groupID.group == fence.groupID.group && previous.groupID.version == fence.groupID.version)
                continue;
        }
        fences.push_back(fence);
    }
}

void DidScheduleTransformJob(TransformAccessArray& array, const JobFence& combinedFence, const JobFence* jobFences)
{
    TransformChangeDispatch* dispatch = TransformChangeDispatch::gTransformChangeDispatch;
    for (uint64_t job = 0; job < array.jobCount; ++job)
    {
        const BlockRange& range = array.hierarchyRanges[job];
        TransformHierarchy* const* blocks = array.hierarchies + range.startIndex;
        if (dispatch != nullptr)
            dispatch->DidScheduleTransformJob(jobFences[job], blocks, range.rangeSize);
        else
        {
            for (size_t i = 0; i < range.rangeSize; ++i)
                blocks[i]->fence = jobFences[job];
        }
    }
    array.fence = combinedFence;
}

void RepairTransformAccessArrayEntries(const std::set<PPtr<Transform> >& transforms)
{
    InstanceIDSet& waiting = *gInstanceIDsNeedingRepair;
    if (waiting.size() == 0)
        return;
    TransformAccessArrayEntryMap& table = *gInstanceIDToTransformAccessArrayEntry;
    for (const PPtr<Transform>& reference : transforms)
    {
        const int instanceID = reference.GetInstanceID();
        if (waiting.find(instanceID) == waiting.end())
            continue;
        waiting.erase(instanceID);
        if (table.find(instanceID) == table.end())
            continue;
        Object* object = instanceID != 0 ? PPtrToObjectWithLoading(instanceID) : nullptr;
        Transform* transform = object != nullptr && object->Is<Transform>() ? static_cast<Transform*>(object) : nullptr;
        if (transform == nullptr)
        {
            table.erase(instanceID);
            continue;
        }
        const TransformAccess access = transform->GetTransformAccess();
        SetArrayInterests(access, true);
        SetEveryEntryOf(instanceID, access);
    }
}

void TransferTransformAccessArrayEntries(const Transform& from, const Transform& to)
{
    const int fromID = from.GetInstanceID();
    const int toID = to.GetInstanceID();
    if (fromID == toID)
        return;
    TransformAccessArrayEntryMap& table = *gInstanceIDToTransformAccessArrayEntry;
    auto range = table.equal_range(fromID);
    if (range.first == range.second)
        return;
    dynamic_array<TransformAccessArrayEntry> entries(kMemTempAlloc);
    for (auto it = range.first; it != range.second; ++it)
        entries.push_back(it->second);
    table.erase(range.first, range.second);
    for (const TransformAccessArrayEntry& entry : entries)
        table.insert(std::make_pair(toID, entry));
    InstanceIDSet& waiting = *gInstanceIDsNeedingRepair;
    if (waiting.erase(fromID) != 0)
        waiting.insert(toID);
}

void TransformAccessArrayInternal::InitializeClass(void*)
{
    if (gTransformHierarchyChangeDispatch == nullptr)
        return;
    kTransformAccessArrayChangeHandle = gTransformHierarchyChangeDispatch->RegisterSystem("kTransformAccessArrayChangeHandle",
        TransformHierarchyChangeDispatch::kInterestTransformAccess, OnTransformAccessChanged);
    kTransformAccessArrayDestroyHandle = gTransformHierarchyChangeDispatch->RegisterSystem("kTransformAccessArrayDestroyHandle",
        TransformHierarchyChangeDispatch::kInterestDestruction, OnTransformDestroyed);
    kTransformAccessArrayClearHandle = gTransformHierarchyChangeDispatch->RegisterSystem("kTransformAccessArrayClearHandle",
        TransformHierarchyChangeDispatch::kInterestHierarchyClear, OnTransformHierarchyCleared);
}

void TransformAccessArrayInternal::CleanupClass(void*)
{
    if (gTransformHierarchyChangeDispatch == nullptr)
        return;
    gTransformHierarchyChangeDispatch->UnregisterSystem(kTransformAccessArrayClearHandle);
    gTransformHierarchyChangeDispatch->UnregisterSystem(kTransformAccessArrayDestroyHandle);
    gTransformHierarchyChangeDispatch->UnregisterSystem(kTransformAccessArrayChangeHandle);
}

size_t TransformAccessArrayInternal::GetInstanceIDsNeedingRepairCount()
{
    return gInstanceIDsNeedingRepair->size();
}
