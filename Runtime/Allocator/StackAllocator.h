#pragma once
// One thread's temporary memory: a single block used last-in first-out. A
// request that does not fit goes to the overflow label's allocator instead.
// Freeing out of order is allowed; the space comes back once everything above
// it has been freed. Used by its owning thread only.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <stdint.h>

class StackAllocator final : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const MemLabelId& overflowLabel, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override { TryDeallocate(pointer); }
    // Always true: what is not on the stack belongs to the overflow label.
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetRequestedPtrSize(const void* pointer) const override { return GetPtrSize(pointer); }
    ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override
    {
        (void)pointer;
        return nullptr;
    }
    void WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
        MemoryRegionEndReportingCallback regionEndCallback) const override;
    // Applies a requested block size once the stack is empty.
    void FrameMaintenance(bool cleanup) override;

    bool IsOverflowAllocation(const void* pointer) const;
    // Marks every stack allocation freed and empties the stack; overflow
    // allocations stay live.
    void FreeAllAllocations();
    // Moves the block (contents included) to one of `size` bytes.
    void SetBlockSize(size_t size);
    // Applied at once when the stack is empty, else at a later frame
    // maintenance that finds it empty.
    void SetRequestedSize(size_t size);

    size_t GetBlockSize() const { return m_BlockSize; }
    const void* GetBlockStart() const { return m_Block; }
    // The most recent allocation still on the stack (live or freed below a
    // live one), null when the stack is empty.
    const void* GetTopAllocation() const { return m_Top; }

private:
    // The 16 bytes in front of every stack allocation.
    struct Header
    {
        char* previousTop;
        uint32_t sizeAndFreed; // bit 0: freed; bits 1-31: requested size
        uint32_t unused;
    };

    static Header* HeaderOf(const void* pointer) { return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(Header)); }
    static size_t SizeOf(const void* pointer) { return HeaderOf(pointer)->sizeAndFreed >> 1; }
    static bool IsFreed(const void* pointer) { return (HeaderOf(pointer)->sizeAndFreed & 1) != 0; }

    bool InBlock(const void* pointer) const
    {
        const char* p = static_cast<const char*>(pointer);
        return p >= m_Block && p < m_Block + m_BlockSize;
    }
    void* OverflowAllocate(size_t size, size_t alignment);
    void ReleaseFromStack(char* pointer);

    char* m_Block;
    size_t m_BlockSize;
    size_t m_RequestedBlockSize;
    MemLabelId m_OverflowLabel;
    char* m_Top;
};
