#pragma once
// Memory labels: every allocation names one, and it decides which allocator
// serves the block and which counters and allocation root it is charged to.
// The fixed labels, from the list in MemoryLabelList.h.

#include "Runtime/Allocator/MemLabelId.h"

// kMemDefaultId, kMemTempAllocId, ...: the identifiers, for template arguments.
enum MemLabelIdentifierValue : MemLabelIdentifier
{
#define DO_LABEL(name, id) kMem##name##Id = id,
#include "Runtime/Allocator/MemoryLabelList.h"
#undef DO_LABEL
};

// kMemDefault, kMemTempAlloc, ...: the fixed labels with no root. Constant
// initialised, so they are usable from the first allocation on.
#define DO_LABEL(name, id) inline constexpr MemLabelId kMem##name(id, AllocationRootWithSalt{ 0, kNoRootIndex });
#include "Runtime/Allocator/MemoryLabelList.h"
#undef DO_LABEL
