#include "Runtime/Allocator/DualThreadAllocator.h"

#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/BucketAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/CurrentThread.h"

#include <stdio.h>
#include <string.h>
#include <new>

// Serialises the creation of every pair's delayed deletion manager.
Mutex g_CreateDelayedDeletionManagerLock;

DelayedPointerDeletionManager::DelayedPointerDeletionManager(BaseAllocator* mainHeap, BaseAllocator* threadHeap)
    : m_Pending(nullptr)
    , m_Count(0)
    , m_Capacity(0)
    , m_HasPending(0)
    , m_MainHeap(mainHeap)
    , m_ThreadHeap(threadHeap)
{
}

DelayedPointerDeletionManager::~DelayedPointerDeletionManager()
{
    DeallocateLocalMemory();
}

uint32_t DelayedPointerDeletionManager::GetCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Count;
}

void DelayedPointerDeletionManager::GrowPendingBuffer()
{
    const uint32_t capacity = m_Capacity * 2 > 128 ? m_Capacity * 2 : 128;
    void** grown = static_cast<void**>(LowLevelAllocator::Realloc(m_Pending, capacity * sizeof(void*), m_Capacity * sizeof(void*)));
    if (grown == nullptr)
        return;
    m_Pending = grown;
    m_Capacity = capacity;
}

void DelayedPointerDeletionManager::AddPointerToMainThreadDealloc(void* pointer)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Count + 1 > m_Capacity)
        GrowPendingBuffer();
    if (m_Count + 1 > m_Capacity)
        return; // no system memory for the queue: the block stays allocated, nothing is corrupted
    m_Pending[m_Count++] = pointer;
    m_HasPending.store(1, std::memory_order_release);
}

void DelayedPointerDeletionManager::CleanupPendingMainThreadPointers()
{
    Mutex::AutoLock lock(m_Mutex);
    m_HasPending.store(0, std::memory_order_release);
    for (uint32_t i = 0; i < m_Count; ++i)
        m_MainHeap->Deallocate(m_Pending[i]);
    m_Count = 0;
}

void DelayedPointerDeletionManager::DeallocateLocalMemory()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Pending != nullptr)
        LowLevelAllocator::Free(m_Pending, m_Capacity * sizeof(void*));
    m_Pending = nullptr;
    m_Capacity = 0;
}

template<class HeapAllocator>
DualThreadAllocator<HeapAllocator>::DualThreadAllocator(const char* name, BucketAllocator* bucketAllocator, HeapAllocator* mainHeap,
    HeapAllocator* threadHeap)
    : BaseAllocator(name, false)
    , m_BucketAllocator(bucketAllocator)
    , m_MainHeap(mainHeap)
    , m_ThreadHeap(threadHeap)
    , m_DelayedDeletion(nullptr)
{
}

template<class HeapAllocator>
HeapAllocator* DualThreadAllocator<HeapAllocator>::GetCurrentAllocator() const
{
    return CurrentThread::IsMainThread() ? m_MainHeap : m_ThreadHeap;
}

template<class HeapAllocator>
bool DualThreadAllocator<HeapAllocator>::IsBucketBlock(const void* pointer) const
{
    return m_BucketAllocator != nullptr && m_BucketAllocator->Contains(pointer);
}

template<class HeapAllocator>
bool DualThreadAllocator<HeapAllocator>::FitsBucket(size_t size, size_t alignment) const
{
    return m_BucketAllocator != nullptr && size <= m_BucketAllocator->GetMaxBucketSize() && alignment <= 16;
}

template<class HeapAllocator>
void DualThreadAllocator<HeapAllocator>::ProcessPendingFrees()
{
    DelayedPointerDeletionManager* delayed = m_DelayedDeletion.load(std::memory_order_acquire);
    if (delayed != nullptr && delayed->HasPending())
        delayed->CleanupPendingMainThreadPointers();
}

template<class HeapAllocator>
void DualThreadAllocator<HeapAllocator>::QueueForMainThread(void* pointer)
{
    DelayedPointerDeletionManager* delayed = m_DelayedDeletion.load(std::memory_order_acquire);
    if (delayed == nullptr)
    {
        Mutex::AutoLock lock(g_CreateDelayedDeletionManagerLock);
        delayed = m_DelayedDeletion.load(std::memory_order_acquire);
        if (delayed == nullptr)
        {
            void* memory = malloc_internal(sizeof(DelayedPointerDeletionManager), 8, kMemManager, kAllocateOptionNone, __FILE__, __LINE__);
            delayed = new (memory) DelayedPointerDeletionManager(m_MainHeap, m_ThreadHeap);
            m_DelayedDeletion.store(delayed, std::memory_order_release);
        }
    }
    delayed->AddPointerToMainThreadDealloc(pointer);
}

template<class HeapAllocator>
void* DualThreadAllocator<HeapAllocator>::Allocate(size_t size, size_t alignment)
{
    if (FitsBucket(size, alignment))
    {
        if (void* pointer = m_BucketAllocator->Allocate(size, alignment))
            return pointer;
    }
    if (!CurrentThread::IsMainThread())
        return m_ThreadHeap->Allocate(size, alignment);
    ProcessPendingFrees();
    return m_MainHeap->Allocate(size, alignment);
}

template<class HeapAllocator>
void DualThreadAllocator<HeapAllocator>::Deallocate(void* pointer)
{
    TryDeallocate(pointer);
}

template<class HeapAllocator>
bool DualThreadAllocator<HeapAllocator>::TryDeallocate(void* pointer)
{
    if (IsBucketBlock(pointer))
    {
        m_BucketAllocator->Deallocate(pointer);
        return true;
    }
    if (GetCurrentAllocator()->TryDeallocate(pointer))
        return true;
    if (CurrentThread::IsMainThread())
        return m_ThreadHeap->TryDeallocate(pointer);
    // The main heap is never touched here; only the address is queued.
    if (!m_MainHeap->Contains(pointer))
        return false;
    QueueForMainThread(pointer);
    return true;
}

template<class HeapAllocator>
void* DualThreadAllocator<HeapAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (IsBucketBlock(pointer))
    {
        if (FitsBucket(size, alignment))
        {
            if (void* resized = m_BucketAllocator->Reallocate(pointer, size, alignment))
                return resized;
        }
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        const size_t oldSize = m_BucketAllocator->GetPtrSize(pointer);
        AllocatorPoisoning::MoveBlockBytes(moved, pointer, oldSize < size ? oldSize : size);
        m_BucketAllocator->Deallocate(pointer);
        return moved;
    }

    HeapAllocator* current = GetCurrentAllocator();
    if (current->Contains(pointer))
        return current->Reallocate(pointer, size, alignment);

    // The other heap's block moves into the current heap.
    HeapAllocator* other = current == m_MainHeap ? m_ThreadHeap : m_MainHeap;
    const size_t oldSize = other == m_MainHeap ? m_MainHeap->GetRequestedPtrSize(pointer) : other->GetPtrSize(pointer);
    void* moved = current->Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    AllocatorPoisoning::MoveBlockBytes(moved, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return moved;
}

template<class HeapAllocator>
bool DualThreadAllocator<HeapAllocator>::Contains(const void* pointer) const
{
    if (IsBucketBlock(pointer))
        return true;
    HeapAllocator* current = GetCurrentAllocator();
    HeapAllocator* other = current == m_MainHeap ? m_ThreadHeap : m_MainHeap;
    return current->Contains(pointer) || other->Contains(pointer);
}

template<class HeapAllocator>
size_t DualThreadAllocator<HeapAllocator>::GetPtrSize(const void* pointer) const
{
    if (m_BucketAllocator != nullptr)
    {
        if (const size_t bucketSize = m_BucketAllocator->GetPtrSize(pointer))
            return bucketSize;
    }
    // Off the main thread the main heap's pool lists are not walked: the
    // header's requested size is a safe answer for its blocks.
    if (CurrentThread::IsMainThread())
        return m_MainHeap->GetPtrSize(pointer);
    return m_ThreadHeap->Contains(pointer) ? m_ThreadHeap->GetPtrSize(pointer) : m_MainHeap->GetRequestedPtrSize(pointer);
}

template<class HeapAllocator>
size_t DualThreadAllocator<HeapAllocator>::GetRequestedPtrSize(const void* pointer) const
{
    return m_MainHeap->GetRequestedPtrSize(pointer);
}

template<class HeapAllocator>
ProfilerAllocationHeader* DualThreadAllocator<HeapAllocator>::GetProfilerHeader(const void* pointer) const
{
    return m_MainHeap->GetProfilerHeader(pointer);
}

template<class HeapAllocator>
size_t DualThreadAllocator<HeapAllocator>::GetAllocatedMemorySize() const
{
    return m_MainHeap->GetAllocatedMemorySize() + m_ThreadHeap->GetAllocatedMemorySize();
}

template<class HeapAllocator>
size_t DualThreadAllocator<HeapAllocator>::GetReservedMemorySize() const
{
    return m_MainHeap->GetReservedMemorySize() + m_ThreadHeap->GetReservedMemorySize();
}

template<class HeapAllocator>
size_t DualThreadAllocator<HeapAllocator>::GetPeakAllocatedMemorySize() const
{
    return m_MainHeap->GetPeakAllocatedMemorySize() + m_ThreadHeap->GetPeakAllocatedMemorySize();
}

template<class HeapAllocator>
size_t DualThreadAllocator<HeapAllocator>::GetBookKeepingMemorySize() const
{
    return m_MainHeap->GetBookKeepingMemorySize() + m_ThreadHeap->GetBookKeepingMemorySize();
}

template<class HeapAllocator>
uint32_t DualThreadAllocator<HeapAllocator>::GetNumberOfAllocations() const
{
    return m_MainHeap->GetNumberOfAllocations() + m_ThreadHeap->GetNumberOfAllocations();
}

template<class HeapAllocator>
bool DualThreadAllocator<HeapAllocator>::CheckIntegrity()
{
    bool valid = m_ThreadHeap->CheckIntegrity();
    if (CurrentThread::IsMainThread())
        valid = m_MainHeap->CheckIntegrity() && valid;
    return valid;
}

template<class HeapAllocator>
bool DualThreadAllocator<HeapAllocator>::ValidateIntegrity(const void* pointer) const
{
    return m_MainHeap->ValidateIntegrity(pointer);
}

template<class HeapAllocator>
void DualThreadAllocator<HeapAllocator>::ThreadCleanup()
{
    if (!CurrentThread::IsMainThread())
        return;
    DelayedPointerDeletionManager* delayed = m_DelayedDeletion.exchange(nullptr, std::memory_order_acq_rel);
    if (delayed == nullptr)
        return;
    delayed->CleanupPendingMainThreadPointers();
    delayed->~DelayedPointerDeletionManager();
    free_alloc_internal(delayed, kMemManager);
}

template<class HeapAllocator>
void DualThreadAllocator<HeapAllocator>::FrameMaintenance(bool cleanup)
{
    DelayedPointerDeletionManager* delayed = m_DelayedDeletion.load(std::memory_order_acquire);
    if (delayed == nullptr)
        return;
    delayed->CleanupPendingMainThreadPointers();
    if (cleanup)
    {
        delayed->DeallocateLocalMemory();
        ThreadCleanup();
    }
}

template<class HeapAllocator>
void DualThreadAllocator<HeapAllocator>::WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
    MemoryRegionEndReportingCallback regionEndCallback) const
{
    const DelayedPointerDeletionManager* delayed = m_DelayedDeletion.load(std::memory_order_acquire);
    if (delayed != nullptr && delayed->GetBuffer() != nullptr && regionCallback != nullptr && regionEndCallback != nullptr)
    {
        char name[128];
        snprintf(name, sizeof(name), "%s (Delayed deletion buffer)", GetName());
        const MemoryRegionReportingData region = { name, const_cast<void**>(delayed->GetBuffer()), uint64_t(delayed->GetCapacity()) * sizeof(void*) };
        regionCallback(region);
        regionEndCallback();
    }
    m_MainHeap->WalkAllocations(allocationCallback, regionCallback, regionEndCallback);
    m_ThreadHeap->WalkAllocations(allocationCallback, regionCallback, regionEndCallback);
}

template class DualThreadAllocator<DynamicHeapAllocator<LowLevelAllocator> >;
