#include "Runtime/Profiler/MemoryProfilerStats.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    MemoryProfilerStats* gMemoryProfilerStats = nullptr;

    void InitializeMemoryProfilerStatsAtRuntime(void*)
    {
        InitializeMemoryProfilerStats();
    }

    void CleanupMemoryProfilerStatsAtRuntime(void*)
    {
        CleanupMemoryProfilerStats();
    }

    // Right after the profiler itself.
    RegisterRuntimeInitializeAndCleanup gMemoryProfilerStatsInitialization(&InitializeMemoryProfilerStatsAtRuntime,
        &CleanupMemoryProfilerStatsAtRuntime, -9999);
}

MemoryProfilerStats::MemoryProfilerStats(const MemLabelId& label)
    : m_Label(label)
    , m_PersistentObjectCount(0)
    , m_DynamicObjectCount(0)
    , m_DynamicGameObjectCount(0)
    , m_GCAllocationCount(0)
    , m_GCAllocationBytes(0)
{
    for (uint32_t i = 0; i < kObjectTypeSlots; ++i)
        m_ObjectCountPerType[i].store(0, std::memory_order_relaxed);
}

void MemoryProfilerStats::RegisterObject(uint32_t runtimeTypeIndex, bool persistent)
{
    if (runtimeTypeIndex < kObjectTypeSlots)
        m_ObjectCountPerType[runtimeTypeIndex].fetch_add(1, std::memory_order_relaxed);
    (persistent ? m_PersistentObjectCount : m_DynamicObjectCount).fetch_add(1, std::memory_order_relaxed);
}

void MemoryProfilerStats::UnregisterObject(uint32_t runtimeTypeIndex, bool persistent)
{
    if (runtimeTypeIndex < kObjectTypeSlots)
        m_ObjectCountPerType[runtimeTypeIndex].fetch_sub(1, std::memory_order_relaxed);
    (persistent ? m_PersistentObjectCount : m_DynamicObjectCount).fetch_sub(1, std::memory_order_relaxed);
}

void MemoryProfilerStats::ChangeObjectPersistence(bool wasPersistent, bool isPersistent)
{
    if (wasPersistent == isPersistent)
        return;
    (wasPersistent ? m_PersistentObjectCount : m_DynamicObjectCount).fetch_sub(1, std::memory_order_relaxed);
    (isPersistent ? m_PersistentObjectCount : m_DynamicObjectCount).fetch_add(1, std::memory_order_relaxed);
}

void MemoryProfilerStats::RegisterGCAllocation(size_t size)
{
    m_GCAllocationCount.fetch_add(1, std::memory_order_relaxed);
    m_GCAllocationBytes.fetch_add(uint64_t(size), std::memory_order_relaxed);
}

void MemoryProfilerStats::ResetGCAllocations()
{
    // Each figure by its own exchange loop: allocations counted meanwhile
    // land either before or after the reset, never half.
    uint32_t count = m_GCAllocationCount.load(std::memory_order_relaxed);
    while (!m_GCAllocationCount.compare_exchange_weak(count, 0, std::memory_order_relaxed))
    {
    }
    uint64_t bytes = m_GCAllocationBytes.load(std::memory_order_relaxed);
    while (!m_GCAllocationBytes.compare_exchange_weak(bytes, 0, std::memory_order_relaxed))
    {
    }
}

void InitializeMemoryProfilerStats()
{
    if (gMemoryProfilerStats != nullptr)
        return;
    NewWithLabelConstructor<MemoryProfilerStats> memory(kMemProfiler, alignof(MemoryProfilerStats), "Profiling", "MemoryProfiler", __FILE__, __LINE__);
    MemoryProfilerStats* stats = new (memory.GetMemory()) MemoryProfilerStats(memory.GetLabel());
    if (memory.HasPushedRoot())
        pop_allocation_root();
    gMemoryProfilerStats = stats;
}

void CleanupMemoryProfilerStats()
{
    delete_internal(gMemoryProfilerStats, kMemProfiler);
    gMemoryProfilerStats = nullptr;
}

MemoryProfilerStats* GetMemoryProfilerStats()
{
    return gMemoryProfilerStats;
}
