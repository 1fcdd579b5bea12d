#pragma once
// The engine's general-purpose heap: lists of TLSF pools for small and large
// requests, and system blocks of their own for requests too large for a pool.

#include "Runtime/Allocator/AddressRangeSet.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>

class BucketAllocator;

template<class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // splitSize: requests whose rounded size is below it go to the small-pool
    // list (0 puts everything in the large-pool list). locking: every
    // operation holds the heap's mutex; without it only one thread (the main
    // thread) allocates and frees here. bucketAllocator (may be null) serves
    // the smallest requests first, without the heap's lock.
    DynamicHeapAllocator(uint32_t poolSize, size_t splitSize, bool locking, BucketAllocator* bucketAllocator, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override;
    size_t GetRequestedPtrSize(const void* pointer) const override;
    bool CheckIntegrity() override;
    bool ValidateIntegrity(const void* pointer) const override;
    void WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
        MemoryRegionEndReportingCallback regionEndCallback) const override;

private:
    // Each record is a small system allocation of its own.
    struct PoolElement
    {
        PoolElement* prev;
        PoolElement* next;
        void* tlsf;
        char* memory;
        uint32_t size;
        uint32_t allocationCount; // live blocks; the pool goes back to the system at 0
    };

    struct PoolList
    {
        PoolElement* first; // the active pool
    };

    struct LargeAllocation
    {
        LargeAllocation* next;
        void* rawBlock;
        void* userPtr;
        size_t rawSize; // requested size + alignment + 15
        size_t requestedSize;
    };

    void Lock() const;
    void Unlock() const;

    PoolList& ListFor(size_t roundedSize) { return roundedSize < m_SplitSize ? m_SmallPools : m_LargePools; }
    void* AllocateFromPool(PoolElement* pool, size_t roundedSize, size_t size, size_t alignment);
    PoolElement* CreatePool(PoolList& list, size_t roundedSize);
    void DestroyPool(PoolList& list, PoolElement* pool);
    void* AllocateLarge(size_t size, size_t alignment);
    void ReleaseLarge(LargeAllocation* large, LargeAllocation* prev);
    void FreePoolBlock(PoolList& list, PoolElement* pool, void* pointer);

    PoolElement* FindPool(const void* pointer, PoolList** listOut) const;
    LargeAllocation* FindLarge(const void* userPtr, LargeAllocation** prevOut) const;
    size_t PoolBlockUsableSize(const void* userPtr) const;

    BucketAllocator* m_BucketAllocator;
    size_t m_SplitSize;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable Mutex m_Mutex;
    // The pools' memory, so that Contains finds a pool block without the
    // mutex (freeing through the memory manager asks first, then frees).
    AddressRangeSet m_PoolRanges;
    bool m_UseLocking;
    uint32_t m_PoolSize;
    LargeAllocation* m_LargeAllocations; // newest first
};
