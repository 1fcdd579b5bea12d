#include "Runtime/Profiler/Recorder.h"

#include "Runtime/Profiler/TimeHelper.h"

#include <pthread.h>

namespace profiling
{
    namespace
    {
        uint64_t CallingThreadFilterValue()
        {
            return uint64_t(pthread_self());
        }
    }

    Recorder::Recorder(Marker* marker)
        : m_CallbackRecord(&Recorder::SampleCallback, this)
        , m_Enabled(false)
        , m_ThreadFilter(0)
        , m_AccumulatedTicks(0)
        , m_SampleCount(0)
        , m_OpenSamples(0)
        , m_LastElapsedTicks(0)
        , m_LastSampleCount(0)
        , m_Marker(marker)
        , m_RefCount(1)
    {
    }

    void Recorder::Record(uint64_t ticks, uint16_t eventType)
    {
        m_FrameLock.Lock();
        if (eventType == kProfilerMarkerEventBegin)
        {
            ++m_SampleCount;
            m_AccumulatedTicks -= int64_t(ticks);
            ++m_OpenSamples;
        }
        else if (eventType == kProfilerMarkerEventEnd && m_OpenSamples != 0)
        {
            m_AccumulatedTicks += int64_t(ticks);
            --m_OpenSamples;
        }
        m_FrameLock.Unlock();
    }

    void Recorder::FinishFrame(uint64_t ticks)
    {
        m_FrameLock.Lock();
        const int64_t openTicks = int64_t(m_OpenSamples) * int64_t(ticks);
        const int64_t elapsed = m_AccumulatedTicks + openTicks;
        const uint64_t count = m_SampleCount;
        m_AccumulatedTicks = -openTicks;
        m_SampleCount = m_OpenSamples;
        m_FrameLock.Unlock();

        m_LastFrameLock.Lock();
        m_LastElapsedTicks = elapsed;
        m_LastSampleCount = count;
        m_LastFrameLock.Unlock();
    }

    void Recorder::NewFrame(uint64_t ticks)
    {
        FinishFrame(ticks);
    }

    void Recorder::SetEnabled(bool enabled)
    {
        if (m_Enabled.exchange(enabled, std::memory_order_relaxed) == enabled)
            return;
        if (!enabled)
        {
            FinishFrame(GetProfilerTime());
            Reset();
        }
    }

    void Recorder::Reset()
    {
        m_FrameLock.Lock();
        m_AccumulatedTicks = 0;
        m_SampleCount = 0;
        m_OpenSamples = 0;
        m_FrameLock.Unlock();
    }

    uint64_t Recorder::GetElapsedNanoseconds() const
    {
        m_LastFrameLock.Lock();
        const int64_t elapsed = m_LastElapsedTicks;
        m_LastFrameLock.Unlock();
        return elapsed > 0 ? TimeToNanoseconds(uint64_t(elapsed)) : 0;
    }

    uint64_t Recorder::GetSampleBlockCount() const
    {
        m_LastFrameLock.Lock();
        const uint64_t count = m_LastSampleCount;
        m_LastFrameLock.Unlock();
        return count;
    }

    void Recorder::FilterToCurrentThread()
    {
        m_ThreadFilter.store(CallingThreadFilterValue(), std::memory_order_relaxed);
    }

    void Recorder::CollectFromAllThreads()
    {
        m_ThreadFilter.store(0, std::memory_order_relaxed);
    }

    void Recorder::SampleCallback(const Marker*, uint16_t eventType, uint16_t, const ProfilerMarkerData*, void* userData)
    {
        Recorder* recorder = static_cast<Recorder*>(userData);
        if (!recorder->IsEnabled())
            return;
        const uint64_t filter = recorder->m_ThreadFilter.load(std::memory_order_relaxed);
        if (filter != 0 && filter != CallingThreadFilterValue())
            return;
        recorder->Record(GetProfilerTime(), eventType);
    }
}
