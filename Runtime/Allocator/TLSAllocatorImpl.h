#pragma once
// The members of TLSAllocator, for the files that instantiate it: the engine
// for StackAllocator, and a suite for an allocator type of its own, which has
// its own thread-local value.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Logging/LogAssert.h"

template<class UnderlyingAllocator>
ThreadLocalStaticValue<UnderlyingAllocator*, TLSAllocator<UnderlyingAllocator> > TLSAllocator<UnderlyingAllocator>::m_UniqueThreadAllocator;

template<class UnderlyingAllocator>
std::atomic<int> TLSAllocator<UnderlyingAllocator>::s_NumberOfInstances{ 0 };

template<class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::TLSAllocator(const char* name)
    : BaseAllocator(name, true)
{
    // The thread-specific value is one per process, so a second instance
    // would share the threads' allocators with the first.
    if (s_NumberOfInstances.fetch_add(1) != 0)
        DebugStringToFile("Only one instance of the TLS allocator is allowed because of TLS implementation", __FILE__, __LINE__, -1, kError);
    for (UnderlyingAllocator*& slot : m_ThreadTempAllocators)
        slot = nullptr;
}

template<class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::~TLSAllocator()
{
    {
        Mutex::AutoLock lock(g_AllocatorTableLock);
        for (UnderlyingAllocator*& slot : m_ThreadTempAllocators)
        {
            if (slot == nullptr)
                continue;
            delete_internal(slot, kMemManager);
            slot = nullptr;
        }
    }
    // A thread still running must not find its destroyed allocator.
    m_UniqueThreadAllocator.ResetAllThreads();
    s_NumberOfInstances.fetch_sub(1);
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadInitialize(BaseAllocator* allocator)
{
    UnderlyingAllocator* threadAllocator = static_cast<UnderlyingAllocator*>(allocator);
    m_UniqueThreadAllocator = threadAllocator;
    Mutex::AutoLock lock(g_AllocatorTableLock);
    // A thread past the table still has its allocator; the totals miss it.
    for (UnderlyingAllocator*& slot : m_ThreadTempAllocators)
    {
        if (slot == nullptr)
        {
            slot = threadAllocator;
            break;
        }
    }
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadCleanup()
{
    UnderlyingAllocator* threadAllocator = m_UniqueThreadAllocator;
    if (threadAllocator == nullptr)
        return;
    m_UniqueThreadAllocator = nullptr;
    {
        Mutex::AutoLock lock(g_AllocatorTableLock);
        for (UnderlyingAllocator*& slot : m_ThreadTempAllocators)
        {
            if (slot == threadAllocator)
            {
                slot = nullptr;
                break;
            }
        }
    }
    delete_internal(threadAllocator, kMemManager);
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::FrameMaintenance(bool cleanup)
{
    if (UnderlyingAllocator* allocator = GetCurrentAllocator())
        allocator->FrameMaintenance(cleanup);
}

template<class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Allocate(size_t size, size_t alignment)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
}

template<class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr ? allocator->Reallocate(pointer, size, alignment) : nullptr;
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::Deallocate(void* pointer)
{
    // A thread without an allocator has nothing of its own to free here:
    // the block's owner is searched for instead of losing it.
    if (!TryDeallocate(pointer))
        GetMemoryManager().Deallocate(pointer);
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::TryDeallocate(void* pointer)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr && allocator->TryDeallocate(pointer);
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::Contains(const void* pointer) const
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr && allocator->Contains(pointer);
}

template<class UnderlyingAllocator>
UnderlyingAllocator* TLSAllocator<UnderlyingAllocator>::FirstThreadAllocator() const
{
    Mutex::AutoLock lock(g_AllocatorTableLock);
    return m_ThreadTempAllocators[0];
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetPtrSize(const void* pointer) const
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr ? allocator->GetPtrSize(pointer) : 0;
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetRequestedPtrSize(const void* pointer) const
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    if (allocator == nullptr)
        allocator = FirstThreadAllocator();
    if (allocator != nullptr)
        return allocator->GetPtrSize(pointer);
    BaseAllocator* fallback = GetMemoryManager().GetAllocator(kMemDefault);
    return fallback != nullptr ? fallback->GetRequestedPtrSize(pointer) : 0;
}

template<class UnderlyingAllocator>
ProfilerAllocationHeader* TLSAllocator<UnderlyingAllocator>::GetProfilerHeader(const void* pointer) const
{
    if (FirstThreadAllocator() != nullptr)
        return nullptr;
    BaseAllocator* fallback = GetMemoryManager().GetAllocator(kMemDefault);
    return fallback != nullptr ? fallback->GetProfilerHeader(pointer) : nullptr;
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::WalkAllocations(AllocationReportingCallback allocationCallback,
    MemoryRegionReportingCallback regionCallback, MemoryRegionEndReportingCallback regionEndCallback) const
{
    Mutex::AutoLock lock(g_AllocatorTableLock);
    if (m_ThreadTempAllocators[0] != nullptr)
        m_ThreadTempAllocators[0]->WalkAllocations(allocationCallback, regionCallback, regionEndCallback);
}

template<class UnderlyingAllocator>
template<typename Read>
size_t TLSAllocator<UnderlyingAllocator>::SumOverThreads(Read read) const
{
    // Under the lock: a thread that ends meanwhile destroys its allocator.
    Mutex::AutoLock lock(g_AllocatorTableLock);
    size_t total = 0;
    for (UnderlyingAllocator* allocator : m_ThreadTempAllocators)
        if (allocator != nullptr)
            total += read(*allocator);
    return total;
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetAllocatedMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& allocator) { return allocator.GetAllocatedMemorySize(); });
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetBookKeepingMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& allocator) { return allocator.GetBookKeepingMemorySize(); });
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetReservedMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& allocator) { return allocator.GetReservedMemorySize(); });
}
