#pragma once
// The Linux side of one Thread: creation with a start-up handshake, join and
// niceness. Affinity and thread exit do nothing on Linux.

#include "Runtime/Threads/CurrentThread.h"

#include <sys/types.h>

class PlatformSemaphore;
class Thread;

class PlatformThread
{
public:
    PlatformThread();

    // Starts the thread on Thread's start wrapper and returns once the new
    // thread has entered (recorded its kernel id and niceness); then applies
    // the priority when it is not the normal one. False when the system
    // refused (logged; the thread stays stopped).
    bool Create(Thread* thread, unsigned int stackSize, int processor);
    // On the new thread, from the start wrapper.
    void Enter(Thread* thread);
    void Exit(Thread* thread, void* result);
    void Join(Thread* thread);
    void UpdatePriority(Thread* thread) const;

    bool IsCreated() const { return m_Thread != 0; }
    // From the running thread's attributes; 0 when not created.
    size_t GetStackSize() const;
    static unsigned int GetMinimumStackSize();

    static ThreadId GetCurrentThreadID() { return pthread_self(); }
    static void Yield();

    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

private:
    // Written by Create on the controlling thread (0 when not started).
    pthread_t m_Thread;
    // Written by Enter on the new thread before it releases Create.
    int m_BaseNiceness; // niceness the thread started with
    int m_Affinity;
    pid_t m_Tid;
    // Lives on Create's stack while the thread starts; null otherwise.
    PlatformSemaphore* m_StartSignal;
};

// Internal to the platform threads, visible for their tests.
namespace PlatformThreadInternal
{
    // Sets the niceness of a kernel thread; 0 on success, else -1 with errno.
    typedef int (*SetNicenessFunction)(pid_t tid, int niceness);
    // Replaces the setter (null restores the system's) and returns the one
    // it replaces. Lets a test play a system that refuses the change.
    SetNicenessFunction SetNicenessFunctionForTests(SetNicenessFunction function);
}
