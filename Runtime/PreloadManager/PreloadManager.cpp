#include "Runtime/PreloadManager/PreloadManager.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Bootstrap/BootConfigParameterData.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Scripting/ScopedThreadAttach.h"
#include "Runtime/Scripting/ScriptingThread.h"

#include <stdio.h>

namespace
{
    profiling::Marker gPreloadAssetsMarker(profiling::kLoading, "Application.Preload Assets", 0);
    profiling::Marker gWaitForIntegrationMarker(profiling::kLoading, "Application.Wait for Integration", 0);
    profiling::Marker gSingleStepMarker(profiling::kLoading, "Preload Single Step", 0);
    profiling::Marker gUpdatePreloadingMarker(profiling::kLoading, "UpdatePreloading", 0);
    profiling::Marker gIntegrateInBackgroundMarker(profiling::kLoading, "Application.Integrate Assets in Background", 0);
    profiling::Marker gWaitForAllMarker(profiling::kLoading, "Application.WaitForAsyncOperationToComplete", 0);
    profiling::Marker gStopMarker(profiling::kLoading, "PreloadManager.Stop", 0);

    const char* const kStackSizeKey = "preload-manager-thread-stack-size";
    const int kWaitStepBudgetMs = 16;
    const int kUnlimitedBudgetMs = 2147483647;
    const double kWaitSleepSeconds = 0.01;

    PreloadManager* gPreloadManager = nullptr;

    float TicksToMilliseconds(uint64_t ticks)
    {
        return float(double(TimeToNanoseconds(ticks)) / 1000000.0);
    }

    void WarnStackSize(const char* reason, unsigned int requested)
    {
        char message[200];
        snprintf(message, sizeof(message), "%s %u is %s; the loading thread uses %u bytes instead", kStackSizeKey, requested, reason,
            PreloadManager::kDefaultThreadStackSize);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kOtherWarning);
    }
}

PreloadManager::PreloadManager()
    : m_WorkSemaphore(OZMAR_NEW(Semaphore, kMemThread)())
    , m_PendingQueue(kMemManager)
    , m_IntegrateQueue(kMemManager)
    , m_ThreadStackSize(0)
{
    m_Thread.SetName("Loading.PreloadManager");
    m_Thread.SetPriority(kBelowNormalPriority);
}

PreloadManager::~PreloadManager()
{
    Stop();
    OZMAR_DELETE(m_WorkSemaphore, kMemThread);
}

void PreloadManager::AddToQueue(PreloadManagerOperation* op)
{
    op->AddRef();
    {
        Mutex::AutoLock lock(m_QueueMutex);
        m_PendingQueue.push_back(op);
    }
    m_WorkSemaphore->Signal();
}

bool PreloadManager::IsLoadingOrQueued()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return !m_PendingQueue.empty() || !m_IntegrateQueue.empty();
}

int PreloadManager::GetTimeSliceTimeoutForPriority(int priority)
{
    switch (priority)
    {
        case kLowPriority: return 2;
        case kBelowNormalPriority: return 4;
        case kNormalPriority: return 10;
        case kHighPriority: return 50;
        default: return 4;
    }
}

int PreloadManager::GetTimeSliceTimeout() const
{
    return GetTimeSliceTimeoutForPriority(m_Thread.GetPriority());
}

void PreloadManager::LaunchLoadingThreadIfNeeded(bool dontLaunch)
{
    if (m_Thread.IsRunning() || dontLaunch)
        return;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_PendingQueue.empty())
            return;
    }

    const unsigned int requested = BootConfig::ParameterData<unsigned int>(kStackSizeKey, 0);
    unsigned int stackSize = requested != 0 ? requested : kDefaultThreadStackSize;
    if (stackSize < Thread::GetMinimumStackSize())
    {
        WarnStackSize("below the smallest stack the system accepts", requested);
        stackSize = kDefaultThreadStackSize;
    }

    m_Thread.SetTempAllocatorSize(kThreadTempAllocatorSize);
    if (!m_Thread.Run(&PreloadManager::LoadingThreadEntry, this, stackSize))
    {
        // Never stay without the loading thread: queued work would wait forever.
        if (stackSize == kDefaultThreadStackSize)
            return;
        WarnStackSize("refused by the system", requested);
        stackSize = kDefaultThreadStackSize;
        if (!m_Thread.Run(&PreloadManager::LoadingThreadEntry, this, stackSize))
            return;
    }
    m_ThreadStackSize = stackSize;
}

void* PreloadManager::LoadingThreadEntry(void* self)
{
    static_cast<PreloadManager*>(self)->Run();
    return nullptr;
}

void PreloadManager::Run()
{
    for (;;)
    {
        m_WorkSemaphore->WaitForSignal();
        INVOKE_GLOBAL_CALLBACK(preloadManagerLoop);
        if (m_Thread.IsQuitSignaled())
            break;
        // Loading script components creates their managed instances here,
        // so the thread joins the managed runtime once it runs (its entry
        // points are bound only then).
        MonoDomain* const domain = mono_get_root_domain != nullptr ? scripting_get_root_domain() : nullptr;
        if (domain != nullptr)
        {
            ScopedThreadAttach attach(domain);
            ProcessSingleOperation();
        }
        else
        {
            ProcessSingleOperation();
        }
        GetMemoryManager().ThreadTempAllocFrameMaintenance();
    }
}

PreloadManagerOperation* PreloadManager::PrepareProcessingPreloadOperation()
{
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_PendingQueue.empty())
        return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < m_PendingQueue.size(); ++i)
    {
        // Strictly greater: among equal priorities the earliest queued wins.
        if (m_PendingQueue[i]->GetPriority() > m_PendingQueue[best]->GetPriority())
            best = i;
    }
    PreloadManagerOperation* const op = m_PendingQueue[best];
    m_PendingQueue.erase(m_PendingQueue.begin() + best);
    m_IntegrateQueue.push_back(op);
    return op;
}

void PreloadManager::ProcessSingleOperation()
{
    PreloadManagerOperation* const op = PrepareProcessingPreloadOperation();
    if (op == nullptr)
        return;

    const uint64_t start = GetProfilerTime();
    op->SetPerformStartTicks(start);
    {
        PROFILER_AUTO(gPreloadAssetsMarker);
        op->Perform();
    }
    op->SetPerformTicks(GetProfilerTime() - start);

    // Once performed, the main thread may complete and free the operation.
    const bool allowParallel = op->GetAllowParallelExecution();
    op->SetStatus(PreloadManagerOperation::kPreloadPerformed);

    if (!allowParallel)
    {
        PROFILER_AUTO(gWaitForIntegrationMarker);
        m_IntegratedSemaphore.WaitForSignal();
    }
}

PreloadManagerOperation* PreloadManager::PeekIntegrateQueue()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return m_IntegrateQueue.empty() ? nullptr : m_IntegrateQueue[0];
}

void PreloadManager::PopIntegrateQueue()
{
    Mutex::AutoLock lock(m_QueueMutex);
    m_IntegrateQueue.erase(m_IntegrateQueue.begin());
}

bool PreloadManager::UpdatePreloadingSingleStep(int flags, int budgetMs)
{
    PROFILER_AUTO(gSingleStepMarker);

    LaunchLoadingThreadIfNeeded((flags & kPreloadNoThreadLaunch) != 0);

    // Only the front is considered: an operation that cannot finish yet
    // holds back every operation taken after it.
    PreloadManagerOperation* const op = PeekIntegrateQueue();
    if (op == nullptr)
        return false;

    const PreloadManagerOperation::PreloadStatus status = op->GetStatus();

    const uint64_t sliceStart = GetProfilerTime();
    const bool sliced = op->IntegrateTimeSliced(budgetMs);
    op->AddTimeSlicedTicks(GetProfilerTime() - sliceStart);
    if (!sliced)
        return false;

    if (!op->GetAllowSceneActivation() && (flags & (kPreloadNoThreadLaunch | kPreloadForceIntegration)) == 0)
        return false;

    if (status != PreloadManagerOperation::kPreloadPerformed)
        return false;

    PopIntegrateQueue();
    const uint64_t integrateStart = GetProfilerTime();
    op->IntegrateMainThread();
    const uint64_t integrateEnd = GetProfilerTime();
    if (!op->GetAllowParallelExecution())
        m_IntegratedSemaphore.Signal();

    op->SetFinalTiming(TicksToMilliseconds(op->GetPerformTicks()), TicksToMilliseconds(integrateEnd - integrateStart),
        TicksToMilliseconds(op->GetTimeSlicedTicks()), TicksToMilliseconds(GetProfilerTime() - op->GetPerformStartTicks()));

    op->SetStatus(PreloadManagerOperation::kPreloadDone);
    op->InvokeCoroutine();
    op->Release();
    return true;
}

void PreloadManager::UpdatePreloading()
{
    PROFILER_AUTO(gUpdatePreloadingMarker);

    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (size_t i = 0; i < m_PendingQueue.size() && !mustComplete; ++i)
            mustComplete = m_PendingQueue[i]->MustCompleteNextFrame();
        for (size_t i = 0; i < m_IntegrateQueue.size() && !mustComplete; ++i)
            mustComplete = m_IntegrateQueue[i]->MustCompleteNextFrame();
    }
    if (mustComplete)
    {
        WaitForAllAsyncOperationsToComplete();
        return;
    }

    {
        PROFILER_AUTO(gIntegrateInBackgroundMarker);
        const int budget = GetTimeSliceTimeout();
        const double start = GetTimeSinceStartup();
        int remaining = budget;
        do
        {
            if (!UpdatePreloadingSingleStep(kPreloadNone, remaining))
                break;
            const int elapsed = int((GetTimeSinceStartup() - start) * 1000.0 + 0.5);
            remaining = budget - elapsed;
        } while (remaining > 0);
    }

    INVOKE_GLOBAL_CALLBACK(suspendPointHook, false);
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    PROFILER_AUTO(gWaitForAllMarker);

    const ThreadPriority previous = GetThreadPriority();
    SetThreadPriority(kHighPriority);
    while (IsLoadingOrQueued())
    {
        UpdatePreloadingSingleStep(kPreloadForceIntegration, kWaitStepBudgetMs);
        Thread::Sleep(kWaitSleepSeconds);
        INVOKE_GLOBAL_CALLBACK(suspendPointHook, IsLoadingOrQueued());
    }
    SetThreadPriority(previous);
}

void PreloadManager::Stop()
{
    PROFILER_AUTO(gStopMarker);

    m_Thread.SignalQuit();
    m_WorkSemaphore->Signal();

    // What the thread took is finished and integrated; an operation waiting
    // for its integration is released by it.
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_QueueMutex);
            if (!m_Thread.IsRunning() && m_IntegrateQueue.empty())
                break;
        }
        UpdatePreloadingSingleStep(kPreloadNoThreadLaunch, kUnlimitedBudgetMs);
        Thread::Sleep(kWaitSleepSeconds);
    }

    m_Thread.WaitForExit(false);
    OZMAR_DELETE(m_WorkSemaphore, kMemThread);
    m_WorkSemaphore = OZMAR_NEW(Semaphore, kMemThread)();

    Mutex::AutoLock lock(m_QueueMutex);
    for (size_t i = 0; i < m_PendingQueue.size(); ++i)
    {
        m_PendingQueue[i]->CleanupCoroutine();
        m_PendingQueue[i]->Release();
    }
    m_PendingQueue.resize_uninitialized(0);
}

PreloadManager& GetPreloadManager()
{
    if (gPreloadManager == nullptr)
        gPreloadManager = OZMAR_NEW(PreloadManager, kMemManager)();
    return *gPreloadManager;
}

void StopPreloadManager()
{
    if (gPreloadManager != nullptr)
        gPreloadManager->Stop();
}

void ReleasePreloadManager()
{
    if (gPreloadManager == nullptr)
        return;
    OZMAR_DELETE(gPreloadManager, kMemManager);
    gPreloadManager = nullptr;
}
