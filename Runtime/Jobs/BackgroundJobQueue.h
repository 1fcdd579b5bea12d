#pragma once
// BackgroundJobQueue: a second job queue for long-running work (file and
// network processing, decoding) so that it never occupies the workers the
// frame waits for. Its 16 workers run at the lowered priority 0. Background
// work posts functions back to the main thread through a lock-free FIFO; the
// main thread runs them once per frame. Priority-mutable jobs may raise or
// lower the priority of the worker that runs them while they run.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Jobs/Internal/JobQueue.h"
#include "Runtime/Threads/Mutex.h"

#include <stdint.h>
#include <atomic>

class AtomicQueue;
class AtomicStack;

// A job whose worker priority can change while it is queued or running. The
// mutex orders the worker's start and end against SetThreadPriority, so a
// priority is never applied to a worker after the job has left it.
struct PriorityMutableBackgroundJob
{
    PriorityMutableBackgroundJob(JobFunc function, void* data, ThreadPriority priority = kLowPriority)
        : jobFunc(function)
        , userData(data)
        , threadPriority(priority)
        , running(0)
        , threadId(ThreadId())
    {
    }

    // Applied at once while the job runs, else when it starts.
    void SetThreadPriority(ThreadPriority priority);
    static void jobFuncWrapper(void* job);

    JobFunc jobFunc;
    void* userData;
    Mutex mutex;
    // 0: the background workers' own priority, no change.
    std::atomic<int32_t> threadPriority;
    // Read without the lock by threads that wait for the job to end.
    std::atomic<uint8_t> running;
    ThreadId threadId;
};

class BackgroundJobQueue
{
public:
    // Names a group of the background queue; empty means no dependency.
    struct JobFence
    {
        JobGroupID groupID = { nullptr, 0 };
    };

    explicit BackgroundJobQueue(const MemLabelId& label);
    // Shuts down after all jobs; posted main-thread functions not yet run are
    // dropped.
    ~BackgroundJobQueue();

    // Waits for every scheduled job, then stops the workers.
    void Shutdown();

    JobFence ScheduleJobInternal(JobFunc fn, void* userData, const JobFence& dependsOn, JobQueue::JobQueuePriority priority);
    // The job record must outlive the job.
    JobFence SchedulePriorityMutableJob(PriorityMutableBackgroundJob& job, const JobFence& dependsOn, JobQueue::JobQueuePriority priority);
    bool IsFenceCompleted(const JobFence& fence) const;

    // Any thread; fn(userData) runs in the next ExecuteMainThreadJobs.
    void ScheduleMainThreadJobInternal(JobFunc fn, void* userData);
    // Main thread: runs the posted functions in posting order, also those
    // posted while it runs.
    void ExecuteMainThreadJobs();

    JobQueue* GetQueue() const { return m_Queue; }
    const MemLabelId& GetMemLabel() const { return m_Label; }

    BackgroundJobQueue(const BackgroundJobQueue&) = delete;
    BackgroundJobQueue& operator=(const BackgroundJobQueue&) = delete;

private:
    struct MainThreadJob
    {
        JobFunc function;
        void* userData;
    };

    AtomicNode* CreateMainThreadGroup();

    JobQueue* m_Queue; // kMemJobScheduler
    AtomicQueue* m_MainThreadJobs; // nodes carry a MainThreadJob in data[0]
    AtomicStack* m_FreeNodes;
    MemLabelId m_Label;
};

void CreateBackgroundJobQueue();
// Hangs the main-thread job step into its player-loop slot (done by the
// creation as well); the step does nothing while no queue exists.
void InstallExecuteMainThreadJobsSlot();
void DestroyBackgroundJobQueue();
BackgroundJobQueue* GetBackgroundJobQueue();
