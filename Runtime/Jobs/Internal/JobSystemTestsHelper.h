#pragma once
// Test support of the job suites: a scope that runs a test on a main job
// queue with a chosen number of workers, and one that runs it with the job
// debugger off. Both are used from the main thread, outside any job.

#include "Runtime/Testing/ParametricTest.h"

class AutoJobSystemForTests
{
public:
    // Replaces the main queue by "Test Job" with that many workers.
    explicit AutoJobSystemForTests(int workerCount);
    // Puts back a main queue "Job" with the worker count from before.
    ~AutoJobSystemForTests();

    AutoJobSystemForTests(const AutoJobSystemForTests&) = delete;
    AutoJobSystemForTests& operator=(const AutoJobSystemForTests&) = delete;

private:
    int m_SavedWorkerCount;
};

// There is no job debugger in this player: its state always reads false.
class AutoJobDebuggerDisable
{
public:
    AutoJobDebuggerDisable();
    ~AutoJobDebuggerDisable();

    AutoJobDebuggerDisable(const AutoJobDebuggerDisable&) = delete;
    AutoJobDebuggerDisable& operator=(const AutoJobDebuggerDisable&) = delete;

private:
    bool m_WasEnabled;
};

bool GetJobDebuggerEnabled();

// 1 to 32, then 64.
void AllPossibleJobQueueWorkerThreadCounts(Testing::TestCaseEmitter<int>& emitter);
