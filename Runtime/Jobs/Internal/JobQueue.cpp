// The job side of JobQueue: group records and their pools, scheduling,
// dependency release, running jobs, manual fences and waiting. The worker
// threads are in JobQueueWorkers.cpp.

#include "Runtime/Jobs/Internal/JobQueue.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Semaphore.h"

#include <string.h>

AtomicStack* JobQueue::g_JobGroupPool = nullptr;
AtomicStack* JobQueue::g_JobInfoPool = nullptr;

namespace
{
    profiling::Marker gWaitForJobGroupID(profiling::kInternal, "WaitForJobGroupID", 0);

    const uint32_t kQueuedJobDecrement = JobGroup::kQueuedBit + 1;

    void DummyManualJob(void*) {}
    void MultiDependentMainForEachJobFunc(void*, unsigned) {}
    void SignalSemaphore(void* semaphore) { static_cast<Semaphore*>(semaphore)->Signal(); }

    // The semaphore a thread sleeps on while it waits for a group. Freed when
    // the thread exits, so short-lived threads that waited leave nothing behind.
    struct ThreadWaitSemaphore
    {
        Semaphore* semaphore = nullptr;
        ~ThreadWaitSemaphore() { delete_internal(semaphore, kMemThread); }
        Semaphore* Get()
        {
            if (semaphore == nullptr)
                semaphore = new (kMemThread, 16, __FILE__, __LINE__) Semaphore();
            return semaphore;
        }
    };
    thread_local ThreadWaitSemaphore g_Semaphore;

    // A running job mostly ends within microseconds: a short, bounded spin
    // before a fence wait sleeps saves the sleep and the wake-up. True when
    // the group left the running state during the spin.
    const int kFenceSpinCount = 1000;

    bool SpinWhileRunning(JobGroup* group, uint64_t version)
    {
        for (int i = 0; i < kFenceSpinCount; ++i)
        {
            if (group->list.Tag() != version - 1)
                return true;
            Thread::YieldProcessor();
        }
        return false;
    }

    JobInfo* AllocJobInfo()
    {
        if (AtomicNode* node = JobQueue::g_JobInfoPool->Pop())
            return static_cast<JobInfo*>(node);
        void* memory = malloc_internal(sizeof(JobInfo), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
        JobInfo* job = new (memory) JobInfo();
        job->SetNext(nullptr);
        return job;
    }

    void FreeJobInfo(JobInfo* job)
    {
        JobQueue::g_JobInfoPool->Push(job);
    }

    JobInfo* NextJob(JobInfo* job) { return static_cast<JobInfo*>(job->Next()); }

    void AppendToChain(JobInfo*& first, JobInfo*& last, JobInfo* job)
    {
        job->SetNext(nullptr);
        if (last != nullptr)
            last->SetNext(job);
        else
            first = job;
        last = job;
    }

    // Unlinks the first record owned by the group from the chain; returns the
    // new chain head and hands the record back through removed.
    JobInfo* RemoveSingleJobWithGroup(JobInfo* chain, JobGroup* group, JobInfo*& removed)
    {
        removed = nullptr;
        JobInfo* previous = nullptr;
        for (JobInfo* job = chain; job != nullptr; previous = job, job = NextJob(job))
        {
            if (job->group != group)
                continue;
            removed = job;
            if (previous == nullptr)
                return NextJob(job);
            previous->SetNext(job->Next());
            return chain;
        }
        return chain;
    }

    // Takes the whole list and moves it from the taken version to
    // completionVersion; returns the nodes that waiters and dependents attached.
    JobInfo* TakeListOnCompletion(JobGroup* group, uint64_t completionVersion)
    {
        const uint64_t takenVersion = completionVersion - 1;
        for (;;)
        {
            uint64_t tag;
            AtomicNode* head = group->list.Load(tag);
            if (tag != takenVersion)
                return nullptr;
            if (head != nullptr)
            {
                if (group->list.Clear(head, tag) == head)
                    return static_cast<JobInfo*>(head);
            }
            else
            {
                // Clear cannot tell success from failure for an empty list;
                // only the completing thread moves the version on.
                group->list.Clear(nullptr, tag);
                if (group->list.Tag() != tag)
                    return nullptr;
            }
        }
    }
}

uint32_t JobGroup::GetJobCountExcludingCompleteJob() const
{
    const uint32_t jobs = count.load(std::memory_order_acquire) & ~kQueuedBit;
    if (completionFn == nullptr)
        return jobs;
    return jobs > 0 ? jobs - 1 : 0;
}

void JobGroup::Release()
{
    if (dependencies != nullptr)
        free_alloc_internal(dependencies, MemLabelId(dependencyLabel, AllocationRootWithSalt::kNoRoot));
    dependencies = nullptr;
    dependencyCount = 0;
}

void JobQueue::CreatePools()
{
    if (g_JobGroupPool == nullptr)
        g_JobGroupPool = CreateAtomicStack();
    if (g_JobInfoPool == nullptr)
        g_JobInfoPool = CreateAtomicStack();
}

void JobQueue::CleanupPools()
{
    if (g_JobGroupPool != nullptr)
    {
        while (AtomicNode* node = g_JobGroupPool->Pop())
        {
            JobGroup* group = static_cast<JobGroup*>(node->data[0]);
            group->Release();
            group->~JobGroup();
            free_alloc_internal(group, kMemThread);
            free_alloc_internal(node, kMemThread);
        }
    }
    if (g_JobInfoPool != nullptr)
    {
        while (AtomicNode* node = g_JobInfoPool->Pop())
            free_alloc_internal(node, kMemThread);
    }
    // The destroying thread (the main thread) outlives the memory report:
    // its wait semaphore goes with the pools and is made again if needed.
    delete_internal(g_Semaphore.semaphore, kMemThread);
    g_Semaphore.semaphore = nullptr;
}

JobGroup* JobQueue::CreateGroup(uint32_t jobCount, JobGroupID dependency)
{
    AtomicNode* node = g_JobGroupPool->Pop();
    JobGroup* group;
    if (node != nullptr)
    {
        group = static_cast<JobGroup*>(node->data[0]);
    }
    else
    {
        node = new (malloc_internal(sizeof(AtomicNode), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__)) AtomicNode();
        memset(node, 0, sizeof(AtomicNode));
        group = new (malloc_internal(sizeof(JobGroup), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__)) JobGroup();
        group->list.Init();
        group->count.store(0, std::memory_order_relaxed);
        group->dependencies = nullptr;
        node->data[0] = group;
    }
    node->SetNext(nullptr);
    group->poolNode = node;

    JobInfo* first = nullptr;
    JobInfo* last = nullptr;
    for (uint32_t i = 0; i < jobCount; ++i)
    {
        JobInfo* job = AllocJobInfo();
        job->group = group;
        AppendToChain(first, last, job);
    }
    group->last = last;
    group->count.store(jobCount, std::memory_order_relaxed);
    group->list.Reset(first, group->list.Tag());

    group->completionFn = nullptr;
    group->completionData = nullptr;
    group->dependencies = nullptr;
    group->dependencyCount = 0;
    group->priority = kNormalJobQueuePriority;
    group->manual.store(0, std::memory_order_relaxed);
    group->dependencyLabel = 0;
    group->flowId = 0;
    group->dependency = dependency;
    return group;
}

JobGroupID JobQueue::GetJobGroupID(JobGroup* group)
{
    return JobGroupID{ group, group->list.Tag() + 2 };
}

JobGroup* JobQueue::CreateJob(JobFunc fn, void* userData, JobGroupID dependency)
{
    JobGroup* group = CreateGroup(1, dependency);
    group->FirstJob()->Set(reinterpret_cast<void*>(fn), userData, 0);
    return group;
}

JobGroup* JobQueue::CreateJobsForEach(JobForEachFunc fn, void* userData, uint32_t count, JobFunc completionFn, JobGroupID dependency)
{
    JobGroup* group = CreateGroup(count, dependency);
    uint32_t index = 0;
    for (JobInfo* job = group->FirstJob(); job != nullptr; job = NextJob(job), ++index)
        job->Set(reinterpret_cast<void*>(fn), userData, (index & JobInfo::kIndexMask) | JobInfo::kForEachBit);
    group->completionFn = completionFn;
    group->completionData = userData;
    if (completionFn != nullptr)
        group->count.fetch_add(1, std::memory_order_relaxed);
    return group;
}

void JobQueue::PushReady(JobInfo* first, JobInfo* last)
{
    m_ReadyStack->PushAll(first, last);
}

JobGroupID JobQueue::ScheduleGroup(JobGroup* group, JobQueuePriority priority)
{
    // Nobody else changes the list of a group not yet scheduled: plain reads.
    const uint64_t tag = group->list.Tag();
    JobInfo* head = group->FirstJob();
    if (head == nullptr)
    {
        ReleaseGroup(group);
        return JobGroupID{ nullptr, 0 };
    }

    const JobGroupID id{ group, tag + 2 };
    const uint32_t jobCount = group->GetJobCountExcludingCompleteJob();
    m_PendingJobCount.fetch_add(jobCount);
    group->priority = static_cast<uint8_t>(priority);
    group->flowId = profiler_flow_begin();

    // Once the jobs are published the group may complete and be reused at
    // any moment: everything needed afterwards is read first.
    if (priority == kHighJobQueuePriority)
    {
        JobInfo* last = group->last;
        const JobGroupID dependency = group->dependency;
        group->list.Reset(nullptr, tag + 1);
        if (!IsRootOrNull(dependency))
            ScheduleDependencies(dependency, head, last);
        else
            PushReady(head, last);
    }
    else
    {
        group->count.fetch_add(JobGroup::kQueuedBit);
        m_GroupFifo->Enqueue(group->poolNode);
    }
    Wake(jobCount);
    return id;
}

JobGroupID JobQueue::ScheduleJob(JobFunc fn, void* userData, JobGroupID dependency, JobQueuePriority priority)
{
    return ScheduleGroup(CreateJob(fn, userData, dependency), priority);
}

JobGroupID JobQueue::ScheduleJobsForEach(JobForEachFunc fn, void* userData, uint32_t count, JobFunc completionFn, JobGroupID dependency,
    JobQueuePriority priority)
{
    return ScheduleGroup(CreateJobsForEach(fn, userData, count, completionFn, dependency), priority);
}

namespace
{
    void PrepareBatchGroup(JobGroup* group, JobGroup* previousGroup, std::atomic<uint32_t>& pendingJobCount)
    {
        pendingJobCount.fetch_add(group->GetJobCountExcludingCompleteJob());
        if (previousGroup != nullptr)
            previousGroup->poolNode->SetNext(group->poolNode);
        group->count.fetch_add(JobGroup::kQueuedBit);
        group->flowId = profiler_flow_begin();
    }
}

JobGroup* JobQueue::CreateJobBatch(JobFunc fn, void* userData, JobGroupID dependency, JobGroup* previousGroup)
{
    JobGroup* group = CreateJob(fn, userData, dependency);
    PrepareBatchGroup(group, previousGroup, m_PendingJobCount);
    return group;
}

JobGroup* JobQueue::CreateForEachJobBatch(JobForEachFunc fn, void* userData, uint32_t count, JobFunc completionFn, JobGroupID dependency,
    JobGroup* previousGroup)
{
    JobGroup* group = CreateJobsForEach(fn, userData, count, completionFn, dependency);
    PrepareBatchGroup(group, previousGroup, m_PendingJobCount);
    return group;
}

void JobQueue::ScheduleGroups(JobGroup* first, JobGroup* last)
{
    EnqueueAll(first, last);
}

void JobQueue::EnqueueAll(JobGroup* first, JobGroup* last)
{
    // After shutdown there is no FIFO: the batch is dropped with the queue.
    if (m_GroupFifo == nullptr)
        return;
    // Batched groups hold their queued reference, so none of them can be
    // released while the chain is walked, even if a waiter already ran it.
    uint32_t jobCount = 0;
    AtomicNode* lastNode = last->poolNode;
    for (AtomicNode* node = first->poolNode;; node = node->Next())
    {
        jobCount += static_cast<JobGroup*>(node->data[0])->GetJobCountExcludingCompleteJob();
        if (node == lastNode)
            break;
    }
    m_GroupFifo->EnqueueAll(first->poolNode, lastNode);
    Wake(jobCount);
}

JobGroup* JobQueue::CreateJobMultipleDependencies(JobFunc fn, void* userData, const JobGroupID* ids, uint32_t count, const MemLabelId& label)
{
    JobGroup* group = CreateGroup(count, JobGroupID{ nullptr, 0 });
    group->completionFn = fn;
    group->completionData = userData;
    group->dependencyCount = count;
    group->dependencies = static_cast<JobGroupID*>(malloc_internal(sizeof(JobGroupID) * count, 16, label, kAllocateOptionNone, __FILE__, __LINE__));
    memcpy(group->dependencies, ids, sizeof(JobGroupID) * count);
    group->dependencyLabel = label.identifier;
    if (fn != nullptr)
    {
        group->count.fetch_add(1, std::memory_order_relaxed);
        group->flowId = profiler_flow_begin();
    }
    uint32_t index = 0;
    for (JobInfo* job = group->FirstJob(); job != nullptr; job = NextJob(job), ++index)
        job->Set(reinterpret_cast<void*>(&MultiDependentMainForEachJobFunc), group, index | JobInfo::kForEachBit);
    return group;
}

JobGroupID JobQueue::ScheduleJobMultipleDependencies(JobFunc fn, void* userData, const JobGroupID* ids, uint32_t count, const MemLabelId& label)
{
    // Without dependencies there is nothing to join: the function runs as a job.
    if (count == 0)
        return fn != nullptr ? ScheduleJob(fn, userData, JobGroupID{ nullptr, 0 }, kNormalJobQueuePriority) : JobGroupID{ nullptr, 0 };

    JobGroup* group = CreateJobMultipleDependencies(fn, userData, ids, count, label);
    const JobGroupID id = GetJobGroupID(group);
    m_PendingJobCount.fetch_add(count);
    uint64_t tag;
    JobInfo* job = static_cast<JobInfo*>(group->list.Load(tag));
    group->list.Reset(nullptr, tag + 1);
    // The caller's ids are read, not the group's copy: once the last job is
    // attached the group may complete and be released.
    for (uint32_t j = 0; j < count; ++j)
    {
        JobInfo* next = NextJob(job);
        job->SetNext(nullptr);
        if (IsRootOrNull(ids[j]))
            PushReady(job, job);
        else
            ScheduleDependencies(ids[j], job, job);
        job = next;
    }
    Wake(count);
    return id;
}

JobGroupID JobQueue::CreateManualJobFenceGroup()
{
    JobGroup* group = CreateJob(&DummyManualJob, nullptr, JobGroupID{ nullptr, 0 });
    const JobGroupID id = GetJobGroupID(group);
    group->manual.store(1, std::memory_order_relaxed);
    uint64_t tag;
    AtomicNode* dummy = group->list.Load(tag);
    group->list.Reset(dummy, tag + 1);
    return id;
}

bool JobQueue::CompleteManualJobFenceGroup(JobGroupID& id)
{
    JobGroup* group = id.group;
    if (group == nullptr)
        return false;
    const uint64_t version = id.version;

    const uint64_t firstRead = group->list.Tag();
    uint64_t secondRead;
    group->list.Load(secondRead);
    if (firstRead != secondRead)
    {
        DebugStringToFile("JobQueue::CompleteManualJobFenceGroup tag changed on another thread", __FILE__, __LINE__, -1, kError);
        return false;
    }
    if (secondRead != version - 1 && secondRead != version - 2)
    {
        DebugStringToFile("JobQueue::CompleteManualJobFenceGroup was called on a fence that has already completed", __FILE__, __LINE__, -1, kError);
        return false;
    }
    if (group->manual.load(std::memory_order_relaxed) == 0)
    {
        DebugStringToFile("JobQueue::CompleteManualJobFenceGroup was called on a non-manual JobFence", __FILE__, __LINE__, -1, kError);
        return false;
    }

    for (;;)
    {
        uint64_t tag;
        AtomicNode* head = group->list.Load(tag);
        if (tag != version - 1 || head == nullptr)
        {
            DebugStringToFile("JobQueue::CompleteManualJobFenceGroup was called on a fence that has already completed.", __FILE__, __LINE__, -1, kError);
            return false;
        }
        if (group->list.Clear(head, tag) != head)
            continue;
        JobInfo* dummy;
        JobInfo* chain = RemoveSingleJobWithGroup(static_cast<JobInfo*>(head), group, dummy);
        if (dummy != nullptr)
            FreeJobInfo(dummy);
        ScheduleDependencyCompletedJobList(chain);
        ReleaseGroup(group);
        return true;
    }
}

void JobQueue::ReleaseGroup(JobGroup* group)
{
    group->Release();
    g_JobGroupPool->Push(group->poolNode);
}

void JobQueue::DropQueuedReference(JobGroup* group)
{
    const uint32_t previous = group->count.fetch_sub(JobGroup::kQueuedBit);
    if (previous != JobGroup::kQueuedBit)
        return;
    // The completing thread may still be publishing the completion.
    while ((group->list.Tag() & 1) != 0)
        Thread::YieldProcessor();
    ReleaseGroup(group);
}

bool JobQueue::ExecuteJobFromHighPriorityStack()
{
    JobInfo* job = static_cast<JobInfo*>(m_ReadyStack->Pop());
    if (job == nullptr)
        return false;
    RunReadyJob(job);
    return true;
}

void JobQueue::RunReadyJob(JobInfo* job)
{
    Exec(job, job->group->list.Tag() + 1, 1);
}

bool JobQueue::ExecuteJobFromQueue()
{
    AtomicNode* node = m_GroupFifo->Dequeue();
    if (node == nullptr)
        return false;
    uint64_t tag;
    RunDequeuedGroup(node, tag);
    return true;
}

int JobQueue::RunDequeuedGroup(AtomicNode* node, uint64_t& tag)
{
    // The queue hands back another node carrying the same data words.
    JobGroup* group = static_cast<JobGroup*>(node->data[0]);
    node->SetNext(nullptr);
    group->poolNode = node;
    JobInfo* head = static_cast<JobInfo*>(group->list.Load(tag));
    if (head != nullptr && (tag & 1) == 0)
        return Steal(group, head, tag, kQueuedJobDecrement, true);
    DropQueuedReference(group);
    return 0;
}

bool JobQueue::ExecuteOneJob()
{
    return ExecuteJobFromHighPriorityStack() || ExecuteJobFromQueue();
}

int JobQueue::Steal(JobGroup* group, JobInfo* head, uint64_t version, uint32_t countDecrement, bool executeFirst)
{
    if (head != nullptr && group->list.Clear(head, version) == head)
    {
        // This thread owns the jobs now.
        JobInfo* last = group->last;
        const JobGroupID dependency = group->dependency;
        if (IsRootOrNull(dependency))
        {
            if (!executeFirst)
            {
                PushReady(head, last);
                return -1;
            }
            int result = 1;
            if (head != last)
            {
                PushReady(NextJob(head), last);
                result = -1;
            }
            Exec(head, version + 2, countDecrement);
            return result;
        }
        ScheduleDependencies(dependency, head, last);
    }
    if (countDecrement == kQueuedJobDecrement)
        DropQueuedReference(group);
    return 0;
}

int JobQueue::Exec(JobInfo* job, uint64_t completionVersion, uint32_t countDecrement)
{
    m_PendingJobCount.fetch_sub(1);
    JobGroup* group = job->group;
    const uint32_t flowId = group->flowId;
    if (flowId != 0)
        profiler_flow_next(flowId);

    const uint32_t word = job->Word();
    if ((word & JobInfo::kForEachBit) != 0)
        reinterpret_cast<JobForEachFunc>(job->Function())(job->UserData(), word & JobInfo::kIndexMask);
    else
        reinterpret_cast<JobFunc>(job->Function())(job->UserData());

    // Once this job is counted off, another thread may finish the group and
    // reuse it: what is needed afterwards is read before.
    const JobFunc completionFn = group->completionFn;
    void* const completionData = group->completionData;
    uint32_t count = group->count.fetch_sub(countDecrement) - countDecrement;
    const uint32_t remaining = count & ~JobGroup::kQueuedBit;
    if (remaining == 1 && completionFn != nullptr)
    {
        if (flowId != 0)
            profiler_flow_next(flowId);
        completionFn(completionData);
        count = group->count.fetch_sub(1) - 1;
    }
    else if (remaining != 0)
    {
        FreeJobInfo(job);
        return 0;
    }

    CompleteGroup(group, completionVersion);
    // With the queued reference still held, the FIFO consumer releases it.
    if (count == 0)
        ReleaseGroup(group);
    FreeJobInfo(job);
    return 1;
}

void JobQueue::CompleteGroup(JobGroup* group, uint64_t completionVersion)
{
    ScheduleDependencyCompletedJobList(TakeListOnCompletion(group, completionVersion));
}

void JobQueue::ScheduleDependencyCompletedJobList(JobInfo* chain)
{
    JobInfo* firstJob = nullptr;
    JobInfo* lastJob = nullptr;
    JobInfo* signals = nullptr;
    uint32_t jobCount = 0;
    for (JobInfo* node = chain; node != nullptr;)
    {
        JobInfo* next = NextJob(node);
        if (node->Function() == reinterpret_cast<void*>(&SignalSemaphore))
        {
            // The waiter may return and reuse its semaphore at once, but the
            // record is ours until it goes back to the pool.
            SignalSemaphore(node->UserData());
            node->SetNext(signals);
            signals = node;
        }
        else
        {
            AppendToChain(firstJob, lastJob, node);
            ++jobCount;
        }
        node = next;
    }
    if (firstJob != nullptr)
    {
        PushReady(firstJob, lastJob);
        Wake(jobCount);
    }
    while (signals != nullptr)
    {
        JobInfo* next = NextJob(signals);
        FreeJobInfo(signals);
        signals = next;
    }
}

void JobQueue::ScheduleDependencies(JobGroupID dependency, JobInfo* first, JobInfo* last)
{
    for (;;)
    {
        if (IsRootOrNull(dependency))
        {
            PushReady(first, last);
            return;
        }
        JobGroup* group = dependency.group;
        const uint64_t version = dependency.version;
        uint64_t tag;
        JobInfo* head = static_cast<JobInfo*>(group->list.Load(tag));
        if (tag == version - 2 && head != nullptr && group->list.Clear(head, tag) == head)
        {
            // The dependency's jobs are ours to schedule; it cannot complete
            // before they run, so the attach succeeds.
            JobInfo* dependencyLast = group->last;
            const JobGroupID next = group->dependency;
            if (!group->list.Add(first, last, version - 1))
                PushReady(first, last);
            first = head;
            last = dependencyLast;
            dependency = next;
            continue;
        }
        if (tag == version - 2 || tag == version - 1)
        {
            // Pending but taken meanwhile, or running: a failed attach means
            // the dependency completed.
            if (!group->list.Add(first, last, version - 1))
                PushReady(first, last);
            return;
        }
        PushReady(first, last);
        return;
    }
}

bool JobQueue::SignalOnFinish(JobGroupID id, Semaphore* semaphore)
{
    JobGroup* group = id.group;
    if (group == nullptr)
        return false;
    uint64_t tag;
    JobInfo* head = static_cast<JobInfo*>(group->list.Load(tag));
    if (tag == id.version - 2)
    {
        Steal(group, head, tag, 1, false);
        tag = group->list.Tag();
    }
    if (tag != id.version - 1)
        return false;
    JobInfo* record = AllocJobInfo();
    record->Set(reinterpret_cast<void*>(&SignalSemaphore), semaphore, 0);
    record->group = nullptr;
    record->SetNext(nullptr);
    if (!group->list.Add(record, record, id.version - 1))
    {
        FreeJobInfo(record);
        return false;
    }
    return true;
}

bool JobQueue::HasJobGroupIDCompleted(JobGroupID id)
{
    if (id.group == nullptr)
        return true;
    const uint64_t tag = id.group->list.Tag();
    return tag != id.version - 2 && tag != id.version - 1;
}

void JobQueue::WaitForJobGroupID(JobGroupID id, JobQueueWorkStealFlags flags)
{
    JobGroup* group = id.group;
    if (group == nullptr)
        return;
    const uint64_t version = id.version;
    bool markerBegun = false;
    bool workSteal = flags == kJobQueueWorkSteal;

    uint64_t tag;
    JobInfo* head = static_cast<JobInfo*>(group->list.Load(tag));
    if (tag == version - 2)
    {
        profiler_begin(&gWaitForJobGroupID);
        markerBegun = true;
        // Still first in the FIFO, the group is taken back from it with its
        // queued reference, as a worker would take it: it can then finish
        // and go back to the pool on this thread, and no worker has to come
        // for the node. The node may belong to a later use of the group once
        // this one completed; it is then run like any other queued group.
        AtomicNode* node = nullptr;
        if (workSteal && head != nullptr && m_GroupFifo != nullptr && (group->count.load(std::memory_order_relaxed) & JobGroup::kQueuedBit) != 0)
            node = m_GroupFifo->DequeueIfFirst(group);
        if (node != nullptr)
        {
            uint64_t taken;
            if (RunDequeuedGroup(node, taken) > 0 && taken == version - 2)
            {
                profiler_end(&gWaitForJobGroupID);
                return;
            }
        }
        else if (Steal(group, head, tag, 1, workSteal) > 0)
        {
            profiler_end(&gWaitForJobGroupID);
            return;
        }
        tag = group->list.Tag();
    }

    const bool isWorker = CurrentThreadIsJobWorker();
    const bool isMainThread = CurrentThread::IsMainThread();
    while (tag == version - 1)
    {
        if (!markerBegun)
        {
            profiler_begin(&gWaitForJobGroupID);
            markerBegun = true;
        }
        bool sleep = false;
        if (!workSteal)
        {
            Wake(GetPendingJobCount());
            if (isWorker)
                workSteal = true;
            else
                sleep = true;
        }
        if (!sleep)
        {
            if (JobInfo* job = static_cast<JobInfo*>(m_ReadyStack->Pop()))
            {
                JobGroup* jobGroup = job->group;
                if (Exec(job, jobGroup->list.Tag() + 1, 1) != 0 && jobGroup == group)
                    break;
                tag = group->list.Tag();
                continue;
            }
            if (!isMainThread)
            {
                Thread::YieldProcessor();
                tag = group->list.Tag();
                continue;
            }
        }
        if (SpinWhileRunning(group, version))
        {
            tag = group->list.Tag();
            continue;
        }
        Semaphore* semaphore = g_Semaphore.Get();
        if (SignalOnFinish(id, semaphore))
            semaphore->WaitForSignal();
        tag = group->list.Tag();
    }
    if (markerBegun)
        profiler_end(&gWaitForJobGroupID);
}
