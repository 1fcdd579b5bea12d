#include "Runtime/Jobs/ScriptBindings/ScriptJobScheduling.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobExecution.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Transform/TransformAccessArray.h"
#include "Runtime/Utilities/BatchAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

namespace
{
    const size_t kJobStructAlignment = 16;
    const int kStackFenceLimit = 124;

    // Plans the job's record and its job struct copy; the caller adds its
    // own arrays before committing.
    void PlanJobData(BatchAllocator& plan, ManagedJobData*& job, uint8_t*& jobStruct, const JobReflectionData& reflection)
    {
        plan.Allocate(job);
        plan.Allocate(jobStruct, size_t(reflection.jobStructSize), kJobStructAlignment);
    }

    ManagedJobData* CommitJobData(
        BatchAllocator& plan, ManagedJobData* const& job, uint8_t* const& jobStruct, const JobScheduleParameters& parameters)
    {
        if (plan.Commit(kMemTempBackgroundJobAlloc) == nullptr)
            return nullptr;
        new (job) ManagedJobData();
        job->refcount.store(0, std::memory_order_relaxed);
        job->reflection = parameters.ReflectionData;
        job->additionalPtr = nullptr;
        job->jobData = jobStruct;
        memset(&job->ranges, 0, sizeof(job->ranges));
        job->label = kMemTempBackgroundJobAlloc;
        const size_t size = size_t(parameters.ReflectionData->jobStructSize);
        if (size > 0)
            memcpy(jobStruct, parameters.JobDataPtr, size);
        return job;
    }

    bool HasBuffersToFree(const JobReflectionData& reflection)
    {
        return reflection.Offsets(kJobOffsetDeallocateBuffer).count != 0;
    }

    // The deferred variant's preparation: the ranges for the list's length
    // as it is now.
    void PrepareDeferWorkstealingRangeJob(void* userData)
    {
        ManagedJobData& job = *static_cast<ManagedJobData*>(userData);
        profiler_begin(job.reflection->cleanupMarker);
        const uint8_t* const list = static_cast<const uint8_t*>(job.additionalPtr);
        int32_t length = 0;
        if (list != nullptr)
            memcpy(&length, list + 8, sizeof(length));
        if (length < 0)
            length = 0;
        BatchAllocator plan;
        WorkStealingAllocationData data;
        AllocateWorkStealingRange(plan, length, job.ranges.batchSize, data, job.ranges.numJobs);
        void* const block = plan.Commit(job.label);
        job.additionalPtr = block;
        if (block != nullptr)
            InitializeWorkStealingRange(data, job.ranges);
        else
            job.ranges.totalIndices = 0;
        profiler_end(job.reflection->cleanupMarker);
    }

    void CleanupDeferWorkstealingRangeJob(void* userData)
    {
        ManagedJobData& job = *static_cast<ManagedJobData*>(userData);
        const profiling::Marker* const marker = job.reflection->cleanupMarker;
        profiler_begin(marker);
        if (job.additionalPtr != nullptr)
            free_alloc_internal(job.additionalPtr, job.label);
        job.additionalPtr = nullptr;
        CleanupJobData(job);
        profiler_end(marker);
    }

    // One transform job: its job index; the last to finish cleans up.
    struct ManagedManualForEachJobData
    {
        ManagedJobData* jobData;
        uint32_t jobIndex;
    };

    void ForwardJobManualForEachToManaged(void* userData)
    {
        ManagedManualForEachJobData* manual = static_cast<ManagedManualForEachJobData*>(userData);
        ManagedJobData& job = *manual->jobData;
        const int index = int(manual->jobIndex);
        void* const function = ChooseCompiledFunction(*job.reflection, 0);
        {
            PROFILER_AUTO(*(function != nullptr ? job.reflection->compiledRunMarker : job.reflection->scriptRunMarker));
            ExecuteJob(job, function, index);
        }
        const MemLabelId label = job.label;
        OZMAR_DELETE(manual, label);
        if (job.refcount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            CleanupJobData(job);
    }

    // The transform variant's extra block.
    struct TransformJobExtra
    {
        TransformAccessArray* transformAccessArray;
        TransformJobRange range;
    };
}

JobFence ScheduleManagedJob(const JobScheduleParameters& parameters)
{
    BatchAllocator plan;
    ManagedJobData* job = nullptr;
    uint8_t* jobStruct = nullptr;
    PlanJobData(plan, job, jobStruct, *parameters.ReflectionData);
    if (CommitJobData(plan, job, jobStruct, parameters) == nullptr)
        return JobFence();
    JobFence fence;
    if (parameters.ScheduleMode == kScheduleModeBatched)
    {
        gBatchScheduler->ScheduleJobDependsInternal(fence, &ForwardJobToManaged, job, parameters.Dependency);
        return fence;
    }
    ForwardJobToManaged(job);
    return fence;
}

JobFence ScheduleManagedJobParallelFor(const JobScheduleParameters& parameters, int arrayLength, int innerloopBatchCount)
{
    const JobReflectionData& reflection = *parameters.ReflectionData;
    if (arrayLength <= 0 && !HasBuffersToFree(reflection))
        return parameters.Dependency;
    BatchAllocator plan;
    ManagedJobData* job = nullptr;
    uint8_t* jobStruct = nullptr;
    PlanJobData(plan, job, jobStruct, reflection);
    WorkStealingAllocationData data;
    AllocateWorkStealingRange(plan, arrayLength, innerloopBatchCount, data, -1);
    if (CommitJobData(plan, job, jobStruct, parameters) == nullptr)
        return JobFence();
    InitializeWorkStealingRange(data, job->ranges);

    JobFence fence;
    if (parameters.ScheduleMode == kScheduleModeBatched)
    {
        gBatchScheduler->ScheduleJobForEachInternal(
            fence, &ForwardJobForEachToManaged, job, job->ranges.numJobs, &ForwardJobForEachCleanup, parameters.Dependency);
        return fence;
    }
    // Index 0 steals every other index's ranges, so it covers the length.
    ForwardJobForEachToManaged(job, 0);
    ForwardJobForEachCleanup(job);
    return fence;
}

JobFence ScheduleManagedJobParallelForDeferArraySize(
    const JobScheduleParameters& parameters, int innerloopBatchCount, void* listData, void* safety)
{
    (void)safety;
    BatchAllocator plan;
    ManagedJobData* job = nullptr;
    uint8_t* jobStruct = nullptr;
    PlanJobData(plan, job, jobStruct, *parameters.ReflectionData);
    if (CommitJobData(plan, job, jobStruct, parameters) == nullptr)
        return JobFence();
    job->additionalPtr = listData;
    job->ranges.batchSize = innerloopBatchCount > 0 ? innerloopBatchCount : 1;
    job->ranges.numJobs = JobSystem::GetJobQueueThreadCount() + 1;

    JobFence prepared;
    gBatchScheduler->ScheduleJobDependsInternal(prepared, &PrepareDeferWorkstealingRangeJob, job, parameters.Dependency);
    JobFence fence;
    gBatchScheduler->ScheduleJobForEachInternal(
        fence, &ForwardJobForEachToManaged, job, job->ranges.numJobs, &CleanupDeferWorkstealingRangeJob, prepared);
    return fence;
}

JobFence ScheduleManagedJobParallelForTransform(const JobScheduleParameters& parameters, TransformAccessArray* transformAccessArray)
{
    const JobReflectionData& reflection = *parameters.ReflectionData;
    TransformAccessArray& array = *transformAccessArray;
    if (GetTransformsLength(array) == 0 && !HasBuffersToFree(reflection))
        return parameters.Dependency;

    PrepareTransformAccessArray(array);
    BatchAllocator plan;
    ManagedJobData* job = nullptr;
    uint8_t* jobStruct = nullptr;
    TransformJobExtra* extra = nullptr;
    PlanJobData(plan, job, jobStruct, reflection);
    plan.Allocate(extra, 1, kJobStructAlignment);
    TransformJobRange range = {};
    AllocateJobRange(plan, array, range);
    if (CommitJobData(plan, job, jobStruct, parameters) == nullptr)
        return JobFence();
    InitializeJobRange(array, range);
    extra->transformAccessArray = transformAccessArray;
    extra->range = range;
    job->additionalPtr = extra;
    job->ranges.numJobs = int(range.jobCount);
    job->ranges.totalIndices = int(range.totalLength);
    job->ranges.batchSize = 1;

    const int jobCount = int(range.jobCount);
    JobFence result;
    if (jobCount > 0)
    {
        dynamic_array<JobFence> dependencies(kMemTempAlloc);
        dependencies.reserve(GetDependencyReserveCount(array) + 1);
        dependencies.push_back(parameters.Dependency);

        JobFence stackFences[kStackFenceLimit];
        JobFence* const fences = jobCount <= kStackFenceLimit
                                     ? stackFences
                                     : static_cast<JobFence*>(malloc_internal(sizeof(JobFence) * size_t(jobCount), alignof(JobFence),
                                         kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        job->refcount.store(jobCount, std::memory_order_relaxed);
        for (int j = 0; j < jobCount; ++j)
        {
            dependencies.resize_uninitialized(1);
            AddTransformJobDependencies(array, uint32_t(j), dependencies);
            ManagedManualForEachJobData* const manual = OZMAR_NEW(ManagedManualForEachJobData, job->label)();
            manual->jobData = job;
            manual->jobIndex = uint32_t(j);
            JobFence joined;
            ScheduleMultiDependencyJob(joined, *gBatchScheduler, dependencies.data(), int(dependencies.size()), kMemTempJobAlloc);
            fences[j] = JobFence();
            gBatchScheduler->ScheduleJobDependsInternal(fences[j], &ForwardJobManualForEachToManaged, manual, joined);
        }
        ScheduleMultiDependencyJob(result, *gBatchScheduler, fences, jobCount, kMemTempJobAlloc);
        DidScheduleTransformJob(array, result, fences);
        if (fences != stackFences)
            free_alloc_internal(fences, kMemTempAlloc);
    }
    else
        gBatchScheduler->ScheduleJobDependsInternal(result, &ForwardJobForEachCleanup, job, parameters.Dependency);
    gBatchScheduler->KickJobs();
    return result;
}

JobFence CombineDependenciesInternal2(const JobFence& a, const JobFence& b)
{
    const JobFence fences[2] = { a, b };
    return CombineDependenciesInternalPtr(fences, 2);
}

JobFence CombineDependenciesInternal3(const JobFence& a, const JobFence& b, const JobFence& c)
{
    const JobFence fences[3] = { a, b, c };
    return CombineDependenciesInternalPtr(fences, 3);
}

JobFence CombineDependenciesInternalPtr(const JobFence* fences, int count)
{
    JobFence combined;
    if (fences == nullptr || count <= 0)
        return combined;
    ScheduleMultiDependencyJob(combined, *gBatchScheduler, fences, count, kMemTempJobAlloc);
    return combined;
}

void PatchBufferMinMaxRanges(void* managedJobData, void* jobStruct, int startIndex, int rangeSize)
{
    if (managedJobData == nullptr || jobStruct == nullptr)
        return;
    const ManagedJobData& job = *static_cast<const ManagedJobData*>(managedJobData);
    const JobReflectionOffsetList& ranges = job.reflection->Offsets(kJobOffsetBufferMinMaxRange);
    uint8_t* const bytes = static_cast<uint8_t*>(jobStruct);
    for (uint32_t i = 0; i < ranges.count; ++i)
    {
        int32_t values[3];
        memcpy(values, bytes + ranges.offsets[i], sizeof(values));
        // In 64 bits: start + size may pass the 32-bit range.
        const int64_t end = int64_t(startIndex) + int64_t(rangeSize);
        const int64_t limit = end < int64_t(values[0]) ? end : int64_t(values[0]);
        values[1] = startIndex;
        values[2] = int32_t(limit - 1);
        memcpy(bytes + ranges.offsets[i], values, sizeof(values));
    }
}
