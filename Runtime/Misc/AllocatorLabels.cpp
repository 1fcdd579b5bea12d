#include "Runtime/Misc/AllocatorLabels.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <string.h>

MemLabelId CreateMemLabel(MemLabelIdentifier identifier, const void* pointer)
{
    AllocationRootWithSalt root;
    memcpy(&root, static_cast<const char*>(pointer) - sizeof(AllocationRootWithSalt), sizeof(root));
    return MemLabelId(identifier, root);
}

MemLabelId DestroyMemLabel(MemLabelIdentifier identifier)
{
    return MemLabelId(identifier, AllocationRootWithSalt::kNoRoot);
}

MemLabelId SetCurrentMemoryOwner(const MemLabelId& label)
{
    if (label.identifier <= kLastTemporaryMemLabel || label.HasRootReference())
        return label;
    // No root without a memory profiler: the label comes back unchanged.
    const AllocationRootWithSalt current = get_current_allocation_root_reference_internal();
    return current.IsValid() ? MemLabelId(label.identifier, current) : label;
}
