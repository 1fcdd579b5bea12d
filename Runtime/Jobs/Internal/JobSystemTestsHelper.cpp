#include "Runtime/Jobs/Internal/JobSystemTestsHelper.h"

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"

AutoJobSystemForTests::AutoJobSystemForTests(int workerCount)
    : m_SavedWorkerCount(JobSystem::GetJobQueueThreadCount())
{
    DestroyJobQueue();
    CreateJobQueue("Test Job", "Worker", workerCount);
    CHECK_EQUAL(workerCount, JobSystem::GetJobQueueThreadCount());
}

AutoJobSystemForTests::~AutoJobSystemForTests()
{
    DestroyJobQueue();
    CreateJobQueue("Job", "Worker", m_SavedWorkerCount);
}

bool GetJobDebuggerEnabled()
{
    return false;
}

AutoJobDebuggerDisable::AutoJobDebuggerDisable()
    : m_WasEnabled(false)
{
}

AutoJobDebuggerDisable::~AutoJobDebuggerDisable()
{
    CHECK_EQUAL(m_WasEnabled, GetJobDebuggerEnabled());
}

void AllPossibleJobQueueWorkerThreadCounts(Testing::TestCaseEmitter<int>& emitter)
{
    for (int count = 1; count <= 32; ++count)
        emitter.WithValues(count);
    emitter.WithValues(64);
}
