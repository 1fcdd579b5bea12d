#include "Runtime/Allocator/MemoryMacros.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/MemoryProfiler.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

void* malloc_internal(size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* calloc_internal(size_t count, size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line)
{
    MemoryManager& manager = GetMemoryManager();
    if (size != 0 && count > SIZE_MAX / size)
    {
        DebugStringToFile("Overflow in memory allocator.", __FILE__, __LINE__, -1,
            (options & kAllocateOptionReturnNullIfOutOfMemory) != 0 ? kScriptingWarning : kError | kFatal);
        return nullptr;
    }
    void* pointer = manager.Allocate(count * size, alignment, label, options, file, line);
    if (pointer != nullptr)
        memset(pointer, 0, count * size);
    return pointer;
}

void* realloc_internal(void* pointer, size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(pointer, size, alignment, label, options, file, line);
}

void free_alloc_internal(void* pointer, const MemLabelId& label)
{
    if (pointer == nullptr)
        return;
    GetMemoryManager().Deallocate(pointer, label);
}

// The global allocation of the whole process goes through the memory manager.
// A failed throwing new has already been reported as fatal; it cannot return
// null, so a process that continues past the report stops here.

namespace
{
    inline void* NewOrAbort(size_t size, const char* file)
    {
        void* pointer = GetMemoryManager().Allocate(size != 0 ? size : 4, 16, kMemNewDelete, kAllocateOptionNone, file, 0);
        if (pointer == nullptr)
            abort();
        return pointer;
    }

    inline void* NewOrNull(size_t size, const char* file)
    {
        return GetMemoryManager().Allocate(size, 16, kMemNewDelete, kAllocateOptionReturnNullIfOutOfMemory, file, 0);
    }
}

void* operator new(size_t size)
{
    return NewOrAbort(size, "Overloaded New");
}

void* operator new[](size_t size)
{
    return NewOrAbort(size, "Overloaded New[]");
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewOrNull(size, "Overloaded New");
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewOrNull(size, "Overloaded New[]");
}

void operator delete(void* pointer) noexcept
{
    if (pointer != nullptr)
        GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete[](void* pointer) noexcept
{
    if (pointer != nullptr)
        GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    if (pointer != nullptr)
        GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    if (pointer != nullptr)
        GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete(void* pointer, size_t) noexcept
{
    if (pointer != nullptr)
        GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete[](void* pointer, size_t) noexcept
{
    if (pointer != nullptr)
        GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void* operator new(size_t size, const MemLabelId& label, size_t alignment, const char* file, int line)
{
    return malloc_internal(size, alignment, label, kAllocateOptionNone, file, line);
}

void* operator new[](size_t size, const MemLabelId& label, size_t alignment, const char* file, int line)
{
    return malloc_internal(size, alignment, label, kAllocateOptionNone, file, line);
}

void operator delete(void* pointer, const MemLabelId& label, size_t, const char*, int)
{
    free_alloc_internal(pointer, label);
}

void operator delete[](void* pointer, const MemLabelId& label, size_t, const char*, int)
{
    free_alloc_internal(pointer, label);
}

void* operator new(size_t size, const MemLabelId& label, size_t alignment, const char* areaName, const char* objectName, const char* file, int line)
{
    void* pointer = malloc_internal(size, alignment, label, kAllocateOptionNone, file, line);
    const AllocationRootWithSalt root = assign_allocation_root(pointer, size, label, areaName, objectName);
    push_allocation_root(MemLabelId(label.identifier, root), true);
    return pointer;
}

void operator delete(void* pointer, const MemLabelId& label, size_t, const char*, const char*, const char*, int)
{
    free_alloc_internal(pointer, label);
}

// Allocation roots: the memory profiler's registry. Without a profiler
// nothing is pushed and every root reference is kNoRoot.

bool push_allocation_root(const MemLabelId& label, bool forcePush)
{
    MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler;
    return profiler != nullptr && profiler->PushAllocationRoot(label, forcePush);
}

void pop_allocation_root()
{
    if (MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler)
        profiler->PopAllocationRoot();
}

AllocationRootWithSalt get_current_allocation_root_reference_internal()
{
    MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler;
    return profiler != nullptr ? profiler->GetCurrentRootReference() : AllocationRootWithSalt::kNoRoot;
}

AllocationRootWithSalt assign_allocation_root(void* pointer, size_t size, const MemLabelId& label, const char* areaName, const char* objectName)
{
    MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler;
    return profiler != nullptr ? profiler->RegisterRootAllocation(pointer, size, label, areaName, objectName) : AllocationRootWithSalt::kNoRoot;
}

AllocationRootWithSalt get_root_reference(const void* pointer, const MemLabelId& label)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    const ProfilerAllocationHeader* header = allocator != nullptr ? allocator->GetProfilerHeader(pointer) : nullptr;
    return header != nullptr ? header->m_Root : AllocationRootWithSalt::kNoRoot;
}

void transfer_ownership(void* pointer, const MemLabelId& label, const AllocationRootWithSalt& root)
{
    MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler;
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    if (profiler != nullptr && allocator != nullptr && pointer != nullptr)
        profiler->TransferOwnership(pointer, allocator->GetRequestedPtrSize(pointer), label, root);
}

void retain_root_reference(const AllocationRootWithSalt& root)
{
    if (MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler)
        profiler->RetainRootReference(root);
}

void release_root_reference(const AllocationRootWithSalt& root)
{
    if (MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler)
        profiler->ReleaseRootReference(root);
}
