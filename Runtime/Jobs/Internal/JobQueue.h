#pragma once
// JobQueue: runs jobs on a fixed pool of worker threads. Jobs come in groups
// that are scheduled as a whole, may wait for one other group and complete
// when all their jobs (and an optional completion function) have run. Every
// shared change is an atomic operation; there is no lock anywhere.
//
// A group's job list carries a version that only grows. A group taken from the
// pool has an even version V and hands out the ID V + 2; for an ID of version
// N the list version reads N - 2 while the jobs are pending, N - 1 once they
// were taken, and anything else once the group completed. IDs carry the full
// 64-bit version so that an old ID can never match a later use of the same
// group object.
//
// JobQueue.cpp holds the job side (groups, scheduling, dependencies, running,
// manual fences, waiting); JobQueueWorkers.cpp the worker threads, idling,
// shutdown and the process-wide main queue.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Jobs/ThreadJobIndex.h"
#include "Runtime/Threads/AtomicList.h"
#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Threads/CappedSemaphore.h"
#include "Runtime/Threads/Thread.h"

#include <stdint.h>
#include <atomic>

class AtomicQueue;
class AtomicStack;
class Semaphore;
struct JobGroup;

struct JobGroupID
{
    JobGroup* group;
    uint64_t version;
};

typedef void (*JobFunc)(void* userData);
typedef void (*JobForEachFunc)(void* userData, unsigned index);

// A job record: the node links the jobs of a group and the ready stack.
// data[0] the function, data[1] the user data, data[2] the index word.
struct JobInfo : AtomicNode
{
    static const uint32_t kIndexMask = 0x1FFFFFFF;
    static const uint32_t kForEachBit = 1u << 29;

    JobGroup* group;

    void* Function() const { return data[0]; }
    void* UserData() const { return data[1]; }
    uint32_t Word() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data[2])); }
    void Set(void* function, void* userData, uint32_t word)
    {
        data[0] = function;
        data[1] = userData;
        data[2] = reinterpret_cast<void*>(static_cast<uintptr_t>(word));
    }
};

struct JobGroup
{
    static const uint32_t kQueuedBit = 0x80000000u;

    // Head and version, changed together by one 128-bit compare-exchange.
    AtomicList list;
    // Bits 0-30: jobs not yet finished (the completion function counts as
    // one); bit 31: the queued reference, held while the pool node sits in a
    // group FIFO.
    std::atomic<uint32_t> count;
    // The fields below are written by the creating thread before the group is
    // published and read only by the thread that took the group's jobs.
    JobInfo* last;
    JobFunc completionFn;
    void* completionData;
    // Carries the group through the pool and the FIFO; data[0] is the group.
    AtomicNode* poolNode;
    JobGroupID* dependencies; // multi-dependency groups; freed on release
    JobGroupID dependency;
    uint32_t dependencyCount;
    uint8_t priority;
    // Read by CompleteManualJobFenceGroup through IDs that may be stale.
    std::atomic<uint8_t> manual;
    uint16_t dependencyLabel;
    uint32_t flowId;

    JobInfo* FirstJob() const { return static_cast<JobInfo*>(list.Peek()); }
    uint32_t GetJobCountExcludingCompleteJob() const;
    void Release();
};

class JobQueue
{
public:
    enum JobQueuePriority
    {
        kNormalJobQueuePriority = 0,
        kHighJobQueuePriority = 1,
    };
    enum JobQueueWorkStealFlags
    {
        kJobQueueWorkSteal = 0,
        kJobQueueNoWorkSteal = 1,
    };
    enum ShutdownMode
    {
        kShutdownRunning = 0,
        kShutdownImmediate = 1,
        kShutdownWaitForAllJobs = 2,
    };
    enum JobQueueFlags
    {
        kQueueFlagProfilerSlots = 1,
        kQueueFlagMainQueue = 2,
    };

    struct ThreadInfo
    {
        Thread thread;
        JobQueue* queue;
        // Written by the worker when it starts, for SetThreadPriority(threadId).
        std::atomic<ThreadId> threadId;
        // The boot setting, read by the creating thread: the worker never
        // reads the boot configuration, which tests change on the main thread.
        int maxLoopsNoJobBeforeGoingIdle;
    };

    // The frame index a worker must start, -1 for none; written by the
    // profiler's thread, cleared by the worker.
    struct alignas(64) WorkerProfilerInfo
    {
        std::atomic<int> frameIndex;
    };

    JobQueue(int workerCount, uint64_t tempStackSize, int affinityBase, uint32_t flags, const char* queueName, const char* threadName);
    ~JobQueue();

    // --- Job side (JobQueue.cpp) ---
    JobGroup* CreateGroup(uint32_t jobCount, JobGroupID dependency);
    static JobGroupID GetJobGroupID(JobGroup* group);
    JobGroup* CreateJob(JobFunc fn, void* userData, JobGroupID dependency);
    JobGroup* CreateJobsForEach(JobForEachFunc fn, void* userData, uint32_t count, JobFunc completionFn, JobGroupID dependency);
    JobGroupID ScheduleGroup(JobGroup* group, JobQueuePriority priority);
    JobGroupID ScheduleJob(JobFunc fn, void* userData, JobGroupID dependency, JobQueuePriority priority);
    JobGroupID ScheduleJobsForEach(JobForEachFunc fn, void* userData, uint32_t count, JobFunc completionFn, JobGroupID dependency,
        JobQueuePriority priority);

    // Batches: the group is counted as pending and chained behind previousGroup
    // but not queued until ScheduleGroups.
    JobGroup* CreateJobBatch(JobFunc fn, void* userData, JobGroupID dependency, JobGroup* previousGroup);
    JobGroup* CreateForEachJobBatch(JobForEachFunc fn, void* userData, uint32_t count, JobFunc completionFn, JobGroupID dependency,
        JobGroup* previousGroup);
    void ScheduleGroups(JobGroup* first, JobGroup* last);

    JobGroup* CreateJobMultipleDependencies(JobFunc fn, void* userData, const JobGroupID* ids, uint32_t count, const MemLabelId& label);
    JobGroupID ScheduleJobMultipleDependencies(JobFunc fn, void* userData, const JobGroupID* ids, uint32_t count, const MemLabelId& label);

    JobGroupID CreateManualJobFenceGroup();
    bool CompleteManualJobFenceGroup(JobGroupID& id);

    bool ExecuteJobFromHighPriorityStack();
    bool ExecuteJobFromQueue();
    bool ExecuteOneJob();

    void WaitForJobGroupID(JobGroupID id, JobQueueWorkStealFlags flags);
    bool SignalOnFinish(JobGroupID id, Semaphore* semaphore);
    static bool HasJobGroupIDCompleted(JobGroupID id);

    JobGroupID GetRootGroupID() const { return m_RootGroupID; }
    bool IsRootOrNull(JobGroupID id) const { return id.group == nullptr || id.group == m_RootGroupID.group; }
    uint32_t GetPendingJobCount() const { return m_PendingJobCount.load(std::memory_order_acquire); }

    void ReleaseGroup(JobGroup* group);

    // The pools shared by every queue; created before the main queue.
    static void CreatePools();
    static void CleanupPools();
    static AtomicStack* g_JobGroupPool;
    static AtomicStack* g_JobInfoPool;

    // --- Worker side (JobQueueWorkers.cpp) ---
    void Shutdown(ShutdownMode mode);
    void Wake(uint32_t count);
    void SetActiveThreadCount(int count);
    int GetActiveThreadCount() const;
    void IncrementActiveThreadCount();
    void DecrementActiveThreadCount();
    bool DecrementActiveThreadCountIfThreadNeedsToSleep();
    int SetActiveThreadCountTargetImpl(int target);
    void SetThreadPriority(ThreadPriority priority);
    void SetThreadPriority(ThreadId threadId, ThreadPriority priority);
    int GetWorkerCount() const { return m_WorkerCount; }
    // Worker records in worker order, index below GetWorkerCount().
    const ThreadInfo& GetThreadInfo(int index) const { return m_Threads[index]; }
    const char* GetQueueName() const { return m_QueueName; }

    static void* WorkLoop(void* threadInfo);
    void ProcessJobs(ThreadInfo* threadInfo, int profilerSlot);
    // A short, bounded spin before a worker with nothing to do sleeps,
    // counted in m_SpinningWorkers, taking and running a job that becomes
    // pending meanwhile; false only once a last look at the queues after the
    // spin found nothing, so the worker may sleep.
    bool SpinBeforeSleeping(int profilerSlot);
    static void OnProfilerFrameChanged(uint32_t frameIndex, void* userData);
    void HandleProfilerFrames(int slot);

    // 1 when this job finished its group, else 0.
    int Exec(JobInfo* job, uint64_t completionVersion, uint32_t countDecrement);
    // 1: head ran on this thread and finished the group; -1: jobs made
    // runnable; 0: somebody else took them.
    int Steal(JobGroup* group, JobInfo* head, uint64_t version, uint32_t countDecrement, bool executeFirst);
    // Runs a job popped from the ready stack, as a worker does.
    void RunReadyJob(JobInfo* job);
    // Runs (or drops) the group a FIFO node carries, as a worker does; tag
    // receives the group's version as read. Steal's results.
    int RunDequeuedGroup(AtomicNode* node, uint64_t& tag);
    void ScheduleDependencies(JobGroupID dependency, JobInfo* first, JobInfo* last);
    void ScheduleDependencyCompletedJobList(JobInfo* chain);

    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

private:
    void PushReady(JobInfo* first, JobInfo* last);
    void DropQueuedReference(JobGroup* group);
    void CompleteGroup(JobGroup* group, uint64_t completionVersion);
    void EnqueueAll(JobGroup* first, JobGroup* last);

    // Read by every thread that schedules, runs or waits, written only at
    // creation and shutdown. The counters changed per job sit 64 bytes apart
    // from these and from each other (the queue's own alignment is not
    // relied on): idle workers poll the pending count while the scheduling
    // thread changes it, and a shared line would be taken from every reader.
    AtomicStack* m_ReadyStack;
    AtomicQueue* m_GroupFifo;
    JobGroupID m_RootGroupID;
    ThreadInfo* m_Threads; // kMemThread, m_WorkerCount entries
    int m_WorkerCount;
    std::atomic<int> m_ShutdownMode;
    WorkerProfilerInfo* m_ProfilerSlots; // one per worker; null without flag bit 0
    char m_QueueName[64];
    char m_ThreadName[64];

    std::atomic<uint32_t> m_PendingJobCount;
    [[maybe_unused]] char m_PendingJobCountPadding[64];
    // Idle workers in their spin: each takes a new job without a wake-up, so
    // Wake signals only for the jobs beyond them.
    std::atomic<uint32_t> m_SpinningWorkers;
    [[maybe_unused]] char m_SpinningWorkersPadding[64];
    // Low 32 bits: workers looking for or running jobs; high 32 bits: target.
    std::atomic<uint64_t> m_ActiveThreadState;
    CappedSemaphore m_IdleSemaphore;
    CappedSemaphore m_ParkSemaphore;
    std::atomic<int> m_NextProfilerSlot;
};

// Every job worker holds one of the job indices for its whole life, and
// the background queue's workers take theirs first: the main queue gets the
// rest.
const int kBackgroundJobQueueWorkerCount = 16;
const int kMaxMainJobQueueWorkers = int(ThreadJobIndex::kMaxJobIndices) - kBackgroundJobQueueWorkerCount;

// The main queue: workerCount -1 is the processor count minus one; the count
// is clamped to 1..kMaxMainJobQueueWorkers.
void CreateJobQueue(const char* queueName, const char* threadName, int workerCount);
void DestroyJobQueue();
JobQueue* GetJobQueue();
bool JobQueueCreated();

// Workers of every queue hold a job index and are marked as job workers.
bool CurrentThreadIsJobWorker();
