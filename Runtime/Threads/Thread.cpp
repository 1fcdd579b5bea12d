#include "Runtime/Threads/Thread.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/ThreadHelper.h"

#include <inttypes.h>
#include <stdio.h>

ThreadId Thread::mainThreadId = CurrentThread::GetID();

Thread::Thread()
    : m_UserData(nullptr)
    , m_EntryPoint(nullptr)
    , m_Running(false)
    , m_ShouldQuit(false)
    , m_Priority(kNormalPriority)
    , m_TempAllocatorSize(64 * 1024)
    , m_Name(kMemThread)
{
}

Thread::~Thread() = default;

bool Thread::Run(EntryFunction entry, void* userData, unsigned int stackSize, int processor)
{
    m_ShouldQuit.store(false, std::memory_order_relaxed);
    m_UserData = userData;
    m_EntryPoint = entry;
    m_Running.store(true, std::memory_order_relaxed);
    return m_Thread.Create(this, stackSize, processor);
}

void Thread::SignalQuit()
{
    m_ShouldQuit.store(true, std::memory_order_seq_cst);
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();
    m_Thread.Join(this);
    m_Running.store(false, std::memory_order_release);
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (m_Priority == priority)
        return;
    m_Priority = priority;
    if (IsRunning())
        m_Thread.UpdatePriority(this);
}

void Thread::Sleep(double seconds)
{
    CurrentThread::SleepForSeconds(seconds);
}

void Thread::GetProfilerNames(const core::string& name, ThreadId handle, core::string& group, core::string& threadName)
{
    if (name.empty())
    {
        char text[32];
        snprintf(text, sizeof(text), "#%" PRIu64, static_cast<uint64_t>(handle));
        group.assign("Other Threads");
        threadName.assign(text);
        return;
    }
    const size_t dot = name.find('.');
    if (dot == core::string::npos)
    {
        group.assign("Other Threads");
        threadName.assign(name);
        return;
    }
    group.assign(name.c_str(), dot);
    threadName.assign(name.c_str() + dot + 1, name.size() - dot - 1);
}

void* Thread::RunThreadWrapper(void* self)
{
    Thread* thread = static_cast<Thread*>(self);

    thread->m_Thread.Enter(thread);
    // The thread's own temporary stack allocator.
    GetMemoryManager().ThreadInitialize(size_t(thread->m_TempAllocatorSize));
    ThreadHelper::SetThreadName(*thread);

    {
        core::string group(kMemTempAlloc);
        core::string threadName(kMemTempAlloc);
        GetProfilerNames(thread->m_Name, CurrentThread::GetID(), group, threadName);
        profiler_initialize_thread(group.c_str(), threadName.c_str(), nullptr, nullptr);
    }

    void* result = thread->m_EntryPoint(thread->m_UserData);

    // Release order: whoever sees the flag clear sees the entry function's writes.
    thread->m_Running.store(false, std::memory_order_seq_cst);

    profiler_cleanup_thread();
    GetMemoryManager().ThreadCleanup();
    thread->m_Thread.Exit(thread, result);
    return result;
}
