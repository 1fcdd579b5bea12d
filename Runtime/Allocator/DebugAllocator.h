#pragma once
// For hunting memory errors: every block gets pages of its own and ends right
// before a guard page; freed pages go back to the system and their addresses
// are never handed out again, so an overrun or a use after free faults at the
// offending instruction.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

class DebugAllocator : public BaseAllocator
{
public:
    enum ProtectionMode
    {
        kNoProtection = 0,
        kGuardPageReadOnly = 1,
        kGuardPageNoAccess = 2, // the default
    };

    explicit DebugAllocator(const char* name);

    void SetBufferOverrunProtectionMode(ProtectionMode mode) { m_ProtectionMode = mode; }
    ProtectionMode GetBufferOverrunProtectionMode() const { return m_ProtectionMode; }

    // Null also for an alignment the 16-bit header fields cannot record.
    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    bool ValidateIntegrity(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetRequestedPtrSize(const void* pointer) const override;
    ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override;

    // Anonymous read-write mappings at ever-growing addresses; null after 32 refusals.
    void* VirtualPageAllocate(size_t size);
    // The same, with the last page protected as the mode says.
    void* VirtualPageAllocateAndProtect(size_t size);
    void VirtualPageDecommitAndProtect(void* address, size_t size);

    static const uint32_t kMagic = 0xD09F00D;

private:
    struct Header
    {
        uint64_t size;
        uint16_t distance; // from the start of the mapping to the user pointer
        uint16_t overhead; // mapping size minus the requested size
        uint32_t magic; // kMagic while the block lives, 0 after it is freed
        AllocationRootWithSalt root;
    };

    static Header* HeaderOf(const void* pointer) { return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(Header)); }

    size_t m_PageSize;
    ProtectionMode m_ProtectionMode;
    Mutex m_Mutex; // around the statistics
    std::atomic<uintptr_t> m_NextAddressHint; // only grows
};
