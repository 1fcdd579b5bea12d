#pragma once
// Everything allocated while a script object (or an object it refers to) is
// transferred is accounted to the managed domain: its allocation root is
// current for the scope, when the domain has one.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/MonoInitialization.h"

struct ScopedDomainAllocationRoot
{
    ScopedDomainAllocationRoot()
    {
        const MemLabelId* domain = GetMonoDomainContainer();
        pushed = domain != nullptr && push_allocation_root(*domain, true);
    }
    ~ScopedDomainAllocationRoot()
    {
        if (pushed)
            pop_allocation_root();
    }

    ScopedDomainAllocationRoot(const ScopedDomainAllocationRoot&) = delete;
    ScopedDomainAllocationRoot& operator=(const ScopedDomainAllocationRoot&) = delete;

    bool pushed;
};
