#pragma once
// The scheduling interface the engine uses to run work on the main job
// queue and wait for it: one job, a for-each over indices or several
// different jobs, optionally after another job's fence; waiting with or
// without running other jobs meanwhile; manual fences; start and stop of the
// whole job system. Every function may be called from any thread, also from
// inside a job. A fence is owned by its caller: one thread at a time writes a
// given fence, any number may test or wait on copies of it.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Jobs/Internal/JobQueue.h"

class JobBatchDispatcher;

struct JobFence
{
    JobGroupID groupID = { nullptr, 0 };
};

// kJobPriorityNoDefaultDependency may be added to either priority: without a
// given dependency the job then depends on nothing rather than on the
// queue's root group (both mean the same to the queue).
enum JobPriority
{
    kNormalJobPriority = 0,
    kHighJobPriority = 1,
    kJobPriorityNoDefaultDependency = 2,
};

enum WorkStealFlags
{
    kWorkSteal = 0,
    kNoWorkSteal = 1,
};

struct Job
{
    JobFunc jobFunction;
    void* userData;
};

// Each schedule call first waits for (and clears) a fence that still holds a
// job, then writes the new job's fence into it.
void ScheduleJobInternal(JobFence& fence, JobFunc fn, void* userData, JobPriority priority = kNormalJobPriority);
void ScheduleJobDependsInternal(JobFence& fence, JobFunc fn, void* userData, const JobFence& dependsOn, JobPriority priority = kNormalJobPriority);
JobGroupID ScheduleJobWithoutFence(JobFunc fn, void* userData, JobPriority priority = kNormalJobPriority);
// fn(userData, i) for every i below count, in any order and on any threads,
// then combineFn(userData) once when given.
void ScheduleJobForEachInternal(JobFence& fence, JobForEachFunc fn, void* userData, int count, JobFunc combineFn,
    JobPriority priority = kNormalJobPriority);
void ScheduleJobForEachDependsInternal(JobFence& fence, JobForEachFunc fn, void* userData, int count, const JobFence& dependsOn,
    JobFunc combineFn, JobPriority priority = kNormalJobPriority);
// One group whose job j runs jobs[j]; with count 0 the fence is left as it is.
void ScheduleDifferentJobsConcurrent(JobFence& fence, const Job* jobs, int count, JobPriority priority = kNormalJobPriority);
void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const Job* jobs, int count, const JobFence& dependsOn,
    JobPriority priority = kNormalJobPriority);

void SyncFence(JobFence& fence);
void SyncFenceNoWorkSteal(JobFence& fence);
void CompleteFenceInternal(JobFence& fence, WorkStealFlags flags);
void SyncFenceNoClear(const JobFence& fence);
// Waits for all of them; the fences stay set.
void SyncFences(const JobFence* fences, int count);
// fence receives one fence that completes when all count fences have; the
// dispatcher is kicked first so that dependencies it still holds are queued.
void ScheduleMultiDependencyJob(JobFence& fence, JobBatchDispatcher& dispatcher, const JobFence* fences, int count, const MemLabelId& label);

bool IsFenceDone(const JobFence& fence);
inline bool IsFenceEmpty(const JobFence& fence) { return fence.groupID.group == nullptr; }
void ClearFenceWithoutSync(JobFence& fence);

JobFence CreateManualJobFence();
// Clears the fence on success.
bool CompleteManualJobFence(JobFence& fence);

namespace JobSystem
{
    // The main queue ("Job", "Worker", one worker per logical processor but
    // one), then the batching state.
    void CreateJobSystem();
    void DestroyJobSystem();
    // Kicks what the global dispatcher holds and stops the workers at once.
    void ShutdownJobThreads();
    int GetJobQueueThreadCount();
    // Runs one ready job or queued group on the calling thread.
    bool ExecuteOneJobQueueJob();
}
