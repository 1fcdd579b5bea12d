#include "Runtime/Jobs/JobReflectionData.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // Readers are the compile callbacks of worker threads; the main thread
    // writes.
    ReadWriteLock gRegistryLock;
    dynamic_array<JobReflectionData*> gRegistry(kMemScriptingNativeRuntime);
}

void CleanupAllJobReflectionData()
{
    gRegistryLock.ReadLock();
    const bool empty = gRegistry.empty();
    gRegistryLock.ReadUnlock();
    if (empty)
        return;

    gRegistryLock.WriteLock();
    for (JobReflectionData* record : gRegistry)
        free_alloc_internal(record, kMemScriptingNativeRuntime);
    gRegistry.clear_dealloc();
    gRegistryLock.WriteUnlock();
}
