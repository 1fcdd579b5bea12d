/* Every loaded vtable, so the liveness walk can read static fields from the
 * vtables' static data without asking the runtime for their values (which
 * would run static constructors). A profiler hook installed when the layer
 * loads, before the runtime starts, sees each vtable as it is created and
 * each domain as it unloads. */
#include "MonoLayerStaticData.h"

#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

static pthread_mutex_t s_VTablesLock = PTHREAD_MUTEX_INITIALIZER;
static MonoVTable** s_VTables;
static size_t s_VTableCount;
static size_t s_VTableCapacity;

static void MonoLayerVTableLoaded(MonoProfiler* profiler, MonoVTable* vtable)
{
    (void)profiler;
    pthread_mutex_lock(&s_VTablesLock);
    if (s_VTableCount == s_VTableCapacity)
    {
        size_t capacity = s_VTableCapacity != 0 ? s_VTableCapacity * 2 : 1024;
        MonoVTable** grown = realloc(s_VTables, capacity * sizeof(MonoVTable*));
        if (grown != NULL)
        {
            s_VTables = grown;
            s_VTableCapacity = capacity;
        }
    }
    if (s_VTableCount < s_VTableCapacity)
        s_VTables[s_VTableCount++] = vtable;
    pthread_mutex_unlock(&s_VTablesLock);
}

/* The vtables of an unloading domain are freed with it. */
static void MonoLayerDomainUnloading(MonoProfiler* profiler, MonoDomain* domain)
{
    (void)profiler;
    pthread_mutex_lock(&s_VTablesLock);
    size_t kept = 0;
    for (size_t index = 0; index < s_VTableCount; ++index)
    {
        if (mono_vtable_domain(s_VTables[index]) != domain)
            s_VTables[kept++] = s_VTables[index];
    }
    s_VTableCount = kept;
    pthread_mutex_unlock(&s_VTablesLock);
}

__attribute__((constructor)) static void MonoLayerInstallVTableHook(void)
{
    MonoProfilerHandle handle = mono_profiler_create(NULL);
    if (handle == NULL)
        return;
    mono_profiler_set_vtable_loaded_callback(handle, MonoLayerVTableLoaded);
    mono_profiler_set_domain_unloading_callback(handle, MonoLayerDomainUnloading);
}

MonoVTable** MonoLayerCopyLoadedVTables(size_t* count)
{
    pthread_mutex_lock(&s_VTablesLock);
    MonoVTable** copy = malloc((s_VTableCount != 0 ? s_VTableCount : 1) * sizeof(MonoVTable*));
    *count = copy != NULL ? s_VTableCount : 0;
    if (copy != NULL && s_VTableCount != 0)
        memcpy(copy, s_VTables, s_VTableCount * sizeof(MonoVTable*));
    pthread_mutex_unlock(&s_VTablesLock);
    return copy;
}
