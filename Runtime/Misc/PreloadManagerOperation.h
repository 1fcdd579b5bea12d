#pragma once
// PreloadManagerOperation: an operation the preload manager runs. Perform
// runs on the loading thread; IntegrateTimeSliced, IntegrateMainThread,
// SetFinalTiming and completion on the main thread. Status and progress are
// written by one thread and read by the other without a lock: the status
// with a full fence, the progress as a plain aligned float that loads write
// through a pointer (a reader may see a slightly older value).

#include "Runtime/Misc/AsyncOperation.h"

#include <stdint.h>
#include <atomic>

class PreloadManagerOperation : public AsyncOperation
{
public:
    enum PreloadStatus : int32_t
    {
        kPreloadQueued = 0,
        kPreloadPerformed = 1,
        kPreloadDone = 2,
    };

    explicit PreloadManagerOperation(MemLabelId label);

    bool IsDone() const override { return GetStatus() == kPreloadDone; }
    float GetProgress() const override { return m_Progress; }
    int GetPriority() const override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // Milliseconds: Perform, IntegrateMainThread, the time-sliced total, and
    // the whole from the start of Perform to completion.
    virtual void SetFinalTiming(float performMs, float integrateMainThreadMs, float timeSlicedMs, float totalMs);
    virtual void Perform() = 0;
    // False while there is more to integrate in later slices.
    virtual bool IntegrateTimeSliced(int budgetMs);
    virtual void IntegrateMainThread() {}
    // True asks the manager to finish everything in the next frame.
    virtual bool MustCompleteNextFrame() { return false; }
    // False stops the loading thread after Perform until this operation was
    // integrated.
    virtual bool GetAllowParallelExecution() { return true; }
    virtual const char* GetDebugName() { return ""; }

    PreloadStatus GetStatus() const { return PreloadStatus(m_Status.load(std::memory_order_seq_cst)); }
    void SetStatus(PreloadStatus status);

    void SetProgress(float progress) { m_Progress = progress; }
    // Where loads report how far they got.
    float* GetProgressPointer() { return &m_Progress; }

    // High-precision ticks, kept by the preload manager.
    uint64_t GetPerformStartTicks() const { return m_PerformStartTicks; }
    void SetPerformStartTicks(uint64_t ticks) { m_PerformStartTicks = ticks; }
    uint64_t GetPerformTicks() const { return m_PerformTicks; }
    void SetPerformTicks(uint64_t ticks) { m_PerformTicks = ticks; }
    uint64_t GetTimeSlicedTicks() const { return m_TimeSlicedTicks; }
    void AddTimeSlicedTicks(uint64_t ticks) { m_TimeSlicedTicks += ticks; }

private:
    std::atomic<int32_t> m_Status;
    uint64_t m_PerformStartTicks; // loading thread, read by the main thread after the status fence
    uint64_t m_PerformTicks;
    uint64_t m_TimeSlicedTicks; // main thread
    std::atomic<int32_t> m_Priority;
    float m_Progress;
};
