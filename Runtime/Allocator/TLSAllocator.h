#pragma once
// The memory manager's temporary allocator: it forwards every request to the
// calling thread's own allocator (a StackAllocator), found through one
// thread-local value, and keeps a table of all of them for the totals.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ThreadLocalStaticValue.h"

#include <stddef.h>
#include <atomic>

// Guards the table of every thread's temporary allocator.
extern Mutex g_AllocatorTableLock;

template<class UnderlyingAllocator>
class TLSAllocator : public BaseAllocator
{
public:
    static const int kMaxThreadAllocators = 128;

    explicit TLSAllocator(const char* name);
    // Destroys every thread's allocator still in the table; every thread's
    // value reads null afterwards.
    ~TLSAllocator() override;

    // Makes `allocator` (created under kMemManager) the calling thread's and
    // records it in the first free slot of the table.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Destroys the calling thread's allocator and frees it under kMemManager.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // Null when the calling thread has no allocator.
    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    // Temporary memory is freed on the thread that allocated it.
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetRequestedPtrSize(const void* pointer) const override;
    ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override;
    bool IsAssigned() const override { return GetCurrentAllocator() != nullptr; }
    bool CheckIntegrity() override { return true; }
    void WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
        MemoryRegionEndReportingCallback regionEndCallback) const override;

    // Sums over every thread's allocator in the table.
    size_t GetAllocatedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;
    size_t GetReservedMemorySize() const override;

    UnderlyingAllocator* GetCurrentAllocator() const { return m_UniqueThreadAllocator; }

    static ThreadLocalStaticValue<UnderlyingAllocator*, TLSAllocator> m_UniqueThreadAllocator;

private:
    template<typename Read>
    size_t SumOverThreads(Read read) const;
    UnderlyingAllocator* FirstThreadAllocator() const;

    // Slot 0 holds the first registered, the main thread's. Changed under
    // g_AllocatorTableLock.
    UnderlyingAllocator* m_ThreadTempAllocators[kMaxThreadAllocators];
    static std::atomic<int> s_NumberOfInstances;
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
