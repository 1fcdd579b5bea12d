#pragma once
// Thread: one long-lived engine thread (job workers, the render thread,
// loaders, the profiler dispatcher, socket readers and writers). Starting it
// also registers it with the profiler under the group and name taken from
// the thread's name ("Loading.AsyncRead": group "Loading", name "AsyncRead").
// A Thread is owned by one controlling thread, the one that calls Run,
// SetPriority and WaitForExit; the two flags may be read from anywhere.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Posix/PlatformThread.h"

#include <stdint.h>
#include <atomic>

// 0 and 1 both lower the system priority; 2 and above run at the priority
// the thread started with.
enum ThreadPriority : int32_t
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    // Not running, normal priority, a 64 KB temporary allocator, no name.
    Thread();
    // Frees the name and the platform record; does not join the thread.
    ~Thread();

    // Starts entry(userData) on a new thread: stack size 0 is the system's
    // default, processor -1 any. Returns once the thread has started; false
    // (with the error logged) when the system refused to create it.
    bool Run(EntryFunction entry, void* userData, unsigned int stackSize = 0, int processor = -1);
    // Sets the quit flag (with a full fence); the entry function polls it.
    void SignalQuit();
    bool IsQuitSignaled() const { return m_ShouldQuit.load(std::memory_order_acquire); }
    // Cleared when the entry function returns: a thread that sees it clear
    // also sees everything the entry function wrote.
    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    // Signals quit first only when running and asked to; then joins (nothing
    // when never started) and clears the running flag.
    void WaitForExit(bool signalQuit = true);

    // Applied at once when running, else after the next start.
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    // Set before Run: "Group.Name", a name without a dot (group "Other
    // Threads") or empty.
    void SetName(const char* name) { m_Name.assign(name); }
    const core::string& GetName() const { return m_Name; }

    // Block size of the thread's temporary stack allocator; set before Run.
    void SetTempAllocatorSize(uint64_t size) { m_TempAllocatorSize = size; }
    uint64_t GetTempAllocatorSize() const { return m_TempAllocatorSize; }

    // The stack the running thread really got; 0 when not running.
    size_t GetStackSize() const { return m_Thread.GetStackSize(); }
    // Smaller stack sizes are not accepted by the system.
    static unsigned int GetMinimumStackSize() { return PlatformThread::GetMinimumStackSize(); }

    static void Sleep(double seconds);
    // One processor pause, for spin loops.
    static void YieldProcessor() { __builtin_ia32_pause(); }

    // Recorded at static initialisation and again at run-time start-up.
    static ThreadId mainThreadId;

    // The profiler group and thread name of an engine thread name; handle
    // names an unnamed thread ("#" and the decimal handle).
    static void GetProfilerNames(const core::string& name, ThreadId handle, core::string& group, core::string& threadName);

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

private:
    friend class PlatformThread;

    // Runs on the new thread: thread set-up, profiler registration, the
    // entry function, then the tear-down in reverse.
    static void* RunThreadWrapper(void* self);

    PlatformThread m_Thread;
    void* m_UserData;
    EntryFunction m_EntryPoint;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_ShouldQuit;
    ThreadPriority m_Priority;
    uint64_t m_TempAllocatorSize;
    core::string m_Name; // kMemThread
};
