#pragma once
// MemoryPool: equal-size elements carved from large chunks (bubbles), with
// the free list threaded through the free elements themselves. No locking:
// callers serialise access.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

class MemoryPool
{
public:
    // threadSafe and name are accepted for the callers' documentation only.
    MemoryPool(const MemLabelId& label, bool threadSafe, const char* name, int elementSize, int bubbleSize, int alignment);
    ~MemoryPool();

    void* Allocate();
    // Null when size exceeds the element size or no bubble can be had.
    void* Allocate(size_t size);
    void Deallocate(void* element);

    // Forgets every handed-out element; the bubbles stay until DeallocateAll.
    void Reset();
    void DeallocateAll();
    void AllocNewBubble();

    uint32_t GetElementSize() const { return m_ElementSize; }
    uint32_t GetBubbleSize() const { return m_BubbleSize; }
    uint32_t GetElementsPerBubble() const { return m_ElementsPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

    static void StaticInitialize(void* userData = nullptr);
    static void StaticDestroy(void* userData = nullptr);
    static void RegisterStaticMemoryPool(MemoryPool* pool);
    // A destroyed pool leaves the registry, which would otherwise point at freed memory.
    static void UnregisterStaticMemoryPool(MemoryPool* pool);

    static dynamic_array<MemoryPool*>* s_MemoryPools;

    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

private:
    uint32_t m_ElementSize;
    uint32_t m_BubbleSize;
    uint32_t m_ElementsPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_HeadOfFreeList;
    bool m_AllocateMemoryAutomatically;
    uint32_t m_Alignment;
    MemLabelId m_BubbleLabel;
};

// A process-wide pool of N-byte elements under kMemPoolAlloc, set up and torn
// down with the run-time, each attributed to an allocation root of its own.
template<int N>
class memory_pool_impl
{
public:
    struct AutoPoolWrapper
    {
        AutoPoolWrapper();
        ~AutoPoolWrapper();

        static void Initialize(void* userData);
        static void Uninitialize(void* userData);

        MemoryPool* pool;
        RegisterRuntimeInitializeAndCleanup registration;
    };

    // Set up on first use when the run-time set-up has not run yet.
    static MemoryPool& GetPool();
    static void* allocate(size_t size) { return GetPool().Allocate(size); }
    static void deallocate(void* element) { GetPool().Deallocate(element); }

    static AutoPoolWrapper s_Pool;
};

extern template class memory_pool_impl<40>;
extern template class memory_pool_impl<56>;
extern template class memory_pool_impl<232>;
