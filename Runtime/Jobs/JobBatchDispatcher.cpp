#include "Runtime/Jobs/JobBatchDispatcher.h"

#include "Runtime/Allocator/MemoryMacros.h"

JobBatchDispatcher* gBatchScheduler = nullptr;

JobBatchDispatcher::JobBatchDispatcher(JobPriority priority, int batchSize)
    : m_FirstGroup(nullptr)
    , m_LastGroup(nullptr)
    , m_DefaultDependency{ nullptr, 0 }
    , m_BatchSize(batchSize)
    , m_CollectedJobs(0)
{
    JobQueue* queue = GetJobQueue();
    if ((priority & kJobPriorityNoDefaultDependency) == 0 && queue != nullptr)
        m_DefaultDependency = queue->GetRootGroupID();
    if (m_BatchSize == -2)
    {
        const int workers = JobSystem::GetJobQueueThreadCount();
        m_BatchSize = workers > 0 ? workers : 1;
    }
}

JobBatchDispatcher::~JobBatchDispatcher()
{
    if (m_FirstGroup != nullptr)
        KickJobs();
}

void JobBatchDispatcher::KickJobs()
{
    if (m_FirstGroup != nullptr && m_CollectedJobs > 0)
        GetJobQueue()->ScheduleGroups(m_FirstGroup, m_LastGroup);
    m_CollectedJobs = 0;
    m_FirstGroup = nullptr;
    m_LastGroup = nullptr;
}

JobGroupID JobBatchDispatcher::DependencyFor(const JobFence& dependsOn) const
{
    return IsFenceEmpty(dependsOn) ? m_DefaultDependency : dependsOn.groupID;
}

void JobBatchDispatcher::ScheduleJobDependsInternal(JobFence& fence, JobFunc fn, void* userData, const JobFence& dependsOn)
{
    const JobFence dependency = dependsOn;
    if (!IsFenceEmpty(fence))
        SyncFence(fence);
    JobQueue* queue = GetJobQueue();
    JobGroup* group = queue->CreateJobBatch(fn, userData, DependencyFor(dependency), m_LastGroup);
    HandleJobKickInternal(queue, fence, group, 1);
}

void JobBatchDispatcher::ScheduleJobForEachInternal(JobFence& fence, JobForEachFunc fn, void* userData, int count, JobFunc combineFn,
    const JobFence& dependsOn)
{
    const JobFence dependency = dependsOn;
    if (!IsFenceEmpty(fence))
        SyncFence(fence);
    // A group without jobs would never complete once queued: there is
    // nothing to run, and the fence stays empty.
    if (count <= 0)
        return;
    JobQueue* queue = GetJobQueue();
    JobGroup* group = queue->CreateForEachJobBatch(fn, userData, uint32_t(count), combineFn, DependencyFor(dependency), m_LastGroup);
    HandleJobKickInternal(queue, fence, group, count);
}

void JobBatchDispatcher::HandleJobKickInternal(JobQueue*, JobFence& fence, JobGroup* group, int jobCount)
{
    fence.groupID = JobQueue::GetJobGroupID(group);
    if (m_FirstGroup == nullptr)
        m_FirstGroup = group;
    m_LastGroup = group;
    m_CollectedJobs += jobCount;
    if (m_BatchSize != -1 && m_CollectedJobs >= m_BatchSize)
        KickJobs();
}

void InitializeBatchedJobs()
{
    gBatchScheduler = new (kMemJobScheduler, 8, __FILE__, __LINE__) JobBatchDispatcher(kNormalJobPriority, -1);
}

void CleanupBatchedJobs()
{
    if (gBatchScheduler == nullptr)
        return;
    gBatchScheduler->KickJobs();
    delete_internal(gBatchScheduler, kMemJobScheduler);
    gBatchScheduler = nullptr;
}
