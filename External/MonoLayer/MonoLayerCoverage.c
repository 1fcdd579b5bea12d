/* Coverage of every recorded method. The runtime answers per method only,
 * so the layer takes over setting a coverage filter: the host's filter is
 * called through a layer filter that remembers each method it accepted, and
 * mono_profiler_get_all_coverage_data reports those methods one by one
 * through the runtime's per-method query. The per-method and all-methods
 * resets have no counterpart in the runtime and stay absent. */
#include "MonoLayer.h"
#include "MonoLayerPointerMap.h"

#include <mono/metadata/profiler.h>

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

typedef void (*MonoLayerSetCoverageFilter)(MonoProfilerHandle handle, MonoProfilerCoverageFilterCallback callback);

/* The runtime gives a filter the profiler, not the handle, so each handle
 * gets a filter of its own: a few slots, enough for the host's profilers. */
#define MONO_LAYER_COVERAGE_SLOTS 4

typedef struct MonoLayerCoverageSlot
{
    MonoProfilerHandle handle;
    MonoProfilerCoverageFilterCallback hostFilter;
    MonoLayerPointerMap seen;
    MonoMethod** methods; /* accepted, in the order first accepted */
    size_t count;
    size_t capacity;
} MonoLayerCoverageSlot;

static pthread_mutex_t s_CoverageLock = PTHREAD_MUTEX_INITIALIZER;
static MonoLayerCoverageSlot s_CoverageSlots[MONO_LAYER_COVERAGE_SLOTS] = {
    { NULL, NULL, MONO_LAYER_POINTER_MAP_INITIALIZER, NULL, 0, 0 },
    { NULL, NULL, MONO_LAYER_POINTER_MAP_INITIALIZER, NULL, 0, 0 },
    { NULL, NULL, MONO_LAYER_POINTER_MAP_INITIALIZER, NULL, 0, 0 },
    { NULL, NULL, MONO_LAYER_POINTER_MAP_INITIALIZER, NULL, 0, 0 },
};

static void MonoLayerRememberAccepted(MonoLayerCoverageSlot* slot, MonoMethod* method)
{
    pthread_mutex_lock(&s_CoverageLock);
    if (MonoLayerPointerMapGet(&slot->seen, method) == NULL)
    {
        if (slot->count == slot->capacity)
        {
            size_t capacity = slot->capacity != 0 ? slot->capacity * 2 : 64;
            MonoMethod** grown = (MonoMethod**)realloc(slot->methods, capacity * sizeof(MonoMethod*));
            if (grown != NULL)
            {
                slot->methods = grown;
                slot->capacity = capacity;
            }
        }
        if (slot->count < slot->capacity && MonoLayerPointerMapSet(&slot->seen, method, MONO_LAYER_ANSWER_YES))
            slot->methods[slot->count++] = method;
    }
    pthread_mutex_unlock(&s_CoverageLock);
}

static mono_bool MonoLayerFilterSlot(int index, MonoProfiler* profiler, MonoMethod* method)
{
    MonoLayerCoverageSlot* slot = &s_CoverageSlots[index];
    MonoProfilerCoverageFilterCallback hostFilter = slot->hostFilter;
    if (hostFilter == NULL || !hostFilter(profiler, method))
        return 0;
    MonoLayerRememberAccepted(slot, method);
    return 1;
}

static mono_bool MonoLayerFilter0(MonoProfiler* profiler, MonoMethod* method) { return MonoLayerFilterSlot(0, profiler, method); }
static mono_bool MonoLayerFilter1(MonoProfiler* profiler, MonoMethod* method) { return MonoLayerFilterSlot(1, profiler, method); }
static mono_bool MonoLayerFilter2(MonoProfiler* profiler, MonoMethod* method) { return MonoLayerFilterSlot(2, profiler, method); }
static mono_bool MonoLayerFilter3(MonoProfiler* profiler, MonoMethod* method) { return MonoLayerFilterSlot(3, profiler, method); }

static const MonoProfilerCoverageFilterCallback s_SlotFilters[MONO_LAYER_COVERAGE_SLOTS] = {
    MonoLayerFilter0, MonoLayerFilter1, MonoLayerFilter2, MonoLayerFilter3,
};

/* The handle's slot, claimed when it has none; -1 when all are taken. */
static int MonoLayerSlotOf(MonoProfilerHandle handle, int claim)
{
    for (int i = 0; i < MONO_LAYER_COVERAGE_SLOTS; ++i)
    {
        if (s_CoverageSlots[i].handle == handle)
            return i;
    }
    if (!claim)
        return -1;
    for (int i = 0; i < MONO_LAYER_COVERAGE_SLOTS; ++i)
    {
        if (s_CoverageSlots[i].handle == NULL)
        {
            s_CoverageSlots[i].handle = handle;
            return i;
        }
    }
    return -1;
}

MONO_LAYER_EXPORT void mono_profiler_set_coverage_filter_callback(MonoProfilerHandle handle, MonoProfilerCoverageFilterCallback callback)
{
    void* stock = MonoLayerStockFunction("mono_profiler_set_coverage_filter_callback", (void*)&mono_profiler_set_coverage_filter_callback);
    MonoLayerSetCoverageFilter set;
    memcpy(&set, &stock, sizeof(stock));
    if (set == NULL || handle == NULL)
        return;
    pthread_mutex_lock(&s_CoverageLock);
    int index = MonoLayerSlotOf(handle, callback != NULL);
    if (index >= 0)
        s_CoverageSlots[index].hostFilter = callback;
    pthread_mutex_unlock(&s_CoverageLock);
    /* Without a free slot the host's filter goes in as it is: its methods
     * are covered but not listed. */
    if (callback == NULL)
        set(handle, NULL);
    else
        set(handle, index >= 0 ? s_SlotFilters[index] : callback);
}

MONO_LAYER_EXPORT mono_bool mono_profiler_get_all_coverage_data(MonoProfilerHandle handle, MonoProfilerCoverageCallback callback)
{
    if (handle == NULL || callback == NULL)
        return 0;
    /* A copy of the list, so that the callback runs without the lock (it
     * may compile code, which asks the filter). */
    pthread_mutex_lock(&s_CoverageLock);
    int index = MonoLayerSlotOf(handle, 0);
    size_t count = index >= 0 ? s_CoverageSlots[index].count : 0;
    MonoMethod** methods = count != 0 ? (MonoMethod**)malloc(count * sizeof(MonoMethod*)) : NULL;
    if (methods != NULL)
        memcpy(methods, s_CoverageSlots[index].methods, count * sizeof(MonoMethod*));
    pthread_mutex_unlock(&s_CoverageLock);
    if (index < 0)
        return 0;
    if (count != 0 && methods == NULL)
        return 0;
    for (size_t i = 0; i < count; ++i)
        mono_profiler_get_coverage_data(handle, methods[i], callback);
    free(methods);
    return 1;
}
