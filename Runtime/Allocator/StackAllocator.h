#pragma once
// One thread's temporary memory: a single block used last-in first-out. A
// request that does not fit goes to the overflow label's allocator instead.
// Freeing out of order is allowed; the space comes back once everything above
// it has been freed. Used by its owning thread only.

#include "Runtime/Allocator/AllocatorPoisoning.h"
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

    // The stack's part of Allocate, in line for the memory manager's fast
    // path: null when the request does not fit on the stack, where Allocate
    // would overflow. alignment is a power of two, at least 16.
    void* AllocateOnStack(size_t size, size_t alignment)
    {
        const uintptr_t base = reinterpret_cast<uintptr_t>(m_Block);
        const uintptr_t free = m_Top != nullptr ? reinterpret_cast<uintptr_t>(m_Top) + SizeOf(m_Top) : base;
        const uintptr_t candidate = AlignUp(free, alignment);
        if (size > kMaxStackAllocationSize || candidate - base >= m_BlockSize)
            return nullptr;
        const size_t headerPad = AlignUp(kHeaderSize, alignment);
        const uintptr_t needed = AlignUp(size + headerPad, alignment);
        if (base + m_BlockSize - candidate < needed)
            return nullptr;
        char* pointer = reinterpret_cast<char*>(candidate + headerPad);
        AllocatorPoisoning::MarkHandedOut(reinterpret_cast<char*>(candidate), pointer, size, reinterpret_cast<char*>(candidate + needed));
        Header* header = HeaderOf(pointer);
        header->previousTop = m_Top;
        header->sizeAndFreed = uint32_t(size) << 1;
        m_Top = pointer;
        RegisterThreadLocalAllocationData(size, kHeaderSize);
        return pointer;
    }

    // TryDeallocate of a block in the stack's own block, in line; false
    // (and nothing done) for any other pointer.
    bool DeallocateOnStack(void* pointer)
    {
        char* p = static_cast<char*>(pointer);
        if (!InBlock(p))
            return false;
        // A pointer freed twice, or one the stack has already dropped, is
        // left alone (and reported by the sanitizer build).
        AllocatorPoisoning::CheckNotFreed(p);
        if (m_Top != nullptr && p <= m_Top && !IsFreed(p))
            ReleaseFromStack(p);
        return true;
    }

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

    static constexpr size_t kHeaderSize = 16;
    // The header keeps the size in 31 bits.
    static constexpr size_t kMaxStackAllocationSize = 0x7FFFFFFF;

    static uintptr_t AlignUp(uintptr_t value, size_t alignment) { return (value + alignment - 1) & ~uintptr_t(alignment - 1); }
    static Header* HeaderOf(const void* pointer) { return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(Header)); }
    static size_t SizeOf(const void* pointer) { return HeaderOf(pointer)->sizeAndFreed >> 1; }
    static bool IsFreed(const void* pointer) { return (HeaderOf(pointer)->sizeAndFreed & 1) != 0; }

    bool InBlock(const void* pointer) const
    {
        const char* p = static_cast<const char*>(pointer);
        return p >= m_Block && p < m_Block + m_BlockSize;
    }
    void* OverflowAllocate(size_t size, size_t alignment);
    void ReleaseFromStack(char* pointer)
    {
        Header* header = HeaderOf(pointer);
        header->sizeAndFreed |= 1;
        AllocatorPoisoning::MarkFreed(pointer, pointer + (header->sizeAndFreed >> 1));
        RegisterThreadLocalDeallocationData(header->sizeAndFreed >> 1, kHeaderSize);
        if (pointer != m_Top)
            return; // its space comes back when everything above it is freed
        do
            m_Top = HeaderOf(m_Top)->previousTop;
        while (m_Top != nullptr && IsFreed(m_Top));
    }

    char* m_Block;
    size_t m_BlockSize;
    size_t m_RequestedBlockSize;
    MemLabelId m_OverflowLabel;
    char* m_Top;
};
