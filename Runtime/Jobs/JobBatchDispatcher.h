#pragma once
// JobBatchDispatcher: collects job groups and hands them to the main queue in
// one operation, so a burst of small jobs costs one queue operation and one
// wake-up. Collected groups are already counted as pending and a thread that
// waits on one of their fences runs them before the kick. Used by one thread
// at a time.

#include "Runtime/Jobs/JobSystem.h"

class JobBatchDispatcher
{
public:
    // batchSize -1: scheduled only by KickJobs or destruction; -2: the main
    // queue's worker count; any other value kicks once that many jobs were
    // collected. The priority only decides the default dependency; collected
    // groups always enter the queue at normal priority.
    explicit JobBatchDispatcher(JobPriority priority = kNormalJobPriority, int batchSize = -1);
    ~JobBatchDispatcher();

    void KickJobs();

    void ScheduleJobDependsInternal(JobFence& fence, JobFunc fn, void* userData, const JobFence& dependsOn);
    void ScheduleJobForEachInternal(JobFence& fence, JobForEachFunc fn, void* userData, int count, JobFunc combineFn, const JobFence& dependsOn);

    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

private:
    JobGroupID DependencyFor(const JobFence& dependsOn) const;
    void HandleJobKickInternal(JobQueue* queue, JobFence& fence, JobGroup* group, int jobCount);

    JobGroup* m_FirstGroup;
    JobGroup* m_LastGroup;
    JobGroupID m_DefaultDependency;
    int m_BatchSize;
    int m_CollectedJobs;
};

// The process-wide dispatcher (batch size -1) of the script job runner and
// batch queries; kicked when the job threads shut down.
extern JobBatchDispatcher* gBatchScheduler;
void InitializeBatchedJobs();
void CleanupBatchedJobs();
