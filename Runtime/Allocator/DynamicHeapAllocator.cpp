#include "Runtime/Allocator/DynamicHeapAllocator.h"

#include "Runtime/Allocator/DynamicHeapAllocatorImpl.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

namespace DynamicHeapAllocatorDetail
{
    profiling::Marker2<uint64_t, uint64_t> gLargeAllocationAlloc(23, "LargeAllocation.Alloc", 0, "Size", "Alignment");
    profiling::Marker1<uint64_t> gLargeAllocationFree(23, "LargeAllocation.Free", 0, "Size");
}

template class DynamicHeapAllocator<LowLevelAllocator>;
