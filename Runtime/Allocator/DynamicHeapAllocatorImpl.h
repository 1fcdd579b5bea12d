#pragma once
// Internal to Runtime/Allocator: the template definitions of
// DynamicHeapAllocator, included where it is instantiated.

#include "Runtime/Allocator/DynamicHeapAllocator.h"

#include "External/TLSF/tlsf.h"
#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/BucketAllocator.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/BitUtility.h"

#include <stdio.h>
#include <string.h>

namespace DynamicHeapAllocatorDetail
{
    extern profiling::Marker2<uint64_t, uint64_t> gLargeAllocationAlloc;
    extern profiling::Marker1<uint64_t> gLargeAllocationFree;

    // Counted per pool block: the raw-size overhead at alignment 16.
    const size_t kPoolBlockBookKeeping = 31;
    const int kLargeAllocationAttempts = 5;

    struct WalkContext
    {
        BaseAllocator::AllocationReportingCallback allocationCallback;
    };

    inline void ReportTlsfBlock(void* rawBlock, size_t blockSize, int used, void* user)
    {
        if (!used)
            return;
        const WalkContext* context = static_cast<const WalkContext*>(user);
        const AllocationHeader* header = AllocationHeader::GetAllocationHeaderFromRawPtr(rawBlock);
        const size_t gap = header->GetPaddingCount();
        const size_t requested = header->GetRequestedSize();
        BaseAllocator::AllocationReportingData data;
        data.rawBlockStart = rawBlock;
        data.rawBlockSize = blockSize;
        data.overhead = uint32_t(blockSize - gap - requested);
        data.alignmentGap = uint32_t(gap);
        data.rootWord = header->GetProfilerHeader();
        context->allocationCallback(header->GetUserPtr(), requested, nullptr, 0, data);
    }
}

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(uint32_t poolSize, size_t splitSize, bool locking, BucketAllocator* bucketAllocator, const char* name)
    : BaseAllocator(name, true)
    , m_BucketAllocator(bucketAllocator)
    , m_SplitSize(splitSize)
    , m_SmallPools{ nullptr }
    , m_LargePools{ nullptr }
    , m_UseLocking(locking)
    , m_PoolSize(poolSize)
    , m_LargeAllocations(nullptr)
{
}

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    PoolList* lists[] = { &m_SmallPools, &m_LargePools };
    for (PoolList* list : lists)
    {
        PoolElement* pool = list->first;
        while (pool != nullptr)
        {
            PoolElement* next = pool->next;
            tlsf_destroy(pool->tlsf);
            AllocatorPoisoning::MarkUsable(pool->memory, pool->size);
            LLAllocator::Free(pool->memory, pool->size);
            LLAllocator::Free(pool, sizeof(PoolElement));
            pool = next;
        }
        list->first = nullptr;
    }
    m_PoolRanges.Clear();
    // Large blocks stay valid for whoever still holds them; only the records go.
    LargeAllocation* large = m_LargeAllocations;
    while (large != nullptr)
    {
        LargeAllocation* next = large->next;
        LLAllocator::Free(large, sizeof(LargeAllocation));
        large = next;
    }
    m_LargeAllocations = nullptr;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Lock() const
{
    if (m_UseLocking)
        m_Mutex.Lock();
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Unlock() const
{
    if (m_UseLocking)
        m_Mutex.Unlock();
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    using namespace DynamicHeapAllocatorDetail;

    // The smallest requests go to the lock-free buckets first.
    if (m_BucketAllocator != nullptr && size <= m_BucketAllocator->GetMaxBucketSize() && alignment <= 16)
    {
        if (void* block = m_BucketAllocator->Allocate(size, alignment))
            return block;
    }

    const size_t total = size + alignment + AllocationHeader::kHeaderSize - 1;
    if (total < size)
    {
        DebugStringToFile("Size overflow in allocator.", __FILE__, __LINE__, -1, kError | kFatal);
        return nullptr;
    }
    // Rounded to 32 steps per power of two so that freed blocks fit later
    // requests of nearly the same size. A size so large that the rounding
    // overflows can only be a large block, which uses the unrounded size.
    size_t rounded = total;
    if (total > 32)
    {
        const size_t step = size_t(1) << (HighestBit64(total) - 5);
        if (total <= SIZE_MAX - (step - 1))
            rounded = (total + step - 1) & ~(step - 1);
    }

    Lock();
    PoolList& list = ListFor(rounded);
    void* result = nullptr;
    if (size < m_PoolSize && list.first != nullptr)
        result = AllocateFromPool(list.first, rounded, size, alignment);

    if (result == nullptr && size < m_PoolSize / 4)
    {
        for (PoolElement* pool = list.first != nullptr ? list.first->next : nullptr; pool != nullptr; pool = pool->next)
        {
            result = AllocateFromPool(pool, rounded, size, alignment);
            if (result == nullptr)
                continue;
            // The pool that served the request becomes the active pool.
            Mutex::AutoLock listLock(m_Mutex);
            pool->prev->next = pool->next;
            if (pool->next != nullptr)
                pool->next->prev = pool->prev;
            pool->prev = nullptr;
            pool->next = list.first;
            list.first->prev = pool;
            list.first = pool;
            break;
        }
        if (result == nullptr)
        {
            if (PoolElement* pool = CreatePool(list, rounded))
            {
                result = AllocateFromPool(pool, rounded, size, alignment);
                if (result == nullptr)
                    DestroyPool(list, pool);
            }
        }
    }

    if (result == nullptr)
        result = AllocateLarge(size, alignment);
    Unlock();
    return result;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPool(PoolElement* pool, size_t roundedSize, size_t size, size_t alignment)
{
    void* raw = tlsf_memalign(pool->tlsf, 16, roundedSize);
    if (raw == nullptr)
        return nullptr;
    ++pool->allocationCount;
    // Bytes of earlier, differently split blocks may still be off limits.
    const size_t blockSize = tlsf_block_size(raw);
    AllocatorPoisoning::MarkUsable(raw, blockSize);
    AllocationHeader* header = AllocationHeader::Init(raw, size, alignment);
    AllocatorPoisoning::MarkHandedOut(raw, header->GetUserPtr(), size, static_cast<char*>(raw) + blockSize);
    const size_t usable = blockSize - AllocationHeader::kHeaderSize - header->GetPaddingCount();
    RegisterAllocationData(usable, DynamicHeapAllocatorDetail::kPoolBlockBookKeeping);
    return header->GetUserPtr();
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement* DynamicHeapAllocator<LLAllocator>::CreatePool(PoolList& list, size_t roundedSize)
{
    // Halve the block after each refusal while it still holds twice the request.
    for (size_t blockSize = m_PoolSize; roundedSize < blockSize / 2; blockSize /= 2)
    {
        void* memory = LLAllocator::Malloc(blockSize);
        if (memory == nullptr)
            continue;
        PoolElement* pool = static_cast<PoolElement*>(LLAllocator::Malloc(sizeof(PoolElement)));
        void* tlsf = pool != nullptr ? tlsf_create_with_pool(memory, blockSize) : nullptr;
        if (tlsf == nullptr)
        {
            if (pool != nullptr)
                LLAllocator::Free(pool, sizeof(PoolElement));
            LLAllocator::Free(memory, blockSize);
            return nullptr;
        }
        pool->tlsf = tlsf;
        pool->memory = static_cast<char*>(memory);
        pool->size = uint32_t(blockSize);
        pool->allocationCount = 0;
        AddReservedMemory(blockSize);

        Mutex::AutoLock listLock(m_Mutex);
        pool->prev = nullptr;
        pool->next = list.first;
        if (list.first != nullptr)
            list.first->prev = pool;
        list.first = pool;
        m_PoolRanges.Add(pool->memory, pool->size);
        return pool;
    }
    return nullptr;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::DestroyPool(PoolList& list, PoolElement* pool)
{
    {
        Mutex::AutoLock listLock(m_Mutex);
        if (pool->prev != nullptr)
            pool->prev->next = pool->next;
        else
            list.first = pool->next;
        if (pool->next != nullptr)
            pool->next->prev = pool->prev;
        m_PoolRanges.Remove(pool->memory);
    }
    tlsf_destroy(pool->tlsf);
    AllocatorPoisoning::MarkUsable(pool->memory, pool->size);
    LLAllocator::Free(pool->memory, pool->size);
    RemoveReservedMemory(pool->size);
    LLAllocator::Free(pool, sizeof(PoolElement));
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateLarge(size_t size, size_t alignment)
{
    using namespace DynamicHeapAllocatorDetail;

    const size_t rawSize = size + alignment + AllocationHeader::kHeaderSize - 1;
    for (int attempt = 1;; ++attempt)
    {
        uint64_t sizeValue = size;
        uint64_t alignmentValue = alignment;
        const profiling::ProfilerMarkerData metadata[2] = {
            { profiling::kProfilerMarkerDataTypeUInt64, sizeof(uint64_t), &sizeValue },
            { profiling::kProfilerMarkerDataTypeUInt64, sizeof(uint64_t), &alignmentValue },
        };
        profiler_emit(&gLargeAllocationAlloc, profiling::kProfilerMarkerEventBegin, 2, metadata);
        // Other threads keep using the pools while the system works.
        Unlock();
        void* raw = LLAllocator::Malloc(rawSize);
        LargeAllocation* record = raw != nullptr ? static_cast<LargeAllocation*>(LLAllocator::Malloc(sizeof(LargeAllocation))) : nullptr;
        if (raw != nullptr && record == nullptr)
        {
            LLAllocator::Free(raw, rawSize);
            raw = nullptr;
        }
        Lock();
        profiler_end(&gLargeAllocationAlloc);

        if (raw != nullptr)
        {
            AddReservedMemory(size);
            AllocationHeader* header = AllocationHeader::Init(raw, size, alignment);
            AllocatorPoisoning::MarkHandedOut(raw, header->GetUserPtr(), size, static_cast<char*>(raw) + rawSize);
            record->rawBlock = raw;
            record->userPtr = header->GetUserPtr();
            record->rawSize = rawSize;
            record->requestedSize = size;
            {
                Mutex::AutoLock listLock(m_Mutex);
                record->next = m_LargeAllocations;
                m_LargeAllocations = record;
            }
            RegisterAllocationData(size, rawSize - size);
            return record->userPtr;
        }

        if (attempt == kLargeAllocationAttempts)
        {
            printf_console("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n", (unsigned long long)size);
            return nullptr;
        }
        printf_console("DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n", attempt, (unsigned long long)size);
        Unlock();
        CurrentThread::SleepForSeconds(attempt * 0.05);
        Lock();
    }
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::FreePoolBlock(PoolList& list, PoolElement* pool, void* pointer)
{
    AllocatorPoisoning::CheckNotFreed(pointer);
    const AllocationHeader* header = AllocationHeader::GetAllocationHeader(pointer);
    void* raw = header->GetRawPtr();
    const size_t usable = tlsf_block_size(raw) - AllocationHeader::kHeaderSize - header->GetPaddingCount();
    RegisterDeallocationData(usable, DynamicHeapAllocatorDetail::kPoolBlockBookKeeping);
    AllocatorPoisoning::MarkFreed(pointer, static_cast<char*>(raw) + tlsf_block_size(raw));
    tlsf_free(pool->tlsf, raw);
    if (--pool->allocationCount == 0)
        DestroyPool(list, pool);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReleaseLarge(LargeAllocation* large, LargeAllocation* prev)
{
    using namespace DynamicHeapAllocatorDetail;

    RegisterDeallocationData(large->requestedSize, large->rawSize - large->requestedSize);
    {
        Mutex::AutoLock listLock(m_Mutex);
        if (prev != nullptr)
            prev->next = large->next;
        else
            m_LargeAllocations = large->next;
    }
    RemoveReservedMemory(large->requestedSize);
    void* raw = large->rawBlock;
    const size_t rawSize = large->rawSize;
    AllocatorPoisoning::MarkUsable(raw, rawSize);
    LLAllocator::Free(large, sizeof(LargeAllocation));
    Unlock();

    uint64_t sizeValue = rawSize;
    const profiling::ProfilerMarkerData metadata = { profiling::kProfilerMarkerDataTypeUInt64, sizeof(uint64_t), &sizeValue };
    profiler_emit(&gLargeAllocationFree, profiling::kProfilerMarkerEventBegin, 1, &metadata);
    LLAllocator::Free(raw, rawSize);
    profiler_end(&gLargeAllocationFree);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* pointer)
{
    TryDeallocate(pointer);
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    if (m_BucketAllocator != nullptr && m_BucketAllocator->TryDeallocate(pointer))
        return true;

    Lock();
    PoolList* list = nullptr;
    if (PoolElement* pool = FindPool(pointer, &list))
    {
        FreePoolBlock(*list, pool, pointer);
        Unlock();
        return true;
    }
    LargeAllocation* prev = nullptr;
    if (LargeAllocation* large = FindLarge(pointer, &prev))
    {
        ReleaseLarge(large, prev); // unlocks
        return true;
    }
    Unlock();
    return false;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement* DynamicHeapAllocator<LLAllocator>::FindPool(const void* pointer, PoolList** listOut) const
{
    const char* address = static_cast<const char*>(pointer);
    const PoolList* lists[] = { &m_SmallPools, &m_LargePools };
    for (const PoolList* list : lists)
    {
        for (PoolElement* pool = list->first; pool != nullptr; pool = pool->next)
        {
            if (address >= pool->memory && address < pool->memory + pool->size)
            {
                if (listOut != nullptr)
                    *listOut = const_cast<PoolList*>(list);
                return pool;
            }
        }
    }
    return nullptr;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocation* DynamicHeapAllocator<LLAllocator>::FindLarge(const void* userPtr, LargeAllocation** prevOut) const
{
    LargeAllocation* prev = nullptr;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; prev = large, large = large->next)
    {
        if (large->userPtr == userPtr)
        {
            if (prevOut != nullptr)
                *prevOut = prev;
            return large;
        }
    }
    return nullptr;
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::PoolBlockUsableSize(const void* userPtr) const
{
    const AllocationHeader* header = AllocationHeader::GetAllocationHeader(userPtr);
    return tlsf_block_size(header->GetRawPtr()) - AllocationHeader::kHeaderSize - header->GetPaddingCount();
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* pointer) const
{
    if (m_BucketAllocator != nullptr && m_BucketAllocator->Contains(pointer))
        return true;
    if (m_PoolRanges.Contains(pointer))
        return true;
    // Other threads may ask while the owner changes the lists, and which
    // thread is asking is not known here: the rest is searched under the mutex.
    Mutex::AutoLock lock(m_Mutex);
    if (FindPool(pointer, nullptr) != nullptr)
        return true;
    // Any address inside a large block is the heap's, as inside a pool: an
    // allocator that places its own header in front of a heap block asks
    // about the address it handed out, not the heap's.
    const char* address = static_cast<const char*>(pointer);
    for (const LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
    {
        const char* raw = static_cast<const char*>(large->rawBlock);
        if (address >= raw && address < raw + large->rawSize)
            return true;
    }
    return false;
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    if (m_BucketAllocator != nullptr)
    {
        if (const size_t bucketSize = m_BucketAllocator->GetPtrSize(pointer))
            return bucketSize;
    }
    Lock();
    const size_t size = FindPool(pointer, nullptr) != nullptr ? PoolBlockUsableSize(pointer) : GetRequestedPtrSize(pointer);
    Unlock();
    return size;
}

template<class LLAllocator>
ProfilerAllocationHeader* DynamicHeapAllocator<LLAllocator>::GetProfilerHeader(const void* pointer) const
{
    return AllocationHeader::GetAllocationHeader(pointer)->GetProfilerHeader();
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetRequestedPtrSize(const void* pointer) const
{
    return AllocationHeader::GetAllocationHeader(pointer)->GetRequestedSize();
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }

    if (m_BucketAllocator != nullptr && m_BucketAllocator->Contains(pointer))
    {
        if (size <= m_BucketAllocator->GetMaxBucketSize() && alignment <= 16)
        {
            if (void* resized = m_BucketAllocator->Reallocate(pointer, size, alignment))
                return resized;
        }
        const size_t oldUsable = m_BucketAllocator->GetPtrSize(pointer);
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        AllocatorPoisoning::MoveBlockBytes(moved, pointer, size < oldUsable ? size : oldUsable);
        m_BucketAllocator->Deallocate(pointer);
        return moved;
    }

    Lock();
    size_t oldSize = 0;
    if (PoolElement* pool = FindPool(pointer, nullptr))
    {
        AllocationHeader* header = AllocationHeader::GetAllocationHeader(pointer);
        const size_t oldPadding = header->GetPaddingCount();
        char* oldRaw = static_cast<char*>(header->GetRawPtr());
        const size_t oldBlockSize = tlsf_block_size(oldRaw);
        const size_t oldUsable = oldBlockSize - AllocationHeader::kHeaderSize - oldPadding;
        const size_t rawSize = size + alignment + AllocationHeader::kHeaderSize - 1;
        char* newRaw = rawSize > size ? static_cast<char*>(tlsf_realloc_align(pool->tlsf, oldRaw, 16, rawSize)) : nullptr;
        if (newRaw != nullptr)
        {
            if (newRaw != oldRaw)
                AllocatorPoisoning::MarkFreed(pointer, oldRaw + oldBlockSize);
            const size_t newBlockSize = tlsf_block_size(newRaw);
            AllocatorPoisoning::MarkUsable(newRaw, newBlockSize);
            // The pool moved the raw block as a whole; shift the contents when
            // the new address needs another gap, then write the header in
            // front of them. The root word travels with the block.
            const size_t newPadding = AllocationHeader::GetRequiredPadding(newRaw, alignment);
            ProfilerAllocationHeader root;
            memcpy(&root, newRaw + oldPadding + sizeof(AllocationSizeHeader), sizeof(root));
            if (newPadding != oldPadding)
                AllocatorPoisoning::MoveBlockBytes(newRaw + AllocationHeader::kHeaderSize + newPadding,
                    newRaw + AllocationHeader::kHeaderSize + oldPadding, size < oldUsable ? size : oldUsable);
            AllocationHeader* newHeader = AllocationHeader::Init(newRaw, size, alignment);
            memcpy(newHeader->GetProfilerHeader(), &root, sizeof(root));
            AllocatorPoisoning::MarkHandedOut(newRaw, newHeader->GetUserPtr(), size, newRaw + newBlockSize);
            const size_t newUsable = newBlockSize - AllocationHeader::kHeaderSize - newPadding;
            RegisterReallocationData(oldUsable, newUsable);
            Unlock();
            return newHeader->GetUserPtr();
        }
        oldSize = oldUsable;
    }
    else if (LargeAllocation* large = FindLarge(pointer, nullptr))
    {
        oldSize = large->requestedSize;
    }
    else
    {
        // Not a block of this heap.
        Unlock();
        return nullptr;
    }

    void* result = Allocate(size, alignment);
    if (result != nullptr)
    {
        AllocatorPoisoning::MoveBlockBytes(result, pointer, size < oldSize ? size : oldSize);
        TryDeallocate(pointer);
    }
    Unlock();
    return result;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    Mutex::AutoLock lock(m_Mutex);
    bool sound = true;
    const PoolList* lists[] = { &m_SmallPools, &m_LargePools };
    for (const PoolList* list : lists)
        for (const PoolElement* pool = list->first; pool != nullptr; pool = pool->next)
            sound = tlsf_check(pool->tlsf) == 0 && sound;
    return sound;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::ValidateIntegrity(const void* pointer) const
{
    const AllocationHeader* header = AllocationHeader::GetAllocationHeader(pointer);
    const size_t padding = header->GetPaddingCount();

    // A corrupted padding word must not send the check outside the block.
    const char* lowest = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (const PoolElement* pool = FindPool(pointer, nullptr))
            lowest = pool->memory;
        else if (const LargeAllocation* large = FindLarge(pointer, nullptr))
            lowest = static_cast<const char*>(large->rawBlock);
    }
    const char* headerAddress = reinterpret_cast<const char*>(header);
    if (lowest != nullptr && size_t(headerAddress - lowest) < padding)
    {
        AllocationHeaderDetail::ReportHeaderError("Header have invalid padding count. Header is corrupted!");
        return false;
    }
    return AllocationHeader::ValidateIntegrity(headerAddress - padding, 0);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
    MemoryRegionEndReportingCallback regionEndCallback) const
{
    using namespace DynamicHeapAllocatorDetail;

    Mutex::AutoLock lock(m_Mutex);
    WalkContext context = { allocationCallback };
    const PoolList* lists[] = { &m_SmallPools, &m_LargePools };
    const char* const formats[] = { "Small Pool %d", "Large Pool %d" };
    for (int listIndex = 0; listIndex < 2; ++listIndex)
    {
        int poolIndex = 0;
        for (const PoolElement* pool = lists[listIndex]->first; pool != nullptr; pool = pool->next, ++poolIndex)
        {
            char name[32];
            snprintf(name, sizeof(name), formats[listIndex], poolIndex);
            if (regionCallback != nullptr)
                regionCallback(MemoryRegionReportingData{ name, pool->memory, pool->size });
            if (allocationCallback != nullptr)
                tlsf_walk_pool(pool->tlsf, ReportTlsfBlock, &context);
            if (regionEndCallback != nullptr)
                regionEndCallback();
        }
    }

    for (const LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
    {
        if (regionCallback != nullptr)
            regionCallback(MemoryRegionReportingData{ "Large Allocation (DynamicHeapAllocator)", large->rawBlock, large->rawSize });
        if (allocationCallback != nullptr)
        {
            const AllocationHeader* header = AllocationHeader::GetAllocationHeader(large->userPtr);
            const size_t gap = header->GetPaddingCount();
            AllocationReportingData data;
            data.rawBlockStart = large->rawBlock;
            data.rawBlockSize = large->rawSize;
            data.overhead = uint32_t(large->rawSize - gap - large->requestedSize);
            data.alignmentGap = uint32_t(gap);
            data.rootWord = header->GetProfilerHeader();
            allocationCallback(large->userPtr, large->requestedSize, nullptr, 0, data);
        }
        if (regionEndCallback != nullptr)
            regionEndCallback();
    }
}
