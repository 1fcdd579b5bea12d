// The worker side of JobQueue: construction with its workers, the worker
// loop with spinning, idling and parking, waking, shutdown and the
// process-wide main queue. The job side is in JobQueue.cpp.

#include "Runtime/Jobs/Internal/JobQueue.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Bootstrap/BootConfigParameterData.h"
#include "Runtime/Core/SanitizerBuild.h"
#include "Runtime/Core/Format/Format.h"
#include "Runtime/Jobs/ThreadJobIndex.h"
#include "Runtime/Misc/SystemInfo.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/ThreadSpecificValue.h"

#include <string.h>
#include <unistd.h>

namespace
{
    profiling::Marker kProfileCreateJobQueue(profiling::kOther, "Create Job Queue", 0);
    profiling::Marker gWaitForJobs(profiling::kInternal, "Idle", 0);

    // Read by the waiting code of every queue.
    ThreadSpecificValue<int> g_isJobWorkerThread;

    JobQueue* g_Queue = nullptr;

    const uint64_t kMainQueueTempStackSize = 262144;
    // How many empty searches a worker spins through (yielding) before it
    // sleeps while enough jobs are pending; a boot setting.
    const char* const kMaxLoopsNoJobBeforeGoingIdleKey = "max-num-loops-no-job-before-going-idle";
    const int kDefaultMaxLoopsNoJobBeforeGoingIdle = 10;

    // A worker that found nothing polls the pending count this many pauses
    // before it sleeps: a job scheduled meanwhile (the next of a frame's
    // short ones) is taken without a wake-up and a sleep.
    const int kIdleSpinCount = 1000;

#if defined(ENGINE_THREAD_SANITIZER)
    // The thread sanitizer does not follow fences: there the waker's read
    // stays a read-modify-write, ordered with the spinners' by the count itself.
    void SpinningCountFence() {}
    uint32_t ReadSpinningCount(std::atomic<uint32_t>& spinning) { return spinning.fetch_add(0); }
#else
    void SpinningCountFence() { std::atomic_thread_fence(std::memory_order_seq_cst); }
    uint32_t ReadSpinningCount(std::atomic<uint32_t>& spinning) { return spinning.load(std::memory_order_relaxed); }
#endif

    uint64_t PackActiveState(uint32_t active, uint32_t target) { return uint64_t(active) | (uint64_t(target) << 32); }
    uint32_t ActiveOf(uint64_t state) { return uint32_t(state); }
    uint32_t TargetOf(uint64_t state) { return uint32_t(state >> 32); }

    struct WorkerProfilerRecord
    {
        JobQueue* queue;
        int slot;
    };

    void CopyName(char (&destination)[64], const char* source)
    {
        strncpy(destination, source != nullptr ? source : "", sizeof(destination) - 1);
        destination[sizeof(destination) - 1] = '\0';
    }

}

bool CurrentThreadIsJobWorker()
{
    return g_isJobWorkerThread != 0;
}

JobQueue::JobQueue(int workerCount, uint64_t tempStackSize, int affinityBase, uint32_t flags, const char* queueName, const char* threadName)
    : m_ReadyStack(nullptr)
    , m_GroupFifo(nullptr)
    , m_RootGroupID{ nullptr, 0 }
    , m_Threads(nullptr)
    , m_WorkerCount(workerCount > 0 ? workerCount : 0)
    , m_ShutdownMode(kShutdownRunning)
    , m_ProfilerSlots(nullptr)
    , m_PendingJobCount(0)
    , m_SpinningWorkers(0)
    , m_ActiveThreadState(0)
    , m_IdleSemaphore(uint32_t(workerCount > 0 ? workerCount : 1))
    , m_ParkSemaphore(uint32_t(workerCount > 0 ? workerCount : 1))
    , m_NextProfilerSlot(-1)
{
    PROFILER_AUTO(kProfileCreateJobQueue);
    CreatePools();
    m_ReadyStack = CreateAtomicStack();
    m_GroupFifo = CreateAtomicQueue(kMemThread);
    m_RootGroupID = GetJobGroupID(CreateGroup(0, JobGroupID{ nullptr, 0 }));
    CopyName(m_QueueName, queueName);
    CopyName(m_ThreadName, threadName);

    if ((flags & kQueueFlagProfilerSlots) != 0 && m_WorkerCount > 0)
    {
        m_ProfilerSlots = static_cast<WorkerProfilerInfo*>(
            malloc_internal(sizeof(WorkerProfilerInfo) * m_WorkerCount, 64, kMemThread, kAllocateOptionNone, __FILE__, __LINE__));
        for (int i = 0; i < m_WorkerCount; ++i)
            new (&m_ProfilerSlots[i]) WorkerProfilerInfo{ { -1 } };
    }

    m_ActiveThreadState.store(PackActiveState(0, uint32_t(m_WorkerCount)));
    if (m_WorkerCount == 0)
        return;
    const int maxLoopsNoJobBeforeGoingIdle = BootConfig::ParameterData<int>(kMaxLoopsNoJobBeforeGoingIdleKey, kDefaultMaxLoopsNoJobBeforeGoingIdle);
    m_Threads = static_cast<ThreadInfo*>(malloc_internal(sizeof(ThreadInfo) * m_WorkerCount, 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__));
    for (int j = 0; j < m_WorkerCount; ++j)
        new (&m_Threads[j]) ThreadInfo();
    for (int j = 0; j < m_WorkerCount; ++j)
    {
        ThreadInfo& info = m_Threads[j];
        info.queue = this;
        info.threadId.store(ThreadId());
        info.maxLoopsNoJobBeforeGoingIdle = maxLoopsNoJobBeforeGoingIdle;
        const core::string name = core::Format("{0}.{1} {2}", m_QueueName, m_ThreadName, j);
        info.thread.SetName(name.c_str());
        info.thread.SetTempAllocatorSize(tempStackSize);
        const int processor = affinityBase >= 0 ? int(1u << ((affinityBase + j) % 32)) : -1;
        info.thread.Run(&JobQueue::WorkLoop, &info, 0, processor);
    }
}

JobQueue::~JobQueue()
{
    Shutdown(kShutdownImmediate);
}

void* JobQueue::WorkLoop(void* userData)
{
    ThreadInfo* info = static_cast<ThreadInfo*>(userData);
    JobQueue* queue = info->queue;
    info->threadId.store(CurrentThread::GetID());
    ThreadJobIndex::AllocActiveJobIndex(0);
    g_isJobWorkerThread = 1;

    if (queue->m_ProfilerSlots != nullptr)
    {
        const int slot = queue->m_NextProfilerSlot.fetch_add(1) + 1;
        queue->m_ProfilerSlots[slot].frameIndex.store(-1);
        WorkerProfilerRecord* record = new (kMemThread, 8, __FILE__, __LINE__) WorkerProfilerRecord{ queue, slot };
        // Keeps the name the thread registered with; the Thread wrapper
        // unregisters it after this function returns.
        profiler_initialize_thread(nullptr, nullptr, &JobQueue::OnProfilerFrameChanged, record);
        queue->ProcessJobs(info, slot);
        delete_internal(record, kMemThread);
    }
    else
    {
        queue->ProcessJobs(info, -1);
    }

    g_isJobWorkerThread = 0;
    ThreadJobIndex::FreeActiveJobIndex();
    return nullptr;
}

void JobQueue::ProcessJobs(ThreadInfo* threadInfo, int profilerSlot)
{
    const int maxLoopsNoJobBeforeGoingIdle = threadInfo->maxLoopsNoJobBeforeGoingIdle;
    int loops = 0;
    IncrementActiveThreadCount();
    for (;;)
    {
        const int mode = m_ShutdownMode.load(std::memory_order_acquire);
        if (mode == kShutdownImmediate)
        {
            DecrementActiveThreadCount();
            return;
        }
        if (profilerSlot >= 0)
            HandleProfilerFrames(profilerSlot);
        if (DecrementActiveThreadCountIfThreadNeedsToSleep())
        {
            m_ParkSemaphore.WaitForSignal();
            IncrementActiveThreadCount();
            continue;
        }
        if (ExecuteJobFromHighPriorityStack() || ExecuteJobFromQueue())
        {
            loops = 0;
            continue;
        }
        if (m_ShutdownMode.load(std::memory_order_acquire) == kShutdownWaitForAllJobs)
        {
            DecrementActiveThreadCount();
            return;
        }
        if (GetPendingJobCount() < uint32_t(GetActiveThreadCount()) || loops == maxLoopsNoJobBeforeGoingIdle)
        {
            if (loops != maxLoopsNoJobBeforeGoingIdle && SpinBeforeSleeping(profilerSlot))
            {
                loops = 0;
                continue;
            }
            DecrementActiveThreadCount();
            if (profilerSlot >= 0)
                profiler_begin(&gWaitForJobs);
            m_IdleSemaphore.WaitForSignal();
            if (profilerSlot >= 0)
                profiler_end(&gWaitForJobs);
            IncrementActiveThreadCount();
            loops = 0;
            continue;
        }
        ++loops;
        CurrentThread::SleepForSeconds(0);
    }
}

bool JobQueue::SpinBeforeSleeping(int profilerSlot)
{
    // Jobs still counted as pending are being taken by others: the spin
    // waits for the count to drop to zero, then for a new job, within the
    // same bound. The worker stays counted as spinning while it looks, so
    // that a look that finds the job already taken (mostly by the thread
    // that scheduled it and waits for it) costs nobody a wake-up; it leaves
    // the count only with a job in hand, before running it.
    m_SpinningWorkers.fetch_add(1);
    bool drained = false;
    for (int i = 0; i < kIdleSpinCount; ++i)
    {
        if (m_ShutdownMode.load(std::memory_order_relaxed) != kShutdownRunning)
        {
            m_SpinningWorkers.fetch_sub(1);
            return true;
        }
        if (m_PendingJobCount.load(std::memory_order_relaxed) == 0)
        {
            drained = true;
        }
        else if (drained)
        {
            // A worker beyond the active target parks, and a new profiler
            // frame is started, in the loop before it runs anything.
            const uint64_t state = m_ActiveThreadState.load(std::memory_order_relaxed);
            if (ActiveOf(state) > TargetOf(state) || (profilerSlot >= 0 && m_ProfilerSlots[profilerSlot].frameIndex.load(std::memory_order_relaxed) != -1))
            {
                m_SpinningWorkers.fetch_sub(1);
                return true;
            }
            if (JobInfo* job = static_cast<JobInfo*>(m_ReadyStack->Pop()))
            {
                m_SpinningWorkers.fetch_sub(1);
                RunReadyJob(job);
                return true;
            }
            if (AtomicNode* node = m_GroupFifo->Dequeue())
            {
                m_SpinningWorkers.fetch_sub(1);
                uint64_t tag;
                RunDequeuedGroup(node, tag);
                return true;
            }
            drained = false;
        }
        Thread::YieldProcessor();
    }
    m_SpinningWorkers.fetch_sub(1);
    SpinningCountFence();
    // A Wake that counted this worker as spinning signalled nobody for its
    // job; the job was published before that Wake's fence and this look
    // comes after the fence above, so it finds the job.
    return ExecuteJobFromHighPriorityStack() || ExecuteJobFromQueue();
}

void JobQueue::Wake(uint32_t count)
{
    if (m_WorkerCount == 0 || count == 0)
        return;
    // The job was published before the fence, a spinner drops its count
    // before its own: either this read sees the spinner, which then finds the
    // job, or the spinner has left and is signalled. A plain read leaves the
    // spinners' line shared, where a read-modify-write would take it.
    SpinningCountFence();
    const uint32_t spinning = ReadSpinningCount(m_SpinningWorkers);
    if (count <= spinning)
        return;
    count -= spinning;
    m_IdleSemaphore.Signal(int(count < uint32_t(m_WorkerCount) ? count : uint32_t(m_WorkerCount)));
}

int JobQueue::GetActiveThreadCount() const
{
    return int(ActiveOf(m_ActiveThreadState.load()));
}

void JobQueue::IncrementActiveThreadCount()
{
    m_ActiveThreadState.fetch_add(1);
}

void JobQueue::DecrementActiveThreadCount()
{
    m_ActiveThreadState.fetch_sub(1);
}

bool JobQueue::DecrementActiveThreadCountIfThreadNeedsToSleep()
{
    uint64_t state = m_ActiveThreadState.load();
    while (ActiveOf(state) > TargetOf(state))
    {
        if (m_ActiveThreadState.compare_exchange_weak(state, PackActiveState(ActiveOf(state) - 1, TargetOf(state))))
            return true;
    }
    return false;
}

int JobQueue::SetActiveThreadCountTargetImpl(int target)
{
    uint64_t state = m_ActiveThreadState.load();
    while (!m_ActiveThreadState.compare_exchange_weak(state, PackActiveState(ActiveOf(state), uint32_t(target))))
    {
    }
    return target - int(TargetOf(state));
}

void JobQueue::SetActiveThreadCount(int count)
{
    if (m_ShutdownMode.load() != kShutdownRunning)
        return;
    if (count <= 0)
        count = 1;
    if (count > m_WorkerCount)
        count = m_WorkerCount;
    const int raised = SetActiveThreadCountTargetImpl(count);
    if (raised > 0)
        m_ParkSemaphore.Signal(raised);
}

void JobQueue::SetThreadPriority(ThreadPriority priority)
{
    for (int j = 0; j < m_WorkerCount; ++j)
        m_Threads[j].thread.SetPriority(priority);
}

void JobQueue::SetThreadPriority(ThreadId threadId, ThreadPriority priority)
{
    for (int j = 0; j < m_WorkerCount; ++j)
    {
        if (pthread_equal(m_Threads[j].threadId.load(), threadId))
        {
            m_Threads[j].thread.SetPriority(priority);
            return;
        }
    }
}

void JobQueue::OnProfilerFrameChanged(uint32_t frameIndex, void* userData)
{
    WorkerProfilerRecord* record = static_cast<WorkerProfilerRecord*>(userData);
    record->queue->m_ProfilerSlots[record->slot].frameIndex.exchange(int(frameIndex));
}

void JobQueue::HandleProfilerFrames(int slot)
{
    std::atomic<int>& frameIndex = m_ProfilerSlots[slot].frameIndex;
    int frame = frameIndex.load(std::memory_order_acquire);
    if (frame == -1)
        return;
    profiler_start_new_frame_separate_thread(uint32_t(frame));
    // A frame stored meanwhile survives for the next step.
    frameIndex.compare_exchange_strong(frame, -1);
}

void JobQueue::Shutdown(ShutdownMode mode)
{
    int running = kShutdownRunning;
    if (!m_ShutdownMode.compare_exchange_strong(running, mode))
        return;

    if (m_WorkerCount > 0)
    {
        SetActiveThreadCountTargetImpl(m_WorkerCount);
        m_ParkSemaphore.Signal(m_WorkerCount);
        m_IdleSemaphore.Signal(m_WorkerCount);
        for (int j = 0; j < m_WorkerCount; ++j)
            m_Threads[j].thread.WaitForExit(false);
        for (int j = 0; j < m_WorkerCount; ++j)
            m_Threads[j].~ThreadInfo();
        free_alloc_internal(m_Threads, kMemThread);
        m_Threads = nullptr;
    }

    // Groups whose jobs all ran but whose FIFO node was never consumed go
    // back to the pool; jobs never run are dropped with the queue.
    while (AtomicNode* node = m_GroupFifo->Dequeue())
    {
        JobGroup* group = static_cast<JobGroup*>(node->data[0]);
        node->SetNext(nullptr);
        group->poolNode = node;
        if ((group->count.load() & ~JobGroup::kQueuedBit) == 0)
            DropQueuedReference(group);
    }
    ReleaseGroup(m_RootGroupID.group);
    DestroyAtomicQueue(m_GroupFifo, kMemThread);
    m_GroupFifo = nullptr;
    DestroyAtomicStack(m_ReadyStack);
    m_ReadyStack = nullptr;
    free_alloc_internal(m_ProfilerSlots, kMemThread);
    m_ProfilerSlots = nullptr;
    m_WorkerCount = 0;
}

void CreateJobQueue(const char* queueName, const char* threadName, int workerCount)
{
    JobQueue::CreatePools();
    if (workerCount == -1)
        workerCount = systeminfo::GetProcessorCount() - 1;
    if (workerCount <= 0)
        workerCount = 1;
    if (workerCount > kMaxMainJobQueueWorkers)
        workerCount = kMaxMainJobQueueWorkers;
    g_Queue = new (kMemThread, 64, __FILE__, __LINE__)
        JobQueue(workerCount, kMainQueueTempStackSize, -1, JobQueue::kQueueFlagProfilerSlots | JobQueue::kQueueFlagMainQueue, queueName, threadName);
}

void DestroyJobQueue()
{
    delete_internal(g_Queue, kMemThread);
    g_Queue = nullptr;
    JobQueue::CleanupPools();
    DestroyAtomicStack(JobQueue::g_JobGroupPool);
    JobQueue::g_JobGroupPool = nullptr;
    DestroyAtomicStack(JobQueue::g_JobInfoPool);
    JobQueue::g_JobInfoPool = nullptr;
}

JobQueue* GetJobQueue()
{
    return g_Queue;
}

bool JobQueueCreated()
{
    return g_Queue != nullptr;
}
