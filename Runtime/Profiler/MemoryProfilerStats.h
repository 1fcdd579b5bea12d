#pragma once
// The object and managed-heap figures of the profiler's memory statistics:
// live persistent and dynamic object counts, live objects per runtime type
// index, dynamic game objects and the managed allocations since the profiler
// last reset them. One instance, created at profiler start-up; the counts are atomic so
// that any thread may read them.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

class MemoryProfilerStats
{
public:
    explicit MemoryProfilerStats(const MemLabelId& label);

    void RegisterGCAllocation(size_t size);
    void ResetGCAllocations();
    uint32_t GetGCAllocationCount() const { return m_GCAllocationCount.load(std::memory_order_relaxed); }
    uint64_t GetGCAllocationBytes() const { return m_GCAllocationBytes.load(std::memory_order_relaxed); }

    int32_t GetPersistentObjectCount() const { return m_PersistentObjectCount.load(std::memory_order_relaxed); }
    int32_t GetDynamicObjectCount() const { return m_DynamicObjectCount.load(std::memory_order_relaxed); }
    int32_t GetDynamicGameObjectCount() const { return m_DynamicGameObjectCount.load(std::memory_order_relaxed); }

    // Registered objects, counted by runtime type index and by persistence.
    // Indices outside the type table count only in the totals.
    static const uint32_t kObjectTypeSlots = 1024;
    void RegisterObject(uint32_t runtimeTypeIndex, bool persistent);
    void UnregisterObject(uint32_t runtimeTypeIndex, bool persistent);
    void ChangeObjectPersistence(bool wasPersistent, bool isPersistent);
    int32_t GetObjectCountOfType(uint32_t runtimeTypeIndex) const
    {
        return runtimeTypeIndex < kObjectTypeSlots ? m_ObjectCountPerType[runtimeTypeIndex].load(std::memory_order_relaxed) : 0;
    }

    const MemLabelId& GetMemLabel() const { return m_Label; }

    MemoryProfilerStats(const MemoryProfilerStats&) = delete;
    MemoryProfilerStats& operator=(const MemoryProfilerStats&) = delete;

private:
    MemLabelId m_Label;
    std::atomic<int32_t> m_PersistentObjectCount;
    std::atomic<int32_t> m_DynamicObjectCount;
    std::atomic<int32_t> m_DynamicGameObjectCount;
    std::atomic<uint32_t> m_GCAllocationCount;
    std::atomic<uint64_t> m_GCAllocationBytes;
    std::atomic<int32_t> m_ObjectCountPerType[kObjectTypeSlots];
};

// Allocated under kMemProfiler as the allocation root "Profiling" /
// "MemoryProfiler", so that the statistics' own storage is charged to it.
void InitializeMemoryProfilerStats();
void CleanupMemoryProfilerStats();
// Null outside InitializeMemoryProfilerStats ... CleanupMemoryProfilerStats.
MemoryProfilerStats* GetMemoryProfilerStats();
