#include "Runtime/Allocator/TLSAllocatorImpl.h"

#include "Runtime/Allocator/StackAllocator.h"

Mutex g_AllocatorTableLock;

template class TLSAllocator<StackAllocator>;
