#include "Runtime/Jobs/BackgroundJobQueue.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
    BackgroundJobQueue* gBackgroundJobQueue = nullptr;

    const uint64_t kBackgroundTempStackSize = 32768;

    JobGroupID DependencyOf(const BackgroundJobQueue::JobFence& fence)
    {
        return fence.groupID;
    }

    void ExecuteMainThreadJobsStep()
    {
        if (gBackgroundJobQueue != nullptr)
            gBackgroundJobQueue->ExecuteMainThreadJobs();
    }
}

void PriorityMutableBackgroundJob::SetThreadPriority(ThreadPriority priority)
{
    if (threadPriority.load(std::memory_order_relaxed) == priority)
        return;
    Mutex::AutoLock lock(mutex);
    threadPriority.store(priority, std::memory_order_relaxed);
    // The handle is cleared under the lock when the job leaves its worker.
    if (running.load(std::memory_order_relaxed) != 0 && threadId != ThreadId())
        GetBackgroundJobQueue()->GetQueue()->SetThreadPriority(threadId, priority);
}

void PriorityMutableBackgroundJob::jobFuncWrapper(void* userData)
{
    PriorityMutableBackgroundJob* job = static_cast<PriorityMutableBackgroundJob*>(userData);
    JobQueue* queue = GetBackgroundJobQueue()->GetQueue();
    const ThreadId worker = CurrentThread::GetID();

    job->mutex.Lock();
    job->threadId = worker;
    const ThreadPriority startPriority = ThreadPriority(job->threadPriority.load(std::memory_order_relaxed));
    if (startPriority != kLowPriority)
        queue->SetThreadPriority(worker, startPriority);
    job->running.store(1, std::memory_order_release);
    job->mutex.Unlock();

    job->jobFunc(job->userData);

    job->mutex.Lock();
    if (job->threadPriority.load(std::memory_order_relaxed) != kLowPriority)
        queue->SetThreadPriority(worker, kLowPriority);
    job->threadId = ThreadId();
    job->mutex.Unlock();
    // Last touch of the record: its owner may destroy it (mutex included) as
    // soon as it sees the flag clear, so the unlock has to come first.
    job->running.store(0, std::memory_order_release);
}

BackgroundJobQueue::BackgroundJobQueue(const MemLabelId& label)
    : m_Queue(nullptr)
    , m_MainThreadJobs(nullptr)
    , m_FreeNodes(nullptr)
    , m_Label(label)
{
    // Flags 0: the background workers take no profiler frame slots.
    m_Queue = new (kMemJobScheduler, 16, __FILE__, __LINE__)
        JobQueue(kBackgroundJobQueueWorkerCount, kBackgroundTempStackSize, -1, 0, "Background Job", "Worker");
    m_Queue->SetThreadPriority(kLowPriority);
    m_MainThreadJobs = CreateAtomicQueue(kMemThread);
    m_FreeNodes = CreateAtomicStack();
}

BackgroundJobQueue::~BackgroundJobQueue()
{
    Shutdown();
    delete_internal(m_Queue, kMemJobScheduler);
    m_Queue = nullptr;

    while (AtomicNode* node = m_MainThreadJobs->Dequeue())
        m_FreeNodes->Push(node);
    while (AtomicNode* node = m_FreeNodes->Pop())
    {
        free_alloc_internal(node->data[0], kMemThread);
        free_alloc_internal(node, kMemThread);
    }
    DestroyAtomicQueue(m_MainThreadJobs, kMemThread);
    m_MainThreadJobs = nullptr;
    DestroyAtomicStack(m_FreeNodes);
    m_FreeNodes = nullptr;
}

void BackgroundJobQueue::Shutdown()
{
    m_Queue->Shutdown(JobQueue::kShutdownWaitForAllJobs);
}

BackgroundJobQueue::JobFence BackgroundJobQueue::ScheduleJobInternal(JobFunc fn, void* userData, const JobFence& dependsOn,
    JobQueue::JobQueuePriority priority)
{
    JobFence fence;
    fence.groupID = m_Queue->ScheduleJob(fn, userData, DependencyOf(dependsOn), priority);
    return fence;
}

BackgroundJobQueue::JobFence BackgroundJobQueue::SchedulePriorityMutableJob(PriorityMutableBackgroundJob& job, const JobFence& dependsOn,
    JobQueue::JobQueuePriority priority)
{
    return ScheduleJobInternal(&PriorityMutableBackgroundJob::jobFuncWrapper, &job, dependsOn, priority);
}

bool BackgroundJobQueue::IsFenceCompleted(const JobFence& fence) const
{
    return fence.groupID.group == nullptr || JobQueue::HasJobGroupIDCompleted(fence.groupID);
}

AtomicNode* BackgroundJobQueue::CreateMainThreadGroup()
{
    if (AtomicNode* node = m_FreeNodes->Pop())
        return node;
    AtomicNode* node = new (malloc_internal(sizeof(AtomicNode), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__)) AtomicNode();
    node->data[0] = malloc_internal(sizeof(MainThreadJob), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
    return node;
}

void BackgroundJobQueue::ScheduleMainThreadJobInternal(JobFunc fn, void* userData)
{
    AtomicNode* node = CreateMainThreadGroup();
    MainThreadJob* job = static_cast<MainThreadJob*>(node->data[0]);
    job->function = fn;
    job->userData = userData;
    node->SetNext(nullptr);
    m_MainThreadJobs->Enqueue(node);
}

void BackgroundJobQueue::ExecuteMainThreadJobs()
{
    // The queue hands back a node carrying the oldest element's words, so the
    // record travels with the node that goes back to the free stack.
    while (AtomicNode* node = m_MainThreadJobs->Dequeue())
    {
        const MainThreadJob* job = static_cast<const MainThreadJob*>(node->data[0]);
        const JobFunc function = job->function;
        void* const userData = job->userData;
        m_FreeNodes->Push(node);
        function(userData);
    }
}

void CreateBackgroundJobQueue()
{
    NewWithLabelConstructor<BackgroundJobQueue> memory(kMemThread, alignof(BackgroundJobQueue), "Job System", "BackgroundJobQueue", __FILE__, __LINE__);
    BackgroundJobQueue* queue = new (memory.GetMemory()) BackgroundJobQueue(memory.GetLabel());
    if (memory.HasPushedRoot())
        pop_allocation_root();
    gBackgroundJobQueue = queue;
    InstallExecuteMainThreadJobsSlot();
}

void InstallExecuteMainThreadJobsSlot()
{
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, ExecuteMainThreadJobs, ExecuteMainThreadJobsStep);
}

void DestroyBackgroundJobQueue()
{
    if (gBackgroundJobQueue == nullptr)
        return;
    UNREGISTER_PLAYERLOOP_CALL(EarlyUpdate, ExecuteMainThreadJobs);
    delete_internal(gBackgroundJobQueue, kMemThread);
    gBackgroundJobQueue = nullptr;
}

BackgroundJobQueue* GetBackgroundJobQueue()
{
    return gBackgroundJobQueue;
}
