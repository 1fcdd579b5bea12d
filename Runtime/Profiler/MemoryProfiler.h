#pragma once
// Attributes native memory to allocation roots: named owners such as one
// asset or one manager. A root is an index into a registry of records plus a
// salt, so that a reference to a released and reused record is seen to be
// stale. Each thread has a stack of current roots; an allocation whose label
// names no root belongs to the top one (regular labels only).

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Threads/ThreadSpecificValue.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_block_array.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>
#include <utility>

struct ProfilerAllocationHeader;

// One record of the root registry; lives at a fixed address once made.
struct AllocationRootReference
{
    std::atomic<int32_t> m_ReferenceCount; // allocations attributed to the root
    std::atomic<uint64_t> m_AccumulatedSize; // their bytes
    const char* m_AreaName; // not copied
    core::string m_ObjectName;
    int32_t m_Salt; // raised each time the record is released
    uint32_t m_Index;
    int32_t m_NextFree; // -1 at the end of the free list

    explicit AllocationRootReference(uint32_t index);

    void AddReference(ProfilerAllocationHeader* header, size_t size);
    void RemoveReference(ProfilerAllocationHeader* header, size_t size);
    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    void SetObjectName(const char* text);
    AllocationRootWithSalt GetRoot() const { return AllocationRootWithSalt{ m_Salt, m_Index }; }
};

class MemoryProfiler
{
public:
    struct RootReferenceStack
    {
        AllocationRootWithSalt* entries; // entries[0] is always kNoRoot
        uint32_t count;
        uint32_t capacity;
    };

    struct RootAllocationInfo
    {
        const char* areaName;
        core::string objectName;
        uint64_t accumulatedSize;
        uint32_t rootIndex;
        AllocationRootWithSalt root;
    };

    // Null until the memory system has started it; it is never destroyed.
    static MemoryProfiler* s_MemoryProfiler;
    static void StaticInitialize();

    MemoryProfiler();

    bool PushAllocationRoot(const MemLabelId& label, bool force);
    void PopAllocationRoot();
    AllocationRootWithSalt GetCurrentRootReference() const;

    void RegisterAllocation(void* pointer, const MemLabelId& label, const char* file, int line, size_t size);
    void UnregisterAllocation(void* pointer, size_t size, const MemLabelId& label);
    // The same for a caller that knows the block's owner (null: it keeps no header).
    void RegisterAllocation(ProfilerAllocationHeader* header, const MemLabelId& label, size_t size);
    void UnregisterAllocation(ProfilerAllocationHeader* header, size_t size, const MemLabelId& label);
    void TransferOwnership(void* pointer, size_t size, const MemLabelId& label, const AllocationRootWithSalt& newRoot);
    AllocationRootWithSalt RegisterRootAllocation(void* pointer, size_t size, const MemLabelId& label, const char* areaName, const char* objectName);
    AllocationRootReference* CreateRootReference(ProfilerAllocationHeader* header, size_t size, const char* areaName, const char* objectName);
    void UnregisterRootAllocation(const AllocationRootWithSalt& root);

    // The record when its salt still matches; null for kNoRoot or a stale reference.
    AllocationRootReference* LookupRootReference(const AllocationRootWithSalt& root) const;
    // Keeps a root alive across an operation; nothing for a stale reference.
    void RetainRootReference(const AllocationRootWithSalt& root);
    void ReleaseRootReference(const AllocationRootWithSalt& root);

    void GetRootAllocationInfos(dynamic_array<RootAllocationInfo>& list) const;

    void RegisterMemoryToID(uint64_t identifier, uint64_t size);
    void UnregisterMemoryToID(uint64_t identifier, uint64_t size);
    uint64_t GetMemoryForID(uint64_t identifier) const;

    // (label, bytes) for every fixed label not ignored that holds memory; returns the sum.
    static uint64_t GetMemLabelAllocations(dynamic_array<std::pair<MemLabelIdentifier, uint64_t> >& pairs,
        const dynamic_array<MemLabelIdentifier>& ignored);
    static void GetIgnoredMemoryLabels(dynamic_array<MemLabelIdentifier>& list);
    // Logs what every label not ignored still holds, as one test-protocol
    // line without stack trace; the run-time clean-up runs it once the
    // file system and the registered clean-ups are gone.
    static void ReportAllocatedMemory();
    // The total of the last report; 0 before the first.
    static uint64_t GetLastReportedAllocatedMemory();

    void ThreadCleanup();
    void ShrinkMemoryUsage() {}

private:
    void ReleaseToFreeList(AllocationRootReference& record);
    RootReferenceStack* CreateRootStack(uint32_t capacity);
    static ProfilerAllocationHeader* HeaderOf(const void* pointer, const MemLabelId& label);

    dynamic_block_array<AllocationRootReference, 1024> m_Roots;
    int32_t m_FreeListHead; // -1 when empty
    mutable ReadWriteSpinLock m_RootsLock;

    core::hash_map<uint64_t, uint64_t> m_MemoryToID;
    mutable ReadWriteSpinLock m_MemoryToIDLock; // taken exclusively

    ThreadSpecificValue<RootReferenceStack*> m_RootReferenceStack;
    ThreadSpecificValue<AllocationRootWithSalt*> m_CurrentRootReference; // top of the calling thread's stack
};
