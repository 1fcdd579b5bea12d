#pragma once
// A heap of its own for the main thread, which needs no lock, and a shared,
// locked heap for every other thread; small blocks of any thread come from
// the lock-free bucket allocator in front of both. A main-heap block freed on
// another thread is only queued there; the main thread frees it at its next
// allocation from the pair or at the next frame maintenance.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

class BucketAllocator;

// Main-heap blocks freed off the main thread, waiting for the main thread.
class DelayedPointerDeletionManager
{
public:
    DelayedPointerDeletionManager(BaseAllocator* mainHeap, BaseAllocator* threadHeap);
    ~DelayedPointerDeletionManager();

    void AddPointerToMainThreadDealloc(void* pointer);
    // Main thread: frees every queued pointer with the main heap, in queue order.
    void CleanupPendingMainThreadPointers();
    void DeallocateLocalMemory();
    bool HasPending() const { return m_HasPending.load(std::memory_order_acquire) != 0; }

    void* const* GetBuffer() const { return m_Pending; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetCount() const;

private:
    void GrowPendingBuffer();

    void** m_Pending; // system memory, never counted
    uint32_t m_Count;
    uint32_t m_Capacity;
    std::atomic<int32_t> m_HasPending;
    BaseAllocator* m_MainHeap;
    [[maybe_unused]] BaseAllocator* m_ThreadHeap;
    mutable Mutex m_Mutex;
};

template<class HeapAllocator>
class DualThreadAllocator : public BaseAllocator
{
public:
    // The heaps and the bucket allocator (may be null) are owned by the caller.
    DualThreadAllocator(const char* name, BucketAllocator* bucketAllocator, HeapAllocator* mainHeap, HeapAllocator* threadHeap);

    // The main heap on the main thread, the thread heap on every other.
    HeapAllocator* GetCurrentAllocator() const;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    // Off the main thread, a main-heap block is queued and reported freed; a
    // pointer that is no block of the pair is refused.
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetRequestedPtrSize(const void* pointer) const override;
    ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override;

    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;
    uint32_t GetNumberOfAllocations() const override;

    bool CheckIntegrity() override;
    bool ValidateIntegrity(const void* pointer) const override;
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;
    void WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
        MemoryRegionEndReportingCallback regionEndCallback) const override;

    // Null until the first free of a main-heap block on another thread.
    const DelayedPointerDeletionManager* GetDelayedDeletionManager() const { return m_DelayedDeletion.load(std::memory_order_acquire); }

private:
    bool IsBucketBlock(const void* pointer) const;
    bool FitsBucket(size_t size, size_t alignment) const;
    void ProcessPendingFrees();
    void QueueForMainThread(void* pointer);

    BucketAllocator* m_BucketAllocator;
    HeapAllocator* m_MainHeap;
    HeapAllocator* m_ThreadHeap;
    std::atomic<DelayedPointerDeletionManager*> m_DelayedDeletion;
};
