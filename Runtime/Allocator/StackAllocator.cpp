#include "Runtime/Allocator/StackAllocator.h"

#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Profiler/Profiler.h"

#include <string.h>

namespace
{
    profiling::Marker gTempAllocOverflowMarker(23, "TempAlloc.Overflow", 0);

    inline size_t OverflowAlignment(size_t alignment)
    {
        return alignment > 16 ? alignment : 16;
    }

    // Shows in the profiler when a thread's block is too small for its work.
    class OverflowSample
    {
    public:
        OverflowSample() { profiler_begin(&gTempAllocOverflowMarker); }
        ~OverflowSample() { profiler_end(&gTempAllocOverflowMarker); }
    };
}

StackAllocator::StackAllocator(size_t blockSize, const MemLabelId& overflowLabel, const char* name)
    : BaseAllocator(name, true)
    , m_Block(static_cast<char*>(MemoryManager::LowLevelAllocate(blockSize)))
    , m_BlockSize(m_Block != nullptr ? blockSize : 0)
    , m_RequestedBlockSize(blockSize)
    , m_OverflowLabel(overflowLabel)
    , m_Top(nullptr)
{
    // Without a block every request overflows.
    AddReservedMemory(m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    AllocatorPoisoning::MarkUsable(m_Block, m_BlockSize);
    MemoryManager::LowLevelFree(m_Block, m_BlockSize);
}

void* StackAllocator::OverflowAllocate(size_t size, size_t alignment)
{
    OverflowSample sample;
    return malloc_internal(size, OverflowAlignment(alignment), m_OverflowLabel, kAllocateOptionNone, __FILE__, __LINE__);
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    if (void* pointer = AllocateOnStack(size, alignment))
        return pointer;
    return OverflowAllocate(size, alignment);
}

bool StackAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    if (!DeallocateOnStack(pointer))
        free_alloc_internal(pointer, m_OverflowLabel);
    return true;
}

void* StackAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    char* p = static_cast<char*>(pointer);
    if (!InBlock(p))
    {
        OverflowSample sample;
        return realloc_internal(p, size, OverflowAlignment(alignment), m_OverflowLabel, kAllocateOptionNone, __FILE__, __LINE__);
    }

    // A block the stack has already dropped cannot change.
    if (m_Top == nullptr || p > m_Top || IsFreed(p))
        return nullptr;

    const size_t oldSize = SizeOf(p);
    const bool isTop = p == m_Top;
    const bool aligned = (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
    const uintptr_t topEnd = AlignUp(reinterpret_cast<uintptr_t>(m_Top) + SizeOf(m_Top), alignment);
    const uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block) + m_BlockSize;
    const size_t remaining = topEnd < blockEnd ? size_t(blockEnd - topEnd) : 0;
    if ((isTop || size <= oldSize) && aligned && size < oldSize + remaining && size <= kMaxStackAllocationSize)
    {
        HeaderOf(p)->sizeAndFreed = uint32_t(size) << 1;
        AllocatorPoisoning::MarkHandedOut(HeaderOf(p), p, size, p + (size > oldSize ? size : oldSize));
        RegisterReallocationData(oldSize, size);
        return p;
    }

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, p, oldSize < size ? oldSize : size);
    TryDeallocate(p);
    return moved;
}

bool StackAllocator::Contains(const void* pointer) const
{
    if (pointer != nullptr && pointer == m_Top)
        return true;
    // While the stack is empty no address in the block is live.
    if (m_Top != nullptr && InBlock(pointer))
        return true;
    return IsOverflowAllocation(pointer);
}

bool StackAllocator::IsOverflowAllocation(const void* pointer) const
{
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(m_OverflowLabel);
    return overflow != nullptr && overflow->Contains(pointer);
}

size_t StackAllocator::GetPtrSize(const void* pointer) const
{
    if (InBlock(pointer))
        return SizeOf(pointer);
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(m_OverflowLabel);
    return overflow != nullptr ? overflow->GetPtrSize(pointer) : 0;
}

void StackAllocator::WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
    MemoryRegionEndReportingCallback regionEndCallback) const
{
    if (regionCallback != nullptr)
        regionCallback(MemoryRegionReportingData{ "Stack Allocator", m_Block, m_BlockSize });
    for (char* pointer = m_Top; pointer != nullptr; pointer = HeaderOf(pointer)->previousTop)
    {
        if (IsFreed(pointer) || allocationCallback == nullptr)
            continue;
        const size_t size = SizeOf(pointer);
        const AllocationReportingData data = { HeaderOf(pointer), size + kHeaderSize, uint32_t(kHeaderSize), 0, nullptr };
        allocationCallback(pointer, size, nullptr, 0, data);
    }
    if (regionEndCallback != nullptr)
        regionEndCallback();
}

void StackAllocator::FreeAllAllocations()
{
    for (char* pointer = m_Top; pointer != nullptr; pointer = HeaderOf(pointer)->previousTop)
    {
        if (IsFreed(pointer))
            continue;
        HeaderOf(pointer)->sizeAndFreed |= 1;
        AllocatorPoisoning::MarkFreed(pointer, pointer + SizeOf(pointer));
        RegisterDeallocationData(SizeOf(pointer), kHeaderSize);
    }
    m_Top = nullptr;
}

void StackAllocator::SetBlockSize(size_t size)
{
    // Live allocations keep their offsets, so the block never shrinks below them.
    if (m_Top != nullptr && size < size_t(m_Top - m_Block) + SizeOf(m_Top))
        return;
    // The move copies the whole block, freed bytes included.
    AllocatorPoisoning::MarkUsable(m_Block, m_BlockSize);
    char* block = static_cast<char*>(MemoryManager::LowLevelReallocate(m_Block, size, m_BlockSize));
    if (block == nullptr)
        return; // the old block is still there and still right
    // Live allocations move with the block: rebase the chain of tops.
    const ptrdiff_t delta = block - m_Block;
    if (delta != 0 && m_Top != nullptr)
    {
        m_Top += delta;
        for (char* pointer = m_Top; pointer != nullptr; pointer = HeaderOf(pointer)->previousTop)
            if (HeaderOf(pointer)->previousTop != nullptr)
                HeaderOf(pointer)->previousTop += delta;
    }
    RemoveReservedMemory(m_BlockSize);
    AddReservedMemory(size);
    m_Block = block;
    m_BlockSize = size;
}

void StackAllocator::SetRequestedSize(size_t size)
{
    m_RequestedBlockSize = size;
    if (m_Top == nullptr)
        SetBlockSize(size);
}

void StackAllocator::FrameMaintenance(bool cleanup)
{
    (void)cleanup;
    if (m_RequestedBlockSize != m_BlockSize && m_Top == nullptr)
        SetBlockSize(m_RequestedBlockSize);
}
