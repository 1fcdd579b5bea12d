#pragma once
// profiling::Recorder: sums, for one marker, the time between begin and end
// events and the number of samples, frame by frame, and keeps the totals of
// the last finished frame for readers. It listens through the marker's
// callback chain, so it works without a recording profiler.

#include "Runtime/Profiler/Marker.h"

#include <stdint.h>
#include <atomic>

namespace profiling
{
    class ProfilerManager;

    class Recorder
    {
    public:
        // Disabled, one reference, not attached to the marker yet.
        explicit Recorder(Marker* marker);

        // Event type 0 opens a sample, 1 closes one when one is open; other
        // types are ignored. Works whether enabled or not.
        void Record(uint64_t ticks, uint16_t eventType);
        // Finishes the frame at ticks: samples still open are cut there and
        // count in both frames.
        void NewFrame(uint64_t ticks);

        // Disabling finishes the frame now and clears the frame in progress.
        void SetEnabled(bool enabled);
        bool IsEnabled() const { return m_Enabled.load(std::memory_order_relaxed); }
        // Clears the frame in progress; the last finished frame stays.
        void Reset();

        // Of the last finished frame; 0 nanoseconds when its sum is negative.
        uint64_t GetElapsedNanoseconds() const;
        uint64_t GetSampleBlockCount() const;

        // Only samples of the calling thread count from now on, or again
        // those of every thread.
        void FilterToCurrentThread();
        void CollectFromAllThreads();

        Marker* GetMarker() const { return m_Marker; }
        uint64_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

        // The marker callback: records with the current ticks when enabled
        // and the thread filter lets the calling thread through.
        static void SampleCallback(const Marker* marker, uint16_t eventType, uint16_t dataCount, const ProfilerMarkerData* data, void* userData);

        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;

    private:
        friend class ProfilerManager;

        // Short critical sections on the sampling path; a spin is cheaper
        // than a mutex here.
        class SpinLock
        {
        public:
            void Lock()
            {
                while (m_Flag.test_and_set(std::memory_order_acquire))
                {
                }
            }
            void Unlock() { m_Flag.clear(std::memory_order_release); }

        private:
            std::atomic_flag m_Flag = ATOMIC_FLAG_INIT;
        };

        void FinishFrame(uint64_t ticks);

        MarkerCallbackRecord m_CallbackRecord; // linked into the marker's chain by the manager
        std::atomic<bool> m_Enabled;
        std::atomic<uint64_t> m_ThreadFilter; // 0: every thread

        // The frame in progress.
        SpinLock m_FrameLock;
        int64_t m_AccumulatedTicks; // begins subtract their time, ends add theirs
        uint64_t m_SampleCount;
        uint64_t m_OpenSamples;

        // The last finished frame.
        mutable SpinLock m_LastFrameLock;
        int64_t m_LastElapsedTicks;
        uint64_t m_LastSampleCount;

        Marker* m_Marker;
        std::atomic<uint64_t> m_RefCount; // changed under the manager's recorder lock
    };
}
