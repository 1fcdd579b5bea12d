#include "Runtime/Profiler/MemoryProfilerStats.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Profiler/MemoryProfiler.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <thread>
#include <vector>

// The object figures wait for the object registry; what exists without it
// is the instance, its allocation root and the managed allocation figures.
UNIT_TEST_SUITE(MemoryProfilerStats)
{
    TEST(GCAllocations_CountAndBytesAddUp_ResetClearsBoth)
    {
        MemoryProfilerStats stats(kMemProfiler);
        for (int i = 0; i < 3; ++i)
            stats.RegisterGCAllocation(10);
        CHECK_EQUAL(3u, stats.GetGCAllocationCount());
        CHECK_EQUAL(uint64_t(30), stats.GetGCAllocationBytes());

        stats.ResetGCAllocations();
        CHECK_EQUAL(0u, stats.GetGCAllocationCount());
        CHECK_EQUAL(uint64_t(0), stats.GetGCAllocationBytes());
    }

    TEST(GCAllocations_FromSeveralThreadsAtOnce_NoneIsLost)
    {
        MemoryProfilerStats stats(kMemProfiler);
        const int kThreads = 4;
        const int kPerThread = 10000;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&stats, t] {
                for (int i = 0; i < kPerThread; ++i)
                    stats.RegisterGCAllocation(size_t(t + 1));
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        CHECK_EQUAL(uint32_t(kThreads * kPerThread), stats.GetGCAllocationCount());
        CHECK_EQUAL(uint64_t(kPerThread) * (1 + 2 + 3 + 4), stats.GetGCAllocationBytes());
    }

    TEST(NewInstance_HasNoObjectsCounted)
    {
        MemoryProfilerStats stats(kMemProfiler);
        CHECK_EQUAL(0, stats.GetPersistentObjectCount());
        CHECK_EQUAL(0, stats.GetDynamicObjectCount());
        CHECK_EQUAL(0, stats.GetDynamicGameObjectCount());
    }

    TEST(StartUpInstance_IsItsOwnAllocationRootInProfilingArea)
    {
        MemoryProfilerStats* stats = GetMemoryProfilerStats();
        CHECK(stats != nullptr);
        if (stats == nullptr || MemoryProfiler::s_MemoryProfiler == nullptr)
            return;
        const AllocationRootWithSalt root = get_root_reference(stats, kMemProfiler);
        CHECK(root.m_RootReferenceIndex == stats->GetMemLabel().m_RootReference.m_RootReferenceIndex);
        AllocationRootReference* record = MemoryProfiler::s_MemoryProfiler->LookupRootReference(root);
        CHECK(record != nullptr);
        if (record == nullptr)
            return;
        CHECK_EQUAL("Profiling", record->m_AreaName);
        CHECK_EQUAL("MemoryProfiler", record->m_ObjectName.c_str());
    }
}
