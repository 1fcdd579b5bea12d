#pragma once
// Records every allocation made between StartLoggingAllocations and
// StopLoggingAllocations, with its call stack, so that a test can check
// that the code under test allocated nothing (or only what it tolerates).
// The recording is not locked: allocate from the test's thread only.

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

class AllocationLoggingFixture
{
public:
    struct CapturedAllocationInfo
    {
        MemoryManager::AllocationLogDetails details;
        void* stack[40]; // innermost first
        int stackSize;
    };

    AllocationLoggingFixture();
    ~AllocationLoggingFixture();

    // minimumSize 0 logs every allocation; deallocations are never logged.
    void StartLoggingAllocations(size_t minimumSize);
    void StopLoggingAllocations();
    // Keeps the order of the entries that stay.
    void ForgetAllocationsWithLabel(MemLabelIdentifier identifier);

    static void OnAllocation(AllocationLoggingFixture* fixture, const MemoryManager::AllocationLogDetails& details);

    dynamic_array<CapturedAllocationInfo> allocations;

    AllocationLoggingFixture(const AllocationLoggingFixture&) = delete;
    AllocationLoggingFixture& operator=(const AllocationLoggingFixture&) = delete;
};
