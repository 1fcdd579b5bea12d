#include "Runtime/Allocator/OzmarDefaultAllocatorImpl.h"

template class OzmarDefaultAllocator<LowLevelAllocator>;
