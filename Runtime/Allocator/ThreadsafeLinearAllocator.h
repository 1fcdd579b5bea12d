#pragma once
// Job-temporary memory that any thread may allocate and any thread may free,
// living for a bounded number of frames. An allocation is one atomic add on
// the current block's fill level; a block is reused once everything in it has
// been freed; what fits in no block goes to the overflow label. Frame
// maintenance and frees warn about allocations older than their lifetime.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    // At most 256 blocks (the header keeps the block index in 8 bits) and a
    // lifetime of at most 15 frames (4 bits).
    ThreadsafeLinearAllocator(uint32_t blockSize, uint32_t maxBlockCount, uint32_t lifetimeFrames, bool lifetimeChecks, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    // A pointer that is not its own is refused, never read.
    bool TryDeallocate(void* pointer) override
    {
        if (!Contains(pointer))
            return false;
        Deallocate(pointer);
        return true;
    }
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetRequestedPtrSize(const void* pointer) const override { return GetPtrSize(pointer); }
    ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override
    {
        (void)pointer;
        return nullptr;
    }
    // Fill level minus wasted bytes of every block that has live allocations.
    size_t GetAllocatedMemorySize() const override;
    void FrameMaintenance(bool cleanup) override;
    // Regions only (the block table, then each block); no single allocations.
    void WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
        MemoryRegionEndReportingCallback regionEndCallback) const override;

    // Where requests go that no block can serve: kMemTempOverflow.
    virtual void* OverflowAllocate(size_t size, size_t alignment);
    virtual void OverflowDeallocate(void* pointer);
    virtual bool OverflowContains(const void* pointer) const;

    // The block size, or for a larger request the smallest multiple of it that holds the request.
    size_t CalculateBlockSize(size_t size) const;
    // Lists nothing: the warnings say where to look.
    void PrintAllocations(int frame) const { (void)frame; }

    // Live overflow allocations.
    std::atomic<int64_t> m_OverflowAllocationsCount;

private:
    struct Block
    {
        std::atomic<char*> memory;
        std::atomic<uint32_t> size;
        std::atomic<uint32_t> wastedBytes;
        // Low 32 bits: fill level; high 32 bits: live allocations. One add
        // of (1 << 32) + size claims space and counts the allocation at once.
        std::atomic<uint64_t> fillAndCount;
    };

    bool SelectFreeBlock(size_t size);
    bool ResetEmptyBlock(Block& block);
    void* AllocateOverflow(size_t needed, size_t size, size_t alignment);
    void* PlaceAllocation(char* raw, size_t size, size_t alignment, uint32_t placement);
    int BlockIndexContaining(const void* pointer) const;

    Block* m_Blocks; // m_MaxBlockCount records, from the low-level allocator
    std::atomic<int64_t> m_CurrentBlockIndex; // -1: no block takes allocations
    std::atomic<int64_t> m_BlockCount;
    uint32_t m_BlockSize;
    uint32_t m_LargestBlockRequest; // 8 x block size
    uint32_t m_MaxBlockCount;
    uint32_t m_LifetimeFrames;
    // Serialises block switching and the reuse of an emptied block while
    // none is current; never taken on the fast path.
    Mutex m_Mutex;
    std::atomic<uint32_t> m_FrameCounter; // advanced by frame maintenance only
    std::atomic<uint32_t> m_PerFrameAllocations[16]; // live allocations by frame modulo 16
    bool m_LifetimeChecks;
};
