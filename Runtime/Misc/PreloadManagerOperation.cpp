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
    // A sequentially consistent exchange is the full barrier the reader on
    // the other thread relies on, in a form the thread sanitizer can follow
    // (it does not model stand-alone fences).
    m_Status.exchange(status, std::memory_order_seq_cst);
}
