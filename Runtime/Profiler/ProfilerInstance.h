#pragma once
// profiling::Profiler, the profiler instance: the threads registered with it,
// their frame callbacks and the listeners told about new threads. It records
// nothing (no sample streams yet), so it is never the active profiler. The
// player does not create one yet; every entry point works without it.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <atomic>

namespace profiling
{
    // A registered thread as listeners see it; the layout is the plug-in
    // interface's thread descriptor. The texts live while the thread is registered.
    struct ProfilerThreadDesc
    {
        uint64_t threadId;
        const char* groupName;
        const char* name;
    };

    typedef void (*ProfilerNewThreadCallback)(const ProfilerThreadDesc* thread, void* userData);

    class Profiler
    {
    public:
        explicit Profiler(const MemLabelId& label);
        ~Profiler();

        // The engine's profiler; null while there is none.
        static std::atomic<Profiler*> s_ProfilerInstance;

        // Registers the calling thread, or renames it (a null name keeps the
        // one it has), reports it to the new-thread callbacks and returns its id.
        uint64_t InitializeThread(const char* groupName, const char* threadName, ProfilerThreadFrameCallback frameCallback, void* userData);
        // Unregisters the calling thread; nothing when it is not registered.
        void CleanupThread();
        // The calling thread's id, 0 when it is not registered.
        uint64_t GetCurrentThreadID() const;

        // Advances the frame index and calls every thread's frame callback with it.
        void StartNewFrame();
        // Called on a non-main thread that begins the frame on its own.
        void StartNewFrameSeparateThread(uint32_t frameIndex);
        uint32_t GetFrameIndex() const { return m_FrameIndex.load(std::memory_order_relaxed); }

        // The new pair is called at once for every registered thread, then
        // for each thread registered later. Without a profiler both do nothing.
        static void RegisterNewThreadCallback(ProfilerNewThreadCallback callback, void* userData);
        static void UnregisterNewThreadCallback(ProfilerNewThreadCallback callback, void* userData);

        // A thread the engine did not start (a plug-in's, the scripting
        // runtime's) registers or renames itself; only such a thread is
        // unregistered by CleanupUserThread.
        static void InitializeUserThread(const char* groupName, const char* threadName);
        static void CleanupUserThread();

        Profiler(const Profiler&) = delete;
        Profiler& operator=(const Profiler&) = delete;

    private:
        struct ThreadRecord;
        struct NewThreadCallbackEntry
        {
            ProfilerNewThreadCallback callback;
            void* userData;
        };

        uint64_t RegisterCallingThread(const char* groupName, const char* threadName, ProfilerThreadFrameCallback frameCallback,
            void* userData, bool userThread);
        void UnregisterCallingThread(bool onlyUserThread);
        size_t FindCallingThreadLocked() const;
        void ReportLocked(const ThreadRecord& record) const;

        MemLabelId m_Label;
        std::atomic<uint32_t> m_FrameIndex;

        // Held while callbacks run; recursive so that they may register.
        mutable Mutex m_ThreadsMutex;
        dynamic_array<ThreadRecord*> m_Threads;
        dynamic_array<NewThreadCallbackEntry> m_NewThreadCallbacks;
    };
}
