#pragma once
// Helpers that make labels from identifiers, blocks and the calling thread's
// current allocation root.

#include "Runtime/Allocator/MemLabelId.h"

// The label made of the identifier and the root word stored just before the
// block (the root of a block allocated by the memory manager).
MemLabelId CreateMemLabel(MemLabelIdentifier identifier, const void* pointer);

// The label with no root.
MemLabelId DestroyMemLabel(MemLabelIdentifier identifier);

// The label with the calling thread's current root when it is regular, has
// no root and a memory profiler exists; otherwise the label unchanged.
MemLabelId SetCurrentMemoryOwner(const MemLabelId& label);
