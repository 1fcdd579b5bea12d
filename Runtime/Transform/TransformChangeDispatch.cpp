#include "Runtime/Transform/TransformChangeDispatch.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Jobs/BlockRangeJob.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Transform/PermanentInterests.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <atomic>
#include <new>

TransformChangeDispatch* TransformChangeDispatch::gTransformChangeDispatch = nullptr;

namespace
{
    profiling::Marker gTransformChangedDispatch(profiling::kOther, "TransformChangedDispatch", 0);

    RegisterRuntimeInitializeAndCleanup s_TransformChangeDispatchInitialize(
        TransformChangeDispatch::InitializeClass, TransformChangeDispatch::CleanupClass, -2);

    const int kMaxJobs = 16;
    // Fence arrays up to this many entries live on the stack.
    const size_t kStackFences = 124;

    // Shared by the jobs of one collection; placed with the job records in
    // one temporary job allocation.
    struct CollectionData
    {
        uint64_t systemMask;
        uint64_t pollOnlySystems;
        TransformHierarchy** hierarchies;
        BlockRange* ranges;
        int jobCount;
        TransformChangeDispatch::GetChangesJobFunc callback;
        void* userData;
    };

    struct CollectionJob
    {
        CollectionData* shared;
        unsigned jobIndex;
    };

    // One job: every block of its range, in list order. Blocks that keep
    // changes for other systems move down to the range's next kept slot.
    void CollectChangesJob(void* userData)
    {
        const CollectionJob& job = *static_cast<CollectionJob*>(userData);
        const CollectionData& shared = *job.shared;
        BlockRange& range = shared.ranges[job.jobIndex];
        const uint64_t mask = shared.systemMask;

        TransformAccessReadOnly batch[TransformChangeDispatch::kBatchSize];
        uint64_t batchMasks[TransformChangeDispatch::kBatchSize];
        unsigned batchCount = 0;
        size_t kept = 0;

        for (size_t i = 0; i < range.rangeSize; ++i)
        {
            TransformHierarchy* hierarchy = shared.hierarchies[range.startIndex + i];
            uint64_t rest = hierarchy->combinedChangedSystems & ~shared.pollOnlySystems;
            if (rest & mask)
            {
                uint64_t* changed = hierarchy->changedSystems;
                for (int32_t slot = 0; slot != -1; slot = hierarchy->nextIndices[slot])
                {
                    const uint64_t bits = changed[slot] & mask;
                    if (bits == 0)
                        continue;
                    changed[slot] &= ~mask;
                    batch[batchCount] = TransformAccessReadOnly(hierarchy, uint32_t(slot));
                    batchMasks[batchCount] = bits;
                    if (++batchCount == TransformChangeDispatch::kBatchSize)
                    {
                        shared.callback(shared.userData, job.jobIndex, batch, batchMasks, batchCount);
                        batchCount = 0;
                    }
                }
                rest &= ~mask;
                hierarchy->combinedChangedSystems = rest;
            }
            if (rest != 0)
            {
                hierarchy->changeDispatchIndex = -2;
                shared.hierarchies[range.startIndex + kept] = hierarchy;
                ++kept;
            }
            else
            {
                hierarchy->changeDispatchIndex = -1;
            }
        }
        if (batchCount != 0)
            shared.callback(shared.userData, job.jobIndex, batch, batchMasks, batchCount);
        range.rangeSize = kept;
    }

    // Collection into reserved output: each batch reserves its room with one
    // atomic add and copies into it.
    struct ReservedOutput
    {
        std::atomic<size_t> used;
        TransformAccessReadOnly* accesses;
        uint64_t* masks; // null when not wanted
        size_t capacity;
    };

    void CopyBatchToOutput(void* userData, unsigned, const TransformAccessReadOnly* transforms, const uint64_t* changedMasks, unsigned count)
    {
        ReservedOutput& output = *static_cast<ReservedOutput*>(userData);
        const size_t at = output.used.fetch_add(count, std::memory_order_relaxed);
        // The reserve count is an upper bound of what can be reported.
        if (at + count > output.capacity)
            return;
        for (unsigned i = 0; i < count; ++i)
        {
            output.accesses[at + i] = transforms[i];
            if (output.masks != nullptr)
                output.masks[at + i] = changedMasks[i];
        }
    }

    void CountBatches(void* userData, unsigned, const TransformAccessReadOnly*, const uint64_t*, unsigned)
    {
        static_cast<std::atomic<int>*>(userData)->fetch_add(1, std::memory_order_relaxed);
    }
}

void TransformChangeDispatch::InitializeClass(void*)
{
    gTransformChangeDispatch = OZMAR_NEW(TransformChangeDispatch, kMemDefault)();
}

void TransformChangeDispatch::CleanupClass(void*)
{
    OZMAR_DELETE(gTransformChangeDispatch, kMemDefault);
    gTransformChangeDispatch = nullptr;
}

TransformChangeDispatch::TransformChangeDispatch()
    : m_CombinedChangedSystems(0)
    , m_HierarchiesWithChanges(kMemDynamicArray)
    , m_RegisteredSystems(0)
    , m_PermanentInterestSystems(0)
    , m_PermanentInterests(kMemHashMap)
    , m_PollOnlySystems(0)
{
    for (uint64_t& mask : m_InterestMasks)
        mask = 0;
    for (uint32_t i = 0; i < kMaxSystems; ++i)
        m_SystemNames[i] = Format("(unknown %d)", int(i));
}

TransformChangeDispatch::~TransformChangeDispatch()
{
    // Blocks that outlive the dispatch must not point into a freed list.
    for (TransformHierarchy* hierarchy : m_HierarchiesWithChanges)
        hierarchy->changeDispatchIndex = -1;
}

TransformChangeSystemHandle TransformChangeDispatch::RegisterSystem(const char* name, uint32_t interestType)
{
    TransformChangeSystemHandle handle;
    if (m_RegisteredSystems == ~uint64_t(0))
    {
        DebugStringToFile(Format("Only up to %d systems are supported in TransformChangeDispatch", int(kMaxSystems)), __FILE__, __LINE__, -1, kError);
        return handle;
    }
    const uint32_t index = uint32_t(__builtin_ctzll(~m_RegisteredSystems));
    handle.index = index;
    m_SystemNames[index] = name != nullptr ? name : "";
    m_RegisteredSystems |= handle.Mask();
    for (uint32_t k = 0; k < kInterestCount; ++k)
    {
        if (interestType & (1u << k))
            m_InterestMasks[k] |= handle.Mask();
    }
    return handle;
}

TransformChangeSystemHandle TransformChangeDispatch::RegisterPermanentInterestSystem(const char* name, const Ozmar::Type* type, uint32_t interestType)
{
    TransformChangeSystemHandle handle = RegisterSystem(name, interestType);
    if (!handle.IsValid())
        return handle;
    m_PermanentInterestSystems |= handle.Mask();
    TransformPermanentInterests::AddForTypeAndDerived(m_PermanentInterests, type, handle.Mask());
    return handle;
}

void TransformChangeDispatch::UnregisterSystem(TransformChangeSystemHandle& handle)
{
    if (!handle.IsValid() || handle.index >= kMaxSystems)
        return;
    const uint64_t bit = handle.Mask();
    m_SystemNames[handle.index] = Format("(old %s)", m_SystemNames[handle.index].c_str());
    m_RegisteredSystems &= ~bit;
    m_CombinedChangedSystems &= ~bit;
    for (uint64_t& mask : m_InterestMasks)
        mask &= ~bit;
    if (m_PermanentInterestSystems & bit)
    {
        TransformPermanentInterests::RemoveFromAll(m_PermanentInterests, bit);
        m_PermanentInterestSystems &= ~bit;
    }
    handle.index = TransformChangeSystemHandle::kInvalidIndex;
}

uint64_t TransformChangeDispatch::GetChangeMaskForInterest(uint32_t interestType) const
{
    uint64_t mask = 0;
    for (uint32_t k = 0; k < kInterestCount; ++k)
    {
        if (interestType & (1u << k))
            mask |= m_InterestMasks[k];
    }
    return mask;
}

void TransformChangeDispatch::InitTransformHierarchyTRSChangedMasks(TransformHierarchy& hierarchy) const
{
    hierarchy.localTRSChangeMask = m_InterestMasks[7];
    hierarchy.positionChangeMask = m_InterestMasks[0];
    hierarchy.rotationChangeMask = m_InterestMasks[1];
    hierarchy.scaleChangeMask = m_InterestMasks[2];
}

const char* TransformChangeDispatch::GetSystemName(TransformChangeSystemHandle handle) const
{
    return handle.index < kMaxSystems ? m_SystemNames[handle.index].c_str() : "";
}

void TransformChangeDispatch::SetSystemInterested(TransformAccess access, TransformChangeSystemHandle handle, bool interested)
{
    TransformHierarchy& hierarchy = *access.hierarchy;
    InitTransformHierarchyTRSChangedMasks(hierarchy);
    const uint64_t bit = handle.Mask();
    if (interested)
    {
        hierarchy.interestedSystems[access.index] |= bit;
        hierarchy.combinedInterestedSystems |= bit;
    }
    else
    {
        hierarchy.interestedSystems[access.index] &= ~bit;
        hierarchy.changedSystems[access.index] &= ~bit;
    }
}

bool TransformChangeDispatch::GetSystemInterested(TransformAccessReadOnly access, TransformChangeSystemHandle handle)
{
    return (access.hierarchy->interestedSystems[access.index] & handle.Mask()) != 0;
}

uint64_t TransformChangeDispatch::GetPermanentInterestsForType(const Ozmar::Type* type) const
{
    return TransformPermanentInterests::ForType(m_PermanentInterests, type);
}

uint64_t TransformChangeDispatch::CalculatePermanentInterests(const Ozmar::Type* ownType, const Ozmar::Type* transformBaseType,
    const GameObject& gameObject) const
{
    return TransformPermanentInterests::Calculate(m_PermanentInterests, ownType, transformBaseType, gameObject);
}

void TransformChangeDispatch::AddPermanentInterests(TransformAccess access, const Ozmar::Type* type)
{
    const uint64_t mask = GetPermanentInterestsForType(type);
    if (mask == 0)
        return;
    access.hierarchy->interestedSystems[access.index] |= mask;
    access.hierarchy->combinedInterestedSystems |= mask;
}

void TransformChangeDispatch::ApplyPermanentInterests(TransformAccess access, uint64_t permanentInterests)
{
    TransformHierarchy& hierarchy = *access.hierarchy;
    const uint64_t interest = (hierarchy.interestedSystems[access.index] & ~m_PermanentInterestSystems) | permanentInterests;
    hierarchy.interestedSystems[access.index] = interest;
    hierarchy.changedSystems[access.index] &= interest;
    hierarchy.combinedInterestedSystems |= interest;
}

bool TransformChangeDispatch::ValidateInterests(TransformAccessReadOnly access, uint64_t permanentInterests) const
{
    return (access.hierarchy->interestedSystems[access.index] & m_PermanentInterestSystems) == permanentInterests;
}

void TransformChangeDispatch::QueueTransformChangeIfHasChanged(TransformHierarchy& hierarchy)
{
    m_CombinedChangedSystems |= hierarchy.combinedChangedSystems;
    if (hierarchy.changeDispatchIndex == -1 && (hierarchy.combinedChangedSystems & ~m_PollOnlySystems) != 0)
    {
        hierarchy.changeDispatchIndex = int32_t(m_HierarchiesWithChanges.size());
        m_HierarchiesWithChanges.push_back(&hierarchy);
    }
}

void TransformChangeDispatch::DidScheduleTransformJob(const JobFence& fence, TransformHierarchy& hierarchy)
{
    hierarchy.fence = fence;
    m_CombinedChangedSystems |= hierarchy.combinedInterestedSystems;
    if (hierarchy.changeDispatchIndex == -1)
    {
        hierarchy.changeDispatchIndex = int32_t(m_HierarchiesWithChanges.size());
        m_HierarchiesWithChanges.push_back(&hierarchy);
    }
}

void TransformChangeDispatch::DidScheduleTransformJob(const JobFence& fence, TransformHierarchy* const* hierarchies, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        DidScheduleTransformJob(fence, *hierarchies[i]);
}

void TransformChangeDispatch::RemoveTransformHierarchy(TransformHierarchy& hierarchy)
{
    const int32_t index = hierarchy.changeDispatchIndex;
    // A block listed by another dispatch instance is not ours to unlist.
    if (index < 0 || size_t(index) >= m_HierarchiesWithChanges.size() || m_HierarchiesWithChanges[index] != &hierarchy)
        return;
    TransformHierarchy* last = m_HierarchiesWithChanges.back();
    m_HierarchiesWithChanges[index] = last;
    last->changeDispatchIndex = index;
    m_HierarchiesWithChanges.resize_uninitialized(m_HierarchiesWithChanges.size() - 1);
    hierarchy.changeDispatchIndex = -1;
}

size_t TransformChangeDispatch::CalcReserveCount(uint64_t systemMask)
{
    if (!MightChangesExist(systemMask))
        return 0;
    size_t count = 0;
    for (TransformHierarchy* hierarchy : m_HierarchiesWithChanges)
    {
        if ((hierarchy->combinedInterestedSystems & systemMask) == 0)
            continue;
        if (!IsFenceEmpty(hierarchy->fence))
            CompleteFenceInternal(hierarchy->fence, kWorkSteal);
        if (hierarchy->combinedChangedSystems & systemMask)
            count += TransformInternal::GetTransformCount(*hierarchy);
    }
    return count;
}

size_t TransformChangeDispatch::CollectIntoArrays(uint64_t systemMask, dynamic_array<TransformAccessReadOnly>& changed,
    dynamic_array<uint64_t>* changedMasks, const profiling::Marker* marker)
{
    const size_t reserve = CalcReserveCount(systemMask);
    changed.resize_uninitialized(reserve);
    if (changedMasks != nullptr)
        changedMasks->resize_uninitialized(reserve);
    if (reserve == 0)
        return 0;
    ReservedOutput output;
    output.used.store(0, std::memory_order_relaxed);
    output.accesses = changed.data();
    output.masks = changedMasks != nullptr ? changedMasks->data() : nullptr;
    output.capacity = reserve;
    GetAndClearChangedAsBatchedJobs_Internal(systemMask, CopyBatchToOutput, &output, marker);
    size_t count = output.used.load(std::memory_order_relaxed);
    if (count > reserve)
        count = reserve;
    changed.resize_uninitialized(count);
    if (changedMasks != nullptr)
        changedMasks->resize_uninitialized(count);
    return count;
}

size_t TransformChangeDispatch::GetAndClearChangedTransforms(TransformChangeSystemHandle handle, dynamic_array<TransformAccessReadOnly>& changed,
    const profiling::Marker* marker)
{
    return CollectIntoArrays(handle.Mask(), changed, nullptr, marker);
}

size_t TransformChangeDispatch::GetAndClearChangedTransformsForMultipleSystems(uint64_t systemMask, dynamic_array<TransformAccessReadOnly>& changed,
    dynamic_array<uint64_t>& changedMasks, const profiling::Marker* marker)
{
    return CollectIntoArrays(systemMask, changed, &changedMasks, marker);
}

bool TransformChangeDispatch::CheckAndClearChangedForMultipleSystems(uint64_t systemMask, const profiling::Marker* marker)
{
    std::atomic<int> batches(0);
    GetAndClearChangedAsBatchedJobs_Internal(systemMask, CountBatches, &batches, marker);
    return batches.load(std::memory_order_relaxed) != 0;
}

void TransformChangeDispatch::GetAndClearChangedAsBatchedJobs_Internal(uint64_t systemMask, GetChangesJobFunc callback, void* userData,
    const profiling::Marker* marker)
{
    ProfilerAutoHelperBase sample(marker != nullptr ? marker : &gTransformChangedDispatch);
    if (!MightChangesExist(systemMask))
        return;

    const size_t hierarchyCount = m_HierarchiesWithChanges.size();
    BlockRange ranges[kMaxJobs];
    const int jobCount = ConfigureBlockRanges(ranges, hierarchyCount, CalculateJobCountWithMinIndicesPerJob(hierarchyCount, 1));

    // The shared record and one record per job in one temporary job block.
    const size_t bytes = sizeof(CollectionData) + sizeof(CollectionJob) * size_t(jobCount);
    void* block = malloc_internal(bytes, alignof(CollectionData), kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    CollectionData* shared = new (block) CollectionData();
    CollectionJob* jobs = reinterpret_cast<CollectionJob*>(shared + 1);
    shared->systemMask = systemMask;
    shared->pollOnlySystems = m_PollOnlySystems;
    shared->hierarchies = m_HierarchiesWithChanges.data();
    shared->ranges = ranges;
    shared->jobCount = jobCount;
    shared->callback = callback;
    shared->userData = userData;

    // Block fences, then one fence per job.
    const size_t fenceCount = hierarchyCount + size_t(jobCount);
    JobFence stackFences[kStackFences];
    dynamic_array<JobFence> heapFences(kMemTempAlloc);
    JobFence* fences = stackFences;
    if (fenceCount > kStackFences)
    {
        heapFences.resize_initialized(fenceCount);
        fences = heapFences.data();
    }
    JobFence* blockFences = fences;
    JobFence* jobFences = fences + hierarchyCount;

    JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
    for (int j = 0; j < jobCount; ++j)
    {
        jobs[j].shared = shared;
        jobs[j].jobIndex = unsigned(j);
        JobFence* rangeFences = blockFences + ranges[j].startIndex;
        int distinct = 0;
        for (size_t i = 0; i < ranges[j].rangeSize; ++i)
        {
            TransformHierarchy* hierarchy = m_HierarchiesWithChanges[ranges[j].startIndex + i];
            if (IsFenceEmpty(hierarchy->fence))
                continue;
            const JobFence& fence = hierarchy->fence;
            if (distinct == 0 || rangeFences[distinct - 1].groupID.group != fence.groupID.group
                || rangeFences[distinct - 1].groupID.version != fence.groupID.version)
                rangeFences[distinct++] = fence;
            ClearFenceWithoutSync(hierarchy->fence);
        }
        JobFence dependency;
        if (distinct == 1)
            dependency = rangeFences[0];
        else if (distinct > 1)
            ScheduleMultiDependencyJob(dependency, dispatcher, rangeFences, distinct, kMemTempJobAlloc);
        jobFences[j] = JobFence();
        dispatcher.ScheduleJobDependsInternal(jobFences[j], CollectChangesJob, &jobs[j], dependency);
    }
    dispatcher.KickJobs();

    m_CombinedChangedSystems &= ~systemMask;
    for (int j = 0; j < jobCount; ++j)
        CompleteFenceInternal(jobFences[j], kWorkSteal);

    {
        PROFILER_AUTO(gProfilerCombineJob);
        const size_t kept = CombineBlockRangesUnordered(m_HierarchiesWithChanges.data(), ranges, size_t(jobCount));
        m_HierarchiesWithChanges.resize_uninitialized(kept);
        for (size_t i = 0; i < kept; ++i)
            m_HierarchiesWithChanges[i]->changeDispatchIndex = int32_t(i);
    }

    shared->~CollectionData();
    free_alloc_internal(block, kMemTempJobAlloc);
}

bool TransformChangeDispatch::AssertUnnecessaryTransformHierarchies()
{
    bool consistent = true;
    for (size_t i = 0; i < m_HierarchiesWithChanges.size(); ++i)
    {
        TransformHierarchy* hierarchy = m_HierarchiesWithChanges[i];
        if (!IsFenceEmpty(hierarchy->fence))
            CompleteFenceInternal(hierarchy->fence, kWorkSteal);
        if (hierarchy->changeDispatchIndex != int32_t(i))
            consistent = false;
    }
    return consistent;
}

bool TransformChangeDispatch::AssertConsistentCombinedSystemChanged()
{
    bool consistent = true;
    for (TransformHierarchy* hierarchy : m_HierarchiesWithChanges)
    {
        if (!IsFenceEmpty(hierarchy->fence))
            CompleteFenceInternal(hierarchy->fence, kWorkSteal);
        uint64_t combined = 0;
        for (int32_t slot = 0; slot != -1; slot = hierarchy->nextIndices[slot])
        {
            combined |= hierarchy->changedSystems[slot];
            if (hierarchy->changedSystems[slot] & ~hierarchy->interestedSystems[slot])
                consistent = false;
        }
        if (combined & ~hierarchy->combinedChangedSystems)
            consistent = false;
        if (hierarchy->combinedChangedSystems & ~m_PollOnlySystems & ~m_CombinedChangedSystems)
            consistent = false;
    }
    return consistent;
}
