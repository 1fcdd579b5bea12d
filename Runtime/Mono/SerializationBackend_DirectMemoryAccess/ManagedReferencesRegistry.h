#pragma once
// The managed objects that one script object's reference fields point at,
// each entered once; an entry's index is its identifier. Lives for the
// transfer of one script object, which points its transfer function at it.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Utilities/dynamic_array.h"

struct ManagedReferencesRegistry
{
    ManagedReferencesRegistry() : objects(kMemSerialization) {}

    void Clear() { objects.clear_dealloc(); }

    dynamic_array<ScriptingObjectPtr> objects; // entries may be null
};
