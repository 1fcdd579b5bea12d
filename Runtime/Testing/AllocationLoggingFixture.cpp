#include "Runtime/Testing/AllocationLoggingFixture.h"

#include "Runtime/Diagnostics/Stacktrace.h"

AllocationLoggingFixture::AllocationLoggingFixture()
    : allocations(kMemTest)
{
    allocations.reserve(100);
    GetMemoryManager().GetAllocationLogCallbacks().Register(&AllocationLoggingFixture::OnAllocation, this);
}

AllocationLoggingFixture::~AllocationLoggingFixture()
{
    GetMemoryManager().GetAllocationLogCallbacks().Unregister(&AllocationLoggingFixture::OnAllocation, this);
}

void AllocationLoggingFixture::StartLoggingAllocations(size_t minimumSize)
{
    GetMemoryManager().StartLoggingAllocations(minimumSize, false);
}

void AllocationLoggingFixture::StopLoggingAllocations()
{
    GetMemoryManager().StopLoggingAllocations();
}

void AllocationLoggingFixture::ForgetAllocationsWithLabel(MemLabelIdentifier identifier)
{
    size_t kept = 0;
    for (size_t i = 0; i < allocations.size(); ++i)
    {
        if (allocations[i].details.label.identifier == identifier)
            continue;
        if (kept != i)
            allocations[kept] = allocations[i];
        ++kept;
    }
    allocations.resize_uninitialized(kept);
}

void AllocationLoggingFixture::OnAllocation(AllocationLoggingFixture* fixture, const MemoryManager::AllocationLogDetails& details)
{
    // The fixture's own array grows under kMemTest.
    if (details.label.identifier == kMemTestId)
        return;
    CapturedAllocationInfo info = {};
    info.details = details;
    // The memory manager's frames and this callback are of no interest.
    const int kSkippedFrames = 4;
    void* frames[41];
    GetStacktracetNativeOption(frames, 41, kSkippedFrames, false);
    while (info.stackSize < 40 && frames[info.stackSize] != nullptr)
    {
        info.stack[info.stackSize] = frames[info.stackSize];
        ++info.stackSize;
    }
    fixture->allocations.push_back(info);
}
