#include "Runtime/Jobs/ThreadJobIndex.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

#include <signal.h>
#include <string>

namespace
{
    struct IndexRecord
    {
        uint32_t value;
        uint32_t afterFree;
    };

    void* TakeAndGiveBack(void* userData)
    {
        IndexRecord* record = static_cast<IndexRecord*>(userData);
        record->value = ThreadJobIndex::AllocActiveJobIndex(0x20000000);
        ThreadJobIndex::FreeActiveJobIndex();
        record->afterFree = ThreadJobIndex::gActiveJobIndex;
        return nullptr;
    }

    // In a child process: every call takes one more index from the pool.
    void ExhaustJobIndices(void*)
    {
        // The message goes to the console, not to the test reporter.
        SetLogEntryHandler(nullptr);
        for (uint32_t i = 0; i <= ThreadJobIndex::kMaxJobIndices; ++i)
            ThreadJobIndex::AllocActiveJobIndex(0);
    }

    struct HoldingThreads
    {
        static const int kThreads = 8;
        Thread threads[kThreads];
        uint32_t values[kThreads] = {};
        uint32_t afterFree[kThreads] = {};
        int holding = 0;
        Semaphore release;
    };

    struct HoldingThreadArgument
    {
        HoldingThreads* shared;
        int index;
    };

    void* TakeHoldAndGiveBack(void* userData)
    {
        HoldingThreadArgument* argument = static_cast<HoldingThreadArgument*>(userData);
        argument->shared->values[argument->index] = ThreadJobIndex::AllocActiveJobIndex(0);
        __atomic_add_fetch(&argument->shared->holding, 1, __ATOMIC_SEQ_CST);
        argument->shared->release.WaitForSignal();
        ThreadJobIndex::FreeActiveJobIndex();
        argument->shared->afterFree[argument->index] = ThreadJobIndex::gActiveJobIndex;
        return nullptr;
    }
}

UNIT_TEST_SUITE(ThreadJobIndex)
{
    TEST(ThreadValue_HoldsIndexHeldBitAndFlags_AndIsClearedOnFree)
    {
        IndexRecord record = {};
        Thread thread;
        thread.Run(TakeAndGiveBack, &record);
        thread.WaitForExit(false);
        CHECK((record.value & ThreadJobIndex::kIndexHeldBit) != 0);
        CHECK((record.value & 0x20000000u) != 0);
        CHECK((record.value & ThreadJobIndex::kIndexMask) < ThreadJobIndex::kMaxJobIndices);
        CHECK_EQUAL(0u, record.afterFree);
    }

    // A second free of the same index must not put it in the pool twice.
    TEST(ThreadsHoldingIndicesAtOnce_HoldDistinctOnes_EvenAfterADoubleFree)
    {
        Thread doubleFree;
        doubleFree.Run(
            [](void*) -> void* {
                ThreadJobIndex::AllocActiveJobIndex(0);
                ThreadJobIndex::FreeActiveJobIndex();
                ThreadJobIndex::FreeActiveJobIndex();
                return nullptr;
            },
            nullptr);
        doubleFree.WaitForExit(false);

        HoldingThreads shared;
        HoldingThreadArgument arguments[HoldingThreads::kThreads];
        for (int i = 0; i < HoldingThreads::kThreads; ++i)
        {
            arguments[i] = HoldingThreadArgument{ &shared, i };
            shared.threads[i].Run(TakeHoldAndGiveBack, &arguments[i]);
        }
        while (__atomic_load_n(&shared.holding, __ATOMIC_SEQ_CST) < HoldingThreads::kThreads)
            CurrentThread::Yield();
        for (int i = 0; i < HoldingThreads::kThreads; ++i)
            shared.release.Signal();
        for (int i = 0; i < HoldingThreads::kThreads; ++i)
            shared.threads[i].WaitForExit(false);
        for (int i = 0; i < HoldingThreads::kThreads; ++i)
        {
            CHECK((shared.values[i] & ThreadJobIndex::kIndexHeldBit) != 0);
            CHECK_EQUAL(0u, shared.afterFree[i]);
            for (int j = i + 1; j < HoldingThreads::kThreads; ++j)
                CHECK((shared.values[i] & ThreadJobIndex::kIndexMask) != (shared.values[j] & ThreadJobIndex::kIndexMask));
        }
    }

    TEST(MoreThreadsThanIndices_StopsWithAFatalMessage)
    {
        const ChildProcessResult child = RunInChildProcess(ExhaustJobIndices, nullptr);
        CHECK(child.signaled);
        CHECK(child.output.find("all 128 job indices are in use") != std::string::npos);
    }
}
