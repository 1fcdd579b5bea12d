#pragma once
// The interface every allocator of the memory manager implements, with the
// statistics they share.

#include "Runtime/Threads/ReadWriteSpinLock.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

struct ProfilerAllocationHeader;

// Statistics that every thread updates are kept in a few cache-line slots,
// one picked per thread, and summed when read, so that threads do not
// serialise on one shared line.
namespace AllocatorStatistics
{
    // More threads than slots share slots, so slots take atomic additions.
    const int kThreadSlots = 8;

    // Threads are numbered in the order they first update statistics.
    inline thread_local uint32_t tThreadNumber = 0; // 0: not numbered yet
    uint32_t NumberCallingThread();

    inline int CallingThreadSlot()
    {
        uint32_t number = tThreadNumber;
        if (number == 0)
            number = NumberCallingThread();
        return int(number % uint32_t(kThreadSlots));
    }
}

class BaseAllocator
{
public:
    // Data of one live block handed to a walk.
    struct AllocationReportingData
    {
        void* rawBlockStart;
        uint64_t rawBlockSize;
        uint32_t overhead;
        uint32_t alignmentGap;
        ProfilerAllocationHeader* rootWord;
    };

    struct MemoryRegionReportingData
    {
        const char* name;
        void* start;
        uint64_t size;
    };

    // The allocators here pass no call stack (null, 0).
    typedef void (*AllocationReportingCallback)(const void* userPtr, size_t requestedSize, void* const* callstack,
        size_t callstackSize, const AllocationReportingData& data);
    typedef void (*MemoryRegionReportingCallback)(const MemoryRegionReportingData& region);
    typedef void (*MemoryRegionEndReportingCallback)();

    // name is not owned. threadLocal: the allocator is used by one thread at a
    // time or serialises itself, so statistics need no lock of their own.
    BaseAllocator(const char* name, bool threadLocal);
    virtual ~BaseAllocator() {}

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void* Reallocate(void* pointer, size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
    virtual bool TryDeallocate(void* pointer);
    virtual bool Contains(const void* pointer) const = 0;
    virtual size_t GetPtrSize(const void* pointer) const = 0;
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual size_t GetAllocatedMemorySize() const { return size_t(m_TotalRequestedBytes.load(std::memory_order_relaxed)); }
    virtual size_t GetReservedMemorySize() const { return size_t(SumOverThreads(&ThreadStatistics::reservedBytes)); }
    virtual size_t GetPeakAllocatedMemorySize() const { return size_t(m_PeakRequestedBytes.load(std::memory_order_relaxed)); }
    virtual size_t GetBookKeepingMemorySize() const { return size_t(SumOverThreads(&ThreadStatistics::bookKeepingBytes)); }
    virtual uint32_t GetNumberOfAllocations() const { return uint32_t(SumOverThreads(&ThreadStatistics::numAllocations)); }
    virtual void GetFreeBlockCount(int* blockCounts, int countsSize) const { (void)blockCounts; (void)countsSize; }
    virtual void GetUsedBlockCount(int* blockCounts, int countsSize) const { (void)blockCounts; (void)countsSize; }
    virtual void ThreadInitialize(BaseAllocator* allocator) { (void)allocator; }
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup) { (void)cleanup; }
    virtual ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const = 0;
    virtual size_t GetRequestedPtrSize(const void* pointer) const = 0;
    virtual bool ValidateIntegrity(const void* pointer) const { (void)pointer; return true; }
    virtual void WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
        MemoryRegionEndReportingCallback regionEndCallback) const
    {
        (void)allocationCallback;
        (void)regionCallback;
        (void)regionEndCallback;
    }
    virtual bool IsDelayedRelease() const { return false; }
    virtual bool CanStompMemoryOnAlloc() const { return true; }

    const char* GetName() const { return m_Name; }
    uint32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

    // The operation lock of a memory snapshot never stops an exempt allocator.
    bool IsSnapshotExempt() const { return m_SnapshotExempt; }
    void SetSnapshotExempt(bool exempt) { m_SnapshotExempt = exempt; }

    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

protected:
    void RegisterAllocationData(size_t requestedSize, size_t overhead);
    void RegisterDeallocationData(size_t requestedSize, size_t overhead);
    // The same for an allocator constructed thread-local, in line for the
    // hot paths of such allocators.
    void RegisterThreadLocalAllocationData(size_t requestedSize, size_t overhead)
    {
        ThreadStatistics& statistics = m_ThreadStatistics[0];
        AddInPlace(statistics.numAllocations, 1);
        AddInPlace(statistics.bookKeepingBytes, overhead);
        AddInPlace(m_TotalRequestedBytes, requestedSize);
        const uint64_t allocated = m_TotalRequestedBytes.load(std::memory_order_relaxed);
        if (allocated > m_PeakRequestedBytes.load(std::memory_order_relaxed))
            m_PeakRequestedBytes.store(allocated, std::memory_order_relaxed);
    }
    void RegisterThreadLocalDeallocationData(size_t requestedSize, size_t overhead)
    {
        ThreadStatistics& statistics = m_ThreadStatistics[0];
        AddInPlace(statistics.numAllocations, 0 - uint64_t(1));
        AddInPlace(statistics.bookKeepingBytes, 0 - uint64_t(overhead));
        AddInPlace(m_TotalRequestedBytes, 0 - uint64_t(requestedSize));
    }
    // A block changed size in place: the allocation count stays.
    void RegisterReallocationData(size_t oldSize, size_t newSize);
    void AddReservedMemory(size_t bytes);
    void RemoveReservedMemory(size_t bytes);
    // The allocator's own tables, not tied to a block.
    void AddBookKeepingMemory(size_t bytes);
    void RemoveBookKeepingMemory(size_t bytes);

private:
    // The pure sums, kept per thread on a cache line of each thread's own so
    // that threads sharing the allocator do not serialise on them, and added
    // up when read. Each field wraps: a thread may free what others allocated.
    struct alignas(64) ThreadStatistics
    {
        std::atomic<uint64_t> numAllocations;
        std::atomic<uint64_t> bookKeepingBytes;
        std::atomic<uint64_t> reservedBytes;
    };
    static const int kThreadStatisticsSlots = AllocatorStatistics::kThreadSlots;

    // Without a read-modify-write: the owner serialises the updates.
    static void AddInPlace(std::atomic<uint64_t>& field, uint64_t value)
    {
        field.store(field.load(std::memory_order_relaxed) + value, std::memory_order_relaxed);
    }

    ThreadStatistics& CallingThreadStatistics();
    void AddToThreadStatistics(std::atomic<uint64_t> ThreadStatistics::*field, uint64_t value);
    uint64_t SumOverThreads(std::atomic<uint64_t> ThreadStatistics::*field) const;

    const char* m_Name;
    uint32_t m_AllocatorIdentifier;
    // Guards the requested total and its peak, which must move together.
    ReadWriteSpinLock m_StatisticsLock;
    // Written under the owner's serialisation or the statistics lock; read
    // without any lock (a momentary figure), hence relaxed atomics.
    std::atomic<uint64_t> m_TotalRequestedBytes;
    std::atomic<uint64_t> m_PeakRequestedBytes;
    // A thread-local allocator uses the first slot only, without atomic
    // read-modify-writes.
    ThreadStatistics m_ThreadStatistics[kThreadStatisticsSlots];
    bool m_IsThreadLocal;
    bool m_SnapshotExempt;
};
