#pragma once
// The allocation entry points the whole engine calls. Every block names a
// label, an alignment (a power of two; never below 16 in effect), options and
// the source location that asked for it, and is freed under the same label.

#include "Runtime/Allocator/MemoryLabels.h"

#include <stddef.h>
#include <new>

void* malloc_internal(size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line);
// count x size bytes filled with zero; a product that overflows fails like an
// overflowing size.
void* calloc_internal(size_t count, size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line);
void* realloc_internal(void* pointer, size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line);
void free_alloc_internal(void* pointer, const MemLabelId& label);

// Labelled new: freed with free_alloc_internal under the same label.
void* operator new(size_t size, const MemLabelId& label, size_t alignment, const char* file, int line);
void* operator new[](size_t size, const MemLabelId& label, size_t alignment, const char* file, int line);
void operator delete(void* pointer, const MemLabelId& label, size_t alignment, const char* file, int line);
void operator delete[](void* pointer, const MemLabelId& label, size_t alignment, const char* file, int line);

// Rooted new: the block becomes a new allocation root and that root is
// pushed (forced) so that the object's own allocations belong to it. The
// caller constructs the object, then calls pop_allocation_root().
void* operator new(size_t size, const MemLabelId& label, size_t alignment, const char* areaName, const char* objectName,
    const char* file, int line);
void operator delete(void* pointer, const MemLabelId& label, size_t alignment, const char* areaName, const char* objectName,
    const char* file, int line);

// Allocation roots. Without a memory profiler there are no roots: nothing is
// pushed and every root reference is kNoRoot.
bool push_allocation_root(const MemLabelId& label, bool forcePush);
void pop_allocation_root(); // only after a push that returned true
AllocationRootWithSalt get_current_allocation_root_reference_internal();
AllocationRootWithSalt assign_allocation_root(void* pointer, size_t size, const MemLabelId& label, const char* areaName, const char* objectName);
AllocationRootWithSalt get_root_reference(const void* pointer, const MemLabelId& label);
void transfer_ownership(void* pointer, const MemLabelId& label, const AllocationRootWithSalt& root);
void retain_root_reference(const AllocationRootWithSalt& root);
void release_root_reference(const AllocationRootWithSalt& root);

// A labelled object: OZMAR_NEW(Type, label)(arguments...) allocates at the
// type's alignment and constructs; OZMAR_DELETE destroys, frees and nulls.
#define OZMAR_NEW(type, label) new (label, alignof(type), __FILE__, __LINE__) type
#define OZMAR_DELETE(pointer, label) \
    do                               \
    {                                \
        delete_internal(pointer, label); \
        pointer = nullptr;           \
    } while (0)

// The alignment of the pointed-to type, for code that has only a pointer.
template<typename T>
constexpr size_t AlignOfFromPtr(const T*)
{
    return alignof(T);
}

// Runs the destructor (when pointer is not null), then frees under the label.
template<typename T>
void delete_internal(T* pointer, const MemLabelId& label)
{
    if (pointer != nullptr)
        pointer->~T();
    free_alloc_internal(pointer, label);
}

// Storage for one T that becomes an allocation root. While the object lives
// at GetMemory() is constructed, its root is the current one; when
// HasPushedRoot() the caller pops it after construction.
template<typename T>
class NewWithLabelConstructor
{
public:
    NewWithLabelConstructor(const MemLabelId& label, size_t alignment, const char* areaName, const char* objectName, const char* file, int line)
    {
        const bool pushedDefault = push_allocation_root(kMemDefault, false);
        m_Memory = malloc_internal(sizeof(T), alignment, MemLabelId(label.identifier, AllocationRootWithSalt::kNoRoot), kAllocateOptionNone, file, line);
        if (pushedDefault)
            pop_allocation_root();
        const AllocationRootWithSalt root = assign_allocation_root(m_Memory, sizeof(T), label, areaName, objectName);
        m_Label = MemLabelId(label.identifier, root);
        m_PushedRoot = push_allocation_root(m_Label, true);
    }

    void* GetMemory() const { return m_Memory; }
    const MemLabelId& GetLabel() const { return m_Label; }
    bool HasPushedRoot() const { return m_PushedRoot; }

private:
    void* m_Memory;
    MemLabelId m_Label;
    bool m_PushedRoot;
};
