#pragma once
// The allocation interface that constant-data builders (animation, audio
// mixer, blobs) allocate through; its implementations live with them.

#include <stddef.h>
#include <new>

class RuntimeBaseAllocator
{
public:
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

    // A value-initialised T in memory from Allocate, or null.
    template<typename T>
    T* Construct(size_t alignment = alignof(T))
    {
        void* memory = Allocate(sizeof(T), alignment);
        return memory != nullptr ? new (memory) T() : nullptr;
    }

    RuntimeBaseAllocator(const RuntimeBaseAllocator&) = delete;
    RuntimeBaseAllocator& operator=(const RuntimeBaseAllocator&) = delete;

protected:
    RuntimeBaseAllocator() {}
    ~RuntimeBaseAllocator() {}
};
