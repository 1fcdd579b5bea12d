#include "Runtime/Allocator/MemoryPool.h"

#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

#include <stdio.h>
#include <string.h>

namespace
{
    const uint32_t kBubbleGranularity = 4096;
    const uint32_t kMinElementSize = sizeof(void*); // the free list's link lives in the element

    inline uint32_t AlignUp(uint32_t value, uint32_t alignment)
    {
        return (value + alignment - 1) & ~(alignment - 1);
    }

    // Elements need not be pointer-aligned (any size of 8 or more is allowed).
    inline void* NextOf(const void* element)
    {
        void* next;
        memcpy(&next, element, sizeof(next));
        return next;
    }

    inline void SetNext(void* element, void* next)
    {
        memcpy(element, &next, sizeof(next));
    }

    RegisterRuntimeInitializeAndCleanup s_MemoryPoolCallbacks(MemoryPool::StaticInitialize, MemoryPool::StaticDestroy, 0, nullptr);
}

dynamic_array<MemoryPool*>* MemoryPool::s_MemoryPools = nullptr;

MemoryPool::MemoryPool(const MemLabelId& label, bool threadSafe, const char* name, int elementSize, int bubbleSize, int alignment)
    : m_ElementSize(elementSize > int(kMinElementSize) ? uint32_t(elementSize) : kMinElementSize)
    , m_Bubbles(label)
    , m_HeadOfFreeList(nullptr)
    , m_AllocateMemoryAutomatically(true)
    , m_Alignment(alignment > 0 ? uint32_t(alignment) : 16)
    , m_BubbleLabel(label)
{
    (void)threadSafe;
    (void)name;
    // A bubble smaller than one element would hand out memory past its end.
    const uint32_t requested = bubbleSize > 0 ? uint32_t(bubbleSize) : 0;
    m_BubbleSize = AlignUp(requested > m_ElementSize ? requested : m_ElementSize, kBubbleGranularity);
    m_ElementsPerBubble = m_BubbleSize / m_ElementSize;
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void* MemoryPool::Allocate()
{
    return Allocate(m_ElementSize);
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > m_ElementSize)
    {
        char message[128];
        snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d", int(size), int(m_ElementSize));
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
        return nullptr;
    }
    if (m_HeadOfFreeList == nullptr)
        AllocNewBubble();
    void* element = m_HeadOfFreeList;
    if (element != nullptr)
    {
        // A free element, its link included, is off limits to everyone else.
        AllocatorPoisoning::MarkUsable(element, m_ElementSize);
        m_HeadOfFreeList = NextOf(element);
        AllocatorPoisoning::MarkHandedOut(element, element, size, static_cast<char*>(element) + m_ElementSize);
    }
    return element;
}

void MemoryPool::Deallocate(void* element)
{
    if (element == nullptr)
        return;
    AllocatorPoisoning::CheckNotFreed(element);
    AllocatorPoisoning::MarkUsable(element, m_ElementSize);
    SetNext(element, m_HeadOfFreeList);
    AllocatorPoisoning::MarkOffLimits(element, m_ElementSize);
    m_HeadOfFreeList = element;
}

void MemoryPool::Reset()
{
    m_HeadOfFreeList = nullptr;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
    {
        AllocatorPoisoning::MarkUsable(bubble, m_BubbleSize);
        free_alloc_internal(bubble, m_BubbleLabel);
    }
    m_Bubbles.clear_dealloc();
    m_HeadOfFreeList = nullptr;
}

void MemoryPool::AllocNewBubble()
{
    if (!m_AllocateMemoryAutomatically)
        return;
    char* bubble = static_cast<char*>(malloc_internal(m_BubbleSize, m_Alignment, m_BubbleLabel, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (bubble == nullptr)
    {
        DebugStringToFile("out of memory!", __FILE__, __LINE__, -1, kError);
        return;
    }
    m_Bubbles.push_back(bubble);
    // Address order, so a fresh bubble hands out ascending elements.
    char* last = bubble + size_t(m_ElementsPerBubble - 1) * m_ElementSize;
    for (char* element = bubble; element < last; element += m_ElementSize)
        SetNext(element, element + m_ElementSize);
    SetNext(last, m_HeadOfFreeList);
    AllocatorPoisoning::MarkOffLimits(bubble, size_t(m_ElementsPerBubble) * m_ElementSize);
    m_HeadOfFreeList = bubble;
}

void MemoryPool::StaticInitialize(void*)
{
    if (s_MemoryPools != nullptr)
        return;
    const MemLabelId label(kMemPoolAllocId, get_current_allocation_root_reference_internal());
    void* memory = malloc_internal(sizeof(dynamic_array<MemoryPool*>), alignof(dynamic_array<MemoryPool*>), label, kAllocateOptionNone, __FILE__, __LINE__);
    s_MemoryPools = new (memory) dynamic_array<MemoryPool*>(label);
}

void MemoryPool::StaticDestroy(void*)
{
    if (s_MemoryPools == nullptr)
        return;
    const MemLabelId label = s_MemoryPools->get_memory_label();
    delete_internal(s_MemoryPools, label);
    s_MemoryPools = nullptr;
}

void MemoryPool::RegisterStaticMemoryPool(MemoryPool* pool)
{
    if (s_MemoryPools == nullptr)
        StaticInitialize();
    s_MemoryPools->push_back(pool);
}

void MemoryPool::UnregisterStaticMemoryPool(MemoryPool* pool)
{
    if (s_MemoryPools == nullptr)
        return;
    for (size_t i = 0; i < s_MemoryPools->size(); ++i)
    {
        if ((*s_MemoryPools)[i] == pool)
        {
            s_MemoryPools->erase(s_MemoryPools->begin() + i);
            return;
        }
    }
}

template<int N>
typename memory_pool_impl<N>::AutoPoolWrapper memory_pool_impl<N>::s_Pool;

template<int N>
memory_pool_impl<N>::AutoPoolWrapper::AutoPoolWrapper()
    : pool(nullptr)
    // After the registry (order 0) exists.
    , registration(&AutoPoolWrapper::Initialize, &AutoPoolWrapper::Uninitialize, 1, this)
{
}

template<int N>
memory_pool_impl<N>::AutoPoolWrapper::~AutoPoolWrapper()
{
    registration.Unregister();
}

template<int N>
void memory_pool_impl<N>::AutoPoolWrapper::Initialize(void* userData)
{
    AutoPoolWrapper* wrapper = static_cast<AutoPoolWrapper*>(userData);
    if (wrapper->pool != nullptr)
        return;
    static char objectName[32];
    snprintf(objectName, sizeof(objectName), "FixedSize %d", N);
    NewWithLabelConstructor<MemoryPool> storage(kMemPoolAlloc, alignof(MemoryPool), "MemoryPools", objectName, __FILE__, __LINE__);
    MemoryPool* pool = new (storage.GetMemory()) MemoryPool(storage.GetLabel(), true, "MemPoolAlloc", N, 32 * 1024, 16);
    if (storage.HasPushedRoot())
        pop_allocation_root();
    wrapper->pool = pool;
    MemoryPool::RegisterStaticMemoryPool(pool);
}

template<int N>
void memory_pool_impl<N>::AutoPoolWrapper::Uninitialize(void* userData)
{
    AutoPoolWrapper* wrapper = static_cast<AutoPoolWrapper*>(userData);
    if (wrapper->pool == nullptr)
        return;
    MemoryPool::UnregisterStaticMemoryPool(wrapper->pool);
    delete_internal(wrapper->pool, kMemPoolAlloc);
    wrapper->pool = nullptr;
}

template<int N>
MemoryPool& memory_pool_impl<N>::GetPool()
{
    if (s_Pool.pool == nullptr)
        AutoPoolWrapper::Initialize(&s_Pool);
    return *s_Pool.pool;
}

template class memory_pool_impl<40>;
template class memory_pool_impl<56>;
template class memory_pool_impl<232>;
