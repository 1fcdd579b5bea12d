#pragma once
// MultiThreadedTestFixture: runs one piece of test code on several engine
// threads at once. A test derives from it, supplies ThreadFunc(index) and
// optional hooks, and calls Run():
//
//     StressTestModeInit()   only when OZMAR_NATIVE_TESTS_STRESS_MODE begins with '1'
//     Before()               on the calling thread
//     ThreadFunc(0..n-1)     one worker thread each, all started before any is joined
//     After()                on the calling thread, once every worker has exited
//
// Whatever the workers share is the derived fixture's to synchronise.

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

class MultiThreadedTestFixture
{
public:
    // A temporary allocator size of 0 keeps the Thread default (64 KB); a
    // stack size of 0 is the system default; a negative start processor
    // means no preference.
    MultiThreadedTestFixture(size_t threadCount, int startProcessor, uint64_t tempAllocatorSize, uint64_t stackSize);
    virtual ~MultiThreadedTestFixture();

    virtual void StressTestModeInit() {}
    virtual void Before() {}
    virtual void ThreadFunc(unsigned long threadIndex) = 0;
    virtual void After() {}

    void Run();

    size_t GetThreadsCount() const { return m_Threads.size(); }
    // New idle threads at the end, surplus ones destroyed; not while running.
    void SetThreadCount(size_t count);

    static int GetStartProcessor() { return -1; }
    // The number of physical processors.
    static size_t GetSuggestedThreadsCount();

    // The processor value starts at the start processor and doubles from
    // worker to worker unless negative.
    void StartWorkerThreads();
    // Joins every worker in index order, without asking it to quit.
    void WaitForThreads();

    MultiThreadedTestFixture(const MultiThreadedTestFixture&) = delete;
    MultiThreadedTestFixture& operator=(const MultiThreadedTestFixture&) = delete;

private:
    struct StartRecord
    {
        MultiThreadedTestFixture* fixture;
        unsigned long threadIndex;
    };

    static void* ThreadFuncAdapter(void* userData);

    int m_StartProcessor;
    uint64_t m_TempAllocatorSize;
    uint64_t m_StackSize;
    dynamic_array<Thread> m_Threads; // kMemTest
};
