#pragma once
// The smallest requests of every thread, without locks on the common path.
// Large blocks of system memory are cut into 16 KiB pages; each page serves
// one bucket size, and each bucket keeps its free slots on a lock-free stack.
// The owner of any pointer in a large block is found from its page start.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

class BucketAllocator final : public BaseAllocator
{
public:
    static const size_t kPageSize = 16384;

    // Buckets of bucketGranularity, 2 x bucketGranularity, ... bucketCount x
    // bucketGranularity bytes (the granularity a power of two, at least 16);
    // at most maxLargeBlocks (up to 256) large blocks of largeBlockSize bytes.
    BucketAllocator(const char* name, size_t bucketGranularity, int bucketCount, size_t largeBlockSize, int maxLargeBlocks);
    ~BucketAllocator() override;

    // Null above the largest bucket or for an alignment above 16.
    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    // The bucket size of the pointer's page; 0 outside the large blocks.
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetRequestedPtrSize(const void* pointer) const override;
    ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override { return 0; }
    void WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
        MemoryRegionEndReportingCallback regionEndCallback) const override;

    size_t GetMaxBucketSize() const { return m_MaxBucketSize; }
    // Bytes a slot of a bucket takes: its header, the bucket size and spare.
    static size_t GetRealBucketSize(size_t size) { return (size + 34) & ~size_t(3); }

private:
    struct Buckets
    {
        AtomicStack freeSlots;
        std::atomic<int> usedSlots;
        std::atomic<int> pages;
        std::atomic<int> peakUsedSlots;
        std::atomic<int> canGrow;
        int bucketSize;
        int slotSize;
        Mutex growMutex; // only while the stack is empty, to add a page
    };

    struct LargeBlock
    {
        char* start;
        char* end;
        char* firstPage; // the first page boundary at or after start
    };

    bool AddLargeBlock();
    bool AddMoreBuckets(Buckets& buckets);
    void AddBlockToBuckets(Buckets& buckets, char* page);
    Buckets& BucketsOfPage(const void* pointer) const;
    void WalkPage(const char* page, AllocationReportingCallback allocationCallback) const;

    size_t m_BucketGranularity;
    int m_BucketGranularityBits;
    size_t m_MaxBucketSize;
    int m_BucketCount;
    size_t m_LargeBlockSize;
    std::atomic<int> m_LargeBlockCount; // raised after the table entry is written
    int m_MaxLargeBlocks;
    // Low 8 bits: the large block pages are cut from; above: its bytes
    // handed out as pages.
    std::atomic<uint32_t> m_CurrentPage;
    Buckets** m_Buckets; // kMemDynamicArray
    LargeBlock* m_LargeBlocks; // kMemDefault; entries never change once counted
    mutable Mutex m_Mutex; // adding a large block, and walks
};
