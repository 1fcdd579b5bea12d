#include "Runtime/Threads/Posix/PlatformThread.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Posix/PlatformSemaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadHelper.h"

#include <atomic>
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    const int kLowestNiceness = 19;

    int SystemSetNiceness(pid_t tid, int niceness)
    {
        return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), niceness);
    }

    std::atomic<PlatformThreadInternal::SetNicenessFunction> gSetNiceness{ &SystemSetNiceness };

    int TargetNiceness(ThreadPriority priority, int defaultNiceness)
    {
        if (priority <= kBelowNormalPriority)
            return defaultNiceness > 18 ? defaultNiceness + 1 : kLowestNiceness;
        return defaultNiceness;
    }
}

PlatformThread::PlatformThread()
    : m_Thread(0)
    , m_BaseNiceness(0)
    , m_Affinity(0)
    , m_Tid(0)
    , m_StartSignal(nullptr)
{
}

bool PlatformThread::Create(Thread* thread, unsigned int stackSize, int processor)
{
    m_BaseNiceness = 0;
    m_Affinity = processor;

    PlatformSemaphore startup;
    startup.Create();
    m_Tid = 0;
    m_StartSignal = &startup;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    const int error = pthread_create(&m_Thread, &attributes, &Thread::RunThreadWrapper, thread);
    pthread_attr_destroy(&attributes);

    if (error == 0)
    {
        startup.WaitForSignal();
        if (thread->GetPriority() != kNormalPriority)
            UpdatePriority(thread);
    }
    else
    {
        // Nothing will enter: report and leave the thread stopped.
        m_Thread = 0;
        thread->m_Running.store(false, std::memory_order_seq_cst);
        char message[160];
        snprintf(message, sizeof(message), "Failed to create thread '%s' (%s)", thread->GetName().c_str(), strerror(error));
        DebugStringToFile(message, __FILE__, __LINE__, error, kError);
    }

    m_StartSignal = nullptr;
    startup.Destroy();
    return error == 0;
}

size_t PlatformThread::GetStackSize() const
{
    if (m_Thread == 0)
        return 0;
    pthread_attr_t attributes;
    if (pthread_getattr_np(m_Thread, &attributes) != 0)
        return 0;
    size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

unsigned int PlatformThread::GetMinimumStackSize()
{
    const long minimum = sysconf(_SC_THREAD_STACK_MIN);
    return minimum > 0 ? static_cast<unsigned int>(minimum) : static_cast<unsigned int>(PTHREAD_STACK_MIN);
}

void PlatformThread::Enter(Thread* thread)
{
    m_Tid = static_cast<pid_t>(syscall(SYS_gettid));
    errno = 0;
    m_BaseNiceness = getpriority(PRIO_PROCESS, static_cast<id_t>(m_Tid));
    ThreadHelper::SetThreadAffinity(*thread, m_Affinity);
    m_StartSignal->Signal();
}

void PlatformThread::Exit(Thread* thread, void* result)
{
    (void)thread;
    (void)result;
}

void PlatformThread::Join(Thread* thread)
{
    const bool joinsItself = m_Thread != 0 && pthread_equal(pthread_self(), m_Thread);
    if (joinsItself)
    {
        char message[256];
        snprintf(message, sizeof(message), "***Thread '%s' tried to join itself!***", thread->GetName().c_str());
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }
    if (m_Thread == 0)
        return;
    // A thread cannot join itself: the join's answer is known, and asking the
    // system for it would leave the handle half consumed for some tools.
    const int error = joinsItself ? EDEADLK : pthread_join(m_Thread, nullptr);
    if (error != 0)
    {
        char message[64];
        snprintf(message, sizeof(message), "Error joining threads: %d", error);
        DebugStringToFile(message, __FILE__, __LINE__, error, kError);
        // Nobody can join it any more once the handle is dropped: let the
        // system reclaim the thread when it ends.
        if (joinsItself)
            pthread_detach(m_Thread);
    }
    m_Thread = 0;
}

void PlatformThread::UpdatePriority(Thread* thread) const
{
    const int target = TargetNiceness(thread->GetPriority(), m_BaseNiceness);
    const int lowTarget = TargetNiceness(kLowPriority, m_BaseNiceness);
    errno = 0;
    gSetNiceness.load(std::memory_order_relaxed)(m_Tid, target);
    errno = 0;
    const int actual = getpriority(PRIO_PROCESS, static_cast<id_t>(m_Tid));
    if (actual == target)
        return;
    // The system refused the change: record what the thread really runs at.
    if (actual == m_BaseNiceness)
        thread->m_Priority = kNormalPriority;
    else if (actual == lowTarget)
        thread->m_Priority = kLowPriority;
    else
    {
        char message[160];
        snprintf(message, sizeof(message),
            "Unrecognized thread niceness after calling setpriority. Target niceness is %d and actual niceness is %d", target, actual);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }
}

void PlatformThread::Yield()
{
    sched_yield();
}

namespace PlatformThreadInternal
{
    SetNicenessFunction SetNicenessFunctionForTests(SetNicenessFunction function)
    {
        return gSetNiceness.exchange(function != nullptr ? function : &SystemSetNiceness);
    }
}
