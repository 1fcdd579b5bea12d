#include "Runtime/Allocator/DebugAllocator.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
    inline uintptr_t AlignUp(uintptr_t value, uintptr_t granularity)
    {
        return (value + granularity - 1) & ~(granularity - 1);
    }

    // Whether the pages holding [address, address + size) are mapped: a freed
    // block's pages are gone, and reading them would fault.
    bool IsMapped(const void* address, size_t size, size_t pageSize)
    {
        const uintptr_t first = uintptr_t(address) & ~(uintptr_t(pageSize) - 1);
        const uintptr_t last = (uintptr_t(address) + size - 1) & ~(uintptr_t(pageSize) - 1);
        unsigned char residency[2];
        return mincore(reinterpret_cast<void*>(first), size_t(last - first) + pageSize, residency) == 0;
    }
}

DebugAllocator::DebugAllocator(const char* name)
    : BaseAllocator(name, false)
    , m_PageSize(size_t(getpagesize()))
    , m_ProtectionMode(kGuardPageNoAccess)
    , m_NextAddressHint(0)
{
    // Learn where the system places mappings and start just after that page.
    void* probe = mmap(nullptr, m_PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe != MAP_FAILED)
    {
        m_NextAddressHint.store(uintptr_t(probe) + m_PageSize);
        munmap(probe, m_PageSize);
    }
}

void* DebugAllocator::VirtualPageAllocate(size_t size)
{
    for (int attempt = 0; attempt < 32; ++attempt)
    {
        const uintptr_t gap = AlignUp(size + (uintptr_t(m_PageSize) << attempt) - m_PageSize, m_PageSize);
        const uintptr_t hint = m_NextAddressHint.fetch_add(gap);
        void* mapping = mmap(reinterpret_cast<void*>(hint), size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            continue;
        // Below the hint would be an address that may have been handed out before.
        if (uintptr_t(mapping) >= hint - m_PageSize)
            return mapping;
        munmap(mapping, size);
    }
    return nullptr;
}

void* DebugAllocator::VirtualPageAllocateAndProtect(size_t size)
{
    char* mapping = static_cast<char*>(VirtualPageAllocate(size));
    if (mapping == nullptr)
        return nullptr;
    char* guard = mapping + size - m_PageSize;
    if (m_ProtectionMode == kGuardPageReadOnly)
    {
        mprotect(guard, m_PageSize, PROT_READ);
    }
    else if (m_ProtectionMode == kGuardPageNoAccess)
    {
        mprotect(guard, m_PageSize, PROT_NONE);
        madvise(guard, m_PageSize, MADV_DONTNEED);
    }
    return mapping;
}

void DebugAllocator::VirtualPageDecommitAndProtect(void* address, size_t size)
{
    munmap(address, size);
}

void* DebugAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    const uintptr_t mappingSize = AlignUp(size + 2 * m_PageSize + alignment + 23, m_PageSize);
    // Distance and overhead are recorded in 16 bits: a larger alignment cannot be.
    if (mappingSize < size || mappingSize - size > 0xFFFF)
        return nullptr;
    char* mapping = static_cast<char*>(VirtualPageAllocateAndProtect(mappingSize));
    if (mapping == nullptr)
        return nullptr;

    const uintptr_t end = uintptr_t(mapping) + mappingSize - m_PageSize;
    char* userPtr = reinterpret_cast<char*>((end - size) & ~(uintptr_t(alignment) - 1));
    Header* header = HeaderOf(userPtr);
    header->size = size;
    header->distance = uint16_t(userPtr - mapping);
    header->overhead = uint16_t(mappingSize - size);
    header->magic = kMagic;
    header->root = AllocationRootWithSalt::kNoRoot;

    Mutex::AutoLock lock(m_Mutex);
    RegisterAllocationData(size, header->overhead);
    AddReservedMemory(mappingSize);
    return userPtr;
}

void DebugAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    Header* header = HeaderOf(pointer);
    const size_t size = size_t(header->size);
    const size_t overhead = header->overhead;
    char* mapping = static_cast<char*>(pointer) - header->distance;
    header->magic = 0;
    {
        Mutex::AutoLock lock(m_Mutex);
        RegisterDeallocationData(size, overhead);
        RemoveReservedMemory(size + overhead);
    }
    VirtualPageDecommitAndProtect(mapping, size + overhead);
}

void* DebugAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    const size_t oldSize = size_t(HeaderOf(pointer)->size);
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return moved;
}

bool DebugAllocator::Contains(const void* pointer) const
{
    if (pointer == nullptr || !IsMapped(HeaderOf(pointer), sizeof(Header), m_PageSize))
        return false;
    return HeaderOf(pointer)->magic == kMagic;
}

bool DebugAllocator::ValidateIntegrity(const void* pointer) const
{
    return Contains(pointer);
}

size_t DebugAllocator::GetPtrSize(const void* pointer) const
{
    return pointer != nullptr ? size_t(HeaderOf(pointer)->size) : 0;
}

size_t DebugAllocator::GetRequestedPtrSize(const void* pointer) const
{
    return GetPtrSize(pointer);
}

ProfilerAllocationHeader* DebugAllocator::GetProfilerHeader(const void* pointer) const
{
    return pointer != nullptr ? reinterpret_cast<ProfilerAllocationHeader*>(&HeaderOf(pointer)->root) : nullptr;
}
