#include "Runtime/Jobs/JobSystem.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"


namespace
{
    profiling::Marker kProfileCreateJobSystem(profiling::kOther, "Create Job System", 0);

    JobQueue::JobQueuePriority QueuePriority(JobPriority priority)
    {
        return (priority & kHighJobPriority) != 0 ? JobQueue::kHighJobQueuePriority : JobQueue::kNormalJobQueuePriority;
    }

    JobGroupID DependencyFor(JobQueue* queue, const JobFence* dependsOn, JobPriority priority)
    {
        if (dependsOn != nullptr && !IsFenceEmpty(*dependsOn))
            return dependsOn->groupID;
        if ((priority & kJobPriorityNoDefaultDependency) != 0)
            return JobGroupID{ nullptr, 0 };
        return queue->GetRootGroupID();
    }

    // Reuses the fence only after the job it still holds has finished.
    void PrepareOutputFence(JobFence& fence)
    {
        if (!IsFenceEmpty(fence))
            SyncFence(fence);
    }

    void ScheduleGroupInto(JobFence& fence, JobQueue* queue, JobGroup* group, JobPriority priority)
    {
        fence.groupID = queue->ScheduleGroup(group, QueuePriority(priority));
    }

    // The group identifiers of a fence array: on the stack for up to 64
    // fences (1 KiB), else a temporary block.
    class FenceGroupIDs
    {
    public:
        FenceGroupIDs(const JobFence* fences, int count)
            : m_Ids(count <= kStackFences ? m_StackIds
                  : static_cast<JobGroupID*>(malloc_internal(sizeof(JobGroupID) * size_t(count), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__)))
        {
            for (int i = 0; i < count; ++i)
                m_Ids[i] = fences[i].groupID;
        }
        ~FenceGroupIDs()
        {
            if (m_Ids != m_StackIds)
                free_alloc_internal(m_Ids, kMemTempAlloc);
        }
        const JobGroupID* Get() const { return m_Ids; }

        FenceGroupIDs(const FenceGroupIDs&) = delete;
        FenceGroupIDs& operator=(const FenceGroupIDs&) = delete;

    private:
        static const int kStackFences = 64;
        JobGroupID m_StackIds[kStackFences];
        JobGroupID* m_Ids;
    };

    void ScheduleDifferentJobs(JobFence& fence, const Job* jobs, int count, const JobFence* dependsOn, JobPriority priority)
    {
        if (count <= 0)
            return;
        PrepareOutputFence(fence);
        JobQueue* queue = GetJobQueue();
        JobGroup* group = queue->CreateGroup(uint32_t(count), DependencyFor(queue, dependsOn, priority));
        int index = 0;
        for (JobInfo* job = group->FirstJob(); job != nullptr; job = static_cast<JobInfo*>(job->Next()), ++index)
            job->Set(reinterpret_cast<void*>(jobs[index].jobFunction), jobs[index].userData, 0);
        ScheduleGroupInto(fence, queue, group, priority);
    }
}

void ScheduleJobInternal(JobFence& fence, JobFunc fn, void* userData, JobPriority priority)
{
    PrepareOutputFence(fence);
    JobQueue* queue = GetJobQueue();
    ScheduleGroupInto(fence, queue, queue->CreateJob(fn, userData, DependencyFor(queue, nullptr, priority)), priority);
}

void ScheduleJobDependsInternal(JobFence& fence, JobFunc fn, void* userData, const JobFence& dependsOn, JobPriority priority)
{
    // dependsOn may be the output fence itself: read it before the sync clears it.
    const JobFence dependency = dependsOn;
    PrepareOutputFence(fence);
    JobQueue* queue = GetJobQueue();
    ScheduleGroupInto(fence, queue, queue->CreateJob(fn, userData, DependencyFor(queue, &dependency, priority)), priority);
}

JobGroupID ScheduleJobWithoutFence(JobFunc fn, void* userData, JobPriority priority)
{
    JobQueue* queue = GetJobQueue();
    return queue->ScheduleJob(fn, userData, DependencyFor(queue, nullptr, priority), QueuePriority(priority));
}

void ScheduleJobForEachInternal(JobFence& fence, JobForEachFunc fn, void* userData, int count, JobFunc combineFn, JobPriority priority)
{
    PrepareOutputFence(fence);
    JobQueue* queue = GetJobQueue();
    JobGroup* group = queue->CreateJobsForEach(fn, userData, count > 0 ? uint32_t(count) : 0, combineFn, DependencyFor(queue, nullptr, priority));
    ScheduleGroupInto(fence, queue, group, priority);
}

void ScheduleJobForEachDependsInternal(JobFence& fence, JobForEachFunc fn, void* userData, int count, const JobFence& dependsOn,
    JobFunc combineFn, JobPriority priority)
{
    const JobFence dependency = dependsOn;
    PrepareOutputFence(fence);
    JobQueue* queue = GetJobQueue();
    JobGroup* group = queue->CreateJobsForEach(fn, userData, count > 0 ? uint32_t(count) : 0, combineFn, DependencyFor(queue, &dependency, priority));
    ScheduleGroupInto(fence, queue, group, priority);
}

void ScheduleDifferentJobsConcurrent(JobFence& fence, const Job* jobs, int count, JobPriority priority)
{
    ScheduleDifferentJobs(fence, jobs, count, nullptr, priority);
}

void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const Job* jobs, int count, const JobFence& dependsOn, JobPriority priority)
{
    const JobFence dependency = dependsOn;
    ScheduleDifferentJobs(fence, jobs, count, &dependency, priority);
}

void SyncFence(JobFence& fence)
{
    if (!IsFenceEmpty(fence))
        CompleteFenceInternal(fence, kWorkSteal);
}

void SyncFenceNoWorkSteal(JobFence& fence)
{
    if (!IsFenceEmpty(fence))
        CompleteFenceInternal(fence, kNoWorkSteal);
}

void CompleteFenceInternal(JobFence& fence, WorkStealFlags flags)
{
    if (JobQueue* queue = GetJobQueue())
        queue->WaitForJobGroupID(fence.groupID, flags == kNoWorkSteal ? JobQueue::kJobQueueNoWorkSteal : JobQueue::kJobQueueWorkSteal);
    ClearFenceWithoutSync(fence);
}

void SyncFenceNoClear(const JobFence& fence)
{
    if (IsFenceEmpty(fence))
        return;
    if (JobQueue* queue = GetJobQueue())
        queue->WaitForJobGroupID(fence.groupID, JobQueue::kJobQueueWorkSteal);
}

void SyncFences(const JobFence* fences, int count)
{
    if (count <= 0)
        return;
    JobQueue* queue = GetJobQueue();
    if (queue == nullptr)
        return;
    const FenceGroupIDs ids(fences, count);
    const JobGroupID joined = queue->ScheduleJobMultipleDependencies(nullptr, nullptr, ids.Get(), uint32_t(count), kMemTempJobAlloc);
    queue->WaitForJobGroupID(joined, JobQueue::kJobQueueWorkSteal);
}

void ScheduleMultiDependencyJob(JobFence& fence, JobBatchDispatcher& dispatcher, const JobFence* fences, int count, const MemLabelId& label)
{
    if (count <= 0)
    {
        ClearFenceWithoutSync(fence);
        return;
    }
    bool allSame = true;
    for (int i = 1; i < count && allSame; ++i)
        allSame = fences[i].groupID.group == fences[0].groupID.group && fences[i].groupID.version == fences[0].groupID.version;
    if (allSame)
    {
        fence = fences[0];
        return;
    }
    dispatcher.KickJobs();
    const FenceGroupIDs ids(fences, count);
    fence.groupID = GetJobQueue()->ScheduleJobMultipleDependencies(nullptr, nullptr, ids.Get(), uint32_t(count), label);
}

bool IsFenceDone(const JobFence& fence)
{
    if (GetJobQueue() == nullptr || IsFenceEmpty(fence))
        return true;
    return JobQueue::HasJobGroupIDCompleted(fence.groupID);
}

void ClearFenceWithoutSync(JobFence& fence)
{
    fence.groupID.group = nullptr;
    fence.groupID.version = 0;
}

JobFence CreateManualJobFence()
{
    JobFence fence;
    fence.groupID = GetJobQueue()->CreateManualJobFenceGroup();
    return fence;
}

bool CompleteManualJobFence(JobFence& fence)
{
    JobQueue* queue = GetJobQueue();
    if (queue == nullptr || !queue->CompleteManualJobFenceGroup(fence.groupID))
        return false;
    ClearFenceWithoutSync(fence);
    return true;
}

namespace JobSystem
{
    void CreateJobSystem()
    {
        PROFILER_AUTO(kProfileCreateJobSystem);
        CreateJobQueue("Job", "Worker", -1);
        CreateBackgroundJobQueue();
        InitializeBatchedJobs();
    }

    void ShutdownJobThreads()
    {
        if (gBatchScheduler != nullptr)
            gBatchScheduler->KickJobs();
        if (JobQueue* queue = GetJobQueue())
            queue->Shutdown(JobQueue::kShutdownImmediate);
        if (BackgroundJobQueue* background = GetBackgroundJobQueue())
            background->Shutdown();
    }

    void DestroyJobSystem()
    {
        // The player's clean-up and the run-time clean-up both ask; the first destroys.
        if (GetJobQueue() == nullptr)
            return;
        CleanupBatchedJobs();
        DestroyBackgroundJobQueue();
        DestroyJobQueue();
    }

    int GetJobQueueThreadCount()
    {
        JobQueue* queue = GetJobQueue();
        return queue != nullptr ? queue->GetWorkerCount() : 0;
    }

    bool ExecuteOneJobQueueJob()
    {
        JobQueue* queue = GetJobQueue();
        return queue != nullptr && queue->ExecuteOneJob();
    }
}

namespace
{
    void InitializeJobSystemAtRuntime(void*)
    {
        JobSystem::CreateJobSystem();
    }

    void CleanupJobSystemAtRuntime(void*)
    {
        JobSystem::ShutdownJobThreads();
        JobSystem::DestroyJobSystem();
    }

    RegisterRuntimeInitializeAndCleanup gJobSystemRuntimeInitialization(&InitializeJobSystemAtRuntime, &CleanupJobSystemAtRuntime, 0);
}
