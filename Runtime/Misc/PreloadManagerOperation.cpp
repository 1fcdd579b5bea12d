#include "Runtime/Misc/PreloadManagerOperation.h"

PreloadManagerOperation::PreloadManagerOperation(MemLabelId label)
    : AsyncOperation(label)
    , m_Status(kPreloadQueued)
    , m_PerformStartTicks(0)
    , m_PerformTicks(0)
    , m_TimeSlicedTicks(0)
    , m_Priority(0)
    , m_Progress(0.0f)
{
}

void PreloadManagerOperation::SetFinalTiming(float performMs, float integrateMainThreadMs, float timeSlicedMs, float totalMs)
{
    (void)performMs;
    (void)integrateMainThreadMs;
    (void)timeSlicedMs;
    (void)totalMs;
}

bool PreloadManagerOperation::IntegrateTimeSliced(int budgetMs)
{
    (void)budgetMs;
    return true;
}

void PreloadManagerOperation::SetStatus(PreloadStatus status)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_Status.store(status, std::memory_order_seq_cst);
}
