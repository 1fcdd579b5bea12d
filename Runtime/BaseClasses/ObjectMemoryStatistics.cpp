#include "Runtime/BaseClasses/ObjectMemoryStatistics.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Profiler/MemoryProfilerStats.h"

void profiler_register_object(Object* object)
{
    if (MemoryProfilerStats* stats = GetMemoryProfilerStats())
        stats->RegisterObject(object->GetCachedTypeIndex(), object->IsPersistent());
}

void profiler_unregister_object(Object* object)
{
    if (MemoryProfilerStats* stats = GetMemoryProfilerStats())
        stats->UnregisterObject(object->GetCachedTypeIndex(), object->IsPersistent());
}

void profiler_change_persistence(int, bool wasPersistent, bool isPersistent)
{
    if (MemoryProfilerStats* stats = GetMemoryProfilerStats())
        stats->ChangeObjectPersistence(wasPersistent, isPersistent);
}
