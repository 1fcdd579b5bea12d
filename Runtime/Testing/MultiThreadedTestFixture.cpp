#include "Runtime/Testing/MultiThreadedTestFixture.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/SystemInfo.h"

#include <stdlib.h>
#include <unistd.h>

MultiThreadedTestFixture::MultiThreadedTestFixture(size_t threadCount, int startProcessor, uint64_t tempAllocatorSize, uint64_t stackSize)
    : m_StartProcessor(startProcessor)
    , m_TempAllocatorSize(tempAllocatorSize)
    , m_StackSize(stackSize)
    , m_Threads(kMemTest)
{
    m_Threads.resize_initialized(threadCount);
}

MultiThreadedTestFixture::~MultiThreadedTestFixture() = default;

void MultiThreadedTestFixture::SetThreadCount(size_t count)
{
    m_Threads.resize_initialized(count);
}

size_t MultiThreadedTestFixture::GetSuggestedThreadsCount()
{
    return static_cast<size_t>(systeminfo::GetPhysicalProcessorCount());
}

void MultiThreadedTestFixture::Run()
{
    const char* stressMode = getenv("OZMAR_NATIVE_TESTS_STRESS_MODE");
    if (stressMode != nullptr && stressMode[0] == '1')
        StressTestModeInit();
    Before();
    StartWorkerThreads();
    WaitForThreads();
    After();
}

void MultiThreadedTestFixture::StartWorkerThreads()
{
    int processor = m_StartProcessor;
    for (size_t index = 0; index < m_Threads.size(); ++index)
    {
        Thread& thread = m_Threads[index];
        if (m_TempAllocatorSize != 0)
            thread.SetTempAllocatorSize(m_TempAllocatorSize);
        StartRecord* record = new (kMemThread, alignof(StartRecord), __FILE__, __LINE__) StartRecord{ this, static_cast<unsigned long>(index) };
        thread.Run(&ThreadFuncAdapter, record, static_cast<unsigned int>(m_StackSize), processor);
        if (processor >= 0)
            processor *= 2;
    }
}

void MultiThreadedTestFixture::WaitForThreads()
{
    for (size_t index = 0; index < m_Threads.size(); ++index)
        m_Threads[index].WaitForExit(false);
}

void* MultiThreadedTestFixture::ThreadFuncAdapter(void* userData)
{
    StartRecord* record = static_cast<StartRecord*>(userData);
    record->fixture->ThreadFunc(record->threadIndex);
    free_alloc_internal(record, kMemThread);
    return nullptr;
}
