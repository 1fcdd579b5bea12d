#pragma once
// PreloadManager: all background loading of the player. Operations handed to
// AddToQueue are taken by one loading thread, highest priority first (the
// earliest among equals), and performed there; the main thread integrates
// them strictly in the order the thread took them, once per frame within a
// budget that follows the loading priority. The thread starts at the first
// integration step that finds work, not at AddToQueue.
//
// Threads: the loading thread runs Run, the choice of the next operation and
// Perform; everything else is the main thread's. The queue lock guards both
// queues and is held only for queue operations.

#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

enum UpdatePreloadingFlags : int32_t
{
    kPreloadNone = 0,
    kPreloadNoThreadLaunch = 1, // do not start the loading thread
    kPreloadForceIntegration = 2, // integrate even where activation is not allowed
};

class PreloadManager
{
public:
    // Stack of the loading thread when "preload-manager-thread-stack-size"
    // is absent, 0, or not accepted.
    static const unsigned int kDefaultThreadStackSize = 512 * 1024;
    static const uint64_t kThreadTempAllocatorSize = 256 * 1024;

    PreloadManager();
    // Stops first.
    ~PreloadManager();

    // Takes a reference to op; the thread is started by the next step.
    void AddToQueue(PreloadManagerOperation* op);

    // The per-frame step ("EarlyUpdate.UpdatePreloading").
    void UpdatePreloading();
    // One integration step; true when an operation was completed.
    bool UpdatePreloadingSingleStep(int flags, int budgetMs);
    // Drives everything queued to completion at high priority.
    void WaitForAllAsyncOperationsToComplete();

    // From AddToQueue until the last integration.
    bool IsLoadingOrQueued();

    ThreadPriority GetThreadPriority() const { return m_Thread.GetPriority(); }
    void SetThreadPriority(ThreadPriority priority) { m_Thread.SetPriority(priority); }
    // Integration budget in milliseconds for the current priority.
    int GetTimeSliceTimeout() const;
    static int GetTimeSliceTimeoutForPriority(int priority);

    // Finishes what the thread took, drops what is still pending (clean-up
    // only) and stops the thread; a later step restarts it.
    void Stop();

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    // The stack the loading thread was last started with.
    unsigned int GetThreadStackSize() const { return m_ThreadStackSize; }
    const Thread& GetThread() const { return m_Thread; }

    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

private:
    static void* LoadingThreadEntry(void* self);
    void Run();

    void LaunchLoadingThreadIfNeeded(bool dontLaunch);
    // Loading thread: moves the chosen operation to the integrate queue.
    PreloadManagerOperation* PrepareProcessingPreloadOperation();
    void ProcessSingleOperation();
    PreloadManagerOperation* PeekIntegrateQueue();
    void PopIntegrateQueue();

    Thread m_Thread;
    Semaphore* m_WorkSemaphore; // re-made by Stop, so its count returns to 0
    Semaphore m_IntegratedSemaphore;
    Mutex m_QueueMutex;
    dynamic_array<PreloadManagerOperation*> m_PendingQueue; // one reference each
    dynamic_array<PreloadManagerOperation*> m_IntegrateQueue; // in the order taken
    unsigned int m_ThreadStackSize;
};

// The one manager, made on first use.
PreloadManager& GetPreloadManager();
// Nothing when no manager exists.
void StopPreloadManager();
void ReleasePreloadManager();
