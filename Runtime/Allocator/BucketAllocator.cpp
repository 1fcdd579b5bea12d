#include "Runtime/Allocator/BucketAllocator.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <stdio.h>
#include <string.h>
#include <new>

// Slot layout: the 16-byte allocation header at the slot start, the user
// block right after it. A free slot is an AtomicNode whose first word links
// the free stack and whose second word is 0; a handed-out slot's second word
// (the root word) is never 0. The stack may read a slot's first word while
// another thread owns the slot, so both words are accessed atomically.

namespace
{
    const uintptr_t kPageMask = ~uintptr_t(BucketAllocator::kPageSize - 1);
    const uint32_t kBlockIndexMask = 0xFF;
    const uint64_t kHandedOut = ~uint64_t(0);
    const int kMaxLargeBlockTable = 256;

    inline uint64_t* SlotWords(const void* slot)
    {
        return static_cast<uint64_t*>(const_cast<void*>(slot));
    }

    inline void WriteHeader(char* slot, size_t size)
    {
        // Gap 0: slots are 16-aligned.
        __atomic_store_n(&SlotWords(slot)[0], uint64_t(size) << 1, __ATOMIC_RELAXED);
    }

    inline bool IsHandedOut(const char* slot)
    {
        return __atomic_load_n(&SlotWords(slot)[1], __ATOMIC_RELAXED) != 0;
    }

    inline int Log2(size_t value)
    {
        int bits = 0;
        while ((size_t(1) << (bits + 1)) <= value)
            ++bits;
        return bits;
    }

    inline void RaiseToAtLeast(std::atomic<int>& peak, int value)
    {
        int current = peak.load(std::memory_order_relaxed);
        while (value > current && !peak.compare_exchange_weak(current, value, std::memory_order_relaxed))
        {
        }
    }
}

BucketAllocator::BucketAllocator(const char* name, size_t bucketGranularity, int bucketCount, size_t largeBlockSize, int maxLargeBlocks)
    : BaseAllocator(name, false)
    , m_BucketGranularity(size_t(1) << Log2(bucketGranularity < 16 ? 16 : bucketGranularity))
    , m_BucketGranularityBits(Log2(m_BucketGranularity))
    , m_MaxBucketSize(m_BucketGranularity * size_t(bucketCount > 0 ? bucketCount : 0))
    , m_BucketCount(bucketCount > 0 ? bucketCount : 0)
    , m_LargeBlockSize(largeBlockSize)
    , m_LargeBlockCount(0)
    , m_MaxLargeBlocks(maxLargeBlocks < kMaxLargeBlockTable ? maxLargeBlocks : kMaxLargeBlockTable)
    , m_CurrentPage(0)
    , m_Buckets(nullptr)
    , m_LargeBlocks(nullptr)
{
    m_Buckets = static_cast<Buckets**>(malloc_internal(sizeof(Buckets*) * (m_BucketCount + 1), 16, kMemDynamicArray, kAllocateOptionNone, __FILE__, __LINE__));
    for (int i = 0; i < m_BucketCount; ++i)
    {
        Buckets* buckets = new (malloc_internal(sizeof(Buckets), alignof(Buckets), kMemDefault, kAllocateOptionNone, __FILE__, __LINE__)) Buckets();
        buckets->usedSlots.store(0, std::memory_order_relaxed);
        buckets->pages.store(0, std::memory_order_relaxed);
        buckets->peakUsedSlots.store(0, std::memory_order_relaxed);
        buckets->canGrow.store(1, std::memory_order_relaxed);
        buckets->bucketSize = int(m_BucketGranularity * size_t(i + 1));
        buckets->slotSize = int(GetRealBucketSize(size_t(buckets->bucketSize)));
        m_Buckets[i] = buckets;
    }

    const int tableSize = m_MaxLargeBlocks > 0 ? m_MaxLargeBlocks : 1;
    m_LargeBlocks = static_cast<LargeBlock*>(malloc_internal(sizeof(LargeBlock) * tableSize, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__));
    // A large block must hold at least one page wherever the system puts it.
    if (m_LargeBlocks == nullptr || m_LargeBlockSize < 2 * kPageSize || !AddLargeBlock())
    {
        for (int i = 0; i < m_BucketCount; ++i)
            m_Buckets[i]->canGrow.store(0, std::memory_order_relaxed);
    }
}

BucketAllocator::~BucketAllocator()
{
    for (int i = 0; i < m_BucketCount; ++i)
    {
        m_Buckets[i]->~Buckets();
        free_alloc_internal(m_Buckets[i], kMemDefault);
    }
    const int count = m_LargeBlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        MemoryManager::LowLevelFree(m_LargeBlocks[i].start, m_LargeBlockSize);
    free_alloc_internal(m_LargeBlocks, kMemDefault);
    free_alloc_internal(m_Buckets, kMemDynamicArray);
}

bool BucketAllocator::AddLargeBlock()
{
    const int index = m_LargeBlockCount.load(std::memory_order_relaxed);
    if (index >= m_MaxLargeBlocks)
        return false;
    char* memory = static_cast<char*>(MemoryManager::LowLevelAllocate(m_LargeBlockSize));
    if (memory == nullptr)
        return false;
    LargeBlock& block = m_LargeBlocks[index];
    block.start = memory;
    block.end = memory + m_LargeBlockSize;
    block.firstPage = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(memory) + kPageSize - 1) & kPageMask);
    uint32_t word = m_CurrentPage.load(std::memory_order_relaxed);
    while (!m_CurrentPage.compare_exchange_weak(word, uint32_t(index), std::memory_order_acq_rel))
    {
    }
    m_LargeBlockCount.store(index + 1, std::memory_order_release);
    return true;
}

void BucketAllocator::AddBlockToBuckets(Buckets& buckets, char* page)
{
    buckets.pages.fetch_add(1, std::memory_order_relaxed);
    memcpy(page, &buckets.bucketSize, sizeof(int));
    char* const pageEnd = page + kPageSize;
    const size_t slotSize = size_t(buckets.slotSize);
    AtomicNode* first = nullptr;
    AtomicNode* last = nullptr;
    for (char* slot = page + 16; slot + slotSize <= pageEnd; slot += slotSize)
    {
        AtomicNode* node = reinterpret_cast<AtomicNode*>(slot);
        __atomic_store_n(&SlotWords(slot)[1], uint64_t(0), __ATOMIC_RELAXED);
        node->SetNext(nullptr);
        if (last != nullptr)
            last->SetNext(node);
        else
            first = node;
        last = node;
    }
    if (first != nullptr)
        buckets.freeSlots.PushAll(first, last);
}

bool BucketAllocator::AddMoreBuckets(Buckets& buckets)
{
    const uint32_t word = m_CurrentPage.fetch_add(uint32_t(kPageSize), std::memory_order_acq_rel);
    const uint32_t index = word & kBlockIndexMask;
    const size_t offset = word & ~kBlockIndexMask;
    const LargeBlock& block = m_LargeBlocks[index];
    if (offset + kPageSize + size_t(block.firstPage - block.start) > m_LargeBlockSize)
    {
        Mutex::AutoLock lock(m_Mutex);
        if ((m_CurrentPage.load(std::memory_order_acquire) & kBlockIndexMask) == index && !AddLargeBlock())
        {
            int expected = 1;
            buckets.canGrow.compare_exchange_strong(expected, 0, std::memory_order_relaxed);
            return false;
        }
        return true;
    }
    AddBlockToBuckets(buckets, block.firstPage + offset);
    return true;
}

void* BucketAllocator::Allocate(size_t size, size_t alignment)
{
    if (size > m_MaxBucketSize || alignment > 16)
        return nullptr;
    const size_t bucket = size == 0 ? 0 : (size - 1) >> m_BucketGranularityBits;
    Buckets& buckets = *m_Buckets[bucket];
    AtomicNode* node;
    while ((node = buckets.freeSlots.Pop()) == nullptr)
    {
        if (buckets.canGrow.load(std::memory_order_relaxed) == 0)
            return nullptr;
        const int pages = buckets.pages.load(std::memory_order_relaxed);
        Mutex::AutoLock lock(buckets.growMutex);
        if (pages == buckets.pages.load(std::memory_order_relaxed) && !AddMoreBuckets(buckets))
            return nullptr;
    }
    char* slot = reinterpret_cast<char*>(node);
    __atomic_store_n(&SlotWords(slot)[1], kHandedOut, __ATOMIC_RELAXED);
    RaiseToAtLeast(buckets.peakUsedSlots, buckets.usedSlots.fetch_add(1, std::memory_order_relaxed) + 1);
    WriteHeader(slot, size);
    AllocatorPoisoning::MarkHandedOut(slot, slot + AllocationHeader::kHeaderSize, size, slot + buckets.slotSize);
    RegisterAllocationData(0, 0);
    return slot + AllocationHeader::kHeaderSize;
}

BucketAllocator::Buckets& BucketAllocator::BucketsOfPage(const void* pointer) const
{
    const char* page = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(pointer) & kPageMask);
    int bucketSize;
    memcpy(&bucketSize, page, sizeof(int));
    return *m_Buckets[(size_t(bucketSize) >> m_BucketGranularityBits) - 1];
}

void BucketAllocator::Deallocate(void* pointer)
{
    const AllocationHeader* header = AllocationHeader::GetAllocationHeader(pointer);
    char* slot = static_cast<char*>(header->GetRawPtr());
    Buckets& buckets = BucketsOfPage(slot);
    AllocatorPoisoning::CheckNotFreed(pointer);
    AllocatorPoisoning::MarkFreed(pointer, slot + buckets.slotSize);
    __atomic_store_n(&SlotWords(slot)[1], uint64_t(0), __ATOMIC_RELAXED);
    buckets.freeSlots.Push(reinterpret_cast<AtomicNode*>(slot));
    buckets.usedSlots.fetch_sub(1, std::memory_order_relaxed);
    RegisterDeallocationData(0, 0);
}

bool BucketAllocator::TryDeallocate(void* pointer)
{
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}

void* BucketAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    if (alignment > 16)
        return nullptr;
    const size_t bucketSize = GetPtrSize(pointer);
    if (size > bucketSize)
    {
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        AllocatorPoisoning::MoveBlockBytes(moved, pointer, bucketSize);
        Deallocate(pointer);
        return moved;
    }
    char* const slot = static_cast<char*>(pointer) - AllocationHeader::kHeaderSize;
    WriteHeader(slot, size);
    AllocatorPoisoning::MarkHandedOut(slot, pointer, size, static_cast<char*>(pointer) + bucketSize);
    return pointer;
}

bool BucketAllocator::Contains(const void* pointer) const
{
    const char* p = static_cast<const char*>(pointer);
    const int count = m_LargeBlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        if (p >= m_LargeBlocks[i].start && p < m_LargeBlocks[i].end)
            return true;
    return false;
}

size_t BucketAllocator::GetPtrSize(const void* pointer) const
{
    return Contains(pointer) ? size_t(BucketsOfPage(pointer).bucketSize) : 0;
}

size_t BucketAllocator::GetRequestedPtrSize(const void* pointer) const
{
    return AllocationHeader::GetAllocationHeader(pointer)->GetRequestedSize();
}

ProfilerAllocationHeader* BucketAllocator::GetProfilerHeader(const void* pointer) const
{
    return AllocationHeader::GetAllocationHeader(pointer)->GetProfilerHeader();
}

size_t BucketAllocator::GetAllocatedMemorySize() const
{
    size_t total = 0;
    for (int i = 0; i < m_BucketCount; ++i)
        total += size_t(m_Buckets[i]->bucketSize) * size_t(m_Buckets[i]->usedSlots.load(std::memory_order_relaxed));
    return total;
}

size_t BucketAllocator::GetPeakAllocatedMemorySize() const
{
    size_t total = 0;
    for (int i = 0; i < m_BucketCount; ++i)
        total += size_t(m_Buckets[i]->bucketSize) * size_t(m_Buckets[i]->peakUsedSlots.load(std::memory_order_relaxed));
    return total;
}

size_t BucketAllocator::GetReservedMemorySize() const
{
    return m_LargeBlockSize * size_t(m_LargeBlockCount.load(std::memory_order_relaxed));
}

void BucketAllocator::WalkPage(const char* page, AllocationReportingCallback allocationCallback) const
{
    int bucketSize;
    memcpy(&bucketSize, page, sizeof(int));
    // A page still being handed to its bucket has no valid size yet.
    if (bucketSize <= 0 || size_t(bucketSize) > m_MaxBucketSize || (size_t(bucketSize) & (m_BucketGranularity - 1)) != 0)
        return;
    const size_t slotSize = GetRealBucketSize(size_t(bucketSize));
    for (const char* slot = page + 16; slot + slotSize <= page + kPageSize; slot += slotSize)
    {
        if (!IsHandedOut(slot) || allocationCallback == nullptr)
            continue;
        const AllocationHeader* header = AllocationHeader::GetAllocationHeaderFromRawPtr(slot);
        const size_t requested = header->GetRequestedSize();
        const size_t gap = size_t(reinterpret_cast<const char*>(header) - slot);
        const AllocationReportingData data = { const_cast<char*>(slot), slotSize, uint32_t(slotSize - requested), uint32_t(gap),
            header->GetProfilerHeader() };
        allocationCallback(header->GetUserPtr(), requested, nullptr, 0, data);
    }
}

void BucketAllocator::WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
    MemoryRegionEndReportingCallback regionEndCallback) const
{
    Mutex::AutoLock lock(m_Mutex);
    const int count = m_LargeBlockCount.load(std::memory_order_acquire);
    const uint32_t current = m_CurrentPage.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
    {
        const LargeBlock& block = m_LargeBlocks[i];
        if (regionCallback != nullptr)
        {
            char name[64];
            snprintf(name, sizeof(name), "BucketAllocator Large Block %d", i);
            regionCallback(MemoryRegionReportingData{ name, block.start, m_LargeBlockSize });
        }
        const char* pagesEnd = block.end;
        if (uint32_t(i) == (current & kBlockIndexMask) && block.firstPage + (current & ~kBlockIndexMask) < pagesEnd)
            pagesEnd = block.firstPage + (current & ~kBlockIndexMask);
        for (const char* page = block.firstPage; page + kPageSize <= pagesEnd; page += kPageSize)
            WalkPage(page, allocationCallback);
        if (regionEndCallback != nullptr)
            regionEndCallback();
    }
}
